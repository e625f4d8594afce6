/*
 * Exercises a single harvestable's rules on the authority: damage, yields, tool checks, depletion,
 * respawn, presets, gathering, save data and registration. SpawnWith changes the definition before
 * begin-play and attaches a recording listener; Hit then applies damage, and advancing the test
 * world lets timers expire. Tests compare the component's state with the listener's counts, so an
 * event that is missing or sent twice fails as surely as a wrong value. The last test builds
 * worlds of its own, because save keys depend on the map's name.
 */
#include "HollinHarvestPreset.h"
#include "HollinHarvestSettings.h"
#include "HollinHarvestSubsystem.h"
#include "HollinHarvestableComponent.h"
#include "HollinHarvesterComponent.h"
#include "HollinHarvestLibrary.h"
#include "HollinTestFeatures.h"
#include "HollinTestPrinters.h"
#include "HollinTestWorld.h"

#include "Engine/Level.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// Without a tag the tool's tag list stays empty, which suits targets that require none.
	FHollinHarvestTool ToolOf(float Damage, const TCHAR* Tag = nullptr, int32 Tier = 0)
	{
		FHollinHarvestTool Tool;
		Tool.Damage = Damage;
		Tool.Tier = Tier;
		if (Tag)
		{
			Tool.Tags.Add(FName(Tag));
		}
		return Tool;
	}

	// Equal minimum and maximum make the count exact, so tests can compare it without regard to
	// chance.
	FHollinHarvestYield YieldOf(const TCHAR* ItemId, int32 Count, bool bOnDepletedOnly = false)
	{
		FHollinHarvestYield Yield;
		Yield.ItemId = FName(ItemId);
		Yield.MinCount = Yield.MaxCount = Count;
		Yield.bOnDepletedOnly = bOnDepletedOnly;
		return Yield;
	}

	// Returns the count of the first matching entry, or 0 if the item is absent. Several entries
	// for one item are not added up.
	int32 CountOf(const TArray<FHollinHarvestItemAmount>& Items, const TCHAR* ItemId)
	{
		for (const FHollinHarvestItemAmount& Item : Items)
		{
			if (Item.ItemId == FName(ItemId))
			{
				return Item.Count;
			}
		}
		return 0;
	}

	class HollinHarvestable : public testing::Test
	{
	protected:
		// Must run before Hit, which uses Target. The listener is attached after spawning, so it
		// records only what happens from then on, not the setting up of the initial health.
		UHollinHarvestableComponent* SpawnWith(const TFunction<void(FHollinHarvestDefinition&)>& Configure)
		{
			Target = Test.SpawnTarget([&Configure](AHollinTestTarget& Spawned) { Configure(Spawned.Harvestable->Settings); });
			Listener = NewObject<UHollinTestListener>();
			Listener->AddToRoot();
			Listener->Listen(Target->Harvestable);
			return Target->Harvestable;
		}

		void TearDown() override
		{
			// Stays null in tests that never call SpawnWith.
			if (Listener)
			{
				Listener->RemoveFromRoot();
			}
		}

		// Hits as the fixture's harvester and returns the damage dealt. The optional outputs are
		// overwritten, not appended to, so an array reused from an earlier hit holds only the
		// latest yields.
		float Hit(float Damage, TArray<FHollinHarvestItemAmount>* OutYields = nullptr, EHollinHarvestToolCheck* OutResult = nullptr,
			const TCHAR* Tag = nullptr)
		{
			TArray<FHollinHarvestItemAmount> Yields;
			EHollinHarvestToolCheck Result = EHollinHarvestToolCheck::Ok;
			const float Dealt = Target->Harvestable->ApplyHarvestHit(ToolOf(Damage, Tag), Harvester, FVector::ZeroVector, Yields, Result);
			if (OutYields)
			{
				*OutYields = Yields;
			}
			if (OutResult)
			{
				*OutResult = Result;
			}
			return Dealt;
		}

		FHollinTestWorld Test;
		AActor* Harvester = Test.SpawnHarvester(FVector(-200.0f, 0.0f, 0.0f));
		AHollinTestTarget* Target = nullptr;
		UHollinTestListener* Listener = nullptr;
	};
}

