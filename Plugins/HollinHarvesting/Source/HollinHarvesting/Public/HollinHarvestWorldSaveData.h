#pragma once

#include "CoreMinimal.h"
#include "HollinHarvestSaveTypes.h"
#include "UObject/ObjectMacros.h"
#include "HollinHarvestWorldSaveData.generated.h"

/** The saved state of one harvestable, under its save key. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestableSaveRecord
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Harvest")
	FString Key;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Harvest")
	FHollinHarvestableSaveData Data;
};

/** The saved state of one instance of an instanced mesh, under the component's save key. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestFoliageSaveRecord
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Harvest")
	FString ComponentKey;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Harvest")
	int32 InstanceIndex = -1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Harvest")
	FHollinHarvestableSaveData Data;
};

/** Every damaged or depleted harvest target of a world. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestWorldSaveData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Harvest")
	TArray<FHollinHarvestableSaveRecord> Harvestables;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Harvest")
	TArray<FHollinHarvestFoliageSaveRecord> Foliage;
};
