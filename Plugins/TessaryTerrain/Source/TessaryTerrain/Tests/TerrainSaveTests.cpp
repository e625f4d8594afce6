/*
 * Checks that a terrain's seed, edits and removed scatter survive the trip through save data and
 * save slots. The tests build a save with MakeSave or take one from a live terrain, hand it back
 * through LoadSaveData or LoadFromSlot, and read the terrain's own fields afterwards. Generation
 * and the edited event count tell whether a load took place: an accepted load raises both, a
 * refused one leaves them alone. The in-play tests run a whole world and must settle it before
 * looking at chunks.
 */
#include "ScatterTestTypes.h"
#include "TerrainEditTestSupport.h"
#include "TerrainEditTestTypes.h"
#include "TerrainTestWorld.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainSaveGame.h"

#include "Containers/StringConv.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>
#include <limits>

using namespace TerrainEditTest;

namespace
{
	using TerrainSave = FPlacedTerrainTest;
	using TerrainSaveInPlay = FTerrainProfileTest;

	// The path lets a test read or damage the bytes behind a slot, so it has to match where the
	// engine keeps its slots. The slash binds tighter than the plus, so the extension joins the
	// name without a separator.
	FString SlotFile(const TCHAR* Slot)
	{
		return FPaths::ProjectSavedDir() / TEXT("SaveGames") / Slot + TEXT(".sav");
	}

	// Each edit differs from the others in centre, radius and strength, so a lost or swapped one
	// shows: index 2 asks for centre (1400, -300), radius 252 and strength 42. With an EditCount
	// of 0 the two removed keys are still there.
	FTessaryTerrainSaveData MakeSave(int32 Seed, int32 EditCount)
	{
		FTessaryTerrainSaveData Data;
		Data.Seed = Seed;
		for (int32 Index = 0; Index < EditCount; ++Index)
		{
			Data.Edits.Add(MakeEdit(FVector2D(Index * 700.0f, -300.0f), 250.0f + Index, 40.0f + Index));
		}
		Data.RemovedScatter = {FIntVector(3, -4, 0), FIntVector(-7, 2, 1)};
		return Data;
	}

	// Floats are compared exactly, because a save must not change them. A failed count check
	// leaves only this helper, before the loop can index past the shorter array; the calling test
	// goes on.
	void ExpectSameEdits(const TArray<FTessaryTerrainEdit>& Actual, const TArray<FTessaryTerrainEdit>& Expected)
	{
		ASSERT_EQ(Actual.Num(), Expected.Num());
		for (int32 Index = 0; Index < Expected.Num(); ++Index)
		{
			EXPECT_EQ(Actual[Index].Center, Expected[Index].Center) << Index;
			EXPECT_EQ(Actual[Index].Radius, Expected[Index].Radius) << Index;
			EXPECT_EQ(Actual[Index].Strength, Expected[Index].Strength) << Index;
			EXPECT_EQ(Actual[Index].Mode, Expected[Index].Mode) << Index;
			EXPECT_EQ(Actual[Index].TargetHeight, Expected[Index].TargetHeight) << Index;
			EXPECT_EQ(Actual[Index].bClearScatter, Expected[Index].bClearScatter) << Index;
		}
	}

	// A file that is not a readable save makes the engine say so on stderr; the tests only need the result.
	bool LoadQuietly(ATessaryTerrain& Terrain, const TCHAR* Slot)
	{
		testing::internal::CaptureStderr();
		const bool bLoaded = Terrain.LoadFromSlot(Slot, 0);
		// The capture has to be ended even though its text is dropped: gtest allows only one
		// stderr capture at a time, and the next call starts another.
		testing::internal::GetCapturedStderr();
		return bLoaded;
	}
}

TEST_F(TerrainSave, AFreshWorldSavesItsSeedAlone)
{
	const FTessaryTerrainSaveData Data = Terrain->GetSaveData();
	EXPECT_EQ(Data.Version, 1);
	EXPECT_EQ(Data.Seed, 1337);
	EXPECT_TRUE(Data.Edits.IsEmpty());
	EXPECT_TRUE(Data.RemovedScatter.IsEmpty());
	EXPECT_EQ(GetDefault<UTessaryTerrainSaveGame>()->Data.Version, 1);
}

