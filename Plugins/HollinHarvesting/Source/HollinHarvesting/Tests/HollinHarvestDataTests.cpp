/*
 * Checks the plugin's data without a world: settings, definition defaults, protocol names, the
 * item catalog and the presets. Expected values are literals, so a deliberate change of a default,
 * a configured value or an asset has to be repeated here. Some tests fill objects in memory, while
 * others load assets by path and need the plugin's content. ASSERT guards pointers and sizes that
 * later lines rely on, and EXPECT lets a test carry on to report more.
 */
#include "HollinHarvestDefinition.h"
#include "HollinHarvestItemCatalog.h"
#include "HollinHarvestNames.h"
#include "HollinHarvestPreset.h"
#include "HollinHarvestSettings.h"
#include "HollinHarvestableComponent.h"
#include "HollinTestPrinters.h"

#include "Engine/Texture2D.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/AssetRegistry.h"

#include <gtest/gtest.h>

namespace
{
	// Reads the text as written in the source, before translation, so the comparisons hold in any
	// culture. A text without a source string gives an empty one.
	FString SourceOf(const FText& Text)
	{
		const FString* Source = FTextInspector::GetSourceString(Text);
		return Source ? *Source : FString();
	}

	// A text without a localization key gives an empty string, which fails against any expected
	// key.
	FString KeyOf(const FText& Text)
	{
		return FTextInspector::GetKey(Text).Get(FString());
	}

	const TCHAR* const CatalogPath = TEXT("/HollinHarvesting/Data/DA_HollinHarvest_ItemCatalog.DA_HollinHarvest_ItemCatalog");
}

TEST(HollinHarvestSettings, ProjectSettingsHoldTheDefaults)
{
	const UHollinHarvestSettings* Settings = UHollinHarvestSettings::Get();
	ASSERT_NE(Settings, nullptr);
	// Get returns the class default object itself, not a copy, so a test that wrote to it would
	// change the settings for every later test.
	EXPECT_EQ(Settings, GetDefault<UHollinHarvestSettings>());
	const FHollinHarvestFeatures& Features = Settings->Features;
	EXPECT_TRUE(Features.bToolRequirements && Features.bToolWear && Features.bRegrowth && Features.bGathering
		&& Features.bHitFeedback && Features.bTargetWidget);
	EXPECT_EQ(Settings->HarvestKey, EKeys::LeftMouseButton);
	EXPECT_EQ(Settings->HarvestGamepadKey, EKeys::Gamepad_RightTrigger);
	EXPECT_EQ(Settings->GatherKey, EKeys::E);
	EXPECT_EQ(Settings->GatherGamepadKey, EKeys::Gamepad_FaceButton_Left);
	// With no project widget class, a harvester that names none itself falls back to the plain
	// target widget.
	EXPECT_TRUE(Settings->TargetWidgetClass.IsNull());
	EXPECT_EQ(Settings->WrongToolHintSeconds, 2.0f);
	// Compares the soft path only; the catalog is not loaded here.
	EXPECT_EQ(Settings->ItemCatalog.ToString(), FString(CatalogPath));
	EXPECT_TRUE(Settings->DefaultHitSound.IsNull() && Settings->DefaultHitEffect.IsNull() && Settings->DefaultDepletedSound.IsNull()
		&& Settings->DefaultDepletedEffect.IsNull() && Settings->DefaultWrongToolSound.IsNull() && Settings->DefaultHitCameraShake.IsNull());
	EXPECT_EQ(Settings->FoliageHarvestTypes.Num(), 0);
	EXPECT_EQ(Settings->GetCategoryName(), FName(TEXT("Plugins")));

	struct FToolName
	{
		const TCHAR* Tag;
		const TCHAR* Key;
		const TCHAR* Text;
	};
	const FToolName Expected[] = {{TEXT("Tool.Axe"), TEXT("ToolAxe"), TEXT("Axe")}, {TEXT("Tool.Pickaxe"), TEXT("ToolPickaxe"), TEXT("Pickaxe")},
		{TEXT("Tool.Shovel"), TEXT("ToolShovel"), TEXT("Shovel")}, {TEXT("Tool.Sickle"), TEXT("ToolSickle"), TEXT("Sickle")},
		{TEXT("Tool.Hammer"), TEXT("ToolHammer"), TEXT("Hammer")}};
	// The count and the five distinct lookups together pin the map: none is missing and there is
	// no extra entry.
	ASSERT_EQ(Settings->ToolDisplayNames.Num(), 5);
	for (const FToolName& Tool : Expected)
	{
		const FText* Name = Settings->ToolDisplayNames.Find(FName(Tool.Tag));
		ASSERT_NE(Name, nullptr) << TCHAR_TO_UTF8(Tool.Tag);
		EXPECT_EQ(SourceOf(*Name), FString(Tool.Text));
		// Key and namespace identify a translation, so changing either would detach existing
		// translations even if the English text stayed the same.
		EXPECT_EQ(KeyOf(*Name), FString(Tool.Key));
		EXPECT_EQ(FTextInspector::GetNamespace(*Name).Get(FString()), FString(TEXT("HollinHarvesting")));
	}
}

