/*
 * Checks the manager that makes single foliage instances harvestable: damage and yields, depletion
 * and respawn, healing, the choice of a definition for a mesh, and which manager a world uses. The
 * fixture supplies a forest, a manager with an entry for its mesh, a listener that records events,
 * and Hit, which strikes one instance. State is kept per instance in items that exist only while
 * an instance differs from its untouched form, so many tests end by counting items. Time is moved
 * forward by hand, usually to just before and just after a deadline.
 */
#include "HollinFoliageTestSupport.h"
#include "HollinHarvestPreset.h"
#include "HollinHarvestSettings.h"
#include "HollinHarvestSubsystem.h"
#include "HollinTestFeatures.h"
#include "HollinTestPrinters.h"

#include <gtest/gtest.h>

using namespace HollinFoliageTest;

namespace
{
	// Adds nothing of its own; it gives these tests their suite name on top of the shared fixture.
	class HollinFoliageManager : public FHollinFoliageFixture
	{
	};
}

TEST_F(HollinFoliageManager, TheFirstDamagingHitMakesTheOnlyItem)
{
	// Full health is reported without an item, so asking for it must not be taken as a sign that
	// the instance is tracked.
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 1), 100.0f);
	EXPECT_EQ(Hit(1, 30.0f), 30.0f);
	ASSERT_EQ(Manager->GetInstanceItems().Num(), 1);
	EXPECT_EQ(Manager->GetInstanceItems()[0].InstanceIndex, 1);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 1), 70.0f);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 2), 100.0f);
	EXPECT_EQ(Hit(1, 30.0f), 30.0f);
	// The second hit has to find the existing item again: 100 - 30 - 30 leaves 40, still in one
	// item.
	EXPECT_EQ(Manager->GetInstanceItems().Num(), 1);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 1), 40.0f);
	EXPECT_EQ(Listener->LastHealthAfter, 40.0f);
}

TEST_F(HollinFoliageManager, HitsThatCannotHarvestChangeNothing)
{
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void(FHollinHarvestDefinition&)> Configure;
		int32 Index;
		float Damage;
		// Only a tool or method mismatch has its own result. Zero damage and a bad index also
		// remove nothing but report Ok, so callers must look at the damage as well.
		EHollinHarvestToolCheck Result;
	};
	// The forest has four instances, 0 to 3, which makes 4 the first index past the end.
	const FCase Cases[] = {
		{TEXT("no damage"), [](FHollinHarvestDefinition&) {}, 0, 0.0f, EHollinHarvestToolCheck::Ok},
		{TEXT("wrong tool"), [](FHollinHarvestDefinition& D) { D.RequiredToolTag = FName(TEXT("Tool.Axe")); }, 0, 30.0f,
			EHollinHarvestToolCheck::WrongTool},
		{TEXT("gather only"), [](FHollinHarvestDefinition& D) { D.Method = EHollinHarvestMethod::Gather; }, 0, 30.0f,
			EHollinHarvestToolCheck::Gather},
		{TEXT("index past the end"), [](FHollinHarvestDefinition&) {}, 4, 30.0f, EHollinHarvestToolCheck::Ok},
		{TEXT("negative index"), [](FHollinHarvestDefinition&) {}, -1, 30.0f, EHollinHarvestToolCheck::Ok},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		// Starts each case from fresh settings, or the tool tag required by one case would still
		// be in force in the next.
		Type().Settings = MakeType(Mesh).Settings;
		Case.Configure(Type().Settings);
		TArray<FHollinHarvestItemAmount> Yields;
		EHollinHarvestToolCheck Result = EHollinHarvestToolCheck::Ok;
		EXPECT_EQ(Hit(Case.Index, Case.Damage, &Yields, &Result), 0.0f);
		EXPECT_EQ(Result, Case.Result);
		EXPECT_EQ(Yields.Num(), 0);
		EXPECT_EQ(Manager->GetInstanceItems().Num(), 0);
		EXPECT_EQ(Listener->Events.Num(), 0);
	}
}

