/*
 * Defines shared FName constants once, so that code using them need not build the names from text
 * again.
 */
#include "HollinHarvestNames.h"

namespace HollinHarvestNames
{
	const FName AddItemById(TEXT("AddItemById"));
	const FName DamageActiveItem(TEXT("DamageActiveItem"));
	const FName GetActiveItemStat(TEXT("GetActiveItemStat"));
	const FName GetActiveItemTags(TEXT("GetActiveItemTags"));
	const FName ToolDamage(TEXT("ToolDamage"));
	const FName ToolTier(TEXT("ToolTier"));
}