// A project that changes the settings in its game configuration gets its values.
TEST(HollinHarvestSettings, ReadFromItsSectionOfTheGameConfiguration)
{
	const FString File = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("HollinSettingsTest.ini"));
	// The section name is the class path, module and class without the U prefix, so renaming
	// either would leave a project's settings unread.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(
		TEXT("[/Script/HollinHarvesting.HollinHarvestSettings]\n"
			 "Features=(bToolWear=False,bGathering=False)\n"
			 "GatherKey=F\n"
			 "WrongToolHintSeconds=3.5\n"
			 "+FoliageHarvestTypes=(Mesh=\"/Game/Meshes/Bush.Bush\",Preset=\"/Game/Presets/Bush.Bush\")\n"),
		*File));
	// A fresh object takes the loaded values, which leaves the shared default object untouched for
	// the other tests.
	UHollinHarvestSettings* Settings = NewObject<UHollinHarvestSettings>();
	// Null stands for the object's own class; the explicit file name replaces the configuration
	// file the class would normally read.
	Settings->LoadConfig(nullptr, *File);
	// Deleted before the checks, so a failed ASSERT cannot leave the file behind.
	IFileManager::Get().Delete(*File);

	EXPECT_FALSE(Settings->Features.bToolWear);
	EXPECT_FALSE(Settings->Features.bGathering);
	// The struct text names only two flags; a flag it leaves out keeps its default instead of
	// being cleared.
	EXPECT_TRUE(Settings->Features.bToolRequirements);
	EXPECT_EQ(Settings->GatherKey, EKeys::F);
	EXPECT_EQ(Settings->WrongToolHintSeconds, 3.5f);
	// The plus sign appends one entry to an array that is empty by default, hence exactly one.
	ASSERT_EQ(Settings->FoliageHarvestTypes.Num(), 1);
	EXPECT_EQ(Settings->FoliageHarvestTypes[0].Mesh.ToString(), FString(TEXT("/Game/Meshes/Bush.Bush")));
	// A key missing from the section keeps its default as well.
	EXPECT_EQ(Settings->HarvestKey, EKeys::LeftMouseButton);
}

