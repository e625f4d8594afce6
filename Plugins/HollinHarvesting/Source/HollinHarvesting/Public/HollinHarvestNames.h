#pragma once

#include "CoreMinimal.h"

// Names by which the plugin finds functions and stats on objects it does not know.
namespace HollinHarvestNames
{
	// Inventory protocol.
	extern HOLLINHARVESTING_API const FName AddItemById;
	extern HOLLINHARVESTING_API const FName DamageActiveItem;
	extern HOLLINHARVESTING_API const FName GetActiveItemStat;
	extern HOLLINHARVESTING_API const FName GetActiveItemTags;

	// Stats of the active tool.
	extern HOLLINHARVESTING_API const FName ToolDamage;
	extern HOLLINHARVESTING_API const FName ToolTier;
}