TEST_F(HollinFoliageManager, TheDepletingHitRollsBothYieldsAndIsToldBeforeTheDepletion)
{
	FHollinHarvestYield& Bonus = Type().Settings.Yields.AddDefaulted_GetRef();
	Bonus.ItemId = FName(TEXT("Log"));
	// This yield must be missing from the first hit, which leaves 40 health, and appear with the
	// second, which takes exactly those 40.
	Bonus.bOnDepletedOnly = true;
	TArray<FHollinHarvestItemAmount> Yields;
	Hit(2, 60.0f, &Yields);
	ASSERT_EQ(Yields.Num(), 1);
	EXPECT_EQ(Yields[0].ItemId, FName(TEXT("Wood")));

	Hit(2, 40.0f, &Yields);
	// Two entries and not three: each hit replaces the contents of the array instead of adding to
	// what the previous hit left.
	EXPECT_EQ(Yields.Num(), 2);
	EXPECT_TRUE(Manager->IsInstanceDepleted(Forest->Trees, 2));
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 2), 0.0f);
	EXPECT_EQ(Listener->Events, (TArray<FString>{TEXT("Hit 2"), TEXT("Hit 2"), TEXT("Depleted 2")}));

	// A depleted instance takes no more hits.
	EHollinHarvestToolCheck Result = EHollinHarvestToolCheck::WrongTool;
	// Result starts as WrongTool and Yields still holds two entries, so the checks prove that even
	// a refused hit writes both outputs.
	EXPECT_EQ(Hit(2, 40.0f, &Yields, &Result), 0.0f);
	EXPECT_EQ(Result, EHollinHarvestToolCheck::Ok);
	EXPECT_EQ(Yields.Num(), 0);
}

TEST_F(HollinFoliageManager, ADepletedInstanceRespawnsAfterItsTimeEvenWithRegrowthOff)
{
	// The feature is off only while this object lives. The respawn of a depleted instance must not
	// depend on it.
	const FHollinScopedFeature NoRegrowth(&FHollinHarvestFeatures::bRegrowth, false);
	Type().Settings.DepletedBehavior = EHollinHarvestDepletedBehavior::FallOver;
	Manager->DepleteInstance(Forest->Trees, 0, nullptr);
	EXPECT_TRUE(Manager->IsInstanceDepleted(Forest->Trees, 0));
	EXPECT_NEAR(Manager->GetInstanceRespawnTimeRemaining(Forest->Trees, 0), 10.0f, 0.001f);
	// The two steps lie on either side of the 10 s deadline: 9.9 s is still too early, 10.1 s is
	// past it.
	Test.Advance(9.9f);
	EXPECT_TRUE(Manager->IsInstanceDepleted(Forest->Trees, 0));
	Test.Advance(0.2f);
	EXPECT_FALSE(Manager->IsInstanceDepleted(Forest->Trees, 0));
	EXPECT_EQ(Manager->GetInstanceItems().Num(), 0);
	EXPECT_EQ(Listener->Count(TEXT("Respawned")), 1);
}

TEST_F(HollinFoliageManager, DestroyedOrTimelessInstancesStayDownUntilRespawned)
{
	Type().Settings.DepletedBehavior = EHollinHarvestDepletedBehavior::Destroy;
	Manager->DepleteInstance(Forest->Trees, 0, nullptr);
	// Both instances share one type, so its settings are changed between the two depletions.
	Type().Settings.DepletedBehavior = EHollinHarvestDepletedBehavior::Hide;
	Type().Settings.RespawnSeconds = 0.0f;
	Manager->DepleteInstance(Forest->Trees, 1, nullptr);
	// Zero here means that no respawn is scheduled, not that one is due now.
	EXPECT_EQ(Manager->GetInstanceRespawnTimeRemaining(Forest->Trees, 0), 0.0f);
	Test.Advance(200.0f);
	EXPECT_TRUE(Manager->IsInstanceDepleted(Forest->Trees, 0));
	EXPECT_TRUE(Manager->IsInstanceDepleted(Forest->Trees, 1));
	// Depletion leaves the instance in its component, even with Destroy, so the indices of the
	// other instances stay valid.
	EXPECT_EQ(Forest->Trees->GetInstanceCount(), 4);

	Manager->RespawnInstance(Forest->Trees, 1);
	EXPECT_FALSE(Manager->IsInstanceDepleted(Forest->Trees, 1));
	// Brings back the destroyed instance too; the scale check shows that it has its full size
	// again.
	Manager->RespawnAll();
	EXPECT_EQ(Manager->GetInstanceItems().Num(), 0);
	EXPECT_EQ(InstanceScale(Forest->Trees, 0), FVector(1.0f, 1.0f, 1.0f));
}

TEST_F(HollinFoliageManager, ADamagedInstanceHealsAfterTheResetTimeFromItsLastHit)
{
	Type().Settings.HealthResetSeconds = 10.0f;
	Hit(0, 10.0f);
	Test.Advance(5.0f);
	// Restarts the wait at 5 s, so healing is due at 15 s: at 14.8 s the health is still 80, at
	// 15.1 s it is full. Counting from the first hit would have healed it at 10 s.
	Hit(0, 10.0f);
	Test.Advance(9.8f);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 80.0f);
	Test.Advance(0.3f);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 100.0f);
	EXPECT_EQ(Manager->GetInstanceItems().Num(), 0);

	// A reset time of 0 turns healing off, so the damage is still there a minute later.
	Type().Settings.HealthResetSeconds = 0.0f;
	Hit(1, 10.0f);
	Test.Advance(60.0f);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 1), 90.0f);
}

