#pragma once

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "HollinHarvestWorldSaveData.h"
#include "HollinHarvestSaveGame.generated.h"

/** A save slot holding the harvest state of a world. */
UCLASS(BlueprintType)
class HOLLINHARVESTING_API UHollinHarvestSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	// Written as it stands; loading does not look at it.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, SaveGame, Category = "Harvest")
	int32 Version = 1;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, SaveGame, Category = "Harvest")
	FHollinHarvestWorldSaveData Data;
};
