#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "TessaryTerrain.generated.h"

/** The actor that owns a generated world. */
UCLASS()
class TESSARYTERRAIN_API ATessaryTerrain : public AActor
{
	GENERATED_BODY()

public:
	/** The seed for what a player typed: the number itself when it is one, else a hash of the text. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Terrain")
	static int32 SeedFromText(FString Text);
};