TEST(HollinHarvestSettings, ToolDisplayNames)
{
	const UHollinHarvestSettings* Settings = UHollinHarvestSettings::Get();
	// No tag at all means bare hands, which has a localized name of its own.
	const FText Hands = Settings->GetToolDisplayName(NAME_None);
	EXPECT_EQ(SourceOf(Hands), FString(TEXT("Hands")));
	EXPECT_EQ(KeyOf(Hands), FString(TEXT("BareHands")));

	struct FCase
	{
		const TCHAR* Tag;
		const TCHAR* Name;
	};
	// Tags in the settings map give the mapped name, and "tool.axe" still finds "Tool.Axe" because
	// FName ignores letter case. Others give what follows the last dot: "Tool.Blade.Long" becomes
	// "Long", "Crowbar" has no dot and stays whole, and "Tool." leaves nothing.
	const FCase Cases[] = {{TEXT("Tool.Pickaxe"), TEXT("Pickaxe")}, {TEXT("tool.axe"), TEXT("Axe")}, {TEXT("Tool.Saw"), TEXT("Saw")},
		{TEXT("Crowbar"), TEXT("Crowbar")}, {TEXT("Tool.Blade.Long"), TEXT("Long")}, {TEXT("Tool."), TEXT("")}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Settings->GetToolDisplayName(FName(Case.Tag)).ToString(), FString(Case.Name)) << TCHAR_TO_UTF8(Case.Tag);
	}
	// A name cut from an unmapped tag is a plain string without a localization key, so it cannot
	// be translated.
	EXPECT_TRUE(Settings->GetToolDisplayName(FName(TEXT("Tool.Saw"))).IsFromString());
}

TEST(HollinHarvestDefinition, DefaultsAndMaxHealthOfAtLeastOne)
{
	const FHollinHarvestDefinition Definition;
	EXPECT_TRUE(Definition.DisplayName.IsEmpty());
	EXPECT_EQ(Definition.Method, EHollinHarvestMethod::Hit);
	EXPECT_EQ(Definition.MaxHealth, 100.0f);
	EXPECT_TRUE(Definition.RequiredToolTag.IsNone());
	EXPECT_EQ(Definition.MinToolTier, 0);
	EXPECT_EQ(Definition.DamageMultiplier, 1.0f);
	EXPECT_EQ(Definition.DamageBonusPerTier, 0.0f);
	EXPECT_EQ(Definition.DamageByTier, nullptr);
	EXPECT_EQ(Definition.RespawnSeconds, 120.0f);
	EXPECT_EQ(Definition.HealthResetSeconds, 0.0f);
	EXPECT_EQ(Definition.DepletedBehavior, EHollinHarvestDepletedBehavior::Hide);
	EXPECT_TRUE(Definition.DepletedMeshTransform.Equals(FTransform::Identity));
	EXPECT_TRUE(Definition.Feedback.bUseProjectDefaults);
	EXPECT_EQ(Definition.Feedback.HitEffectScale, 1.0f);
	EXPECT_EQ(Definition.Feedback.CameraShakeScale, 1.0f);
	EXPECT_EQ(Definition.Motion.WobbleFrequency, 6.0f);
	EXPECT_EQ(Definition.Motion.FallAngle, 86.0f);
	EXPECT_EQ(Definition.Motion.RespawnGrowSeconds, 0.6f);

	const FHollinHarvestYield Yield;
	EXPECT_EQ(Yield.MinCount, 1);
	EXPECT_EQ(Yield.MaxCount, 1);
	EXPECT_EQ(Yield.Chance, 1.0f);
	EXPECT_FALSE(Yield.bOnDepletedOnly);
	// The same 10 that the harvester component starts with as its manual ToolDamage.
	EXPECT_EQ(FHollinHarvestTool().Damage, 10.0f);

	// 0.5 matters beside 0 and -5: a guard that only caught values of 0 or less would let it
	// through, while the floor of 1 raises all three.
	for (const float MaxHealth : {0.0f, -5.0f, 0.5f})
	{
		FHollinHarvestDefinition Fragile;
		Fragile.MaxHealth = MaxHealth;
		EXPECT_EQ(Fragile.GetMaxHealth(), 1.0f) << MaxHealth;
	}

	// A bare definition has an empty name, but the component supplies "Resource", so a harvestable
	// placed without any setup still has something to show.
	const UHollinHarvestableComponent* Harvestable = GetDefault<UHollinHarvestableComponent>();
	EXPECT_EQ(SourceOf(Harvestable->Settings.DisplayName), FString(TEXT("Resource")));
	EXPECT_EQ(KeyOf(Harvestable->Settings.DisplayName), FString(TEXT("DefaultHarvestableName")));
	EXPECT_EQ(GetDefault<UHollinHarvestPreset>()->Definition.MaxHealth, 100.0f);
}

