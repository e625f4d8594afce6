/*
 * Checks how harvest state is saved and put back, both for spawned targets and for foliage
 * instances held by the manager. The tests set health through a component or Hit, or build save
 * records by hand, then pass them through UHollinHarvestLibrary and read the result from the
 * targets, the manager or a fresh save. Target records are matched by a text key and can wait for
 * their actor, while instance records need a foliage key plus an index. Time moves with
 * Test.Advance, so expected respawn times are plain subtractions.
 */
#include "HollinFoliageTestSupport.h"
#include "HollinHarvestLibrary.h"
#include "HollinHarvestSaveGame.h"
#include "HollinHarvestSubsystem.h"
#include "HollinTestPrinters.h"
#include "HollinTestTypes.h"

#include "Kismet/GameplayStatics.h"

#include <gtest/gtest.h>
#include <limits>

using namespace HollinFoliageTest;

namespace
{
	class HollinHarvestSave : public FHollinFoliageFixture
	{
	protected:
		// The 60 s respawn differs from the times in the hand-made records, so a tree that shows
		// 10 s left must have that from its record and not from its settings.
		AHollinTestTarget* SpawnTree(FName SaveId = NAME_None)
		{
			return Test.SpawnTarget([SaveId](AHollinTestTarget& Tree)
				{
					Tree.Harvestable->Settings.RespawnSeconds = 60.0f;
					Tree.Harvestable->SaveId = SaveId;
				});
		}

		UHollinHarvestSubsystem* Subsystem() const { return UHollinHarvestSubsystem::Get(Test.World); }

		FString TreesKey() const { return HollinHarvestSaveKey(Forest->Trees); }

		// Health stays at the struct's default; the flag alone marks the target as down.
		static FHollinHarvestableSaveData Depleted(float RespawnSeconds)
		{
			FHollinHarvestableSaveData Data;
			Data.bDepleted = true;
			Data.RespawnSecondsRemaining = RespawnSeconds;
			return Data;
		}

		static FHollinHarvestableSaveData Damaged(float Health)
		{
			FHollinHarvestableSaveData Data;
			Data.Health = Health;
			return Data;
		}

		// Pairs the index with the key of this fixture's forest, so a record for foreign foliage
		// has to be built by hand.
		FHollinHarvestFoliageSaveRecord InstanceRecord(int32 Index, const FHollinHarvestableSaveData& Data) const
		{
			return FHollinHarvestFoliageSaveRecord{TreesKey(), Index, Data};
		}
	};
}

TEST_F(HollinHarvestSave, AnUntouchedWorldSavesTwoEmptyListsAsVersionOne)
{
	SpawnTree();
	ASSERT_TRUE(UHollinHarvestLibrary::SaveHarvestStateToSlot(Test.World, TEXT("HollinEmpty"), 0));
	const UHollinHarvestSaveGame* Loaded = Cast<UHollinHarvestSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("HollinEmpty"), 0));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->Version, 1);
	EXPECT_EQ(Loaded->Data.Harvestables.Num(), 0);
	EXPECT_EQ(Loaded->Data.Foliage.Num(), 0);
}

TEST_F(HollinHarvestSave, OnlyTargetsBelowFullByMoreThanAThousandthAreSaved)
{
	AHollinTestTarget* Whole = SpawnTree(FName(TEXT("Whole")));
	AHollinTestTarget* Scratched = SpawnTree(FName(TEXT("Scratched")));
	Whole->Harvestable->SetHealth(99.9995f);
	Scratched->Harvestable->SetHealth(99.998f);
	const FHollinHarvestWorldSaveData Data = UHollinHarvestLibrary::GetHarvestSaveData(Test.World);
	ASSERT_EQ(Data.Harvestables.Num(), 1);
	EXPECT_EQ(Data.Harvestables[0].Key, FString(TEXT("Scratched")));
	EXPECT_FLOAT_EQ(Data.Harvestables[0].Data.Health, 99.998f);
}