// Three hits of 12 take 30 health to 18, 6 and 0. Wood comes with every hit, Seed only with the
// one that depletes.
TEST_F(HollinHarvestable, HitsDamageYieldAndDepleteWithAllYieldsOnTheLastHit)
{
	UHollinHarvestableComponent* Harvestable = SpawnWith([](FHollinHarvestDefinition& Definition)
		{
			Definition.MaxHealth = 30.0f;
			Definition.Yields = {YieldOf(TEXT("Wood"), 1), YieldOf(TEXT("Seed"), 2, true)};
		});
	EXPECT_EQ(Harvestable->GetHealth(), 30.0f);
	// Starting at full health is not reported as a change.
	EXPECT_EQ(Listener->HealthChanged, 0);
	EXPECT_EQ(Harvestable->GetTargetMesh(), Target->Mesh);

	TArray<FHollinHarvestItemAmount> Yields;
	EXPECT_EQ(Hit(12.0f, &Yields), 12.0f);
	EXPECT_EQ(Harvestable->GetHealth(), 18.0f);
	EXPECT_EQ(CountOf(Yields, TEXT("Wood")), 1);
	EXPECT_EQ(CountOf(Yields, TEXT("Seed")), 0);
	EXPECT_EQ(Listener->Hits, 1);
	EXPECT_EQ(Listener->LastHealth, 18.0f);
	EXPECT_EQ(Listener->LastMaxHealth, 30.0f);
	EXPECT_FLOAT_EQ(Harvestable->GetHealthPercent(), 0.6f);

	Hit(12.0f);
	// The killing hit reports the whole damage and gives both kinds of yield.
	EXPECT_EQ(Hit(12.0f, &Yields), 12.0f);
	EXPECT_EQ(Harvestable->GetHealth(), 0.0f);
	EXPECT_TRUE(Harvestable->IsDepleted());
	EXPECT_EQ(CountOf(Yields, TEXT("Wood")), 1);
	EXPECT_EQ(CountOf(Yields, TEXT("Seed")), 2);
	EXPECT_EQ(Listener->Hits, 3);
	EXPECT_EQ(Listener->Depleted, 1);
	// One change for each hit: the depletion adds none of its own.
	EXPECT_EQ(Listener->HealthChanged, 3);
	EXPECT_FALSE(Target->Mesh->IsVisible());
	EXPECT_EQ(Target->Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);

	// A depleted target ignores hits, depletion and gathering.
	EXPECT_EQ(Hit(12.0f, &Yields), 0.0f);
	// Yields held items from the killing hit, so an empty array shows that the refused hit gave
	// nothing.
	EXPECT_EQ(Yields.Num(), 0);
	Harvestable->Deplete(Harvester);
	EXPECT_EQ(Listener->Hits, 3);
	EXPECT_EQ(Listener->Depleted, 1);
	EXPECT_EQ(Listener->HealthChanged, 3);
}

