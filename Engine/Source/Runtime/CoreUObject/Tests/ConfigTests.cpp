/*
 * Checks how LoadConfig fills a settings object from ini text: which section a property reads, how
 * '+' lines build containers, and what stays when a value is bad. WriteIni puts the text in a file
 * whose name goes to LoadConfig, while one test feeds the shared GConfig entry instead. Objects
 * start from the class defaults, so a field that was not read still shows its default.
 */
#include <gtest/gtest.h>

#include "AssetTestContent.h"
#include "AssetTestTypes.h"
#include "Misc/ConfigCacheIni.h"

namespace
{
	const TCHAR* const SettingsSection = TEXT("[/Script/CoreUObjectTests.AssetTestSettings]\n");
}

class ConfigImport : public FAssetTestContent
{
protected:
	// Writes an ini file of the test's own and returns its name, which LoadConfig takes.
	FString WriteIni(const FString& Body)
	{
		// The counter rises before use, giving Settings1.ini, Settings2.ini and so on, so the
		// cases of one test do not share a file.
		const FString Filename = Folder + FString::Printf(TEXT("/Settings%d.ini"), ++Files);
		EXPECT_TRUE(FFileHelper::SaveStringToFile(Body, *Filename));
		return Filename;
	}

	int32 Files = 0;
};

TEST_F(ConfigImport, SettingsImportScalarsStructsArraysAndMapsFromTheirSection)
{
	// Another class's section comes first with Level=100, so reading the wrong section would show.
	// NotConfig lacks the Config specifier and Unknown is no property; both are skipped without a
	// message.
	const FString Ini = WriteIni(FString(TEXT("[/Script/CoreUObjectTests.OtherClass]\nLevel=100\n\n")) + SettingsSection + TEXT(
		"Level=3\n"
		"Record=(Weight=2.5,Tag=Rock,Inner=(Count=4,Label=\"deep\"),Numbers=(7,8))\n"
		"+Entries=(Count=1,Label=\"a\")\n"
		"+Entries=(Count=2,Label=\"b\")\n"
		"+Limits=(Trees,10)\n"
		"+Limits=(Rocks,20)\n"
		"+Names=One\n"
		"+Names=\"Two, words\"\n"
		"NotConfig=99\n"
		"Unknown=1\n"));
	UAssetTestSettings* Settings = NewObject<UAssetTestSettings>();
	testing::internal::CaptureStderr();
	Settings->LoadConfig(nullptr, *Ini);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

	EXPECT_EQ(Settings->Level, 3);
	EXPECT_EQ(Settings->Gain, 0.5f);
	EXPECT_EQ(Settings->Record.Weight, 2.5f);
	EXPECT_EQ(Settings->Record.Tag, FName(TEXT("Rock")));
	EXPECT_EQ(Settings->Record.Inner.Count, 4);
	EXPECT_EQ(Utf8(Settings->Record.Inner.Label), "deep");
	EXPECT_EQ(Settings->Record.Numbers.Num(), 2);
	ASSERT_EQ(Settings->Entries.Num(), 2);
	EXPECT_EQ(Utf8(Settings->Entries[1].Label), "b");
	ASSERT_EQ(Settings->Limits.Num(), 2);
	EXPECT_EQ(*Settings->Limits.Find(FName(TEXT("Rocks"))), 20);
	ASSERT_EQ(Settings->Names.Num(), 2);
	EXPECT_EQ(Utf8(Settings->Names[1]), "Two, words");
	EXPECT_EQ(Settings->NotConfig, 5);
}

TEST_F(ConfigImport, TheClassConfigFileIsReadWithoutAFilename)
{
	FConfigFile* File = GConfig->Find(TEXT("AssetTests"));
	ASSERT_NE(File, nullptr);
	File->ProcessInputFileContents(FString(SettingsSection) + TEXT("Level=12\n+Entries=(Count=3)\n"), TEXT("Inline.ini"));
	UAssetTestSettings* Settings = NewObject<UAssetTestSettings>();
	Settings->LoadConfig();
	EXPECT_EQ(Settings->Level, 12);
	ASSERT_EQ(Settings->Entries.Num(), 1);
	EXPECT_EQ(Settings->Entries[0].Count, 3);
	// GConfig outlives this test, so the lines fed in above are cleared; otherwise a later
	// LoadConfig without a filename could read Level=12.
	File->Empty();
}

TEST_F(ConfigImport, ASubclassReadsItsOwnSectionAndGlobalConfigTheDeclaringClasses)
{
	// Both sections set both keys. Level, a Config property, takes 6 from the subclass's section,
	// while Gain, a GlobalConfig one, takes 3.0 from the section of the class that declares it.
	const FString Ini = WriteIni(FString(SettingsSection) + TEXT("Level=4\nGain=3.0\n")
		+ TEXT("[/Script/CoreUObjectTests.AssetTestDerivedSettings]\nLevel=6\nGain=9.0\n"));
	UAssetTestDerivedSettings* Settings = NewObject<UAssetTestDerivedSettings>();
	Settings->LoadConfig(nullptr, *Ini);
	EXPECT_EQ(Settings->Level, 6);
	EXPECT_EQ(Settings->Gain, 3.0f);
	EXPECT_TRUE(Settings->GetDefaultConfigFilename().EndsWith(TEXT("/Config/DefaultAssetTests.ini")))
		<< Utf8(Settings->GetDefaultConfigFilename());
}

TEST_F(ConfigImport, AValueThatDoesNotParseKeepsTheDefaultWithAMessage)
{
	struct FCase
	{
		const TCHAR* Lines;
		const char* Key;
	};
	// In the Entries case the first line parses and the second does not; the expected count is 0,
	// so the good element is dropped along with the bad one.
	const FCase Cases[] = {
		{TEXT("Level=abc\n"), "Level"},
		{TEXT("Level=3 4\n"), "Level"},
		{TEXT("Record=(Weight=\n"), "Record"},
		{TEXT("Record=(Mood=Sunny)\n"), "Record"},
		{TEXT("+Entries=(Count=1)\n+Entries=(Count=x)\n"), "Entries"},
		{TEXT("+Limits=Trees\n"), "Limits"},
	};
	for (const FCase& Case : Cases)
	{
		const FString Ini = WriteIni(FString(SettingsSection) + Case.Lines + TEXT("Gain=2.0\n"));
		UAssetTestSettings* Settings = NewObject<UAssetTestSettings>();
		testing::internal::CaptureStderr();
		Settings->LoadConfig(nullptr, *Ini);
		const std::string Message = testing::internal::GetCapturedStderr();
		EXPECT_NE(Message.find(Utf8(Ini)), std::string::npos) << Message;
		EXPECT_NE(Message.find(Case.Key), std::string::npos) << Message;
		const UAssetTestSettings* Defaults = GetDefault<UAssetTestSettings>();
		EXPECT_EQ(Settings->Level, Defaults->Level) << Case.Key;
		// Comparing the whole struct catches a partly applied value, such as a member written
		// before the parse failed.
		EXPECT_TRUE(FAssetTestRecord::StaticStruct()->CompareScriptStruct(&Settings->Record, &Defaults->Record)) << Case.Key;
		EXPECT_EQ(Settings->Entries.Num(), 0) << Case.Key;
		EXPECT_EQ(Settings->Limits.Num(), 0) << Case.Key;
		// The good values around it still come in.
		EXPECT_EQ(Settings->Gain, 2.0f) << Case.Key;
	}
}
