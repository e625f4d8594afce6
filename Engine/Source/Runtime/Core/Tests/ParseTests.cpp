/*
 * Checks how FParse finds switches and values in a command line, and how it cuts text into tokens
 * and lines. The first two tests mostly query one shared command line that contains near misses,
 * such as MaxResX beside ResX and a switch inside quotes. The last test calls the readers in
 * loops, where each call moves the text pointer on.
 */
#include "Containers/StringConv.h"
#include "Misc/Parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Utf8(const FString& String)
{
	return std::string(TCHAR_TO_UTF8(*String));
}

// The adjacent literals join into one string; the space at the end of each piece keeps the
// switches apart.
const TCHAR* const CommandLine =
	TEXT("/Game/Maps/TessaryExample -TessaryDemoTest -ResX=1280 -resy=720 -SavedDir=\"/tmp/Saved Games/run 1\" ")
	TEXT("-MaxResX=9999 -TessaryOnly=g03,g04 -TessaryMatParams=Tint=(R=1,G=0),Roughness=0.5 -Seed=-42 -Scale=1.5e2 ")
	TEXT("-bVerbose=yes -Mute=Off -Tag=Oak_Log -NoThreadsPlease -Windowed \"-Quoted=7\"");
} // namespace

TEST(FParse, ParamIsAWholeSwitch)
{
	struct FCase
	{
		const TCHAR* Param;
		bool bFound;
	};
	const FCase Cases[] = {
		{ TEXT("TessaryDemoTest"), true },
		{ TEXT("tessarydemotest"), true },
		{ TEXT("Windowed"), true },   // last token
		{ TEXT("NoThreads"), false }, // only a prefix of a switch
		{ TEXT("DemoTest"), false },  // only a suffix
		{ TEXT("ResX"), false },      // has a value, not a bare switch
		{ TEXT("Game"), false },      // "/Game/Maps/..." is a path, not "/Game"
		{ TEXT("Quoted=7"), false },  // inside quotes
		{ TEXT(""), false },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FParse::Param(CommandLine, Case.Param), Case.bFound) << Utf8(Case.Param);
	}
	EXPECT_TRUE(FParse::Param(TEXT("-Solo"), TEXT("Solo")));
	EXPECT_TRUE(FParse::Param(TEXT("map /Solo"), TEXT("Solo")));
	// Without a leading - or / the word is not a switch, even when it is the entire text.
	EXPECT_FALSE(FParse::Param(TEXT("Solo"), TEXT("Solo")));
}