TEST_F(HollinHarvestable, RefusedAndHarmlessHitsChangeNothing)
{
	UHollinHarvestableComponent* Harvestable = SpawnWith([](FHollinHarvestDefinition& Definition)
		{
			Definition.RequiredToolTag = FName(TEXT("Tool.Axe"));
			Definition.Yields = {YieldOf(TEXT("Wood"), 1)};
		});
	TArray<FHollinHarvestItemAmount> Yields;
	EHollinHarvestToolCheck Result = EHollinHarvestToolCheck::Ok;
	EXPECT_EQ(Hit(50.0f, &Yields, &Result, TEXT("Tool.Pickaxe")), 0.0f);
	EXPECT_EQ(Result, EHollinHarvestToolCheck::WrongTool);
	// A more specific tag satisfies the requirement: Tool.Axe.Steel counts as Tool.Axe.
	EXPECT_EQ(Harvestable->CheckTool(ToolOf(1.0f, TEXT("Tool.Axe.Steel"))), EHollinHarvestToolCheck::Ok);
	// The right tool with no damage passes the check, so the result is Ok although nothing is
	// dealt.
	EXPECT_EQ(Hit(0.0f, &Yields, &Result, TEXT("Tool.Axe")), 0.0f);
	EXPECT_EQ(Result, EHollinHarvestToolCheck::Ok);
	// NaN compares false with every number, so a plain test for damage at or below zero would let
	// it through and spoil the health.
	EXPECT_EQ(Hit(std::numeric_limits<float>::quiet_NaN(), &Yields, &Result, TEXT("Tool.Axe")), 0.0f);
	EXPECT_EQ(Yields.Num(), 0);
	EXPECT_EQ(Harvestable->GetHealth(), 100.0f);
	// The counts cannot be negative, so a sum of 0 means that none of the three events was sent.
	EXPECT_EQ(Listener->Hits + Listener->HealthChanged + Listener->Depleted, 0);
}

