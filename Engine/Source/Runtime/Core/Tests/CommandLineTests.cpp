/*
 * Checks that separate arguments become one command line which FParse can split again, and that
 * setting, appending and reading the original line work together. The line is shared by the whole
 * process, so the second test saves it first and sets it back at the end.
 */
#include "Misc/CommandLine.h"

#include "Misc/Parse.h"
#include "PlatformTestHelpers.h"

#include <gtest/gtest.h>

TEST(CommandLineTest, BuildFromArgVQuotesSpacedArguments)
{
	ANSICHAR Program[] = "TessaryGame";
	ANSICHAR Map[] = "/Game/Maps/Terrain";
	ANSICHAR Saved[] = "-SavedDir=/tmp/a folder";
	ANSICHAR Spaced[] = "two words";
	ANSICHAR Unicode[] = "-Name=\xC3\xA9t\xC3\xA9";
	ANSICHAR* ArgV[] = {Program, Map, Saved, Spaced, Unicode};

	// The program name is left out and the extra text goes last. In -SavedDir= the quotes enclose
	// just the value, so the key stays readable for FParse::Value.
	const FString Line = FCommandLine::BuildFromArgV(nullptr, 5, ArgV, TEXT("-unattended"));
	EXPECT_EQ(Utf8(Line), "/Game/Maps/Terrain -SavedDir=\"/tmp/a folder\" \"two words\" -Name=\xC3\xA9t\xC3\xA9 -unattended");

	FString SavedDir;
	ASSERT_TRUE(FParse::Value(*Line, TEXT("SavedDir="), SavedDir));
	EXPECT_EQ(Utf8(SavedDir), "/tmp/a folder");
	EXPECT_TRUE(FParse::Param(*Line, TEXT("unattended")));
}

TEST(CommandLineTest, SetAppendAndOriginal)
{
	const FString Saved = FCommandLine::Get();
	FCommandLine::Set(TEXT("-first"));
	// Append adds no separator, so the text brings its own leading space.
	FCommandLine::Append(TEXT(" -second"));
	EXPECT_EQ(Utf8(FCommandLine::Get()), "-first -second");
	EXPECT_TRUE(FCommandLine::IsInitialized());
	// The original is the very first line this process set, which a later Set does not change.
	const FString Original = FCommandLine::GetOriginal();
	FCommandLine::Set(TEXT("-third"));
	EXPECT_EQ(Utf8(FCommandLine::GetOriginal()), Utf8(Original));
	FCommandLine::Set(*Saved);
}
