#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "TessaryTerrainTypes.h"
#include "TessaryTerrainVolume.generated.h"

class UDrawSphereComponent;

/** A placed sphere that every machine turns into a terrain edit of its own when the terrain gathers volumes. */
UCLASS(Config = Engine)
class TESSARYTERRAIN_API ATessaryTerrainVolume : public AActor
{
	GENERATED_BODY()

public:
	ATessaryTerrainVolume();

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Volume")
	ETessaryEditMode Mode = ETessaryEditMode::Flatten;

	/** The edit's radius; the sphere only shows it in the editor. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Volume")
	float Radius = 2500.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Volume")
	float Strength = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Volume")
	bool bClearScatter = true;

	/** Moves the volume onto the generated ground (at least just above the sea) before its edit is taken. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Volume")
	bool bFollowTerrain = true;

protected:
	UPROPERTY(VisibleAnywhere, Category = "Tessary|Volume")
	UDrawSphereComponent* Shape = nullptr;
};
