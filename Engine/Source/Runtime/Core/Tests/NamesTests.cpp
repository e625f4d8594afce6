/*
 * Checks how FName compares, spells, numbers, sorts and displays names. Comparison ignores case
 * while each name still reports the spelling it was made with, and several tests probe that split
 * from different sides. One test builds the same names on many threads and then reads them back on
 * the main thread. Results are converted to UTF-8 std::string so that mismatches print as readable
 * text.
 */
#include "Containers/StringConv.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
std::string Utf8(const FString& String)
{
	// The converter is a temporary that owns or refers to the converted text, so the std::string
	// copy has to be made within this expression.
	return std::string(TCHAR_TO_UTF8(*String));
}
} // namespace

TEST(FName, IgnoresCaseButKeepsEachSpelling)
{
	const FName Tree(TEXT("NamesTestTree"));
	const FName Lower(TEXT("namestesttree"));
	const FName Upper("NAMESTESTTREE");
	EXPECT_EQ(Tree, Lower);
	EXPECT_EQ(Tree, Upper);
	// Names that compare equal must hash alike, or a map keyed by FName would miss one spelling.
	EXPECT_EQ(GetTypeHash(Tree), GetTypeHash(Lower));
	EXPECT_EQ(Utf8(Tree.ToString()), "NamesTestTree");
	EXPECT_EQ(Utf8(Lower.ToString()), "namestesttree");
	EXPECT_EQ(Utf8(Upper.ToString()), "NAMESTESTTREE");
	// Asking for a known spelling again must return that spelling, not the first one made.
	EXPECT_EQ(Utf8(FName(TEXT("namestesttree")).ToString()), "namestesttree");
	EXPECT_NE(Tree, FName(TEXT("NamesTestTrees")));

	EXPECT_TRUE(Tree == TEXT("NAMESTESTtree"));
	EXPECT_TRUE(Tree != TEXT("NamesTestRock"));
	EXPECT_FALSE(Tree == TEXT(""));
	EXPECT_TRUE(FName(FString(TEXT("NamesTestTree"))) == Tree);

	FString Appended(TEXT("Name: "));
	Tree.AppendString(Appended);
	EXPECT_EQ(Utf8(Appended), "Name: NamesTestTree");
}

TEST(FName, NoneAndHardcodedNames)
{
	EXPECT_TRUE(FName().IsNone());
	EXPECT_TRUE(FName(TEXT("")).IsNone());
	// The cast selects the TCHAR overload; a bare nullptr would not say which pointer type is
	// meant.
	EXPECT_TRUE(FName(static_cast<const TCHAR*>(nullptr)).IsNone());
	EXPECT_TRUE(FName(TEXT("None")).IsNone());
	EXPECT_TRUE(FName(TEXT("none")).IsNone());
	EXPECT_EQ(FName(), NAME_None);
	EXPECT_EQ(Utf8(FName().ToString()), "None");
	EXPECT_TRUE(FName() == TEXT("NONE"));
	EXPECT_FALSE(FName() == TEXT("NamesTestNeverMade"));

	EXPECT_EQ(FName(TEXT("Actor")), NAME_Actor);
	// Text in another case reaches the same hardcoded name, whose own spelling stays
	// "IntProperty".
	EXPECT_EQ(FName(TEXT("intproperty")), FName(NAME_IntProperty));
	EXPECT_EQ(Utf8(FName(NAME_IntProperty).ToString()), "IntProperty");

	EXPECT_TRUE(FName(TEXT("NamesTestNeverMadeEither"), FNAME_Find).IsNone());
	// FNAME_Find looks a name up without adding it, so it yields None until the name exists. This
	// line must stay ahead of the one that makes the name.
	EXPECT_TRUE(FName(TEXT("NAME_TEST_TREE_FOUND"), FNAME_Find).IsNone());
	const FName Made(TEXT("Name_Test_Tree_Found"));
	EXPECT_EQ(FName(TEXT("NAME_TEST_TREE_FOUND"), FNAME_Find), Made);
}

TEST(FName, NumberSuffix)
{
	const FName Numbered(TEXT("NamesTestActor_7"));
	// The number is held in an internal form, so callers convert with the macro instead of
	// comparing with 7 directly.
	EXPECT_EQ(Numbered.GetNumber(), NAME_EXTERNAL_TO_INTERNAL(7));
	EXPECT_EQ(Utf8(Numbered.GetPlainNameString()), "NamesTestActor");
	EXPECT_EQ(Utf8(Numbered.ToString()), "NamesTestActor_7");
	// The text part is shared with the plain name; only the number sets the two apart.
	EXPECT_EQ(Numbered.GetComparisonIndex(), FName(TEXT("NamesTestActor")).GetComparisonIndex());
	EXPECT_NE(Numbered, FName(TEXT("NamesTestActor")));
	EXPECT_EQ(Numbered, FName(TEXT("NamesTestActor"), NAME_EXTERNAL_TO_INTERNAL(7)));
	// A suffix of _0 is a real number and is split off, unlike the leading zero in Tree_01 below.
	EXPECT_EQ(FName(TEXT("NamesTestActor_0")), FName(FName(TEXT("NamesTestActor")), NAME_EXTERNAL_TO_INTERNAL(0)));
	EXPECT_TRUE(Numbered == TEXT("namestestactor_7"));

	// These stay plain text: a leading zero, no base, too many digits, no underscore.
	const TCHAR* const Plain[] = { TEXT("Tree_01"), TEXT("_5"), TEXT("Tree_99999999999"), TEXT("Tree5"), TEXT("Tree_") };
	for (const TCHAR* Text : Plain)
	{
		const FName Name(Text);
		EXPECT_EQ(Name.GetNumber(), NAME_NO_NUMBER_INTERNAL) << Utf8(Text);
		EXPECT_EQ(Name.ToString(), FString(Text));
	}
}

