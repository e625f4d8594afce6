/*
 * Checks how ini text becomes sections of ordered key and value pairs, how later layers change
 * earlier ones, and how the config cache reads and writes typed values. Layers are played through
 * by calling ProcessInputFileContents repeatedly on one FConfigFile, where the order of calls is
 * the order of layers. Pairs flattens a section into one string joined by "|", so a single
 * comparison covers order and duplicates as well as values.
 */
#include "Misc/ConfigCacheIni.h"

#include "Misc/FileHelper.h"
#include "PlatformTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
	// The section as "Key=Value" pairs in file order.
	std::string Pairs(const FConfigFile& File, const TCHAR* SectionName)
	{
		const FConfigSection* Section = File.FindSection(SectionName);
		if (!Section)
		{
			// A marker text keeps a missing section apart from one that exists without keys.
			return "<no section>";
		}
		TArray<FString> Lines;
		for (const FConfigSection::FPair& Pair : *Section)
		{
			Lines.Add(Pair.Key.ToString() + TEXT("=") + Pair.Value.GetValue());
		}
		return Utf8(Lines);
	}
}

TEST(ConfigTest, LineSyntaxAndLayers)
{
	// Base is read first and Layer on top of it; Expected is what section S then holds.
	struct FCase
	{
		const char* Name;
		const TCHAR* Base;
		const TCHAR* Layer;
		const char* Expected;
	};
	// In the first row Base leaves A=1, B=2, A=3; the layer's A=9 takes the place of the first A
	// and the second one goes. In the "-" row the list is x, y, x, and -A=x takes out just the
	// first x, leaving y, x.
	const FCase Cases[] = {
		{"a later layer's key replaces in place", TEXT("[S]\nA=1\nB=2\nA=3"), TEXT("[S]\nA=9"), "A=9|B=2"},
		{"repeated keys in one layer make a list", TEXT("[S]\nA=1\nA=2"), TEXT("[S]\nA=3\nA=4"), "A=3|A=4"},
		{"+ adds unless present", TEXT("[S]\n+A=x\n+A=y"), TEXT("[S]\n+A=x\n+A=z"), "A=x|A=y|A=z"},
		{". adds duplicates", TEXT("[S]\n.A=x"), TEXT("[S]\n.A=x"), "A=x|A=x"},
		{"- removes one value", TEXT("[S]\n+A=x\n+A=y\n.A=x"), TEXT("[S]\n-A=x"), "A=y|A=x"},
		{"! clears the key", TEXT("[S]\n+A=x\n+A=y\nB=1"), TEXT("[S]\n!A=ClearArray\n+A=z"), "B=1|A=z"},
		{"comments, blanks and spaces", TEXT("; c\n# c\n\n  [ S ]  \n  A  =  v w  \r\n"), TEXT(""), "A=v w"},
		{"sections and keys ignore case", TEXT("[s]\nkey=1"), TEXT("[S]\nKEY=2"), "key=2"},
		{"quoted values are unescaped", TEXT("[S]\nA=\"a \\\"b\\\" \\\\ c\\td\"\nB=\"\""), TEXT(""), "A=a \"b\" \\ c\td|B="},
		{"struct values stay raw", TEXT("[S]\n+Items=(A=1,B=\"x y\",C=(D=2))"), TEXT(""), "Items=(A=1,B=\"x y\",C=(D=2))"},
		{"an empty value is a value", TEXT("[S]\nA="), TEXT(""), "A="},
		{"values keep '=' and ';'", TEXT("[S]\nA=b=c;d"), TEXT(""), "A=b=c;d"},
	};
	for (const FCase& Case : Cases)
	{
		// Puts the row's name into failure output, since the rows share one expectation.
		SCOPED_TRACE(Case.Name);
		FConfigFile File;
		File.ProcessInputFileContents(Case.Base, TEXT("Base.ini"));
		File.ProcessInputFileContents(Case.Layer, TEXT("Default.ini"));
		EXPECT_EQ(Pairs(File, TEXT("S")), Case.Expected);
	}
}