TEST_F(TerrainSaveInPlay, LoadingReplacesSeedEditsAndRemovedScatterAndRebuildsTheWorld)
{
	TerrainTestWorld::FTerrainWorld Game(FVector(500.0f, 500.0f, 0.0f));
	ATessaryTerrain& Saved = *Game.Terrain;
	UTerrainEditTestListener* Events = NewObject<UTerrainEditTestListener>();
	// The event holds its listener weakly, so without the root flag a garbage collection during
	// the ticks could take it away.
	Events->AddToRoot();
	Events->Listen(Saved);
	Game.TickUntilSettled();
	ASSERT_TRUE(Saved.EditTerrain(TerrainTestWorld::TerrainOrigin + FVector(600.0f, 400.0f, 0.0f), 300.0f, 200.0f,
		ETessaryEditMode::Raise, false));
	ASSERT_TRUE(Saved.EditTerrain(TerrainTestWorld::TerrainOrigin + FVector(-900.0f, 100.0f, 250.0f), 500.0f, 0.8f,
		ETessaryEditMode::Flatten, true));
	Saved.RemovedKeys = {FIntVector(1, 2, 0), FIntVector(-5, 6, 0)};
	const TArray<FTessaryTerrainEdit> EditsBefore = Saved.Edits;
	const int32 SeedBefore = Saved.Seed;
	ASSERT_TRUE(Saved.SaveToSlot(TEXT("TerrainRoundTrip"), 0));

	// A changed seed empties the edits, so whatever is there after the load came from the slot.
	Saved.SetSeed(SeedBefore + 11);
	ASSERT_TRUE(Saved.Edits.IsEmpty());
	Game.TickUntilSettled();
	const int32 GenerationBefore = Saved.Generation;
	const int32 EditedBefore = Events->EditedCount;

	ASSERT_TRUE(Saved.LoadFromSlot(TEXT("TerrainRoundTrip"), 0));
	EXPECT_EQ(Saved.Seed, SeedBefore);
	ExpectSameEdits(Saved.Edits, EditsBefore);
	EXPECT_EQ(Saved.AppliedEditCount, 2);
	EXPECT_EQ(Saved.AppliedEdits.Num(), 2);
	EXPECT_EQ(Saved.RemovedKeys.Num(), 2);
	EXPECT_TRUE(Saved.RemovedKeys.Contains(FIntVector(-5, 6, 0)));
	EXPECT_TRUE(Saved.ChunkEditVersions.IsEmpty());
	// Seed, edits and removed keys are replaced in one step: one new generation and one event, not
	// one for each edit.
	EXPECT_EQ(Saved.Generation, GenerationBefore + 1);
	EXPECT_EQ(Saved.GetLoadedChunkCount(), 0);
	EXPECT_EQ(Events->EditedCount, EditedBefore + 1);

	Game.TickUntilSettled();
	EXPECT_TRUE(ChunksMatchHeightQuery(Saved, Saved));
	const FTessaryTerrainSaveData Again = Saved.GetSaveData();
	EXPECT_EQ(Again.Seed, SeedBefore);
	ExpectSameEdits(Again.Edits, EditsBefore);
	EXPECT_EQ(Again.RemovedScatter.Num(), 2);
	Events->RemoveFromRoot();
}

TEST_F(TerrainSave, ASavedWorldComesBackWholeBeyondTheEditCapButWithoutNonFiniteEdits)
{
	Terrain->MaxEdits = 2;
	FTessaryTerrainSaveData Data = MakeSave(77, 5);
	Terrain->LoadSaveData(Data);
	EXPECT_EQ(Terrain->Edits.Num(), 5);
	EXPECT_EQ(Terrain->AppliedEditCount, 5);

	// Edits 1 and 3 become non-finite and are dropped; 0, 2 and 4 keep their order, so index 1
	// then holds the former edit 2.
	Data.Edits[1].Radius = std::numeric_limits<float>::quiet_NaN();
	Data.Edits[3].Strength = std::numeric_limits<float>::infinity();
	Terrain->LoadSaveData(Data);
	ASSERT_EQ(Terrain->Edits.Num(), 3);
	EXPECT_EQ(Terrain->Edits[1].Center, Data.Edits[2].Center);
	EXPECT_EQ(Terrain->AppliedEditCount, 3);
	EXPECT_EQ(Terrain->AppliedEdits.Num(), 3);
	EXPECT_EQ(Listener->EditedCount, 2);
}

