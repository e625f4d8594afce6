/*
 * Checks that reflected structs and objects survive a trip through text and tagged binary, and
 * what happens when the bytes are damaged. WriteTagged and ReadTagged drive the tagged property
 * code directly, while the save game tests go through FTaggedObjectBytes, which puts a header in
 * front. MakeRecord and MakeSaveGame supply the shared values, and SameRecord compares results.
 * The corruption fixture saves one valid blob in SetUp, and its tests pass cut, altered or forged
 * bytes to LoadChecked, which also counts live objects.
 */
#include <gtest/gtest.h>

#include "AssetTestContent.h"
#include "AssetTestTypes.h"
#include "Math/RandomStream.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "Serialization/TaggedObjectBytes.h"
#include "Serialization/TaggedPropertySerialization.h"
#include "UObject/AssetRegistry.h"
#include "UObject/PropertyTextImport.h"
#include "UObject/UnrealType.h"

namespace
{
	// These values strain both formats: 0.1f has no exact binary form, the label holds quotes and
	// a comma that would end a text field early if not escaped, 2147483647 is the largest int32,
	// and one inner label is empty.
	FAssetTestRecord MakeRecord()
	{
		FAssetTestRecord Record;
		Record.Weight = 0.1f;
		Record.Tag = FName(TEXT("Granite"));
		Record.Mood = EAssetTestMood::Stormy;
		Record.Inner.Count = -3;
		Record.Inner.Label = TEXT("quoted \"label\", with comma");
		Record.Numbers = {1, -2, 2147483647};
		Record.Inners.Add(FAssetTestInner{4, TEXT("four")});
		Record.Inners.Add(FAssetTestInner{5, TEXT("")});
		Record.ByName.Add(FName(TEXT("Left")), FAssetTestInner{6, TEXT("six")});
		Record.Offset = FVector(1.5f, -2.25f, 1e-7f);
		return Record;
	}

	bool SameRecord(const FAssetTestRecord& A, const FAssetTestRecord& B)
	{
		return FAssetTestRecord::StaticStruct()->CompareScriptStruct(&A, &B);
	}

	TArray<uint8> WriteTagged(const UStruct* Struct, void* Data, bool bSaveGame = false)
	{
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes, true);
		// The proxy writes names and object references as strings, so the bytes do not depend on
		// this run's name indices or addresses.
		FObjectAndNameAsStringProxyArchive Ar(Writer, false);
		Ar.ArIsSaveGame = bSaveGame;
		SerializeTaggedProperties(Struct, Ar, static_cast<uint8*>(Data), nullptr, nullptr);
		return Bytes;
	}

	bool ReadTagged(const UStruct* Struct, const TArray<uint8>& Bytes, void* Data)
	{
		FMemoryReader Reader(Bytes, true);
		FObjectAndNameAsStringProxyArchive Ar(Reader, true);
		SerializeTaggedProperties(Struct, Ar, static_cast<uint8*>(Data), nullptr, nullptr);
		// Stopping short of the end counts as failure too, so bytes left over after the last tag
		// are not accepted.
		return !Ar.IsError() && Ar.AtEnd();
	}

	// NotSaved gets 99 while a fresh object holds 5, which lets a test tell a stored value from an
	// untouched one. History holds one filled record and one default record.
	UAssetTestSaveGame* MakeSaveGame(UAssetTestThing* Favourite)
	{
		UAssetTestSaveGame* Save = NewObject<UAssetTestSaveGame>();
		Save->Score = 1200;
		Save->NotSaved = 99;
		Save->PlayerName = TEXT("Ada");
		Save->Record = MakeRecord();
		Save->History.Add(MakeRecord());
		Save->History.AddDefaulted();
		Save->Counters.Add(TEXT("Logs"), 12);
		Save->Counters.Add(TEXT("Stones"), 3);
		Save->Favourite = Favourite;
		return Save;
	}
}

class Serialization : public FAssetTestContent
{
};

TEST_F(Serialization, StructRoundTripsThroughText)
{
	const FStructProperty* RecordProperty = FindFProperty<FStructProperty>(UAssetTestThing::StaticClass(), TEXT("Record"));
	ASSERT_NE(RecordProperty, nullptr);
	UAssetTestThing* Source = NewObject<UAssetTestThing>();
	Source->Record = MakeRecord();
	FString Text;
	RecordProperty->ExportTextItem(Text, &Source->Record, nullptr, nullptr, PPF_None);

	UAssetTestThing* Copy = NewObject<UAssetTestThing>();
	FString Error;
	// Export was given the address of the value itself, but import takes the object that holds it.
	ASSERT_TRUE(FPropertyTextImport::ImportValue(RecordProperty, Copy, Text, FPropertyTextImport::EMode::Replace, Copy, Error))
		<< Utf8(Text) << ": " << Utf8(Error);
	EXPECT_TRUE(SameRecord(Copy->Record, Source->Record)) << Utf8(Text);
}

