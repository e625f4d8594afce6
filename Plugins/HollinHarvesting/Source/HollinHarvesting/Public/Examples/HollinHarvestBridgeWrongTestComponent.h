#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "HollinHarvestBridgeWrongTestComponent.generated.h"

/** An inventory whose functions have the protocol's names but the wrong types, so the bridge must refuse them. */
UCLASS(Transient, HideDropDown)
class HOLLINHARVESTING_API UHollinHarvestBridgeWrongTestComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	// The id is an integer.
	UFUNCTION()
	int32 AddItemById(int32 ItemId, int32 Count);

	// The stat is a name.
	UFUNCTION()
	FName GetActiveItemStat(FName Stat) const;

	// Calls of AddItemById that ran.
	int32 CallCount = 0;
};