TEST_F(TerrainSave, SlotsThatHoldNoTerrainWorldLoadNothing)
{
	Terrain->LoadSaveData(MakeSave(5, 3));
	ASSERT_TRUE(Terrain->SaveToSlot(TEXT("TerrainGood"), 0));
	TArray<uint8> Good;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Good, *SlotFile(TEXT("TerrainGood"))));

	UTerrainEditTestOtherSave* Other =
		Cast<UTerrainEditTestOtherSave>(UGameplayStatics::CreateSaveGameObject(UTerrainEditTestOtherSave::StaticClass()));
	ASSERT_NE(Other, nullptr);
	Other->Seed = 99;
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Other, TEXT("TerrainOther"), 0));
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>(Good.GetData(), Good.Num() / 2), *SlotFile(TEXT("TerrainTruncated"))));
	TArray<uint8> Garbage = Good;
	for (int32 Index = 0; Index < Garbage.Num(); Index += 3)
	{
		Garbage[Index] ^= 0x5A;
	}
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Garbage, *SlotFile(TEXT("TerrainGarbage"))));

	// A world unlike the one in the good slot, so that even a partly applied load would show.
	Terrain->LoadSaveData(MakeSave(8, 1));
	const int32 GenerationBefore = Terrain->Generation;
	const TCHAR* const Slots[] = {TEXT("TerrainMissing"), TEXT("TerrainOther"), TEXT("TerrainTruncated"), TEXT("TerrainGarbage"),
		TEXT("../TerrainGood"), TEXT("")};
	for (const TCHAR* Slot : Slots)
	{
		EXPECT_FALSE(LoadQuietly(*Terrain, Slot)) << TCHAR_TO_UTF8(Slot);
	}
	EXPECT_EQ(Terrain->Seed, 8);
	EXPECT_EQ(Terrain->Edits.Num(), 1);
	EXPECT_EQ(Terrain->Generation, GenerationBefore);

	// The intact slot still loads, so the refusals came from the slots and not from the terrain's
	// state.
	EXPECT_TRUE(LoadQuietly(*Terrain, TEXT("TerrainGood")));
	EXPECT_EQ(Terrain->Seed, 5);
	EXPECT_EQ(Terrain->Edits.Num(), 3);
}

TEST_F(TerrainSave, AClientSavesItsCopyButCannotLoadOne)
{
	Terrain->LoadSaveData(MakeSave(21, 2));
	ASSERT_TRUE(Terrain->SaveToSlot(TEXT("TerrainClientCopy"), 0));
	Terrain->SetRole(ROLE_SimulatedProxy);
	EXPECT_TRUE(Terrain->SaveToSlot(TEXT("TerrainClientCopy"), 0));
	const int32 GenerationBefore = Terrain->Generation;
	const int32 EditedBefore = Listener->EditedCount;

	EXPECT_FALSE(Terrain->LoadFromSlot(TEXT("TerrainClientCopy"), 0));
	// There is no result to check here, so the unchanged seed of 21 and the two edits show that
	// the load was refused.
	Terrain->LoadSaveData(MakeSave(40, 4));
	EXPECT_EQ(Terrain->Seed, 21);
	EXPECT_EQ(Terrain->Edits.Num(), 2);
	EXPECT_EQ(Terrain->Generation, GenerationBefore);
	EXPECT_EQ(Listener->EditedCount, EditedBefore);
	Terrain->SetRole(ROLE_Authority);
}

TEST_F(TerrainSaveInPlay, LoadingTheSameSeedKeepsTheScatterActorsThatTheSaveDoesNotRemove)
{
	FTessaryScatterRule Rule = TerrainTestProfiles::MakeDenseRule();
	Rule.ActorClass = AScatterTestActor::StaticClass();
	Rule.ActorMode = ETessaryScatterActorMode::OnRequest;
	// The lambda may capture Rule by reference because the constructor calls it before returning,
	// ahead of the start of play.
	TerrainTestWorld::FTerrainWorld Game(FVector(500.0f, 500.0f, 0.0f), APawn::StaticClass(),
		[&Rule](ATessaryTerrain& Terrain) { Terrain.Profile->Scatter = {Rule}; });
	Game.TickUntilSettled();
	ATessaryTerrain& Terrain = *Game.Terrain;
	const TArray<FIntVector> Keys = Terrain.FindScatterNear(FVector(500.0f, 500.0f, 0.0f), 1500.0f, 0);
	ASSERT_GE(Keys.Num(), 2);
	AActor* Kept = Terrain.SpawnScatterActor(Keys[0]);
	ASSERT_NE(Kept, nullptr);
	ASSERT_NE(Terrain.SpawnScatterActor(Keys[1]), nullptr);

	FTessaryTerrainSaveData Data = Terrain.GetSaveData();
	// Same seed, one more removed key: only the actor of that key may go.
	Data.RemovedScatter.Add(Keys[1]);
	Terrain.LoadSaveData(Data);
	EXPECT_EQ(Terrain.GetScatterActor(Keys[0]), Kept);
	EXPECT_FALSE(Kept->IsPendingKillPending());
	EXPECT_EQ(Terrain.GetScatterActor(Keys[1]), nullptr);
	EXPECT_TRUE(Terrain.IsScatterRemoved(Keys[1]));
	EXPECT_EQ(Terrain.GetScatterActorCount(), 1);

	// Another world has none of them.
	Data.Seed += 1;
	Terrain.LoadSaveData(Data);
	EXPECT_EQ(Terrain.GetScatterActorCount(), 0);
	// A destroyed actor's object stays in memory until garbage is collected, so Kept can still be
	// asked.
	EXPECT_TRUE(Kept->IsPendingKillPending());
}