TEST_F(Serialization, StructRoundTripsThroughTaggedBinary)
{
	FAssetTestRecord Source = MakeRecord();
	// A non-zero value gives the check below its meaning: if Scratch were written, the copy would
	// show 5.
	Source.Scratch = 5;
	const TArray<uint8> Bytes = WriteTagged(FAssetTestRecord::StaticStruct(), &Source);
	FAssetTestRecord Copy;
	ASSERT_TRUE(ReadTagged(FAssetTestRecord::StaticStruct(), Bytes, &Copy));
	// Transient members never travel.
	EXPECT_EQ(Copy.Scratch, 0);
	// Scratch was left out of the bytes, so it is reset here to limit the comparison to what was
	// written.
	Source.Scratch = 0;
	EXPECT_TRUE(SameRecord(Copy, Source));
}

TEST_F(Serialization, ObjectsSerializeInTheTaggedForm)
{
	UAssetTestSaveGame* Source = MakeSaveGame(nullptr);
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes, true);
	FObjectAndNameAsStringProxyArchive Out(Writer, false);
	Source->Serialize(Out);

	UAssetTestSaveGame* Copy = NewObject<UAssetTestSaveGame>();
	// ReadTagged insists on reaching the end, so this also shows that Serialize adds nothing after
	// the tagged properties.
	ASSERT_TRUE(ReadTagged(UAssetTestSaveGame::StaticClass(), Bytes, Copy));
	// The archive was not marked as a save game, so NotSaved is written here and arrives as 99.
	EXPECT_EQ(Copy->NotSaved, 99);
	EXPECT_TRUE(SameRecord(Copy->Record, Source->Record));
	FMemoryReader Reader(Bytes, true);
	FObjectAndNameAsStringProxyArchive In(Reader, false);
	UAssetTestSaveGame* Again = NewObject<UAssetTestSaveGame>();
	Again->Serialize(In);
	EXPECT_FALSE(In.IsError());
	EXPECT_EQ(Again->Counters.Num(), 2);
}

TEST_F(Serialization, AReaderSkipsPropertiesThatAreGoneOrChangedType)
{
	FAssetTestRecord Old = MakeRecord();
	const TArray<uint8> Bytes = WriteTagged(FAssetTestRecord::StaticStruct(), &Old);
	FAssetTestRecordRevised Revised;
	// Success here means that unwanted tags were stepped over by their full size; a wrong step
	// would put the reader out of line for every later tag.
	ASSERT_TRUE(ReadTagged(FAssetTestRecordRevised::StaticStruct(), Bytes, &Revised));
	// The bytes hold a Weight of 0.1, but the member has another type now, so it keeps -1. Extra
	// has no tag in the old bytes and keeps 77.
	EXPECT_EQ(Revised.Weight, -1);
	EXPECT_EQ(Revised.Mood, EAssetTestMood::Stormy);
	EXPECT_EQ(Revised.Inner.Count, -3);
	EXPECT_EQ(Revised.Numbers.Num(), 3);
	EXPECT_EQ(Revised.Extra, 77);
}