// The inventory functions are found by name through reflection, so a changed spelling would still
// compile but no longer find them. These strings are a contract with the inventories of other
// projects.
TEST(HollinHarvestNames, ProtocolNames)
{
	EXPECT_EQ(HollinHarvestNames::AddItemById.ToString(), FString(TEXT("AddItemById")));
	EXPECT_EQ(HollinHarvestNames::DamageActiveItem.ToString(), FString(TEXT("DamageActiveItem")));
	EXPECT_EQ(HollinHarvestNames::GetActiveItemStat.ToString(), FString(TEXT("GetActiveItemStat")));
	EXPECT_EQ(HollinHarvestNames::GetActiveItemTags.ToString(), FString(TEXT("GetActiveItemTags")));
	EXPECT_EQ(HollinHarvestNames::ToolDamage.ToString(), FString(TEXT("ToolDamage")));
	EXPECT_EQ(HollinHarvestNames::ToolTier.ToString(), FString(TEXT("ToolTier")));
}

TEST(HollinHarvestItemCatalog, TheProjectCatalogLoadsFromTheSettingsPath)
{
	const UHollinHarvestItemCatalog* Catalog = UHollinHarvestSettings::Get()->ItemCatalog.LoadSynchronous();
	ASSERT_NE(Catalog, nullptr);
	FHollinHarvestItemInfo Info;
	EXPECT_TRUE(Catalog->GetItemInfo(FName(TEXT("fiber")), Info));
	EXPECT_EQ(Info.ItemId, FName(TEXT("Fiber")));
	// "Plant Fiber" can only come from the catalog row, since a name made from the id would read
	// "Fiber".
	EXPECT_EQ(Info.DisplayName.ToString(), FString(TEXT("Plant Fiber")));
	EXPECT_EQ(Catalog->GetItemDisplayName(FName(TEXT("Wood"))).ToString(), FString(TEXT("Wood")));
}

TEST(HollinHarvestItemCatalog, LookupsFoundMissingAndNamedFromTheId)
{
	UHollinHarvestItemCatalog* Catalog = NewObject<UHollinHarvestItemCatalog>();
	UTexture2D* const Icon = NewObject<UTexture2D>();
	auto AddRow = [Catalog](const TCHAR* Id, const FText& Name, UTexture2D* RowIcon)
	{
		FHollinHarvestItemInfo& Row = Catalog->Items.AddDefaulted_GetRef();
		Row.ItemId = FName(Id);
		Row.DisplayName = Name;
		Row.Icon = RowIcon;
	};
	// The rows cover one without a name, one without an icon, and a duplicate: "Stone" and "stone"
	// are the same FName.
	AddRow(TEXT("IronOre"), FText(), Icon);
	AddRow(TEXT("Stone"), FText::FromString(TEXT("Grey Stone")), nullptr);
	AddRow(TEXT("stone"), FText::FromString(TEXT("Second Stone")), Icon);

	FHollinHarvestItemInfo Info;
	EXPECT_TRUE(Catalog->GetItemInfo(FName(TEXT("IronOre")), Info));
	// The row has no name, so one is made from its id by splitting at the inner capital: "IronOre"
	// becomes "Iron Ore".
	EXPECT_EQ(Info.DisplayName.ToString(), FString(TEXT("Iron Ore")));
	EXPECT_EQ(Info.Icon, Icon);

	// The first row of an id wins, whatever the letter case.
	EXPECT_TRUE(Catalog->GetItemInfo(FName(TEXT("STONE")), Info));
	EXPECT_EQ(Info.DisplayName.ToString(), FString(TEXT("Grey Stone")));
	// The icon left in Info by the previous lookup must be overwritten, and the duplicate row's
	// icon must not fill the gap.
	EXPECT_EQ(Info.Icon, nullptr);

	// Planted so that the null check after the failed lookup proves the icon was cleared and not
	// merely never set.
	Info.Icon = Icon;
	// A miss returns false but still fills Info with the requested id and a name made from it, so
	// a caller can show the item anyway.
	EXPECT_FALSE(Catalog->GetItemInfo(FName(TEXT("RawMeat")), Info));
	EXPECT_EQ(Info.ItemId, FName(TEXT("RawMeat")));
	EXPECT_EQ(Info.DisplayName.ToString(), FString(TEXT("Raw Meat")));
	EXPECT_EQ(Info.Icon, nullptr);
	EXPECT_EQ(Catalog->GetItemDisplayName(FName(TEXT("RawMeat"))).ToString(), FString(TEXT("Raw Meat")));
}

