#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "HollinHarvestBridgeTestComponent.generated.h"

/** An inventory with the protocol's own types, for exercising the inventory bridge; its stores are filled directly. */
UCLASS(Transient, HideDropDown)
class HOLLINHARVESTING_API UHollinHarvestBridgeTestComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	// Takes at most the remaining capacity; the item's entry exists afterwards even when nothing was taken.
	UFUNCTION()
	int32 AddItemById(FName ItemId, int32 Count);

	UFUNCTION()
	void DamageActiveItem(float Amount);

	UFUNCTION()
	float GetActiveItemStat(FName Stat) const;

	UFUNCTION()
	TArray<FName> GetActiveItemTags() const;

	TMap<FName, int32> Items;
	int32 Capacity = 1000;
	TArray<FName> Tags;
	TMap<FName, float> Stats;
	float DamageTotal = 0.0f;
	// Item and wear calls together.
	int32 CallCount = 0;
};
