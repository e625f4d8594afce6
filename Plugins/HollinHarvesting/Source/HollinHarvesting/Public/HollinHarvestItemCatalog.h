#pragma once

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "HollinHarvestTypes.h"
#include "HollinHarvestItemCatalog.generated.h"

/** Display names and icons of items. */
UCLASS(BlueprintType)
class HOLLINHARVESTING_API UHollinHarvestItemCatalog : public UPrimaryDataAsset
{
	GENERATED_BODY()

public:
	// The first row of the id; an empty or missing name is made readable from the id. False when no row has it.
	UFUNCTION(BlueprintPure, Category = "Harvest|Items")
	bool GetItemInfo(FName ItemId, FHollinHarvestItemInfo& OutInfo) const;

	UFUNCTION(BlueprintPure, Category = "Harvest|Items")
	FText GetItemDisplayName(FName ItemId) const;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Items")
	TArray<FHollinHarvestItemInfo> Items;
};
