/*
 * Wraps one harvest definition in a data asset, so components and foliage entries can refer to it.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "HollinHarvestDefinition.h"
#include "HollinHarvestPreset.generated.h"

/** A harvest definition that many targets share. */
UCLASS(BlueprintType)
class HOLLINHARVESTING_API UHollinHarvestPreset : public UPrimaryDataAsset
{
	GENERATED_BODY()

public:
	/* Replaces a harvestable component's own Settings as a whole; Blueprints can only read it. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest")
	FHollinHarvestDefinition Definition;
};
