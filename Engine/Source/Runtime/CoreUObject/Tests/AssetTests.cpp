/*
 * Checks that text assets written to a mounted folder turn into live objects, and that bad paths
 * or contents give null without leaving an object behind. The fixture's WriteAsset stores the text
 * and returns the object path; LoadThing then loads it, with stderr captured where messages, or
 * silence, matter. Live-object counts and StaticFindObject show what a failed load left
 * registered. The PackageNames tests use no fixture and check how names map to files and how
 * object paths split.
 */
#include <gtest/gtest.h>

#include "AssetTestContent.h"
#include "AssetTestTypes.h"
#include "Misc/Paths.h"
#include "UObject/AssetRegistry.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPtr.h"

namespace
{
	const TCHAR* const ThingClassLine = TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\n");

	FString ThingAsset(const FString& Body)
	{
		return FString(ThingClassLine) + Body;
	}

	UAssetTestThing* LoadThing(const FString& Path)
	{
		return LoadObject<UAssetTestThing>(nullptr, *Path);
	}
}

class AssetLoading : public FAssetTestContent
{
};

TEST_F(AssetLoading, TextAssetSetsPropertiesAndKeepsDefaultsOfTheRest)
{
	// The text mixes accepted forms: a comment and a blank line before the first property, a key
	// in another case (title for Title), a quoted string whose comma does not separate, and
	// containers given whole, by '+' lines, or both. Tags gets two names at once and a third by
	// '+', hence 3 below.
	const FString Path = WriteAsset(TEXT("Things/Hills"), ThingAsset(TEXT(
		"; a hand-written asset\n"
		"\n"
		"Seed=42\n"
		"title=\"Green, rolling hills\"\n"
		"Record=(Weight=2.5,Tag=Rock,Mood=Stormy,Inner=(Count=3,Label=\"deep\"),Numbers=(1,2,3),ByName=((Top,(Count=9))))\n"
		"+Items=(Count=1,Label=\"a\")\n"
		"+Items=(Count=2)\n"
		"Tags=(Grass,Stone)\n"
		"+Tags=Sand\n"
		"Weights=((Oak,0.5))\n"
		"+Weights=(Pine,1.5)\n")));

	UAssetTestThing* Thing = LoadThing(Path);
	ASSERT_NE(Thing, nullptr);
	EXPECT_EQ(Thing->Seed, 42);
	EXPECT_EQ(Utf8(Thing->Title), "Green, rolling hills");
	EXPECT_EQ(Thing->Record.Weight, 2.5f);
	EXPECT_EQ(Thing->Record.Tag, FName(TEXT("Rock")));
	EXPECT_EQ(Thing->Record.Mood, EAssetTestMood::Stormy);
	EXPECT_EQ(Thing->Record.Inner.Count, 3);
	EXPECT_EQ(Utf8(Thing->Record.Inner.Label), "deep");
	EXPECT_EQ(Thing->Record.Numbers.Num(), 3);
	ASSERT_NE(Thing->Record.ByName.Find(FName(TEXT("Top"))), nullptr);
	EXPECT_EQ(Thing->Record.ByName.Find(FName(TEXT("Top")))->Count, 9);
	ASSERT_EQ(Thing->Items.Num(), 2);
	EXPECT_EQ(Utf8(Thing->Items[0].Label), "a");
	EXPECT_EQ(Thing->Items[1].Count, 2);
	EXPECT_EQ(Thing->Tags.Num(), 3);
	EXPECT_TRUE(Thing->Tags.Contains(FName(TEXT("Sand"))));
	ASSERT_EQ(Thing->Weights.Num(), 2);
	EXPECT_EQ(*Thing->Weights.Find(FName(TEXT("Pine"))), 1.5f);
	// Not given: the class defaults.
	EXPECT_EQ(Thing->Record.Offset, FVector(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(Thing->Neighbour, nullptr);
	EXPECT_EQ(Thing->PostLoadCalls, 1);
	EXPECT_EQ(Utf8(Thing->GetPathName()), Utf8(Path));
	EXPECT_EQ(Utf8(Thing->GetOutermost()->FileName), Utf8(AssetFilename(TEXT("Things/Hills"))));
}

TEST_F(AssetLoading, EveryWayToAPathReachesTheOneObject)
{
	const FString Path = WriteAsset(TEXT("Once"), ThingAsset(TEXT("Seed=1\n")));
	UAssetTestThing* Thing = LoadThing(Path);
	ASSERT_NE(Thing, nullptr);

	// The full path, the package name alone, the class-quoted form, a name relative to its package
	// and the soft paths must give the same pointer; an equal copy would fail.
	EXPECT_EQ(LoadThing(Path), Thing);
	EXPECT_EQ(LoadThing(Mount + TEXT("Once")), Thing);
	EXPECT_EQ(LoadThing(TEXT("AssetTestThing'") + Path + TEXT("'")), Thing);
	EXPECT_EQ(StaticLoadObject(UObject::StaticClass(), Thing->GetOutermost(), TEXT("Once")), Thing);
	EXPECT_EQ(TSoftObjectPtr<UAssetTestThing>(FSoftObjectPath(Path)).LoadSynchronous(), Thing);
	EXPECT_EQ(FSoftObjectPath(Path).TryLoad(), Thing);
	EXPECT_EQ(LoadPackage(nullptr, *(Mount + TEXT("Once")), LOAD_None), Thing->GetOutermost());
	EXPECT_EQ(Thing->PostLoadCalls, 1);
	FString Filename;
	EXPECT_TRUE(FPackageName::DoesPackageExist(Mount + TEXT("Once"), &Filename));
	EXPECT_EQ(Utf8(Filename), Utf8(AssetFilename(TEXT("Once"))));
}

TEST_F(AssetLoading, MapsExistAsPackagesButAreNotTextAssets)
{
	// The file holds a valid class line but carries the map extension, so the null below comes
	// from the kind of package, not its contents.
	const FString Map = Folder + TEXT("/Maps/Arena") + FPackageName::GetMapPackageExtension();
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\n"), *Map));
	FString Filename;
	EXPECT_TRUE(FPackageName::DoesPackageExist(Mount + TEXT("Maps/Arena"), &Filename));
	EXPECT_EQ(Utf8(Filename), Utf8(Map));
	testing::internal::CaptureStderr();
	EXPECT_EQ(LoadThing(Mount + TEXT("Maps/Arena")), nullptr);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(AssetLoading, SoftClassPathsFindCompiledInClasses)
{
	EXPECT_EQ(FSoftClassPath(TEXT("/Script/CoreUObjectTests.AssetTestThing")).TryLoadClass<UObject>(), UAssetTestThing::StaticClass());
	// The template argument is a required base class. The class is found but does not derive from
	// UAssetTestSettings, so the result is null.
	EXPECT_EQ(FSoftClassPath(TEXT("/Script/CoreUObjectTests.AssetTestThing")).TryLoadClass<UAssetTestSettings>(), nullptr);
	EXPECT_EQ(FSoftClassPath(TEXT("/Script/CoreUObjectTests.NoSuchClass")).TryLoadClass(), nullptr);
}

TEST_F(AssetLoading, ReferencesLoadTheirAssetsAndKeepThemAcrossGarbageCollection)
{
	const FString Tree = WriteAsset(TEXT("Meshes/Tree"), ThingAsset(TEXT("Seed=2\n")));
	const FString Pine = WriteAsset(TEXT("Meshes/Pine"), ThingAsset(TEXT("Seed=3\n")));
	const FString Far = WriteAsset(TEXT("Meshes/Far"), ThingAsset(TEXT("Seed=4\n")));
	// Tree is named twice, as Neighbour and as the second friend, and both must resolve to one
	// object. Far is named by a soft reference alone, so it stays unloaded.
	const FString Forest = WriteAsset(TEXT("Forest"), ThingAsset(
		TEXT("Neighbour=") + Tree + TEXT("\n+Friends=") + Pine + TEXT("\n+Friends=") + Tree + TEXT("\nSoftNeighbour=") + Far + TEXT("\n")));
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, *Tree), nullptr);

	UAssetTestThing* Loaded = LoadThing(Forest);
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded->Neighbour, nullptr);
	EXPECT_EQ(Loaded->Neighbour->Seed, 2);
	ASSERT_EQ(Loaded->Friends.Num(), 2);
	EXPECT_EQ(Loaded->Friends[0]->Seed, 3);
	EXPECT_EQ(Loaded->Friends[1], Loaded->Neighbour);
	// A soft reference waits until someone asks.
	EXPECT_TRUE(Loaded->SoftNeighbour.IsPending());
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, *Far), nullptr);

	// Loaded is held here by a plain local pointer, which is not a UPROPERTY reference, yet it
	// must survive the collection. The loads that follow compare pointers, so a fresh copy read
	// from disk would also fail.
	CollectGarbage();
	EXPECT_TRUE(IsValid(Loaded));
	EXPECT_EQ(LoadThing(Forest), Loaded);
	EXPECT_EQ(LoadThing(Tree), Loaded->Neighbour);
	UAssetTestThing* FarThing = Loaded->SoftNeighbour.LoadSynchronous();
	ASSERT_NE(FarThing, nullptr);
	EXPECT_EQ(FarThing->Seed, 4);
	EXPECT_EQ(Loaded->SoftNeighbour.Get(), FarThing);
}

