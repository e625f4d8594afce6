/*
 * Supplies the default key bindings, the soft path of the item catalog and a table of tool names,
 * and turns a tool tag into text for the player. Get hands out the class default object, so
 * callers share one set of values and need no instance of their own.
 */
#include "HollinHarvestSettings.h"

#include "HollinHarvestItemCatalog.h"

UHollinHarvestSettings::UHollinHarvestSettings()
	: HarvestKey(EKeys::LeftMouseButton)
	, HarvestGamepadKey(EKeys::Gamepad_RightTrigger)
	, GatherKey(EKeys::E)
	, GatherGamepadKey(EKeys::Gamepad_FaceButton_Left)
	, ItemCatalog(FSoftObjectPath(TEXT("/HollinHarvesting/Data/DA_HollinHarvest_ItemCatalog.DA_HollinHarvest_ItemCatalog")))
{
	ToolDisplayNames.Add(FName(TEXT("Tool.Axe")), NSLOCTEXT("HollinHarvesting", "ToolAxe", "Axe"));
	ToolDisplayNames.Add(FName(TEXT("Tool.Pickaxe")), NSLOCTEXT("HollinHarvesting", "ToolPickaxe", "Pickaxe"));
	ToolDisplayNames.Add(FName(TEXT("Tool.Shovel")), NSLOCTEXT("HollinHarvesting", "ToolShovel", "Shovel"));
	ToolDisplayNames.Add(FName(TEXT("Tool.Sickle")), NSLOCTEXT("HollinHarvesting", "ToolSickle", "Sickle"));
	ToolDisplayNames.Add(FName(TEXT("Tool.Hammer")), NSLOCTEXT("HollinHarvesting", "ToolHammer", "Hammer"));
}

const UHollinHarvestSettings* UHollinHarvestSettings::Get()
{
	return GetDefault<UHollinHarvestSettings>();
}

FText UHollinHarvestSettings::GetToolDisplayName(FName ToolTag) const
{
	if (ToolTag.IsNone())
	{
		return NSLOCTEXT("HollinHarvesting", "BareHands", "Hands");
	}
	if (const FText* Configured = ToolDisplayNames.Find(ToolTag))
	{
		return *Configured;
	}
	// An unlisted tag shows what follows its last dot, so Tool.Saw reads Saw; a tag without a dot
	// is shown whole.
	const FString Tag = ToolTag.ToString();
	int32 LastDot = INDEX_NONE;
	Tag.FindLastChar(TEXT('.'), LastDot);
	return FText::FromString(LastDot == INDEX_NONE ? Tag : Tag.Mid(LastDot + 1));
}
