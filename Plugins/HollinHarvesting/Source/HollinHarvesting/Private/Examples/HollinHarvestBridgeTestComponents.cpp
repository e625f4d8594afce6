/*
 * Gives three components the same function names with different signatures, recording calls so
 * that a caller's handling of each form can be observed. One takes names and returns values, one
 * uses other types, and one answers through out parameters.
 */
#include "Examples/HollinHarvestBridgeOutParamTestComponent.h"
#include "Examples/HollinHarvestBridgeTestComponent.h"
#include "Examples/HollinHarvestBridgeWrongTestComponent.h"

int32 UHollinHarvestBridgeTestComponent::AddItemById(FName ItemId, int32 Count)
{
	++CallCount;
	// With a Capacity of 5, a Count of 8 accepts 5 and leaves 0; a negative Count accepts none.
	const int32 Accepted = Count < 0 ? 0 : FMath::Min(Count, Capacity);
	Capacity -= Accepted;
	// A new entry starts at 0, and one is made even when nothing was accepted.
	Items.FindOrAdd(ItemId) += Accepted;
	return Accepted;
}

void UHollinHarvestBridgeTestComponent::DamageActiveItem(float Amount)
{
	DamageTotal += Amount;
	++CallCount;
}

float UHollinHarvestBridgeTestComponent::GetActiveItemStat(FName Stat) const
{
	const float* Value = Stats.Find(Stat);
	return Value ? *Value : 0.0f;
}

TArray<FName> UHollinHarvestBridgeTestComponent::GetActiveItemTags() const
{
	return Tags;
}

int32 UHollinHarvestBridgeWrongTestComponent::AddItemById(int32 ItemId, int32 Count)
{
	++CallCount;
	return Count;
}

FName UHollinHarvestBridgeWrongTestComponent::GetActiveItemStat(FName Stat) const
{
	return Stat;
}

void UHollinHarvestBridgeOutParamTestComponent::AddItemById(FName ItemId, int32 Count, int32& Added)
{
	// Differs from Count, so 5 gives 4 and an echoed argument cannot pass for the result.
	Added = Count - 1;
}

bool UHollinHarvestBridgeOutParamTestComponent::ApplyItemEffects(FName ItemId, const TMap<FName, float>& Effects)
{
	LastEffects = Effects;
	return Effects.Num() > 0;
}

void UHollinHarvestBridgeOutParamTestComponent::GetActiveItemStat(FName Stat, float& Value) const
{
	static const FName ToolTier(TEXT("ToolTier"));
	Value = Stat == ToolTier ? 3.0f : 0.0f;
}
