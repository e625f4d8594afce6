#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "HollinHarvestBridgeOutParamTestComponent.generated.h"

/** An inventory that answers through output parameters and takes a map of effects. */
UCLASS(Transient, HideDropDown)
class HOLLINHARVESTING_API UHollinHarvestBridgeOutParamTestComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	// Answers one less than asked and keeps nothing.
	UFUNCTION()
	void AddItemById(FName ItemId, int32 Count, int32& Added);

	// True when there is at least one effect.
	UFUNCTION()
	bool ApplyItemEffects(FName ItemId, const TMap<FName, float>& Effects);

	// 3 for "ToolTier", else 0.
	UFUNCTION()
	void GetActiveItemStat(FName Stat, float& Value) const;

	TMap<FName, float> LastEffects;
};