TEST_F(AssetLoading, WhatIsNotThereIsNullAndQuiet)
{
	WriteAsset(TEXT("Real"), ThingAsset(TEXT("Seed=1\n")));
	// The paths fail for different reasons: no such package, a package whose asset has another
	// name, a subobject, folder steps that are refused, an unknown mount, an unknown script
	// object, or a name with no package.
	const FString Cases[] = {
		Mount + TEXT("Missing.Missing"),
		Mount + TEXT("Real.NotTheAsset"),
		Mount + TEXT("Real.Real:Sub"),
		Mount + TEXT("../Real.Real"),
		Mount + TEXT("Folder//Real.Real"),
		TEXT("/NoSuchMount/Real.Real"),
		TEXT("/Script/CoreUObjectTests.NoSuchThing"),
		TEXT("Real"),
		TEXT(""),
	};
	for (const FString& Path : Cases)
	{
		testing::internal::CaptureStderr();
		EXPECT_EQ(LoadThing(Path), nullptr) << Utf8(Path);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << Utf8(Path);
		EXPECT_EQ(TSoftObjectPtr<UAssetTestThing>(FSoftObjectPath(Path)).LoadSynchronous(), nullptr) << Utf8(Path);
	}
	EXPECT_EQ(LoadThing(Mount + TEXT("Real")) != nullptr, true);
}