TEST_F(Serialization, SaveGameBytesCarryOnlySaveGamePropertiesAndResolveAssets)
{
	const FString FavouritePath = WriteAsset(TEXT("Favourite"), TEXT("Class=/Script/CoreUObjectTests.AssetTestThing\nSeed=8\n"));
	UAssetTestThing* Favourite = LoadObject<UAssetTestThing>(nullptr, *FavouritePath);
	ASSERT_NE(Favourite, nullptr);
	UAssetTestSaveGame* Save = MakeSaveGame(Favourite);
	TArray<uint8> Bytes;
	ASSERT_TRUE(FTaggedObjectBytes::Save(Save, Bytes, /*bSaveGameOnly=*/true));

	UAssetTestSaveGame* Loaded = Cast<UAssetTestSaveGame>(FTaggedObjectBytes::Load(Bytes, TEXT("Slot"), UAssetTestSaveGame::StaticClass(), true));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_NE(Loaded, Save);
	EXPECT_EQ(Loaded->Score, 1200);
	// The save had 99, but the save game filter left it out, so the loaded object keeps its
	// default of 5.
	EXPECT_EQ(Loaded->NotSaved, 5);
	EXPECT_EQ(Utf8(Loaded->PlayerName), "Ada");
	EXPECT_TRUE(SameRecord(Loaded->Record, Save->Record));
	ASSERT_EQ(Loaded->History.Num(), 2);
	EXPECT_TRUE(SameRecord(Loaded->History[0], Save->History[0]));
	EXPECT_TRUE(SameRecord(Loaded->History[1], FAssetTestRecord()));
	EXPECT_EQ(Loaded->Counters.Num(), 2);
	EXPECT_EQ(*Loaded->Counters.Find(TEXT("Logs")), 12);
	// The reference comes back as the very object already in memory, not as a copy of it.
	EXPECT_EQ(Loaded->Favourite, Favourite);

	// Bytes of one class do not load as another.
	testing::internal::CaptureStderr();
	EXPECT_EQ(FTaggedObjectBytes::Load(Bytes, TEXT("Slot"), UAssetTestThing::StaticClass(), true), nullptr);
	// The message starts with the name given to Load, followed by a byte position.
	EXPECT_NE(testing::internal::GetCapturedStderr().find("Slot: byte "), std::string::npos);
}

TEST_F(Serialization, NestingIsBoundedSoForgedDepthCannotExhaustTheStack)
{
	FAssetTestTreeNode Root;
	FAssetTestTreeNode* Node = &Root;
	// Root is the first level, so counting from 1 adds 31 children and makes a chain of 32 nodes.
	for (int32 Depth = 1; Depth < 32; ++Depth)
	{
		Node->Children.AddDefaulted();
		Node = &Node->Children[0];
		Node->Value = Depth;
	}
	FAssetTestTreeNode Copy;
	ASSERT_TRUE(ReadTagged(FAssetTestTreeNode::StaticStruct(), WriteTagged(FAssetTestTreeNode::StaticStruct(), &Root), &Copy));
	EXPECT_TRUE(FAssetTestTreeNode::StaticStruct()->CompareScriptStruct(&Copy, &Root));

	// What a reader would refuse is not written as if it were fine.
	UAssetTestSaveGame* TooDeep = NewObject<UAssetTestSaveGame>();
	TooDeep->Tree = Root;
	TArray<uint8> Bytes;
	EXPECT_TRUE(FTaggedObjectBytes::Save(TooDeep, Bytes, true));
	FAssetTestTreeNode* Leaf = &TooDeep->Tree;
	// Each node has at most one child here, so following the first child reaches the deepest node.
	while (!Leaf->Children.IsEmpty())
	{
		Leaf = &Leaf->Children[0];
	}
	// Adds 64 levels below the old leaf, 96 nodes in all, which is past what Save accepts.
	for (int32 Depth = 0; Depth < 64; ++Depth)
	{
		Leaf = &Leaf->Children.AddDefaulted_GetRef();
	}
	EXPECT_FALSE(FTaggedObjectBytes::Save(TooDeep, Bytes, true));

	// A chain far deeper than any real data, written as the writer would write it: each level is a tag for
	// Children, a count of one, the child's tags, the end of the level's tags.
	constexpr int32 ForgedDepth = 200000;
	TArray<uint8> Forged;
	FMemoryWriter Writer(Forged);
	FString Name = TEXT("Children");
	FString Type = FindFProperty<FProperty>(FAssetTestTreeNode::StaticStruct(), TEXT("Children"))->GetCPPType();
	FString End;
	TArray<uint8> Probe;
	FMemoryWriter ProbeWriter(Probe);
	int32 Zero = 0;
	// Writes one tag only to measure it, since its length depends on the two strings. The order of
	// name, type, index and size must match the forged tags below.
	ProbeWriter << Name << Type << Zero << Zero;
	const int64 TagBytes = Probe.Num();
	// An empty string is stored as its four-byte length alone, and that marks the end of a tag
	// list.
	const int64 EndBytes = 4;
	// Runs from the outermost level inwards, because each size must cover everything nested inside
	// it. At Depth 1 the child is just its end, so Size is 4 + 4 = 8; at Depth 2 it is TagBytes +
	// 16.
	for (int32 Depth = ForgedDepth; Depth > 0; --Depth)
	{
		// What level Depth - 1 takes: its tags, nested as these are, and its end.
		const int64 ChildBytes = int64(Depth - 1) * (TagBytes + 4 + EndBytes) + EndBytes;
		int32 Index = 0;
		int32 Size = int32(4 + ChildBytes);
		int32 Count = 1;
		Writer << Name << Type << Index << Size << Count;
	}
	// One end more than there are tags: 200000 for the nested nodes and one for the root's own
	// list.
	for (int32 Depth = 0; Depth <= ForgedDepth; ++Depth)
	{
		Writer << End;
	}
	FAssetTestTreeNode Victim;
	// A reader that recursed without a limit would go 200000 calls deep here.
	EXPECT_FALSE(ReadTagged(FAssetTestTreeNode::StaticStruct(), Forged, &Victim));
}