TEST_F(HollinFoliageManager, ItemsOfAGoneComponentAreDroppedWhenTheTimerFires)
{
	// The hit on the forest that remains sets a deadline at 5 s. The other instance would respawn
	// only after 10 s, so if its item is gone at 5.2 s, that is because its component is gone.
	Type().Settings.HealthResetSeconds = 5.0f;
	Hit(0, 10.0f);
	AHollinTestForest* Other = Test.World->SpawnActor<AHollinTestForest>(FVector::ZeroVector, FRotator::ZeroRotator);
	Other->Trees->SetStaticMesh(Mesh);
	Manager->DepleteInstance(Other->Trees, 1, nullptr);
	Other->Destroy();
	Test.Advance(5.2f);
	EXPECT_EQ(Manager->GetInstanceItems().Num(), 0);
}

TEST_F(HollinFoliageManager, TheFirstEntryForAMeshDecidesAndTheIndexFollowsARefresh)
{
	FHollinHarvestFoliageType Second = MakeType(Mesh, 500.0f);
	Manager->HarvestTypes.Add(Second);
	// Lookups by mesh use an index built from the array, so each edit of HarvestTypes has to be
	// followed by a refresh.
	Manager->RefreshHarvestTypes();
	// Both entries name the same mesh; 100 and not 500 shows that the earlier one counts.
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 100.0f);
	Manager->HarvestTypes.RemoveAt(0);
	Manager->RefreshHarvestTypes();
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 500.0f);

	Manager->HarvestTypes.Reset();
	Manager->RefreshHarvestTypes();
	EXPECT_FALSE(Manager->IsHarvestableInstance(Forest->Trees, 0));
	// An instance without a definition has health 0 without being depleted, so a caller has to ask
	// IsHarvestableInstance to tell the two apart.
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 0.0f);
	EXPECT_EQ(Hit(0, 30.0f), 0.0f);
}

TEST_F(HollinFoliageManager, HitsComeFromTheHarvesterAcrossTheGround)
{
	struct FCase
	{
		FVector Harvester;
		FVector Direction;
	};
	// Instance 1 stands at (1500, 0, 0).
	const FCase Cases[] = {
		{FVector(1500.0f, -300.0f, 900.0f), FVector(0.0f, 1.0f, 0.0f)},
		{FVector(1900.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f)},
		{FVector(1500.0f, 0.0f, -200.0f), FVector(1.0f, 0.0f, 0.0f)},
		{FVector(1500.00005f, 0.0f, 0.0f), FVector(1.0f, 0.0f, 0.0f)},
	};
	for (const FCase& Case : Cases)
	{
		AActor* Harvester = Test.SpawnHarvester(Case.Harvester);
		EXPECT_TRUE(Manager->GetInstanceHitDirection(Forest->Trees, 1, Harvester).Equals(Case.Direction, 1e-6f))
			<< Case.Harvester.X << " " << Case.Harvester.Y;
	}
	EXPECT_EQ(Manager->GetInstanceHitDirection(Forest->Trees, 1, nullptr), FVector(1.0f, 0.0f, 0.0f));
	// A missing harvester and an index outside the component end in the same +X fallback.
	EXPECT_EQ(Manager->GetInstanceHitDirection(Forest->Trees, 9, Test.SpawnHarvester(FVector::ZeroVector)), FVector(1.0f, 0.0f, 0.0f));
}

TEST_F(HollinFoliageManager, TheWorldKeepsItsFirstManager)
{
	UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(Test.World);
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_EQ(Subsystem->GetFoliageManager(), Manager);
	// Has no entries, so whatever it answers for the forest must come from elsewhere.
	AHollinHarvestFoliageManager* Second = SpawnManager({});
	EXPECT_EQ(Subsystem->GetFoliageManager(), Manager);
	EXPECT_EQ(Subsystem->GetOrSpawnFoliageManager(), Manager);
	// The second manager still answers from the world's manager for meshes it has no entry of.
	EXPECT_TRUE(Second->IsHarvestableInstance(Forest->Trees, 0));

	Manager->Destroy();
	// The second manager does not move up when the first one goes; the next request spawns a new
	// one instead.
	EXPECT_EQ(Subsystem->GetFoliageManager(), nullptr);
	AHollinHarvestFoliageManager* Spawned = Subsystem->GetOrSpawnFoliageManager();
	ASSERT_NE(Spawned, nullptr);
	EXPECT_NE(Spawned, Second);
	// Transient objects are not saved, so a manager made on demand does not end up in the level.
	EXPECT_TRUE(Spawned->HasAnyFlags(RF_Transient));
	EXPECT_EQ(Subsystem->GetFoliageManager(), Spawned);
	EXPECT_EQ(Subsystem->GetOrSpawnFoliageManager(), Spawned);
}