TEST(HollinHarvestPreset, ThePluginsPresetsLoadTheirDefinitions)
{
	// The path holds the package, then after the dot the object inside it, which carries the same
	// name.
	const UHollinHarvestPreset* Tree = LoadObject<UHollinHarvestPreset>(nullptr,
		TEXT("/HollinHarvesting/Data/DA_HollinHarvest_Tree.DA_HollinHarvest_Tree"));
	ASSERT_NE(Tree, nullptr);
	EXPECT_EQ(Tree->Definition.DisplayName.ToString(), FString(TEXT("Tree")));
	EXPECT_EQ(Tree->Definition.RequiredToolTag, FName(TEXT("Tool.Axe")));
	EXPECT_EQ(Tree->Definition.DepletedBehavior, EHollinHarvestDepletedBehavior::FallOver);
	ASSERT_EQ(Tree->Definition.Yields.Num(), 2);
	// The second yield comes only with the felling, while ordinary hits leave it out.
	EXPECT_TRUE(Tree->Definition.Yields[1].bOnDepletedOnly);
	EXPECT_EQ(Tree->Definition.Yields[1].MaxCount, 5);

	const UHollinHarvestPreset* Rock = LoadObject<UHollinHarvestPreset>(nullptr,
		TEXT("/HollinHarvesting/Data/DA_HollinHarvest_Rock.DA_HollinHarvest_Rock"));
	ASSERT_NE(Rock, nullptr);
	EXPECT_EQ(Rock->Definition.MinToolTier, 1);
	EXPECT_EQ(Rock->Definition.Yields[1].Chance, 0.3f);
	EXPECT_EQ(Rock->Definition.Motion.WobbleAngle, 0.8f);
	// Still the struct's default of 86, although the preset has its own wobble angle: the two
	// motion values are independent.
	EXPECT_EQ(Rock->Definition.Motion.FallAngle, 86.0f);

	const UHollinHarvestPreset* Bush = LoadObject<UHollinHarvestPreset>(nullptr,
		TEXT("/HollinHarvesting/Data/DA_HollinHarvest_BerryBush.DA_HollinHarvest_BerryBush"));
	ASSERT_NE(Bush, nullptr);
	// The bush is gathered, not struck, and GatherAction holds the verb for it.
	EXPECT_EQ(Bush->Definition.Method, EHollinHarvestMethod::Gather);
	EXPECT_EQ(Bush->Definition.GatherAction.ToString(), FString(TEXT("Pick")));

	// Every item the presets give has a name in the project's catalog.
	const UHollinHarvestItemCatalog* Catalog = UHollinHarvestSettings::Get()->ItemCatalog.LoadSynchronous();
	ASSERT_NE(Catalog, nullptr);
	FHollinHarvestItemInfo Info;
	for (const UHollinHarvestPreset* Preset : {Tree, Rock, Bush})
	{
		for (const FHollinHarvestYield& Yield : Preset->Definition.Yields)
		{
			// The return value is what counts, because Info gets a name made from the id even when
			// the catalog has no such row.
			EXPECT_TRUE(Catalog->GetItemInfo(Yield.ItemId, Info)) << TCHAR_TO_UTF8(*Yield.ItemId.ToString());
		}
	}
}