TEST(FName, Sorting)
{
	const FName Banana(TEXT("NamesTestBanana"));
	const FName Apple(TEXT("namestestapple"));
	EXPECT_TRUE(Apple.LexicalLess(Banana));
	EXPECT_TRUE(Apple < Banana);
	EXPECT_FALSE(Banana.LexicalLess(Apple));
	// Suffixes sort as numbers, so 2 comes before 10; as text, "10" would come first.
	EXPECT_LT(FName(TEXT("NamesTestBanana_2")).Compare(FName(TEXT("NamesTestBanana_10"))), 0);
	EXPECT_EQ(FName(TEXT("NAMESTESTAPPLE")).Compare(Apple), 0);
	// FastLess promises a consistent order but not an alphabetical one, so the check is only that
	// exactly one direction holds.
	EXPECT_NE(Apple.FastLess(Banana), Banana.FastLess(Apple));
	EXPECT_FALSE(Apple.FastLess(FName(TEXT("NamesTestApple"))));
}

TEST(FName, ConcurrentCreation)
{
	// Workers make overlapping sets of names in different spellings; every thread must agree on every name.
	constexpr int32 NumThreads = 8;
	constexpr int32 NumNames = 2000;
	// The outer vector gets its full size before the threads start. Each thread then appends only
	// to its own inner vector, so no lock is needed.
	std::vector<std::vector<FName>> Made(NumThreads);
	std::vector<std::thread> Threads;
	for (int32 Thread = 0; Thread < NumThreads; ++Thread)
	{
		Threads.emplace_back([Thread, &Made] {
			for (int32 Index = 0; Index < NumNames; ++Index)
			{
				// 7 and 2000 share no factor, so each thread visits each of the 2000 ids once. The
				// offset of 13 per thread makes them start at different ids: thread 1 begins at
				// 13.
				FString Text = FString::Printf(TEXT("ConcurrentName%d"), (Index * 7 + Thread * 13) % NumNames);
				if (Thread % 2) Text.ToUpperInline();
				Made[Thread].push_back(FName(*Text));
			}
		});
	}
	// Joining first ensures that the workers have finished writing before Made is read.
	for (std::thread& Thread : Threads) Thread.join();

	for (int32 Thread = 0; Thread < NumThreads; ++Thread)
	{
		for (int32 Index = 0; Index < NumNames; ++Index)
		{
			const int32 Id = (Index * 7 + Thread * 13) % NumNames;
			const FString Expected = FString::Printf(TEXT("ConcurrentName%d"), Id);
			const FName& Name = Made[Thread][Index];
			ASSERT_EQ(Name, FName(*Expected));
			ASSERT_TRUE(Name.ToString().Equals(Expected, ESearchCase::IgnoreCase));
			// Even threads used the mixed-case text and odd ones capitals, so a name must keep its
			// own thread's spelling even if another thread made it first.
			ASSERT_EQ(Name.ToString().Equals(Expected, ESearchCase::CaseSensitive), Thread % 2 == 0);
		}
	}
}

TEST(FName, NameToDisplayString)
{
	struct FCase
	{
		const TCHAR* Name;
		// When set, a leading b before a capital is dropped, so "bShowInGame" loses it but "bad"
		// does not.
		bool bIsBool;
		const char* Expected;
	};
	// Small words such as In, To and And go to lower case inside a name, but For at the end of
	// "CameraFor" keeps its capital. They must be whole words: "InstanceCount" is not split after
	// In.
	const FCase Cases[] = {
		{ TEXT("DesertCanyons"), false, "Desert Canyons" },
		{ TEXT("bShowInGame"), true, "Show in Game" },
		{ TEXT("bShowInGame"), false, "B Show in Game" },
		{ TEXT("bad"), true, "Bad" },
		{ TEXT("DrawScale3D"), false, "Draw Scale 3D" },
		{ TEXT("HUDColor"), false, "HUDColor" },
		{ TEXT("tree_stump"), false, "Tree Stump" },
		{ TEXT("Wood_Log"), false, "Wood Log" },
		{ TEXT("MaxHealth"), false, "Max Health" },
		{ TEXT("InstanceCount"), false, "Instance Count" },
		{ TEXT("SpawnInstance"), false, "Spawn Instance" },
		{ TEXT("ToolTier"), false, "Tool Tier" },
		{ TEXT("TimeToRegrow"), false, "Time to Regrow" },
		{ TEXT("BlendAndMix"), false, "Blend and Mix" },
		{ TEXT("CameraFor"), false, "Camera For" },
		// A number, its sign and point included, is never split, nor is a run of digits and capitals.
		{ TEXT("Offset-1.5Units"), false, "Offset-1.5Units" },
		{ TEXT("Layer2Height"), false, "Layer 2Height" },
		{ TEXT("Value(InMeters)"), false, "Value(in Meters)" },
		{ TEXT("stone"), false, "Stone" },
		{ TEXT(""), false, "" },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(FName::NameToDisplayString(Case.Name, Case.bIsBool)), Case.Expected) << Utf8(Case.Name);
	}
}