TEST(ConfigTest, MalformedLinesAreReportedAndSkipped)
{
	// Each literal is one line of the file, counted from 1; BadLines below refers to these
	// positions.
	const TCHAR* Text = TEXT(
		"Orphan=1\n"
		"[Good]\n"
		"A=1\n"
		"no equals sign\n"
		"=value\n"
		"B=\"unterminated\n"
		"C=\"closed\" trailing\n"
		"D=2\n"
		"[]\n"
		"E=3\n"
		"[Broken\n"
		"F=4\n"
		"[Good]\n"
		"G=5\n");
	FConfigFile File;
	testing::internal::CaptureStderr();
	File.ProcessInputFileContents(Text, TEXT("/cfg/DefaultGame.ini"));
	const std::string Messages = testing::internal::GetCapturedStderr();

	// Keys below a broken header are not filed under the section before it.
	EXPECT_EQ(Pairs(File, TEXT("Good")), "A=1|D=2|G=5");
	// The two broken headers create no section, and the second [Good] continues the first.
	EXPECT_EQ(File.Num(), 1);
	const int32 BadLines[] = {1, 4, 5, 6, 7, 9, 10, 11, 12};
	for (int32 Line : BadLines)
	{
		EXPECT_NE(Messages.find("/cfg/DefaultGame.ini:" + std::to_string(Line) + ":"), std::string::npos) << Line;
	}
	// One newline per message: nine in all, so no line is reported twice and no good line is
	// reported.
	EXPECT_EQ(std::count(Messages.begin(), Messages.end(), '\n'), int(UE_ARRAY_COUNT(BadLines)));
}

TEST(ConfigTest, CacheReadsHierarchiesAndTypedValues)
{
	FScopedTempDirectory Dir;
	const FString Override = Dir / TEXT("Test.ini");
	// Stored as UTF-16, so the loader's encoding detection is on the path.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT(
		"[/Script/HollinHarvesting.HollinHarvestSettings]\n"
		"Name=\"Hollin \u2603\"\n"
		"Count=42\n"
		"Scale=0.25\n"
		"Precise=0.1\n"
		"bEnabled=True\n"
		"bOff=no\n"
		"+Paths=/Game/A\n"
		"+Paths=/Game/B\n"
		"[Other]\n"
		"X=1\n"), *Override, FFileHelper::EEncodingOptions::ForceUnicode));

	// A cache of the test's own, so loading does not touch GConfig.
	FConfigCacheIni Config;
	FString FileName;
	EXPECT_TRUE(FConfigCacheIni::LoadGlobalIniFile(FileName, TEXT("CoreTestOnly"), *Override, &Config));
	// The name comes back without a path and serves as the key for the lookups below.
	EXPECT_EQ(Utf8(FileName), "CoreTestOnly");
	const TCHAR* Section = TEXT("/Script/HollinHarvesting.HollinHarvestSettings");

	// Each variable starts with a value other than the expected one, so a getter that returns true
	// without writing is caught. That is why bOff starts as true.
	FString Name;
	int32 Count = 0;
	float Scale = 0.0f;
	double Precise = 0.0;
	bool bEnabled = false;
	bool bOff = true;
	// The file spells this key "Name"; the lookup has to ignore case.
	EXPECT_TRUE(Config.GetString(Section, TEXT("name"), Name, FileName));
	EXPECT_EQ(Utf8(Name), "Hollin \xE2\x98\x83");
	FText Text;
	EXPECT_TRUE(Config.GetText(Section, TEXT("Name"), Text, FileName));
	EXPECT_EQ(Utf8(Text.ToString()), "Hollin \xE2\x98\x83");
	EXPECT_TRUE(Config.GetInt(Section, TEXT("Count"), Count, FileName));
	EXPECT_EQ(Count, 42);
	EXPECT_TRUE(Config.GetFloat(Section, TEXT("Scale"), Scale, FileName));
	EXPECT_EQ(Scale, 0.25f);
	EXPECT_TRUE(Config.GetDouble(Section, TEXT("Precise"), Precise, FileName));
	// 0.1 has no exact binary form, so a value that passed through a float on the way would not
	// compare equal.
	EXPECT_EQ(Precise, 0.1);
	EXPECT_TRUE(Config.GetBool(Section, TEXT("bEnabled"), bEnabled, FileName));
	EXPECT_TRUE(bEnabled);
	EXPECT_TRUE(Config.GetBool(Section, TEXT("bOff"), bOff, FileName));
	EXPECT_FALSE(bOff);

	TArray<FString> Values;
	EXPECT_EQ(Config.GetArray(Section, TEXT("Paths"), Values, FileName), 2);
	EXPECT_EQ(Utf8(Values), "/Game/A|/Game/B");
	// Values still holds the two paths here, so the call has to replace the contents and not
	// append to them.
	EXPECT_TRUE(Config.GetSectionNames(FileName, Values));
	EXPECT_EQ(Utf8(Values), "/Script/HollinHarvesting.HollinHarvestSettings|Other");
	EXPECT_TRUE(Config.GetSection(TEXT("Other"), Values, FileName));
	EXPECT_EQ(Utf8(Values), "X=1");

	// Missing sections, keys and files leave the out value alone.
	Count = -1;
	EXPECT_FALSE(Config.GetInt(Section, TEXT("Missing"), Count, FileName));
	EXPECT_FALSE(Config.GetInt(TEXT("NoSection"), TEXT("Count"), Count, FileName));
	EXPECT_FALSE(Config.GetInt(Section, TEXT("Count"), Count, Dir / TEXT("missing.ini")));
	EXPECT_EQ(Count, -1);
	EXPECT_FALSE(Config.DoesSectionExist(TEXT("NoSection"), FileName));

	// A path loads that file alone.
	EXPECT_TRUE(Config.GetInt(TEXT("Other"), TEXT("X"), Count, Override));
	EXPECT_EQ(Count, 1);
}