TEST_F(HollinFoliageManager, NoManagerIsSpawnedOnAClientOrAWorldBeingTornDown)
{
	UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(Test.World);
	// Needed first, since an existing manager would be returned without any attempt to spawn.
	Manager->Destroy();
	Test.World->SetNetMode(NM_Client);
	EXPECT_EQ(Subsystem->GetOrSpawnFoliageManager(), nullptr);
	// Back to standalone, so that the teardown flag alone is the reason for the second refusal.
	Test.World->SetNetMode(NM_Standalone);
	Test.World->bIsTearingDown = true;
	EXPECT_EQ(Subsystem->GetOrSpawnFoliageManager(), nullptr);
	Test.World->bIsTearingDown = false;
}

TEST_F(HollinFoliageManager, MeshesWithoutAnOwnEntryFallBackToTheSettingsUnlessTheManagerRefuses)
{
	// This is the one settings object shared by the whole process, so the test keeps the original
	// entries and puts them back at its end.
	UHollinHarvestSettings* Settings = GetMutableDefault<UHollinHarvestSettings>();
	const TArray<FHollinHarvestFoliageEntry> Kept = Settings->FoliageHarvestTypes;
	const FSoftObjectPath TreeMesh(TEXT("/TessaryTerrain/Meshes/SM_Tessary_Tree.SM_Tessary_Tree"));
	const FSoftObjectPath TreePreset(TEXT("/HollinHarvesting/Data/DA_HollinHarvest_Tree.DA_HollinHarvest_Tree"));
	const FSoftObjectPath RockPreset(TEXT("/HollinHarvesting/Data/DA_HollinHarvest_Rock.DA_HollinHarvest_Rock"));
	FHollinHarvestFoliageEntry Mistyped;
	// The mesh path names a preset, which cannot load as a static mesh. The row stands first to
	// show that such an entry is passed over without ending the search.
	Mistyped.Mesh = TSoftObjectPtr<UStaticMesh>(TreePreset);
	Mistyped.Preset = TSoftObjectPtr<UHollinHarvestPreset>(RockPreset);
	FHollinHarvestFoliageEntry Tree;
	Tree.Mesh = TSoftObjectPtr<UStaticMesh>(TreeMesh);
	Tree.Preset = TSoftObjectPtr<UHollinHarvestPreset>(TreePreset);
	// Same mesh as Tree but with the rock preset, so the required axe below tells which of the two
	// entries was used.
	FHollinHarvestFoliageEntry Later = Tree;
	Later.Preset = TSoftObjectPtr<UHollinHarvestPreset>(RockPreset);
	Settings->FoliageHarvestTypes = {Mistyped, Tree, Later};

	AHollinTestForest* Painted = Test.World->SpawnActor<AHollinTestForest>(FVector::ZeroVector, FRotator::ZeroRotator);
	UStaticMesh* Loaded = Cast<UStaticMesh>(TreeMesh.TryLoad());
	ASSERT_NE(Loaded, nullptr);
	Painted->Trees->SetStaticMesh(Loaded);
	UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(Test.World);
	const FHollinHarvestDefinition* Definition = Subsystem->FindFoliageDefinition(Painted->Trees);
	ASSERT_NE(Definition, nullptr);
	EXPECT_EQ(Definition->RequiredToolTag, FName(TEXT("Tool.Axe"))) << "the first entry for the mesh counts";
	EXPECT_TRUE(Manager->IsHarvestableInstance(Painted->Trees, 0));

	// The switch closes the fallback for both the subsystem and the manager, and it takes effect
	// without a refresh.
	Manager->bUseProjectSettingsTypes = false;
	EXPECT_EQ(Subsystem->FindFoliageDefinition(Painted->Trees), nullptr);
	EXPECT_FALSE(Manager->IsHarvestableInstance(Painted->Trees, 0));
	EXPECT_TRUE(Manager->IsHarvestableInstance(Forest->Trees, 0)) << "its own entries still count";
	Settings->FoliageHarvestTypes = Kept;
}