TEST_F(HollinHarvestSave, LoadingASlotPutsBackWhatWasSavedAndHealsTheRest)
{
	AHollinTestTarget* Saved = SpawnTree();
	AHollinTestTarget* Later = SpawnTree();
	Saved->Harvestable->SetHealth(60.0f);
	Hit(1, 30.0f);
	Hit(2, 1000.0f);
	// Instance 2 went down just before this, so 4 s of its respawn time are used up when the slot
	// is written and 6 s remain.
	Test.Advance(4.0f);
	ASSERT_TRUE(UHollinHarvestLibrary::SaveHarvestStateToSlot(Test.World, TEXT("HollinRound"), 0));
	// These 2 s fall after the save and must not shorten the restored time, which is why 6 s and
	// not 4 s is expected below.
	Test.Advance(2.0f);

	// Every piece of state now differs from the slot: Later and instance 3 are damaged but have no
	// record, so loading has to reset them to 100 as well as restore the others.
	Later->Harvestable->SetHealth(10.0f);
	Saved->Harvestable->SetHealth(100.0f);
	Manager->RespawnAll();
	Hit(3, 50.0f);
	ASSERT_TRUE(UHollinHarvestLibrary::LoadHarvestStateFromSlot(Test.World, TEXT("HollinRound"), 0));

	EXPECT_EQ(Saved->Harvestable->GetHealth(), 60.0f);
	EXPECT_EQ(Later->Harvestable->GetHealth(), 100.0f);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 1), 70.0f);
	EXPECT_TRUE(Manager->IsInstanceDepleted(Forest->Trees, 2));
	EXPECT_EQ(InstanceScale(Forest->Trees, 2), FVector::ZeroVector);
	EXPECT_NEAR(Manager->GetInstanceRespawnTimeRemaining(Forest->Trees, 2), 6.0f, 0.05f) << "the time left when saved";
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 3), 100.0f);
	// Instances 1 and 2 have records. The item made by the hit on instance 3 has to be gone, not
	// merely healed.
	EXPECT_EQ(Manager->GetInstanceItems().Num(), 2);
}

TEST_F(HollinHarvestSave, ARecordForAnAbsentTargetWaitsAndCountsTheTimeThatPassed)
{
	const FName Key(TEXT("Forest:Tree_12.Harvestable"));
	FHollinHarvestWorldSaveData Data;
	Data.Harvestables.Add(FHollinHarvestableSaveRecord{Key.ToString(), Depleted(40.0f)});
	UHollinHarvestLibrary::LoadHarvestSaveData(Test.World, Data);
	// No tree with this key exists yet, so the record waits. Of its 40 s, 30 pass here and the
	// tree spawns with 10 s left.
	Test.Advance(30.0f);
	AHollinTestTarget* Tree = SpawnTree(Key);
	EXPECT_TRUE(Tree->Harvestable->IsDepleted());
	EXPECT_NEAR(Tree->Harvestable->GetRespawnTimeRemaining(), 10.0f, 0.1f);

	// This time the tree is there to take the record and is then destroyed. The 50 s that follow
	// exceed the 40 s, so its successor starts whole.
	UHollinHarvestLibrary::LoadHarvestSaveData(Test.World, Data);
	Tree->Destroy();
	Test.Advance(50.0f);
	AHollinTestTarget* Late = SpawnTree(Key);
	EXPECT_FALSE(Late->Harvestable->IsDepleted()) << "its respawn was due while it was away";
	EXPECT_EQ(Late->Harvestable->GetHealth(), 100.0f);
}

