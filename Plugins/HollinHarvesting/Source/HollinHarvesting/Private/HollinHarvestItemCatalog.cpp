/*
 * Looks up an item by a linear scan, the first matching row winning, and builds a name from the id
 * when no row supplies one.
 */
#include "HollinHarvestItemCatalog.h"

namespace
{
	FText MakeDisplayName(FName ItemId)
	{
		return FText::FromString(FName::NameToDisplayString(ItemId.ToString(), false));
	}
}

bool UHollinHarvestItemCatalog::GetItemInfo(FName ItemId, FHollinHarvestItemInfo& OutInfo) const
{
	for (const FHollinHarvestItemInfo& Row : Items)
	{
		if (Row.ItemId == ItemId)
		{
			OutInfo = Row;
			if (OutInfo.DisplayName.IsEmpty())
			{
				OutInfo.DisplayName = MakeDisplayName(ItemId);
			}
			return true;
		}
	}
	// OutInfo is filled on a miss too, because GetItemDisplayName ignores the result and reads the
	// name.
	OutInfo.ItemId = ItemId;
	OutInfo.DisplayName = MakeDisplayName(ItemId);
	OutInfo.Icon = nullptr;
	return false;
}

FText UHollinHarvestItemCatalog::GetItemDisplayName(FName ItemId) const
{
	FHollinHarvestItemInfo Info;
	GetItemInfo(ItemId, Info);
	return Info.DisplayName;
}