TEST(FParse, Values)
{
	int32 ResX = 0, ResY = 0, Seed = 0;
	EXPECT_TRUE(FParse::Value(CommandLine, TEXT("ResX="), ResX));
	EXPECT_EQ(ResX, 1280); // not the 9999 of MaxResX=
	EXPECT_TRUE(FParse::Value(CommandLine, TEXT("RESY="), ResY));
	EXPECT_EQ(ResY, 720);
	EXPECT_TRUE(FParse::Value(CommandLine, TEXT("Seed="), Seed));
	EXPECT_EQ(Seed, -42);

	int32 Missing = 5;
	EXPECT_FALSE(FParse::Value(CommandLine, TEXT("ResZ="), Missing));
	// A failed lookup leaves the output alone, so callers can preset a default.
	EXPECT_EQ(Missing, 5);
	EXPECT_FALSE(FParse::Value(CommandLine, TEXT("Quoted="), Missing)); // inside quotes

	FString Saved;
	EXPECT_TRUE(FParse::Value(CommandLine, TEXT("SavedDir="), Saved));
	EXPECT_EQ(Utf8(Saved), "/tmp/Saved Games/run 1");

	FString Only, Params, Kept;
	EXPECT_TRUE(FParse::Value(CommandLine, TEXT("TessaryOnly="), Only));
	// By default an unquoted value ends at the first comma. Passing false, as below, keeps the
	// commas, and the value then ends at the space.
	EXPECT_EQ(Utf8(Only), "g03");
	EXPECT_TRUE(FParse::Value(CommandLine, TEXT("TessaryMatParams="), Params, false));
	EXPECT_EQ(Utf8(Params), "Tint=(R=1,G=0),Roughness=0.5");
	EXPECT_TRUE(FParse::Value(CommandLine, TEXT("TessaryMatParams="), Kept));
	// Brackets do not protect a comma, so the value is cut after R=1.
	EXPECT_EQ(Utf8(Kept), "Tint=(R=1");

	float Scale = 0;
	EXPECT_TRUE(FParse::Value(CommandLine, TEXT("Scale="), Scale));
	EXPECT_EQ(Scale, 150.0f);
	uint32 Unsigned = 0;
	// 4000000000 is above the int32 maximum of 2147483647, so it has to be read as unsigned.
	EXPECT_TRUE(FParse::Value(TEXT("-Count=4000000000"), TEXT("Count="), Unsigned));
	EXPECT_EQ(Unsigned, 4000000000u);
	int32 Garbage = 9;
	// The return value says that the key was found, not that the text was a number; unreadable
	// text gives 0.
	EXPECT_TRUE(FParse::Value(TEXT("-Count=abc"), TEXT("Count="), Garbage));
	EXPECT_EQ(Garbage, 0);

	// The first two flags start opposite to the expected result, so a call that wrote nothing
	// would be noticed.
	bool bVerbose = false, bMute = true, bAbsent = true;
	EXPECT_TRUE(FParse::Bool(CommandLine, TEXT("bVerbose="), bVerbose));
	EXPECT_TRUE(bVerbose);
	EXPECT_TRUE(FParse::Value(CommandLine, TEXT("Mute="), bMute));
	EXPECT_FALSE(bMute);
	EXPECT_FALSE(FParse::Bool(CommandLine, TEXT("Absent="), bAbsent));
	EXPECT_TRUE(bAbsent);

	FName Tag;
	EXPECT_TRUE(FParse::Value(CommandLine, TEXT("tag="), Tag));
	EXPECT_EQ(Tag, FName(TEXT("oak_log")));
	EXPECT_EQ(Utf8(Tag.ToString()), "Oak_Log");

	FString Empty(TEXT("unchanged"));
	// An empty value still counts as found and overwrites the output, and the next switch is not
	// taken as its value.
	EXPECT_TRUE(FParse::Value(TEXT("-Name= -Other"), TEXT("Name="), Empty));
	EXPECT_TRUE(Empty.IsEmpty());
	// With no closing quote the value runs to the end of the text.
	EXPECT_TRUE(FParse::Value(TEXT("-Name=\"unterminated"), TEXT("Name="), Empty));
	EXPECT_EQ(Utf8(Empty), "unterminated");
}

TEST(FParse, TokensAndLines)
{
	const TCHAR* Stream = TEXT("  open \"My Map\" \"say \\\"hi\\\"\" \"\" last");
	std::vector<std::string> Tokens;
	FString Token;
	// The loop ends on the return value, not on an empty token, because "" in the text is a valid
	// empty token.
	while (FParse::Token(Stream, Token, true))
	{
		Tokens.push_back(Utf8(Token));
	}
	EXPECT_EQ(Tokens, (std::vector<std::string>{ "open", "My Map", "say \"hi\"", "", "last" }));

	const TCHAR* Lines = TEXT("first line\r\nsecond|third // comment\n\n\"a|b // c\"\nlast");
	std::vector<std::string> Read;
	FString Line;
	// Here | also ends a line, // drops the rest, and blank lines are skipped; inside quotes | and
	// // are plain text. The space before a dropped comment stays, hence "third ".
	while (FParse::Line(&Lines, Line))
	{
		Read.push_back(Utf8(Line));
	}
	EXPECT_EQ(Read, (std::vector<std::string>{ "first line", "second", "third ", "\"a|b // c\"", "last" }));

	// In exact mode | and // are ordinary characters and a blank line is returned as an empty
	// string.
	const TCHAR* Exact = TEXT("a|b // c\n\nd");
	EXPECT_TRUE(FParse::Line(&Exact, Line, true));
	EXPECT_EQ(Utf8(Line), "a|b // c");
	EXPECT_TRUE(FParse::Line(&Exact, Line, true));
	EXPECT_EQ(Utf8(Line), "");
}