TEST_F(HollinHarvestSave, APendingRecordIsSavedWithItsTimeCountedDownButStillPending)
{
	FHollinHarvestWorldSaveData Data;
	Data.Harvestables.Add(FHollinHarvestableSaveRecord{TEXT("Away:Soon.Harvestable"), Depleted(40.0f)});
	Data.Harvestables.Add(FHollinHarvestableSaveRecord{TEXT("Away:Late.Harvestable"), Depleted(400.0f)});
	UHollinHarvestLibrary::LoadHarvestSaveData(Test.World, Data);
	Test.Advance(45.0f);
	const FHollinHarvestWorldSaveData Saved = UHollinHarvestLibrary::GetHarvestSaveData(Test.World);
	ASSERT_EQ(Saved.Harvestables.Num(), 2);
	// 40 s minus 45 s would be negative; an overdue record is written with 0.01 s instead and
	// keeps its depleted flag. The other one is simply 400 - 45 = 355.
	EXPECT_EQ(Saved.Harvestables[0].Data.RespawnSecondsRemaining, 0.01f);
	EXPECT_TRUE(Saved.Harvestables[0].Data.bDepleted);
	EXPECT_NEAR(Saved.Harvestables[1].Data.RespawnSecondsRemaining, 355.0f, 0.1f);
}

TEST_F(HollinHarvestSave, OfTwoRecordsForOneTargetTheLaterCounts)
{
	AHollinTestTarget* Tree = SpawnTree(FName(TEXT("Twice")));
	FHollinHarvestWorldSaveData Data;
	Data.Harvestables.Add(FHollinHarvestableSaveRecord{TEXT("Twice"), Damaged(20.0f)});
	// The key differs only in case and still means the same target, as FName comparison ignores
	// case. Health ends at 70, the opposite of foliage records, where the first one wins.
	Data.Harvestables.Add(FHollinHarvestableSaveRecord{TEXT("twice"), Damaged(70.0f)});
	UHollinHarvestLibrary::LoadHarvestSaveData(Test.World, Data);
	EXPECT_EQ(Tree->Harvestable->GetHealth(), 70.0f);
	EXPECT_EQ(UHollinHarvestLibrary::GetHarvestSaveData(Test.World).Harvestables.Num(), 1) << "nothing left pending";
}

TEST_F(HollinHarvestSave, InstanceRecordsThatCannotApplyAreSkippedAndHealthIsKeptInRange)
{
	FHollinHarvestWorldSaveData Data;
	// Eight records leave four items: the second one for index 1, the indices 4 and -1, and the
	// foreign key are dropped. Health is held between 1 and 100, so 0.5 becomes 1 and 5000 becomes
	// 100.
	Data.Foliage = {
		InstanceRecord(0, Damaged(0.5f)),
		InstanceRecord(1, Damaged(30.0f)),
		InstanceRecord(1, Damaged(80.0f)),
		InstanceRecord(2, Damaged(5000.0f)),
		InstanceRecord(3, Damaged(std::numeric_limits<float>::quiet_NaN())),
		InstanceRecord(4, Damaged(50.0f)),
		InstanceRecord(-1, Damaged(50.0f)),
		FHollinHarvestFoliageSaveRecord{TEXT("Elsewhere:Forest.Trees"), 0, Damaged(50.0f)},
	};
	UHollinHarvestLibrary::LoadHarvestSaveData(Test.World, Data);
	ASSERT_EQ(Manager->GetInstanceItems().Num(), 4);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 1.0f);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 1), 30.0f) << "the first record counts";
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 2), 100.0f);
	const float Restored = Manager->GetInstanceHealth(Forest->Trees, 3);
	// Comparisons with NaN are false, so this also fails if the NaN were kept.
	EXPECT_TRUE(Restored >= 1.0f && Restored <= 100.0f) << Restored;
}

// Infinite and NaN times must not reach the timer that brings instances back. Those instances stay
// down and report 0 s left, while the valid 3 s record beside them comes back within the 3.2 s.
TEST_F(HollinHarvestSave, AnEndlessRespawnFromADamagedFileLeavesTheInstanceDownWithoutATimer)
{
	FHollinHarvestWorldSaveData Data;
	Data.Foliage = {InstanceRecord(0, Depleted(std::numeric_limits<float>::infinity())),
		InstanceRecord(1, Depleted(std::numeric_limits<float>::quiet_NaN())), InstanceRecord(2, Depleted(3.0f))};
	UHollinHarvestLibrary::LoadHarvestSaveData(Test.World, Data);
	EXPECT_EQ(Manager->GetInstanceRespawnTimeRemaining(Forest->Trees, 0), 0.0f);
	EXPECT_EQ(Manager->GetInstanceRespawnTimeRemaining(Forest->Trees, 1), 0.0f);
	Test.Advance(3.2f);
	EXPECT_FALSE(Manager->IsInstanceDepleted(Forest->Trees, 2)) << "the timer still serves the others";
	EXPECT_TRUE(Manager->IsInstanceDepleted(Forest->Trees, 0));
	EXPECT_TRUE(Manager->IsInstanceDepleted(Forest->Trees, 1));
}

