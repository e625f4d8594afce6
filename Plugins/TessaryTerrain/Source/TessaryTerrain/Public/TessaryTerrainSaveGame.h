/*
 * Wraps the seed, edits and removed scatter keys in a USaveGame object, so that Unreal's save-slot
 * functions can store them.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "TessaryTerrainTypes.h"
#include "TessaryTerrainSaveGame.generated.h"

/** A terrain world in a save slot. */
UCLASS()
class TESSARYTERRAIN_API UTessaryTerrainSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, SaveGame, Category = "Tessary|Save")
	FTessaryTerrainSaveData Data;
};