// Holds a valid save game and its bytes for tests that damage them. The base SetUp runs before any
// object is made, and the base TearDown runs after Save is released.
class SerializationCorruption : public Serialization
{
protected:
	void SetUp() override
	{
		Serialization::SetUp();
		Save = MakeSaveGame(nullptr);
		// The collector does not see this plain member pointer, so without rooting the
		// CollectGarbage calls in the tests could free Save.
		Save->AddToRoot();
		ASSERT_TRUE(FTaggedObjectBytes::Save(Save, Valid, true));
	}
	void TearDown() override
	{
		Save->RemoveFromRoot();
		Serialization::TearDown();
	}

	// Loads Bytes; any object that comes back is a complete save game, and a failed load leaves no object behind.
	UObject* LoadChecked(const TArray<uint8>& Bytes)
	{
		// Taken afresh on each call, so objects left by earlier loads do not upset the comparison.
		const int32 LiveBefore = CountLiveObjects(UAssetTestSaveGame::StaticClass());
		UObject* Loaded = FTaggedObjectBytes::Load(Bytes, TEXT("Corrupt.sav"), UAssetTestSaveGame::StaticClass(), true);
		EXPECT_EQ(CountLiveObjects(UAssetTestSaveGame::StaticClass()), LiveBefore + (Loaded ? 1 : 0));
		if (Loaded)
		{
			EXPECT_TRUE(Loaded->IsA<UAssetTestSaveGame>());
			// Lets the next CollectGarbage free the object. A caller may still read the returned
			// pointer, but only until then.
			Loaded->MarkPendingKill();
		}
		return Loaded;
	}

	UAssetTestSaveGame* Save = nullptr;
	TArray<uint8> Valid;
};

TEST_F(SerializationCorruption, EveryTruncationIsNullWithAMessage)
{
	// Proves that the untouched bytes load; otherwise the nulls below would say nothing about
	// truncation.
	ASSERT_NE(LoadChecked(Valid), nullptr);
	// Covers every length from 0 to one byte short of the whole.
	for (int32 Length = 0; Length < Valid.Num(); ++Length)
	{
		TArray<uint8> Truncated(Valid.GetData(), Length);
		testing::internal::CaptureStderr();
		EXPECT_EQ(LoadChecked(Truncated), nullptr) << "length " << Length;
		const std::string Message = testing::internal::GetCapturedStderr();
		EXPECT_NE(Message.find("Corrupt.sav: byte "), std::string::npos) << "length " << Length << ": " << Message;
	}
	CollectGarbage();
}

TEST_F(SerializationCorruption, FlippedBytesNeverCrash)
{
	testing::internal::CaptureStderr();
	int32 Refused = 0;
	for (int32 Index = 0; Index < Valid.Num(); ++Index)
	{
		// Flips the lowest bit, the highest bit, then all bits: a byte of 0x04 becomes 0x05, 0x84
		// and 0xFB.
		for (uint8 Mask : {uint8(0x01), uint8(0x80), uint8(0xFF)})
		{
			TArray<uint8> Flipped = Valid;
			Flipped[Index] ^= Mask;
			Refused += LoadChecked(Flipped) ? 0 : 1;
		}
	}
	testing::internal::GetCapturedStderr();
	// Flips in the header and the tag framing are caught; flips inside a value may still read as another value.
	EXPECT_GT(Refused, Valid.Num());
	CollectGarbage();
}

