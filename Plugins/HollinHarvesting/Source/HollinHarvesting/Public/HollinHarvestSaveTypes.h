#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "HollinHarvestSaveTypes.generated.h"

class UActorComponent;

/** The saved state of one harvest target. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestableSaveData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Harvest")
	bool bDepleted = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Harvest")
	float Health = 0.0f;

	// Game seconds; 0 in a depleted record means no respawn is pending.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Harvest")
	float RespawnSecondsRemaining = 0.0f;
};

// "<level package short name>:<actor name>.<component name>", the same in play-in-editor as in a packaged game;
// empty for a component without an owner.
HOLLINHARVESTING_API FString HollinHarvestSaveKey(const UActorComponent* Component);