TEST_F(AssetLoading, MalformedAssetsAreNullWithTheFileAndLineAndLeaveNothingBehind)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Text;
		// Counted from 1 with blank lines included: MissingReference has Class on 1, Seed on 2,
		// nothing on 3 and Neighbour on 4.
		int32 Line;
		const char* Problem;
	};
	const FCase Cases[] = {
		{TEXT("Empty"), TEXT("; only a comment\n"), 1, "Class="},
		{TEXT("NoClassLine"), TEXT("Seed=1\n"), 1, "Class="},
		{TEXT("AppendedClass"), TEXT("+Class=/Script/CoreUObjectTests.AssetTestThing\n"), 1, "Class="},
		{TEXT("UnknownClass"), TEXT("\nClass=/Script/CoreUObjectTests.Nothing\n"), 2, "Nothing"},
		{TEXT("AbstractClass"), TEXT("Class=/Script/CoreUObjectTests.AssetTestAbstractThing\n"), 1, "AssetTestAbstractThing"},
		{TEXT("NotAClass"), TEXT("Class=/Script/CoreUObjectTests\n"), 1, "CoreUObjectTests"},
		{TEXT("NoEquals"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\nSeed 1\n"), 2, "Key=Value"},
		{TEXT("NoKey"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\n=1\n"), 2, "Key=Value"},
		{TEXT("BadNumber"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\nSeed=abc\n"), 2, "Seed"},
		{TEXT("TrailingText"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\nSeed=1 2\n"), 2, "after the value"},
		{TEXT("AppendToScalar"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\n+Seed=3\n"), 2, "'+'"},
		{TEXT("OpenStruct"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\nRecord=(Weight=1\n"), 2, "Record"},
		{TEXT("BadEnum"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\nRecord=(Mood=Sunny)\n"), 2, "Record"},
		{TEXT("BadPair"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\n+Weights=Oak\n"), 2, "Weights"},
		{TEXT("OpenString"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\nTitle=\"unterminated\n"), 2, "Title"},
		{TEXT("MissingReference"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\nSeed=1\n\nNeighbour=/Nowhere/Gone.Gone\n"), 4, "Neighbour"},
	};
	// Objects from earlier tests may still be alive, so the later checks compare with this count
	// and not with zero.
	const int32 LiveBefore = CountLiveObjects(UAssetTestThing::StaticClass());
	for (const FCase& Case : Cases)
	{
		const FString Path = WriteAsset(Case.Name, Case.Text);
		testing::internal::CaptureStderr();
		EXPECT_EQ(LoadThing(Path), nullptr) << Utf8(Case.Name);
		const std::string Message = testing::internal::GetCapturedStderr();
		const std::string Where = Utf8(FString::Printf(TEXT("%s:%d: "), *AssetFilename(Case.Name), Case.Line));
		EXPECT_NE(Message.find(Where), std::string::npos) << Utf8(Case.Name) << ": " << Message;
		EXPECT_NE(Message.find(Case.Problem), std::string::npos) << Utf8(Case.Name) << ": " << Message;
		// A failed load must also leave nothing findable under its path, or a later lookup could
		// return a half-filled asset.
		EXPECT_EQ(StaticFindObject(nullptr, nullptr, *Path), nullptr) << Utf8(Case.Name);
	}
	// The whole message, for one mistake of each layer.
	for (const auto& [Name, Expected] : {std::pair{TEXT("NoEquals"), TEXT("2: expected Key=Value, found 'Seed 1'")},
			 std::pair{TEXT("AppendToScalar"), TEXT("2: Seed: '+' adds only to arrays, sets and maps, not to int32")}})
	{
		// The files from the loop above are still on disk. Loading them again must print the
		// message again, so an earlier failure does not silence a later one.
		testing::internal::CaptureStderr();
		LoadThing(ObjectPath(Name));
		EXPECT_EQ(testing::internal::GetCapturedStderr(), Utf8(AssetFilename(Name) + TEXT(":") + Expected + TEXT("\n")));
	}
	// Nothing half-loaded stays alive, before the collector runs or after.
	EXPECT_EQ(CountLiveObjects(UAssetTestThing::StaticClass()), LiveBefore);
	CollectGarbage();
	EXPECT_EQ(CountLiveObjects(UAssetTestThing::StaticClass()), LiveBefore);
}

TEST_F(AssetLoading, AStalePropertyIsReportedAndSkippedButTheAssetLoads)
{
	// An unknown key is treated differently from a bad value: it is reported at its line, here 3,
	// and loading goes on, so Title after it still arrives.
	const FString Path = WriteAsset(TEXT("Stale"), ThingAsset(TEXT("Seed=5\nRemovedLongAgo=3\nTitle=Kept\n")));
	testing::internal::CaptureStderr();
	UAssetTestThing* Thing = LoadThing(Path);
	const std::string Message = testing::internal::GetCapturedStderr();
	ASSERT_NE(Thing, nullptr);
	EXPECT_EQ(Thing->Seed, 5);
	EXPECT_EQ(Utf8(Thing->Title), "Kept");
	EXPECT_NE(Message.find(Utf8(AssetFilename(TEXT("Stale")) + TEXT(":3: "))), std::string::npos) << Message;
	EXPECT_NE(Message.find("RemovedLongAgo"), std::string::npos) << Message;
}

TEST_F(AssetLoading, AssetsThatNeedThemselvesDoNotLoad)
{
	const FString A = ObjectPath(TEXT("CycleA"));
	const FString B = ObjectPath(TEXT("CycleB"));
	WriteAsset(TEXT("CycleA"), ThingAsset(TEXT("Neighbour=") + B + TEXT("\n")));
	WriteAsset(TEXT("CycleB"), ThingAsset(TEXT("Neighbour=") + A + TEXT("\n")));
	// The shortest cycle: the asset lists itself in an array, so the check has to cover container
	// elements as well as single references.
	const FString Self = WriteAsset(TEXT("Self"), ThingAsset(TEXT("+Friends=") + ObjectPath(TEXT("Self")) + TEXT("\n")));

	// B is not requested directly: loading A reaches B, whose Neighbour leads back to A while A is
	// still loading. The lookup after the loop checks that B was undone too.
	for (const FString& Path : {A, Self})
	{
		testing::internal::CaptureStderr();
		EXPECT_EQ(LoadThing(Path), nullptr) << Utf8(Path);
		const std::string Message = testing::internal::GetCapturedStderr();
		EXPECT_NE(Message.find("refers back to itself"), std::string::npos) << Message;
		EXPECT_EQ(StaticFindObject(nullptr, nullptr, *Path), nullptr);
	}
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, *B), nullptr);
}

TEST_F(AssetLoading, AnAssetOfAnotherClassIsNullWithAMessage)
{
	const FString Path = WriteAsset(TEXT("Thing"), ThingAsset(TEXT("Seed=1\n")));
	testing::internal::CaptureStderr();
	EXPECT_EQ(LoadObject<UAssetTestSettings>(nullptr, *Path), nullptr);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("AssetTestSettings"), std::string::npos);
	EXPECT_NE(LoadThing(Path), nullptr);
}

TEST_F(AssetLoading, RandomlyMutatedAssetsLoadOrFailCleanly)
{
	const FString Neighbour = WriteAsset(TEXT("Neighbour"), ThingAsset(TEXT("Seed=9\n")));
	const FString Original = ThingAsset(TEXT(
		"Seed=42\nTitle=\"Hills\"\n"
		"Record=(Weight=2.5,Tag=Rock,Inner=(Count=3,Label=\"deep\"),Numbers=(1,2,3),ByName=((Top,(Count=9))))\n"
		"+Items=(Count=1,Label=\"a\")\nWeights=((Oak,0.5))\nNeighbour=") + Neighbour + TEXT("\n"));
	const TCHAR Alphabet[] = TEXT("()=,+\"\\;:./ \nAz09-_");
	// The fixed seed repeats the same sequence of edits, so a failing mutant can be reproduced.
	FRandomStream Random(1234);
	testing::internal::CaptureStderr();
	for (int32 Iteration = 0; Iteration < 300; ++Iteration)
	{
		FString Text = Original;
		const int32 Edits = Random.RandRange(1, 4);
		// RandRange includes both ends, so index 0 to Len - 1 needs a text that is not empty. An
		// edit requires more than one character, so even a removal leaves one.
		for (int32 Edit = 0; Edit < Edits && Text.Len() > 1; ++Edit)
		{
			const int32 At = Random.RandRange(0, Text.Len() - 1);
			// The array count includes the terminating null: 19 characters give 20, and minus 2
			// the highest index is 18, so the null is not picked.
			const TCHAR Char = Alphabet[Random.RandRange(0, int32(UE_ARRAY_COUNT(Alphabet)) - 2)];
			switch (Random.RandRange(0, 2))
			{
				case 0: Text[At] = Char; break;
				case 1: Text.InsertAt(At, Char); break;
				default: Text.RemoveAt(At); break;
			}
		}
		// A name per iteration keeps a mutant from being answered by an object loaded under the
		// same path in an earlier round.
		const FString Name = FString::Printf(TEXT("Mutant%d"), Iteration);
		const FString Path = WriteAsset(Name, Text);
		UAssetTestThing* Thing = LoadThing(Path);
		// A mutant may load or fail, but both views must agree: a loaded asset is findable, and a
		// failed one is not registered.
		EXPECT_EQ(Thing, StaticFindObject(UAssetTestThing::StaticClass(), nullptr, *Path)) << Utf8(Text);
		if (Thing)
		{
			EXPECT_EQ(Thing->PostLoadCalls, 1);
		}
	}
	// Ends the capture opened before the loop and drops the text, since mutants are allowed to
	// fail with messages. googletest permits one stderr capture at a time, so this must close
	// before another test opens one.
	testing::internal::GetCapturedStderr();
}

TEST(PackageNames, MountPointsMapNamesToFiles)
{
	const FString Root = FPaths::RootDir();
	struct FCase
	{
		FString LongName;
		FString Filename;
	};
	// The first segment chooses the root: Game the project's content, Engine the engine's, and a
	// plugin's name that plugin's Content folder. The rest is kept and the asset extension added.
	const FCase Cases[] = {
		{TEXT("/Game/Maps/Arena"), FPaths::ProjectContentDir() + TEXT("Maps/Arena.uasset.txt")},
		{TEXT("/Engine/Fonts/Default"), FPaths::EngineContentDir() + TEXT("Fonts/Default.uasset.txt")},
		{TEXT("/TessaryTerrain/Meshes/SM_Tree"), FPaths::ProjectPluginsDir() + TEXT("TessaryTerrain/Content/Meshes/SM_Tree.uasset.txt")},
	};
	for (const FCase& Case : Cases)
	{
		FString Filename;
		EXPECT_TRUE(FPackageName::TryConvertLongPackageNameToFilename(Case.LongName, Filename, FPackageName::GetAssetPackageExtension()))
			<< Utf8(Case.LongName);
		FPaths::CollapseRelativeDirectories(Filename);
		FString Expected = Case.Filename;
		FPaths::CollapseRelativeDirectories(Expected);
		EXPECT_EQ(Utf8(Filename), Utf8(Expected));
	}
}

TEST(PackageNames, NamesThatCouldLeaveTheirFolderOrMeanNothingAreRefused)
{
	// Refused are names without a leading slash, a mount with no package after it, empty or dotted
	// segments, characters such as '.', ':', a space or a backslash, unknown mounts, and /Script
	// names, which stand for compiled-in code.
	const TCHAR* const Cases[] = {
		TEXT(""), TEXT("Game"), TEXT("/Game"), TEXT("/Game/"), TEXT("/Game//A"), TEXT("/Game/../A"), TEXT("/Game/./A"),
		TEXT("/Game/A.B"), TEXT("/Game/A B"), TEXT("/Game/A\\B"), TEXT("/Game/A:B"), TEXT("//Game/A"),
		TEXT("/NoSuchPlugin/A"), TEXT("/Script/CoreUObject"), TEXT("/Script/CoreUObject/Thing"),
	};
	for (const TCHAR* Name : Cases)
	{
		FString Filename;
		EXPECT_FALSE(FPackageName::TryConvertLongPackageNameToFilename(Name, Filename)) << Utf8(Name);
		EXPECT_FALSE(FPackageName::DoesPackageExist(Name)) << Utf8(Name);
	}
}

TEST(PackageNames, ObjectPathsSplitIntoPackageAndObject)
{
	// The package is what precedes the dot, and the object lies between dot and colon. With no dot
	// the last segment serves as the object name, so /Game/A/B gives B.
	EXPECT_EQ(Utf8(FPackageName::ObjectPathToPackageName(TEXT("/Game/A/B.B:Sub"))), "/Game/A/B");
	EXPECT_EQ(Utf8(FPackageName::ObjectPathToObjectName(TEXT("/Game/A/B.B:Sub"))), "B");
	EXPECT_EQ(Utf8(FPackageName::ObjectPathToObjectName(TEXT("/Game/A/B"))), "B");
	EXPECT_EQ(Utf8(FPackageName::GetLongPackagePath(TEXT("/Game/A/B"))), "/Game/A");
}