TEST_F(SerializationCorruption, ForeignAndForgedInputsAreNull)
{
	auto Bytes = [](std::initializer_list<uint8> List) { return TArray<uint8>(List); };
	auto WithTail = [this](std::initializer_list<uint8> Tail)
	{
		TArray<uint8> Result = Valid;
		Result.Append(TArray<uint8>(Tail));
		return Result;
	};
	// The header of a valid blob, then a forged first tag.
	auto ForgedTag = [this](int32 NameCount, int32 Size)
	{
		TArray<uint8> Result;
		FMemoryWriter Writer(Result);
		FObjectAndNameAsStringProxyArchive Ar(Writer, false);
		// Stored low byte first, this gives the 0x54 0x4F 0x42 0x4A that opens the newer version
		// case below.
		uint32 Magic = 0x4A424F54;
		uint32 Version = 1;
		FString ClassPath = UAssetTestSaveGame::StaticClass()->GetPathName();
		FString Name = TEXT("Score");
		FString Type = TEXT("int32");
		int32 Index = 0;
		Ar << Magic << Version << ClassPath;
		// Zero means the real name is written. Any other count goes out alone, with no characters
		// behind it, so the reader takes the following bytes as the name.
		if (NameCount != 0)
		{
			Ar << NameCount;
		}
		else
		{
			Ar << Name;
		}
		Ar << Type << Index << Size;
		// The value always takes four bytes, so only a Size of 4 agrees with it.
		int32 Value = 1;
		Ar << Value;
		FString End;
		Ar << End;
		return Result;
	};
	struct FCase
	{
		const char* Name;
		TArray<uint8> Input;
	};
	// The size rows change nothing but the size field. A size of 6 still fits in the eight bytes
	// left, four of value and four of end marker, so a bounds check alone would miss it.
	const FCase Cases[] = {
		{"empty", TArray<uint8>()},
		{"text", Bytes({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'})},
		{"png", Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D})},
		{"newer version", Bytes({0x54, 0x4F, 0x42, 0x4A, 2, 0, 0, 0})},
		{"trailing bytes", WithTail({0})},
		{"huge name", ForgedTag(-0x40000000, 4)},
		{"odd name", ForgedTag(3, 4)},
		{"size past the end", ForgedTag(0, 0x7FFFFFFF)},
		{"negative size", ForgedTag(0, -4)},
		{"size smaller than the value", ForgedTag(0, 2)},
		{"size larger than the value", ForgedTag(0, 6)},
	};
	for (const FCase& Case : Cases)
	{
		testing::internal::CaptureStderr();
		EXPECT_EQ(LoadChecked(Case.Input), nullptr) << Case.Name;
		EXPECT_NE(testing::internal::GetCapturedStderr().find("Corrupt.sav: byte "), std::string::npos) << Case.Name;
	}
	// A well-formed forged tag is just data.
	UAssetTestSaveGame* Forged = Cast<UAssetTestSaveGame>(LoadChecked(ForgedTag(0, 4)));
	ASSERT_NE(Forged, nullptr);
	// Read before CollectGarbage, because LoadChecked has already marked the object for removal.
	EXPECT_EQ(Forged->Score, 1);
	CollectGarbage();
}

TEST_F(SerializationCorruption, RandomMutationsNeverCrash)
{
	// The fixed seed makes all 3000 mutants the same on each run, so a failure can be repeated.
	FRandomStream Random(20261221);
	testing::internal::CaptureStderr();
	for (int32 Iteration = 0; Iteration < 3000; ++Iteration)
	{
		TArray<uint8> Mutant = Valid;
		const int32 Edits = Random.RandRange(1, 6);
		// Removals shrink the array, and the second condition keeps the index range below from
		// being empty.
		for (int32 Edit = 0; Edit < Edits && Mutant.Num() > 0; ++Edit)
		{
			const int32 At = Random.RandRange(0, Mutant.Num() - 1);
			switch (Random.RandRange(0, 3))
			{
				case 0: Mutant[At] = uint8(Random.RandRange(0, 255)); break;
				case 1: Mutant.Insert(uint8(Random.RandRange(0, 255)), At); break;
				case 2: Mutant.RemoveAt(At); break;
				// Counts and sizes are where corruption hurts: write an extreme int32.
				default:
				{
					const int32 Extremes[] = {-1, 0x7FFFFFFF, int32(0x80000000), 0x10000, 0};
					const int32 Value = Extremes[Random.RandRange(0, 4)];
					// Stops at the end of the array, so an edit near the end writes only part of
					// the value. The low byte goes first: 0x10000 becomes 00 00 01 00.
					for (int32 Byte = 0; Byte < 4 && At + Byte < Mutant.Num(); ++Byte)
					{
						Mutant[At + Byte] = uint8(uint32(Value) >> (8 * Byte));
					}
				}
			}
		}
		// The result is ignored because a mutant may still be valid; the checks inside LoadChecked
		// are the test.
		LoadChecked(Mutant);
		// Frees the marked objects now and then, so they do not pile up over the whole run.
		if (Iteration % 500 == 0)
		{
			CollectGarbage();
		}
	}
	testing::internal::GetCapturedStderr();
	CollectGarbage();
}