TEST_F(HollinHarvestSave, AnEmptyInstanceListClearsTheManagerAndSpawnsNone)
{
	Hit(0, 1000.0f);
	Hit(1, 10.0f);
	// Empty data is still a full state: the felled instance 0 returns to its normal scale and the
	// damaged one loses its item.
	UHollinHarvestLibrary::LoadHarvestSaveData(Test.World, FHollinHarvestWorldSaveData());
	EXPECT_EQ(Manager->GetInstanceItems().Num(), 0);
	EXPECT_EQ(InstanceScale(Forest->Trees, 0), FVector(1.0f, 1.0f, 1.0f));

	// With no manager in the world and no instance records, loading has no reason to make one.
	Manager->Destroy();
	UHollinHarvestLibrary::LoadHarvestSaveData(Test.World, FHollinHarvestWorldSaveData());
	EXPECT_EQ(Subsystem()->GetFoliageManager(), nullptr);
}

// The slot holds health 50 while the tree is at 20. Any refused load that still did something
// would move the tree off 20, and a refused save that still wrote would put 20 into the slot.
TEST_F(HollinHarvestSave, SlotsAreRefusedOnClientsWithoutANameOrWithAnotherSave)
{
	AHollinTestTarget* Tree = SpawnTree();
	Tree->Harvestable->SetHealth(50.0f);
	ASSERT_TRUE(UHollinHarvestLibrary::SaveHarvestStateToSlot(Test.World, TEXT("HollinRefused"), 0));
	Tree->Harvestable->SetHealth(20.0f);
	UHollinTestOtherSaveGame* Other = NewObject<UHollinTestOtherSaveGame>();
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Other, TEXT("HollinOther"), 0));

	EXPECT_FALSE(UHollinHarvestLibrary::SaveHarvestStateToSlot(Test.World, FString(), 0));
	EXPECT_FALSE(UHollinHarvestLibrary::LoadHarvestStateFromSlot(Test.World, FString(), 0));
	EXPECT_FALSE(UHollinHarvestLibrary::LoadHarvestStateFromSlot(Test.World, TEXT("HollinNeverSaved"), 0));
	EXPECT_FALSE(UHollinHarvestLibrary::LoadHarvestStateFromSlot(Test.World, TEXT("HollinOther"), 0));
	EXPECT_FALSE(UHollinHarvestLibrary::LoadHarvestStateFromSlot(nullptr, TEXT("HollinRefused"), 0));
	Test.World->SetNetMode(NM_Client);
	EXPECT_FALSE(UHollinHarvestLibrary::SaveHarvestStateToSlot(Test.World, TEXT("HollinRefused"), 0));
	EXPECT_FALSE(UHollinHarvestLibrary::LoadHarvestStateFromSlot(Test.World, TEXT("HollinRefused"), 0));
	// On a client this must do nothing; applied, the empty data would heal the tree to 100.
	UHollinHarvestLibrary::LoadHarvestSaveData(Test.World, FHollinHarvestWorldSaveData());
	Test.World->SetNetMode(NM_Standalone);
	EXPECT_EQ(Tree->Harvestable->GetHealth(), 20.0f);

	// Back in standalone the same slot loads, and the 50 shows that the client's save attempt did
	// not overwrite it.
	EXPECT_TRUE(UHollinHarvestLibrary::LoadHarvestStateFromSlot(Test.World, TEXT("HollinRefused"), 0));
	EXPECT_EQ(Tree->Harvestable->GetHealth(), 50.0f);
}