TEST(ConfigTest, SettersReplaceEveryValue)
{
	FConfigCacheIni Config;
	// The true asks for an entry even though no such file exists. File points to the cache's own
	// entry, so changes made through Config show up in it.
	FConfigFile* File = Config.Find(TEXT("/nonexistent/Settings.ini"), true);
	ASSERT_NE(File, nullptr);
	File->ProcessInputFileContents(TEXT("[S]\nFirst=1\n+A=x\n+A=y\nLast=1"), TEXT("Settings.ini"));
	const FString FileName = TEXT("/nonexistent/Settings.ini");

	// Both values of A give way to one, which keeps the place between First and Last.
	Config.SetString(TEXT("S"), TEXT("A"), TEXT("only"), FileName);
	EXPECT_EQ(Pairs(*File, TEXT("S")), "First=1|A=only|Last=1");
	// Unlike SetString, this moves the key: the old value goes and the new ones are added at the
	// end, after Last.
	Config.SetArray(TEXT("S"), TEXT("A"), {TEXT("p"), TEXT("q")}, FileName);
	// Section New does not exist yet, so the setters have to create it.
	Config.SetFloat(TEXT("New"), TEXT("F"), 0.1f, FileName);
	Config.SetDouble(TEXT("New"), TEXT("D"), 0.1, FileName);
	Config.SetBool(TEXT("New"), TEXT("B"), true, FileName);
	Config.SetInt(TEXT("New"), TEXT("I"), -7, FileName);
	EXPECT_EQ(Pairs(*File, TEXT("S")), "First=1|Last=1|A=p|A=q");

	float F = 0.0f;
	double D = 0.0;
	bool B = false;
	int32 I = 0;
	EXPECT_TRUE(Config.GetFloat(TEXT("New"), TEXT("F"), F, FileName));
	EXPECT_TRUE(Config.GetDouble(TEXT("New"), TEXT("D"), D, FileName));
	EXPECT_TRUE(Config.GetBool(TEXT("New"), TEXT("B"), B, FileName));
	EXPECT_TRUE(Config.GetInt(TEXT("New"), TEXT("I"), I, FileName));
	// Exact equality requires the number to be written as text with enough digits to read back the
	// same float.
	EXPECT_EQ(F, 0.1f);
	EXPECT_EQ(D, 0.1);
	EXPECT_TRUE(B);
	EXPECT_EQ(I, -7);
}

TEST(ConfigTest, GlobalConfigLoadsTheProjectHierarchyByName)
{
	// The project's own files may or may not exist yet; the names always resolve to a file.
	ASSERT_NE(GConfig, nullptr);
	// The globals hold short names, which Find resolves to loaded files.
	EXPECT_EQ(Utf8(GEngineIni), "Engine");
	EXPECT_NE(GConfig->Find(GEngineIni), nullptr);
	EXPECT_NE(GConfig->Find(GGameIni), nullptr);
	// Without the second argument Find creates nothing, so an unknown path gives null.
	EXPECT_EQ(GConfig->Find(TEXT("/nonexistent/file.ini")), nullptr);
}
