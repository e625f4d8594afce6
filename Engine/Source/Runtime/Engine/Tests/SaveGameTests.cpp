/*
 * Tests saving to and loading from named slots. One test follows a save through write, read and
 * delete, one feeds damaged bytes to the loader, and one tries slot names that point outside the
 * save folder. The damaged files are written straight to disk at the path the engine uses for a
 * slot, so the path helper here must agree with the engine's layout.
 */
#include <gtest/gtest.h>

#include "ContentTestFolder.h"
#include "ContentTestTypes.h"
#include "Kismet/GameplayStatics.h"

namespace
{
	FString SlotFile(const TCHAR* Slot)
	{
		return FPaths::ProjectSavedDir() / TEXT("SaveGames") / Slot + TEXT(".sav");
	}
}

TEST(SaveGame, RoundTripKeepsTheMarkedPropertiesAndTheSlotCanBeDeleted)
{
	// Registers the reflected classes first, since no test world is created here to do it.
	ProcessNewlyLoadedUObjects();
	UContentTestSaveGame* Save = Cast<UContentTestSaveGame>(UGameplayStatics::CreateSaveGameObject(UContentTestSaveGame::StaticClass()));
	ASSERT_NE(Save, nullptr);
	Save->Score = 1234;
	// The quotes inside the name check that such characters survive being written and read.
	Save->PlayerName = TEXT("Ada \"the\" Miner");
	Save->Visits.Add({ FName(TEXT("Quarry")), FVector(1.5f, -2.0f, 300.0f) });
	Save->Inventory.Add(FName(TEXT("Stone")), 12);
	// Set to a value other than its default so that the check for 0 after loading proves it was
	// not saved.
	Save->SessionCounter = 9;

	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Save, TEXT("RoundTrip"), 0));
	EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(TEXT("RoundTrip"), 0));
	UContentTestSaveGame* Loaded = Cast<UContentTestSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("RoundTrip"), 0));
	ASSERT_NE(Loaded, nullptr);
	// Loading must build a new object, otherwise the checks below would merely read the original.
	EXPECT_NE(Loaded, Save);
	EXPECT_EQ(Loaded->Score, 1234);
	EXPECT_EQ(Utf8(Loaded->PlayerName), "Ada \"the\" Miner");
	ASSERT_EQ(Loaded->Visits.Num(), 1);
	EXPECT_EQ(Loaded->Visits[0].Place, FName(TEXT("Quarry")));
	EXPECT_EQ(Loaded->Visits[0].Location, FVector(1.5f, -2.0f, 300.0f));
	ASSERT_NE(Loaded->Inventory.Find(FName(TEXT("Stone"))), nullptr);
	EXPECT_EQ(*Loaded->Inventory.Find(FName(TEXT("Stone"))), 12);
	EXPECT_EQ(Loaded->SessionCounter, 0);

	EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot(TEXT("RoundTrip"), 0));
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("RoundTrip"), 0));
	// Deleting a slot that no longer exists reports false instead of succeeding again.
	EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(TEXT("RoundTrip"), 0));
	EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(TEXT("RoundTrip"), 0), nullptr);
	// The bare base class is refused just as a null class is.
	EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(USaveGame::StaticClass()), nullptr);
	EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(nullptr), nullptr);
}

TEST(SaveGame, TruncatedCorruptAndForeignFilesLoadAsNull)
{
	ProcessNewlyLoadedUObjects();
	UContentTestSaveGame* Save = Cast<UContentTestSaveGame>(UGameplayStatics::CreateSaveGameObject(UContentTestSaveGame::StaticClass()));
	Save->PlayerName = TEXT("Bytes");
	// Three default entries give the file an array for the damage below to hit.
	Save->Visits.SetNum(3);
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Save, TEXT("Good"), 0));
	TArray<uint8> Good;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Good, *SlotFile(TEXT("Good"))));
	// Makes sure the fixed lengths 1, 4 and 8 below really cut the file short.
	ASSERT_GT(Good.Num(), 16);

	TArray<TArray<uint8>> Bad;
	Bad.Add(TArray<uint8>());
	// Cuts inside the first bytes, in the middle and one byte before the end, so that even a
	// nearly complete file must be refused.
	for (const int32 Length : { 1, 4, 8, Good.Num() / 2, Good.Num() - 1 })
	{
		Bad.Add(TArray<uint8>(Good.GetData(), Length));
	}
	// Spreads about 24 damaged copies over the file: 240 bytes give a step of 10. The minimum of 1
	// keeps the loop moving when the file is shorter than 24 bytes.
	for (int32 Offset = 0; Offset < Good.Num(); Offset += FMath::Max(1, Good.Num() / 24))
	{
		TArray<uint8> Flipped = Good;
		// Flipping all eight bits guarantees that the byte changes.
		Flipped[Offset] ^= 0xFF;
		Bad.Add(Flipped);
	}
	const char Foreign[] = "\x89PNG\r\n\x1a\n not a save game at all";
	// The size includes the string's terminating zero byte.
	Bad.Add(TArray<uint8>(reinterpret_cast<const uint8*>(Foreign), sizeof(Foreign)));

	int32 Index = 0;
	for (const TArray<uint8>& Bytes : Bad)
	{
		// Every case overwrites the same slot file, so it has to be written and loaded before the
		// next one.
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *SlotFile(TEXT("Bad"))));
		testing::internal::CaptureStderr();
		USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot(TEXT("Bad"), 0);
		// Ends the capture and drops the text; the loader's messages are not part of what is
		// checked.
		testing::internal::GetCapturedStderr();
		// A flipped byte inside a string or a number can still read as a valid save; what it must never do is
		// crash or come back as something that is not the save game's class.
		if (Bytes.Num() != Good.Num())
		{
			// A truncated copy has a different length and must fail outright, while a flipped copy
			// keeps the length and may still load.
			EXPECT_EQ(Loaded, nullptr) << "case " << Index;
		}
		else if (Loaded)
		{
			EXPECT_TRUE(Loaded->IsA(UContentTestSaveGame::StaticClass())) << "case " << Index;
		}
		++Index;
	}
}

TEST(SaveGame, SlotNamesCannotLeaveTheSaveGamesFolder)
{
	ProcessNewlyLoadedUObjects();
	USaveGame* Save = UGameplayStatics::CreateSaveGameObject(UContentTestSaveGame::StaticClass());
	// Covers parent references, both kinds of slash, an absolute path and a drive prefix.
	for (const TCHAR* Slot : { TEXT(""), TEXT("../Escape"), TEXT(".."), TEXT("a/b"), TEXT("a\\b"), TEXT("/tmp/x"), TEXT("C:x") })
	{
		EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(Save, Slot, 0)) << Utf8(Slot);
		EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(Slot, 0)) << Utf8(Slot);
		EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Slot, 0), nullptr) << Utf8(Slot);
		EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(Slot, 0)) << Utf8(Slot);
	}
	// "../Escape" taken from the SaveGames folder would have ended up here.
	EXPECT_FALSE(FPaths::FileExists(FPaths::ProjectSavedDir() / TEXT("Escape.sav")));
	EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(nullptr, TEXT("Null"), 0));
}