TEST_F(HollinHarvestable, RespawnsAfterItsDelayAndComesBackWhole)
{
	UHollinHarvestableComponent* Harvestable = SpawnWith([](FHollinHarvestDefinition& Definition) { Definition.RespawnSeconds = 5.0f; });
	// Moves the clock off zero first, so that a countdown wrongly measured from the start of the
	// world would show.
	Test.Advance(1.0f);
	const float DepletedAt = Test.World->GetTimeSeconds();
	Harvestable->Deplete(Harvester);
	EXPECT_TRUE(Harvestable->IsDepleted());
	EXPECT_FLOAT_EQ(Harvestable->GetRespawnTimeRemaining(), 5.0f);
	EXPECT_FLOAT_EQ(Harvestable->GetSaveData().RespawnSecondsRemaining, 5.0f);

	Test.Advance(4.9f);
	EXPECT_TRUE(Harvestable->IsDepleted());
	// Compares with the time that really passed, because the world advances in whole steps and may
	// not stop at exactly 4.9 seconds.
	EXPECT_NEAR(Harvestable->GetRespawnTimeRemaining(), 5.0f - (Test.World->GetTimeSeconds() - DepletedAt), FHollinTestWorld::Step + 1e-3f);
	EXPECT_EQ(Listener->Respawned, 0);

	// Brings the total to about 5.1 seconds, just past the delay of 5.
	Test.Advance(0.2f);
	EXPECT_FALSE(Harvestable->IsDepleted());
	EXPECT_EQ(Harvestable->GetHealth(), 100.0f);
	EXPECT_EQ(Harvestable->GetRespawnTimeRemaining(), 0.0f);
	EXPECT_EQ(Listener->Respawned, 1);
	EXPECT_TRUE(Target->Mesh->IsVisible());
	EXPECT_NE(Target->Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
}

TEST_F(HollinHarvestable, NoRespawnWithoutDelayOrWithoutRegrowth)
{
	// Covers the two reasons separately: regrowth on with a delay of 0, and regrowth off with a
	// delay of 5 that would otherwise have run out within the 10 seconds below.
	for (const bool bRegrowth : {true, false})
	{
		// Holds for one pass of the loop; the previous setting returns when the object goes out of
		// scope.
		const FHollinScopedFeature Regrowth(&FHollinHarvestFeatures::bRegrowth, bRegrowth);
		UHollinHarvestableComponent* Harvestable = SpawnWith([bRegrowth](FHollinHarvestDefinition& Definition)
			{ Definition.RespawnSeconds = bRegrowth ? 0.0f : 5.0f; });
		Harvestable->Deplete(nullptr);
		EXPECT_EQ(Harvestable->GetRespawnTimeRemaining(), 0.0f);
		Test.Advance(10.0f);
		EXPECT_TRUE(Harvestable->IsDepleted()) << bRegrowth;
		EXPECT_EQ(Listener->Respawned, 0);
	}
}

TEST_F(HollinHarvestable, DestroyBehaviourRemovesTheOwnerOnTheNextTick)
{
	UHollinHarvestableComponent* Harvestable = SpawnWith([](FHollinHarvestDefinition& Definition)
		{ Definition.DepletedBehavior = EHollinHarvestDepletedBehavior::Destroy; });
	Hit(500.0f);
	EXPECT_TRUE(Harvestable->IsDepleted());
	// The owner outlives the hit that depletes it, so callers and listeners can still use it until
	// the next tick.
	EXPECT_FALSE(Target->IsPendingKillPending());
	EXPECT_EQ(Harvestable->GetRespawnTimeRemaining(), 0.0f);
	Test.Tick(2);
	EXPECT_TRUE(Target->IsPendingKillPending());
}

// The second hit at 2 seconds restarts the wait of 3. At 4 seconds the health is still 80,
// although the first hit is more than 3 seconds old; at 5.1 it is back to 100.
TEST_F(HollinHarvestable, HealthResetsAfterTheLastDamagingHit)
{
	UHollinHarvestableComponent* Harvestable = SpawnWith([](FHollinHarvestDefinition& Definition) { Definition.HealthResetSeconds = 3.0f; });
	Hit(10.0f);
	Test.Advance(2.0f);
	Hit(10.0f);
	Test.Advance(2.0f);
	EXPECT_EQ(Harvestable->GetHealth(), 80.0f);
	Test.Advance(1.1f);
	EXPECT_EQ(Harvestable->GetHealth(), 100.0f);
	EXPECT_EQ(Listener->LastHealth, 100.0f);
}

TEST_F(HollinHarvestable, SetHealthRespawnsClampsAndIgnoresWhatCannotApply)
{
	UHollinHarvestableComponent* Harvestable = SpawnWith([](FHollinHarvestDefinition&) {});
	// Values above the maximum are cut to it, so 1000 gives 100.
	Harvestable->SetHealth(1000.0f);
	EXPECT_EQ(Harvestable->GetHealth(), 100.0f);
	// Zero is not merely low health: it depletes the target, as a killing hit would.
	Harvestable->SetHealth(0.0f);
	EXPECT_TRUE(Harvestable->IsDepleted());
	const int32 EventsWhenDepleted = Listener->HealthChanged;
	// Neither a negative number nor NaN may send another change once the target is depleted.
	Harvestable->SetHealth(-3.0f);
	Harvestable->SetHealth(std::numeric_limits<float>::quiet_NaN());
	EXPECT_EQ(Listener->HealthChanged, EventsWhenDepleted);
	// A positive value brings the target back with exactly that health, not with full health, and
	// counts as a respawn.
	Harvestable->SetHealth(5.0f);
	EXPECT_FALSE(Harvestable->IsDepleted());
	EXPECT_EQ(Harvestable->GetHealth(), 5.0f);
	EXPECT_EQ(Listener->Respawned, 1);
}

TEST_F(HollinHarvestable, PresetReplacesTheOwnDefinitionAtOnce)
{
	// A maximum of 0 is raised to 1, so health percentages never divide by zero.
	UHollinHarvestableComponent* Harvestable = SpawnWith([](FHollinHarvestDefinition& Definition) { Definition.MaxHealth = 0.0f; });
	EXPECT_EQ(Harvestable->GetMaxHealth(), 1.0f);
	UHollinHarvestPreset* Preset = NewObject<UHollinHarvestPreset>();
	Preset->Definition.MaxHealth = 50.0f;
	Preset->Definition.DisplayName = FText::FromString(TEXT("Boulder"));
	// Takes effect on the spawned target at once: health goes from 1 to the preset's 50, and
	// listeners hear of the new maximum.
	Harvestable->SetPreset(Preset);
	EXPECT_EQ(Harvestable->GetHealth(), 50.0f);
	EXPECT_EQ(Harvestable->GetDisplayName().ToString(), FString(TEXT("Boulder")));
	EXPECT_EQ(Listener->LastMaxHealth, 50.0f);
	// Without a preset the component's own definition counts again, with its maximum of 1 and the
	// default name.
	Harvestable->SetPreset(nullptr);
	EXPECT_EQ(Harvestable->GetHealth(), 1.0f);
	EXPECT_EQ(Harvestable->GetDisplayName().ToString(), FString(TEXT("Resource")));
}

TEST_F(HollinHarvestable, GatheringGivesEveryYieldToTheGatherersInventory)
{
	UHollinHarvestableComponent* Harvestable = SpawnWith([](FHollinHarvestDefinition& Definition)
		{
			Definition.Method = EHollinHarvestMethod::Gather;
			Definition.DisplayName = FText::FromString(TEXT("Berries"));
			Definition.GatherAction = FText::FromString(TEXT("Pick"));
			// Gathering depletes the target in one go, so the yield reserved for depletion is
			// handed out together with the ordinary one.
			Definition.Yields = {YieldOf(TEXT("Berries"), 3), YieldOf(TEXT("Seed"), 1, true)};
		});
	UHollinTestInventory* Inventory = NewObject<UHollinTestInventory>(Harvester, FName(TEXT("Inventory")));
	Inventory->RegisterComponent();

	FText Prompt;
	EXPECT_TRUE(Harvestable->HollinGetInteraction(nullptr, Prompt));
	EXPECT_EQ(Prompt.ToString(), FString(TEXT("Pick Berries")));
	// A target meant for gathering takes no damage from tools.
	EXPECT_EQ(Hit(50.0f), 0.0f);

	{
		// Switched off only inside this block. The refused Gather must leave the target whole,
		// since the same call succeeds right after it.
		const FHollinScopedFeature NoGathering(&FHollinHarvestFeatures::bGathering, false);
		EXPECT_FALSE(Harvestable->Gather(Harvester));
		EXPECT_FALSE(Harvestable->HollinGetInteraction(nullptr, Prompt));
	}
	EXPECT_TRUE(Harvestable->Gather(Harvester));
	EXPECT_TRUE(Harvestable->IsDepleted());
	// FindRef gives 0 for a missing item, so a lost yield fails the comparison instead of stopping
	// the program.
	EXPECT_EQ(Inventory->Items.FindRef(FName(TEXT("Berries"))), 3);
	EXPECT_EQ(Inventory->Items.FindRef(FName(TEXT("Seed"))), 1);
	EXPECT_FALSE(Harvestable->Gather(Harvester));
	// Cleared first, so the check below shows that a depleted target writes no prompt.
	Prompt = FText::GetEmpty();
	EXPECT_FALSE(Harvestable->HollinGetInteraction(nullptr, Prompt));
	EXPECT_TRUE(Prompt.IsEmpty());

	// A target with default settings still has a prompt text, but it is harvested by hits and so
	// refuses to be gathered.
	UHollinHarvestableComponent* Plain = Test.SpawnTarget()->Harvestable;
	EXPECT_EQ(Plain->GetGatherPrompt().ToString(), FString(TEXT("Gather Resource")));
	EXPECT_FALSE(Plain->Gather(Harvester));
}

TEST_F(HollinHarvestable, AGathererWithoutAHarvesterOfItsOwnGetsTheItemsItself)
{
	UHollinHarvestableComponent* Harvestable = SpawnWith([](FHollinHarvestDefinition& Definition)
		{
			Definition.Method = EHollinHarvestMethod::Gather;
			Definition.Yields = {YieldOf(TEXT("Berries"), 3)};
		});
	// The controller harvests for the pawn and carries a bag of its own; the pawn gathers by hand.
	APawn* Pawn = Test.World->SpawnActor<APawn>(FVector::ZeroVector, FRotator::ZeroRotator);
	APlayerController* Controller = Test.World->SpawnActor<APlayerController>(FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_NE(Pawn, nullptr);
	ASSERT_NE(Controller, nullptr);
	// Possession links the two, so the pawn's controller, harvester and bag could be found from
	// the pawn. The items must go to the pawn's own inventory all the same.
	Controller->Possess(Pawn);
	NewObject<UHollinHarvesterComponent>(Controller, FName(TEXT("Harvester")))->RegisterComponent();
	UHollinTestInventory* Bag = NewObject<UHollinTestInventory>(Controller, FName(TEXT("Bag")));
	Bag->RegisterComponent();
	UHollinTestInventory* Pockets = NewObject<UHollinTestInventory>(Pawn, FName(TEXT("Pockets")));
	Pockets->RegisterComponent();

	EXPECT_TRUE(Harvestable->Gather(Pawn));
	EXPECT_EQ(Pockets->Items.FindRef(FName(TEXT("Berries"))), 3);
	EXPECT_EQ(Bag->Items.Num(), 0);
}

TEST_F(HollinHarvestable, SaveDataLoadsWithoutEffectsAndWaitsForBeginPlay)
{
	UHollinHarvestableComponent* Harvestable = SpawnWith([](FHollinHarvestDefinition&) {});
	// The default key is the level's short package name, the actor's name and the component's
	// name. Setting SaveId replaces the whole key.
	EXPECT_EQ(Harvestable->GetSaveKey(), FString::Printf(TEXT("%s:%s.Harvestable"),
		*FPackageName::GetShortName(Target->GetLevel()->GetOutermost()->GetName()), *Target->GetName()));
	Harvestable->SaveId = FName(TEXT("OldOak"));
	EXPECT_EQ(Harvestable->GetSaveKey(), FString(TEXT("OldOak")));

	FHollinHarvestableSaveData Depleted;
	Depleted.bDepleted = true;
	Depleted.RespawnSecondsRemaining = 40.0f;
	// The saved 40 seconds are used for the countdown in place of a full delay. Listeners still
	// hear of the depletion.
	Harvestable->LoadSaveData(Depleted);
	EXPECT_TRUE(Harvestable->IsDepleted());
	EXPECT_FLOAT_EQ(Harvestable->GetRespawnTimeRemaining(), 40.0f);
	EXPECT_FALSE(Target->Mesh->IsVisible());
	EXPECT_EQ(Listener->Depleted, 1);

	// Default save data stands for an untouched target, so loading it undoes the depletion.
	FHollinHarvestableSaveData Whole;
	Harvestable->LoadSaveData(Whole);
	EXPECT_FALSE(Harvestable->IsDepleted());
	EXPECT_EQ(Harvestable->GetHealth(), 100.0f);
	EXPECT_TRUE(Target->Mesh->IsVisible());
	// Saved health above the present maximum is cut to it: 250 becomes 100.
	Whole.Health = 250.0f;
	Harvestable->LoadSaveData(Whole);
	EXPECT_EQ(Harvestable->GetHealth(), 100.0f);

	// Data given before begin-play is applied by it.
	AHollinTestTarget* Late = Test.SpawnTarget([](AHollinTestTarget& Spawned)
		{
			FHollinHarvestableSaveData Damaged;
			Damaged.Health = 42.0f;
			Spawned.Harvestable->LoadSaveData(Damaged);
		});
	EXPECT_EQ(Late->Harvestable->GetHealth(), 42.0f);
}

// A target of a level that streams out while depleted keeps its respawn countdown for when it streams back in.
TEST_F(HollinHarvestable, StreamedOutTargetsKeepTheirRespawnTime)
{
	// With a delay of 50 seconds, 20 seconds away leave 30, while 60 seconds away are more than
	// enough to come back whole.
	struct FCase
	{
		float SecondsAway;
		bool bDepletedOnReturn;
		float RemainingOnReturn;
	};
	for (const FCase& Case : {FCase{20.0f, true, 30.0f}, FCase{60.0f, false, 0.0f}})
	{
		// Both spawns share one SaveId, which is how the new actor is recognised as the one that
		// left.
		auto Configure = [](AHollinTestTarget& Spawned)
		{
			Spawned.Harvestable->SaveId = FName(TEXT("StreamedRock"));
			Spawned.Harvestable->Settings.RespawnSeconds = 50.0f;
		};
		AHollinTestTarget* Before = Test.SpawnTarget(Configure);
		Before->Harvestable->Deplete(nullptr);
		// Ends play with the reason used for a level that streams out. Calling Destroy alone would
		// report a destroyed actor instead.
		Before->RouteEndPlay(EEndPlayReason::RemovedFromWorld);
		Before->Destroy();
		// The actor that left must also be gone from the registry, not just be out of play.
		EXPECT_EQ(UHollinHarvestSubsystem::Get(Test.World)->GetAllHarvestables().Num(), 0);

		Test.Advance(Case.SecondsAway);
		AHollinTestTarget* After = Test.SpawnTarget(Configure);
		EXPECT_EQ(After->Harvestable->IsDepleted(), Case.bDepletedOnReturn) << Case.SecondsAway;
		EXPECT_NEAR(After->Harvestable->GetRespawnTimeRemaining(), Case.RemainingOnReturn, 0.05f) << Case.SecondsAway;
		// Removed so that the next case starts with an empty registry, as its check for 0
		// requires.
		After->Destroy();
	}
}

TEST_F(HollinHarvestable, RegistryListsTheLiveHarvestablesInOrder)
{
	UHollinHarvestableComponent* First = Test.SpawnTarget()->Harvestable;
	AHollinTestTarget* Second = Test.SpawnTarget();
	UHollinHarvestableComponent* Third = Test.SpawnTarget()->Harvestable;
	// Destroying the middle one shows that the gap closes without disturbing the order of the
	// others.
	Second->Destroy();
	const TArray<UHollinHarvestableComponent*> All = UHollinHarvestLibrary::GetAllHarvestables(Test.World);
	// Asserted, since the two lookups below would run off the end of a shorter array.
	ASSERT_EQ(All.Num(), 2);
	EXPECT_EQ(All[0], First);
	EXPECT_EQ(All[1], Third);
	EXPECT_EQ(UHollinHarvestLibrary::FindHarvestable(Third->GetOwner()), Third);
	EXPECT_EQ(UHollinHarvestLibrary::FindHarvestable(Harvester), nullptr);
	EXPECT_EQ(UHollinHarvestLibrary::FindHarvestable(nullptr), nullptr);
}

// The key names the level, the actor and the component, and is the same in play-in-editor as in a packaged game.
TEST(HollinHarvestSaveKey, LevelActorAndComponentWithoutThePlayInEditorPrefix)
{
	// The second name carries the prefix that the editor puts before a map played in it. Both must
	// give the key Forest:Tree_12.Harvestable, or saves made in the editor would not match the
	// game's.
	for (const TCHAR* Map : {TEXT("/Game/Maps/Forest"), TEXT("/Game/Maps/UEDPIE_2_Forest")})
	{
		UWorld* World = UWorld::CreateWorld(EWorldType::Game, FName(Map));
		FActorSpawnParameters Parameters;
		// A fixed name, because a generated one would make the key unpredictable. Each map gets
		// its own world, so the name is free both times.
		Parameters.Name = FName(TEXT("Tree_12"));
		const AHollinTestTarget* Tree = World->SpawnActor<AHollinTestTarget>(Parameters);
		ASSERT_NE(Tree, nullptr);
		EXPECT_EQ(HollinHarvestSaveKey(Tree->Harvestable), FString(TEXT("Forest:Tree_12.Harvestable"))) << TCHAR_TO_UTF8(Map);
		World->DestroyWorld();
	}
	CollectGarbage();
	// A component without an owning actor has nothing to build a key from and gives an empty
	// string, as null does.
	EXPECT_EQ(HollinHarvestSaveKey(NewObject<UHollinHarvestableComponent>()), FString());
	EXPECT_EQ(HollinHarvestSaveKey(nullptr), FString());
}
