#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "TessaryScatterActor.generated.h"

class ATessaryTerrain;

UINTERFACE(BlueprintType)
class TESSARYTERRAIN_API UTessaryScatterActor : public UInterface
{
	GENERATED_BODY()
};

/**
 * An actor that the terrain spawns in place of a scattered instance. It learns which instance it stands for and
 * may keep the terrain from swapping it back to an instance.
 */
class TESSARYTERRAIN_API ITessaryScatterActor
{
	GENERATED_BODY()

public:
	/** Asked when the terrain would despawn the actor; true keeps it. */
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, BlueprintPure, Category = "Tessary|Scatter")
	bool ShouldStayActor() const;
	virtual bool ShouldStayActor_Implementation() const { return false; }

	/** Called once, before the actor's construction finishes and before it begins play. */
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, Category = "Tessary|Scatter")
	void OnTessaryScatterSpawned(ATessaryTerrain* Terrain, FIntVector ScatterKey);
	virtual void OnTessaryScatterSpawned_Implementation(ATessaryTerrain* Terrain, FIntVector ScatterKey) {}
};
