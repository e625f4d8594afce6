/*
 * Checks that the default object of a settings class loads its values from the game ini section
 * named after the class, and that new objects inherit them.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "Misc/ConfigCacheIni.h"
#include "UObject/UObjectGlobals.h"

TEST(Settings, DefaultsReadTheGameConfigSectionOfTheirClass)
{
	ProcessNewlyLoadedUObjects();
	const TCHAR* const Section = TEXT("/Script/EngineTests.SettingsTestSettings");
	GConfig->SetString(Section, TEXT("MaxPlayers"), TEXT("16"), GGameIni);
	// The quotes belong to the stored text and are stripped on import, so the comma survives
	// inside one value.
	GConfig->SetString(Section, TEXT("ServerName"), TEXT("\"Quarry, north\""), GGameIni);
	GConfig->SetArray(Section, TEXT("Modes"), { TEXT("Coop"), TEXT("Versus") }, GGameIni);
	// Sits in the same section but must not be imported: the property is expected to keep 7.
	GConfig->SetString(Section, TEXT("NotConfig"), TEXT("99"), GGameIni);
	GetMutableDefault<USettingsTestSettings>()->ReloadConfig();

	const USettingsTestSettings* Settings = GetDefault<USettingsTestSettings>();
	EXPECT_EQ(Settings->MaxPlayers, 16);
	EXPECT_EQ(FString(Settings->ServerName), FString(TEXT("Quarry, north")));
	ASSERT_EQ(Settings->Modes.Num(), 2);
	EXPECT_EQ(Settings->Modes[1], FName(TEXT("Versus")));
	EXPECT_EQ(Settings->NotConfig, 7);
	EXPECT_EQ(Settings->GetCategoryName(), FName(TEXT("Game")));
	// New objects of the class start from the imported defaults.
	EXPECT_EQ(NewObject<USettingsTestSettings>()->MaxPlayers, 16);
}
