/*
 * Checks the harvester component in a single world that is both authority and, where a test asks
 * for it, the local player's machine. Many tests hand a request straight to ProcessHarvestRequest
 * and read the outcome from the target's health and the listener's records; others press keys and
 * let frames pass, so that focus, swing and delayed hit run in turn. Requests share one rate limit
 * for the harvester, so a test waits between two that should both count, or leaves the wait out to
 * show that an earlier one was not counted. Instanced meshes go through the foliage manager
 * instead of a harvestable component.
 */
#include "HollinFoliageTestSupport.h"
#include "HollinHarvestFoliageManager.h"
#include "HollinHarvestLibrary.h"
#include "HollinHarvestSubsystem.h"
#include "HollinHarvestTargetWidget.h"
#include "HollinHarvesterComponent.h"
#include "HollinHarvesterTestTypes.h"
#include "HollinTestFeatures.h"
#include "HollinTestWorld.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/PlayedEffectsLog.h"
#include "GameFramework/PlayerController.h"
#include "InputCoreTypes.h"
#include "Sound/SoundBase.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
	const FName Wood(TEXT("Wood"));
	const FName Berry(TEXT("Berry"));
	const FName Axe(TEXT("Tool.Axe"));
	const FName Pickaxe(TEXT("Tool.Pickaxe"));
	constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
	constexpr float Infinity = std::numeric_limits<float>::infinity();

	// A standalone world with a harvesting pawn at the origin that looks along +X; the pawn gets a local player
	// only when a test asks for one.
	class HollinHarvester : public testing::Test
	{
	protected:
		void SetUp() override
		{
			Pawn = Test.World->SpawnActor<AHollinTestHarvesterPawn>(FVector::ZeroVector, FRotator::ZeroRotator);
			Harvester = Pawn->Harvester;
			// Tests start on the manual tool; GiveInventory turns the switch back on.
			Harvester->bUseInventoryTool = false;
			Listener = NewObject<UHollinTestHarvesterListener>();
			Listener->AddToRoot();
			Listener->Listen(Harvester);
			// The log is shared by the whole process, so effects of earlier tests must go before
			// this one counts its own.
			FPlayedEffectsLog::Get().Reset();
		}

		void TearDown() override { Listener->RemoveFromRoot(); }

		FVector Eyes() const { return Pawn->GetPawnViewLocation(); }

		// Configure sees the harvestable before its begin-play; MaxHealth 1000 unless it says otherwise.
		AHollinTestBlockTarget* SpawnBlock(const FVector& Location, const TFunction<void(FHollinHarvestDefinition&)>& Configure = nullptr)
		{
			const FTransform Transform(Location);
			AHollinTestBlockTarget* Block = Test.World->SpawnActorDeferred<AHollinTestBlockTarget>(AHollinTestBlockTarget::StaticClass(), Transform);
			Block->Harvestable->Settings.MaxHealth = 1000.0f;
			// Runs before FinishSpawning, so that the harvestable begins play with the final
			// settings.
			if (Configure)
			{
				Configure(Block->Harvestable->Settings);
			}
			Block->FinishSpawning(Transform);
			return Block;
		}

		APlayerController* GiveLocalPlayer()
		{
			APlayerController* Controller = Test.World->SpawnActor<APlayerController>(FVector::ZeroVector, FRotator::ZeroRotator);
			Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("HarvesterTestPlayer"))));
			Controller->Possess(Pawn);
			// Set after Possess, so that nothing done while possessing can turn the view away from
			// +X.
			Controller->SetControlRotation(FRotator::ZeroRotator);
			return Controller;
		}

		UHollinTestToolInventory* GiveInventory()
		{
			UHollinTestToolInventory* Inventory = NewObject<UHollinTestToolInventory>(Pawn, FName(TEXT("Inventory")));
			Inventory->RegisterComponent();
			Harvester->bUseInventoryTool = true;
			return Inventory;
		}

		static FHollinHarvestRequest RequestAt(UPrimitiveComponent* Component, const FVector& Location)
		{
			FHollinHarvestRequest Request;
			// InstanceIndex keeps its default here; tests that aim at an instance set it
			// themselves.
			Request.HitComponent = Component;
			Request.HitLocation = Location;
			Request.Direction = FVector(1.0f, 0.0f, 0.0f);
			return Request;
		}

		// Whether the authority applied the request, told by the health of the block.
		bool Accepted(AHollinTestBlockTarget* Block, const FHollinHarvestRequest& Request)
		{
			const float Before = Block->Harvestable->GetHealth();
			// This is a real request: it can deplete the block, grant items and use up the rate. A
			// false result does not tell a refused request from one that was taken but did no
			// damage.
			Harvester->ProcessHarvestRequest(Request);
			return Block->Harvestable->GetHealth() < Before;
		}

		// Past the rate limit of the default swing interval.
		void WaitForNextRequest() { Test.Advance(0.6f); }

		int32 CountEffects(FPlayedEffect::EKind Kind) const
		{
			int32 Count = 0;
			for (const FPlayedEffect& Effect : FPlayedEffectsLog::Get().GetEffects())
			{
				// The comparison adds 1 for a match and 0 otherwise.
				Count += Effect.Kind == Kind;
			}
			return Count;
		}

		FHollinTestWorld Test;
		AHollinTestHarvesterPawn* Pawn = nullptr;
		UHollinHarvesterComponent* Harvester = nullptr;
		UHollinTestHarvesterListener* Listener = nullptr;
	};
}

TEST_F(HollinHarvester, FindHarvesterLooksAtTheActorThenItsControllerOrPawn)
{
	APlayerController* Controller = Test.World->SpawnActor<APlayerController>(FVector::ZeroVector, FRotator::ZeroRotator);
	AHollinTestBlockTarget* Bystander = SpawnBlock(FVector(0.0f, 500.0f, 0.0f));
	EXPECT_EQ(UHollinHarvestLibrary::FindHarvester(nullptr), nullptr);
	EXPECT_EQ(UHollinHarvestLibrary::FindHarvester(Bystander), nullptr);
	// The controller has neither a harvester of its own nor a pawn to look at yet.
	EXPECT_EQ(UHollinHarvestLibrary::FindHarvester(Controller), nullptr);
	Controller->Possess(Pawn);
	EXPECT_EQ(UHollinHarvestLibrary::FindHarvester(Pawn), Harvester);
	EXPECT_EQ(UHollinHarvestLibrary::FindHarvester(Controller), Harvester);

	UHollinHarvesterComponent* OnController = NewObject<UHollinHarvesterComponent>(Controller, FName(TEXT("ControllerHarvester")));
	OnController->RegisterComponent();
	// The controller's own component now wins over its pawn's, while a search from the pawn still
	// ends at the pawn's.
	EXPECT_EQ(UHollinHarvestLibrary::FindHarvester(Controller), OnController);
	EXPECT_EQ(UHollinHarvestLibrary::FindHarvester(Pawn), Harvester);
}

TEST_F(HollinHarvester, TheToolComesFromTheInventoryElseFromTheManualTool)
{
	UHollinTestToolInventory* Inventory = GiveInventory();
	Inventory->Tags = {Axe};
	struct FCase
	{
		float TierStat;
		float DamageStat;
		int32 Tier;
		float Damage;
	};
	// The tier stat is rounded and held within 0 and MAX_int32: 2.5 gives 3, 1.49 gives 1, -0.4
	// and NaN give 0, and 1e20 gives MAX_int32. A damage stat that is not above zero, here 0, -3
	// and NaN, falls back to 5.
	const FCase Cases[] = {
		{2.5f, 12.0f, 3, 12.0f},
		{1.49f, 7.0f, 1, 7.0f},
		{-0.4f, 0.0f, 0, 5.0f},
		{NaN, -3.0f, 0, 5.0f},
		{1e20f, NaN, MAX_int32, 5.0f},
	};
	for (const FCase& Case : Cases)
	{
		Inventory->Stats = {{FName(TEXT("ToolTier")), Case.TierStat}, {FName(TEXT("ToolDamage")), Case.DamageStat}};
		const FHollinHarvestTool Tool = Harvester->GetCurrentTool();
		EXPECT_EQ(Tool.Tags, TArray<FName>({Axe})) << Case.TierStat;
		EXPECT_EQ(Tool.Tier, Case.Tier) << Case.TierStat;
		EXPECT_EQ(Tool.Damage, Case.Damage) << Case.TierStat;
	}

	// Without the inventory tool the manual fields count, clamped; what is no number does no damage.
	Harvester->bUseInventoryTool = false;
	// A manual damage has no such fallback: -5 becomes 0, where a poor inventory stat would have
	// become 5.
	Harvester->SetManualTool(Pickaxe, -2, -5.0f);
	FHollinHarvestTool Tool = Harvester->GetCurrentTool();
	EXPECT_EQ(Tool.Tags, TArray<FName>({Pickaxe}));
	EXPECT_EQ(Tool.Tier, 0);
	EXPECT_EQ(Tool.Damage, 0.0f);
	for (const float Damage : {NaN, Infinity, -Infinity})
	{
		Harvester->SetManualTool(NAME_None, 2, Damage);
		Tool = Harvester->GetCurrentTool();
		// NAME_None means no tag, so the list is empty rather than holding one None.
		EXPECT_TRUE(Tool.Tags.IsEmpty());
		EXPECT_EQ(Tool.Tier, 2);
		EXPECT_EQ(Tool.Damage, 0.0f) << Damage;
	}
}

TEST_F(HollinHarvester, TheAuthorityChecksReachAndTheTargetsBounds)
{
	// The block straddles the edge of the reach: 250 range + 6 radius + 150 slack from the eyes.
	AHollinTestBlockTarget* Far = SpawnBlock(Eyes() + FVector(400.0f, 0.0f, 0.0f));
	// The box spans 350 to 450 cm from the eyes, so both 406 and 407 lie inside its bounds and the
	// reach alone decides. The sum is 250 + 6 + 150 = 406, and the limit itself still passes.
	EXPECT_TRUE(Accepted(Far, RequestAt(Far->Box, Eyes() + FVector(406.0f, 0.0f, 0.0f))));
	// With the rate out of the way, the refusal that follows can only come from the distance.
	WaitForNextRequest();
	EXPECT_FALSE(Accepted(Far, RequestAt(Far->Box, Eyes() + FVector(407.0f, 0.0f, 0.0f))));

	// The hit may lie 200 cm outside the bounds of the component it names, no farther.
	Harvester->HarvestRange = 5000.0f;
	// The range is now far larger than these distances, which leaves the bounds to decide. The box
	// ends at 300 + 50 = 350 cm, so the farthest hit allowed is 350 + 200 = 550 cm.
	AHollinTestBlockTarget* Near = SpawnBlock(Eyes() + FVector(300.0f, 0.0f, 0.0f));
	WaitForNextRequest();
	EXPECT_TRUE(Accepted(Near, RequestAt(Near->Box, Eyes() + FVector(550.0f, 0.0f, 0.0f))));
	WaitForNextRequest();
	EXPECT_FALSE(Accepted(Near, RequestAt(Near->Box, Eyes() + FVector(551.0f, 0.0f, 0.0f))));

	// A location that is not a number passes no test, and does not use up the rate.
	for (const FVector& Bad : {FVector(NaN, 0.0f, 0.0f), FVector(0.0f, Infinity, 0.0f), FVector(NaN, NaN, NaN)})
	{
		EXPECT_FALSE(Accepted(Near, RequestAt(Near->Box, Bad)));
	}
	// There was no wait since the refused requests, so this one passes because none of them
	// counted.
	EXPECT_TRUE(Accepted(Near, RequestAt(Near->Box, Near->GetActorLocation())));
}

// The swing interval is 0.7 s by default, so the shortest gap between two accepted requests is
// 0.75 * 0.7 = 0.525 s.
TEST_F(HollinHarvester, TheAuthorityAcceptsOneRequestPerThreeQuartersOfASwing)
{
	AHollinTestBlockTarget* Block = SpawnBlock(Eyes() + FVector(100.0f, 0.0f, 0.0f));
	const FHollinHarvestRequest Request = RequestAt(Block->Box, Block->GetActorLocation());
	EXPECT_TRUE(Accepted(Block, Request));
	EXPECT_FALSE(Accepted(Block, Request));
	// The tick count further down takes these frames off again: at 1/30 s a step, 9 of the 15 are
	// spent here and 6 remain.
	Test.Advance(0.3f);
	EXPECT_FALSE(Accepted(Block, Request));
	// 0.5 s after the accepted one, then the first frame past 0.525 s: the refusals did not move the clock.
	Test.Tick(15 - FMath::CeilToInt(0.3f / FHollinTestWorld::Step));
	EXPECT_FALSE(Accepted(Block, Request));
	// The 16th frame ends at about 0.533 s, just past 0.525 s. Had a refusal restarted the clock,
	// this would still be too early.
	Test.Tick(1);
	EXPECT_TRUE(Accepted(Block, Request));
}

TEST_F(HollinHarvester, RequestsForTargetsThatAreGoneOrElsewhereAreDropped)
{
	AHollinTestBlockTarget* Block = SpawnBlock(Eyes() + FVector(100.0f, 0.0f, 0.0f));
	// A null component must be dropped quietly, as a target may be gone by the time its request is
	// handled.
	Harvester->ProcessHarvestRequest(RequestAt(nullptr, Block->GetActorLocation()));

	FHollinTestWorld Other;
	// It stands at the same coordinates as the good block, so distance cannot be the reason for
	// the refusal; the other world is.
	AHollinTestBlockTarget* Elsewhere = Other.World->SpawnActor<AHollinTestBlockTarget>(Block->GetActorLocation(), FRotator::ZeroRotator);
	const float ElsewhereHealth = Elsewhere->Harvestable->GetHealth();
	Harvester->ProcessHarvestRequest(RequestAt(Elsewhere->Box, Block->GetActorLocation()));
	EXPECT_EQ(Elsewhere->Harvestable->GetHealth(), ElsewhereHealth);

	AHollinTestBlockTarget* Doomed = SpawnBlock(Eyes() + FVector(100.0f, 0.0f, 0.0f));
	Doomed->Destroy();
	// Destroy marks the actor but does not free it at once, so its box can still be named here.
	Harvester->ProcessHarvestRequest(RequestAt(Doomed->Box, Block->GetActorLocation()));
	EXPECT_EQ(Listener->Hits, 0);
	// None of them counted for the rate.
	EXPECT_TRUE(Accepted(Block, RequestAt(Block->Box, Block->GetActorLocation())));
}

TEST_F(HollinHarvester, AnInstancedMeshWithoutAnInstanceIsItsActorsTarget)
{
	AHollinTestBlockTarget* Block = SpawnBlock(Eyes() + FVector(100.0f, 0.0f, 0.0f));
	UInstancedStaticMeshComponent* Instances = NewObject<UInstancedStaticMeshComponent>(Block, FName(TEXT("Instances")));
	Instances->SetupAttachment(Block->Box);
	Instances->RegisterComponent();
	// One instance makes index 0 a real instance, so the first refusal is not due to a bad index.
	Instances->AddInstance(FTransform::Identity);

	FHollinHarvestRequest Request = RequestAt(Instances, Block->GetActorLocation());
	Request.InstanceIndex = 0;
	// Index 0 names the instance, which has no foliage definition, so the block that owns the mesh
	// is not hit in its place.
	EXPECT_FALSE(Accepted(Block, Request));
	Request.InstanceIndex = -1;
	// With -1 the request means the component as a whole, and so its actor. It passes without a
	// wait, as the refused request did not count.
	EXPECT_TRUE(Accepted(Block, Request));
}

TEST_F(HollinHarvester, ADamagingHitGrantsItemsWearsTheToolAndTellsTheLocalPlayer)
{
	GiveLocalPlayer();
	UHollinTestToolInventory* Inventory = GiveInventory();
	// Room for 3 items: the 2 wood fit, and of the 5 berries 1 is received.
	Inventory->Capacity = 3;
	Inventory->Stats = {{FName(TEXT("ToolDamage")), 12.0f}};
	AHollinTestBlockTarget* Block = SpawnBlock(Eyes() + FVector(100.0f, 0.0f, 0.0f), [](FHollinHarvestDefinition& Definition) {
		Definition.Yields.Add({Wood, 2, 2, 1.0f, false});
		Definition.Yields.Add({Berry, 5, 5, 1.0f, false});
		Definition.Feedback.HitCameraShake = UHollinTestCameraShake::StaticClass();
	});

	Harvester->ProcessHarvestRequest(RequestAt(Block->Box, Block->GetActorLocation()));
	// The damage comes from the inventory's stat: 1000 - 12 = 988.
	EXPECT_EQ(Block->Harvestable->GetHealth(), 988.0f);
	EXPECT_EQ(Listener->Items, TArray<FHollinTestItemEvent>({{Wood, 2, 2}, {Berry, 5, 1}}));
	// The local event tells the count harvested, not what fitted: 5 berries although 1 was
	// received. The last 0 is filled in by the listener.
	EXPECT_EQ(Listener->LocalItems, TArray<FHollinTestItemEvent>({{Wood, 2, 0}, {Berry, 5, 0}}));
	// Authority and local player are the same machine here, and the hit is still reported once.
	EXPECT_EQ(Listener->Hits, 1);
	EXPECT_EQ(Listener->LastHitTarget, Block);
	EXPECT_EQ(Listener->LastDamage, 12.0f);
	EXPECT_EQ(Inventory->Wear, TArray<float>({1.0f}));
	EXPECT_EQ(CountEffects(FPlayedEffect::EKind::CameraShake), 1);

	// With wear switched off the tool is spared.
	{
		// The feature is off until the end of this block, when the scope object puts it back.
		FHollinScopedFeature NoWear(&FHollinHarvestFeatures::bToolWear, false);
		WaitForNextRequest();
		Harvester->ProcessHarvestRequest(RequestAt(Block->Box, Block->GetActorLocation()));
	}
	EXPECT_EQ(Listener->Hits, 2);
	// The single entry is the first hit's; the second did its damage without adding one.
	EXPECT_EQ(Inventory->Wear.Num(), 1);
}

TEST_F(HollinHarvester, AHitWithoutDamageDoesNothingButCountsForTheRate)
{
	GiveLocalPlayer();
	// No stats are set, so the tool's damage falls back to 5 and the zero multiplier alone makes
	// the hit harmless.
	UHollinTestToolInventory* Inventory = GiveInventory();
	AHollinTestBlockTarget* Numb = SpawnBlock(Eyes() + FVector(100.0f, 0.0f, 0.0f), [](FHollinHarvestDefinition& Definition) {
		Definition.DamageMultiplier = 0.0f;
		Definition.Yields.Add({Wood, 2, 2, 1.0f, false});
	});
	// About 224 cm from the eyes and so well within reach, which leaves the rate as the reason for
	// its refusal below.
	AHollinTestBlockTarget* Block = SpawnBlock(Eyes() + FVector(100.0f, 200.0f, 0.0f));

	Harvester->ProcessHarvestRequest(RequestAt(Numb->Box, Numb->GetActorLocation()));
	EXPECT_EQ(Listener->Hits, 0);
	EXPECT_TRUE(Listener->Items.IsEmpty());
	EXPECT_TRUE(Listener->LocalItems.IsEmpty());
	EXPECT_EQ(Listener->WrongTools, 0);
	EXPECT_TRUE(Inventory->Wear.IsEmpty());
	EXPECT_EQ(CountEffects(FPlayedEffect::EKind::CameraShake), 0);
	// No time has passed since the harmless hit, which used up the rate although it changed
	// nothing.
	EXPECT_FALSE(Accepted(Block, RequestAt(Block->Box, Block->GetActorLocation())));
}

TEST_F(HollinHarvester, TheWrongToolOrAGatherTargetOnlyGetsTheWrongToolReply)
{
	GiveLocalPlayer();
	UHollinTestToolInventory* Inventory = GiveInventory();
	Inventory->Tags = {Axe};
	USoundBase* Clunk = NewObject<USoundBase>();
	// The raw pointer captured below does not keep the sound from being collected, so it is rooted
	// until the end of the test.
	Clunk->AddToRoot();
	AHollinTestBlockTarget* Rock = SpawnBlock(Eyes() + FVector(100.0f, 0.0f, 0.0f), [Clunk](FHollinHarvestDefinition& Definition) {
		Definition.RequiredToolTag = Pickaxe;
		Definition.MinToolTier = 2;
		Definition.Yields.Add({Wood, 2, 2, 1.0f, false});
		Definition.Feedback.WrongToolSound = Clunk;
	});
	AHollinTestBlockTarget* Bush = SpawnBlock(Eyes() + FVector(100.0f, 200.0f, 0.0f), [](FHollinHarvestDefinition& Definition) {
		Definition.Method = EHollinHarvestMethod::Gather;
		Definition.RequiredToolTag = Axe;
		Definition.MinToolTier = 1;
	});

	// The near face of the rock, 50 cm before its centre, so that a sound played at the actor's
	// location would be told apart from one played at the hit.
	const FVector HitLocation = Rock->GetActorLocation() - FVector(50.0f, 0.0f, 0.0f);
	Harvester->ProcessHarvestRequest(RequestAt(Rock->Box, HitLocation));
	EXPECT_EQ(Listener->WrongTools, 1);
	EXPECT_EQ(Listener->LastRequiredTag, Pickaxe);
	EXPECT_EQ(Listener->LastRequiredTier, 2);
	// Asserted rather than expected, because the next lines read the first entry.
	ASSERT_EQ(CountEffects(FPlayedEffect::EKind::Sound), 1);
	EXPECT_EQ(FPlayedEffectsLog::Get().GetEffects()[0].Asset, Clunk);
	EXPECT_EQ(FPlayedEffectsLog::Get().GetEffects()[0].Location, HitLocation);
	EXPECT_EQ(Rock->Harvestable->GetHealth(), 1000.0f);

	WaitForNextRequest();
	Harvester->ProcessHarvestRequest(RequestAt(Bush->Box, Bush->GetActorLocation()));
	EXPECT_EQ(Listener->WrongTools, 2);
	// The reply carries the needs of the bush, not those left over from the rock.
	EXPECT_EQ(Listener->LastRequiredTag, Axe);
	EXPECT_EQ(Listener->LastRequiredTier, 1);
	// A swing does not pick a gather target; that takes the gather path.
	EXPECT_FALSE(Bush->Harvestable->IsDepleted());

	EXPECT_EQ(Listener->Hits, 0);
	EXPECT_TRUE(Listener->Items.IsEmpty());
	EXPECT_TRUE(Inventory->Wear.IsEmpty());
	Clunk->RemoveFromRoot();
}

TEST_F(HollinHarvester, TheHarvestKeySwingsAtTheTargetUnderTheViewWhileHeld)
{
	const FKey Key = EKeys::F;
	Harvester->HarvestKey = Key;
	APlayerController* Controller = GiveLocalPlayer();
	AHollinTestBlockTarget* Block = SpawnBlock(Eyes() + FVector(150.0f, 0.0f, 0.0f));
	// Gives the harvester time to find the block under the view before the key is pressed.
	Test.Advance(0.2f);
	EXPECT_TRUE(Harvester->GetFocusedTarget().bValid);
	EXPECT_EQ(Harvester->GetFocusedTarget().Harvestable, Block->Harvestable);
	EXPECT_EQ(Listener->FocusChanges, 1);

	Controller->InputKey(Key, IE_Pressed, 1.0f, false);
	Test.Tick(1);
	EXPECT_EQ(Listener->Swings, 1);
	EXPECT_TRUE(Harvester->IsHarvestingHeld());
	// A swing is already under way, so a second one is refused instead of queued.
	EXPECT_FALSE(Harvester->Harvest());
	Test.Advance(0.3f);
	// The hit lands some time after the swing begins; 0.3 s is enough for it, and takes the
	// default 10 damage.
	EXPECT_EQ(Block->Harvestable->GetHealth(), 990.0f);

	// Held: the next swing on the first frame a swing interval after the first.
	Test.Advance(0.7f - 0.3f - 2.0f * FHollinTestWorld::Step);
	// Two steps short of the interval: 0.7 s - 2/30 s is about 0.633 s since the first swing.
	EXPECT_EQ(Listener->Swings, 1);
	Test.Tick(2);
	EXPECT_EQ(Listener->Swings, 2);
	Controller->InputKey(Key, IE_Released, 0.0f, false);
	// Nearly three intervals without a new swing. The hit of the second swing, begun before the
	// release, still lands and brings the health to 980.
	Test.Advance(2.0f);
	EXPECT_EQ(Listener->Swings, 2);
	EXPECT_EQ(Block->Harvestable->GetHealth(), 980.0f);
	// The block lost health twice but stayed the same target, so no change of focus was reported.
	EXPECT_EQ(Listener->FocusChanges, 1);
}

TEST_F(HollinHarvester, AControllerThatMovesToAnotherHarvestingPawnTakesItsKeys)
{
	const FKey Key = EKeys::F;
	Harvester->HarvestKey = Key;
	APlayerController* Controller = GiveLocalPlayer();
	// Lets the first pawn's harvester run while it is played, so that it has its keys before the
	// controller moves on.
	Test.Tick(1);
	AHollinTestHarvesterPawn* Second = Test.World->SpawnActor<AHollinTestHarvesterPawn>(FVector(0.0f, 500.0f, 0.0f), FRotator::ZeroRotator);
	Second->Harvester->HarvestKey = Key;
	UHollinTestHarvesterListener* SecondListener = NewObject<UHollinTestHarvesterListener>();
	SecondListener->AddToRoot();
	SecondListener->Listen(Second->Harvester);

	// The first pawn's keys are still held by the controller until they are collected.
	Controller->UnPossess();
	Controller->Possess(Second);
	// A frame for the second harvester to take up its keys before one is pressed.
	Test.Tick(1);
	Controller->InputKey(Key, IE_Pressed, 1.0f, false);
	Test.Tick(1);
	EXPECT_EQ(SecondListener->Swings, 1);
	// The same key is set on both pawns, so a binding left behind would have made the first one
	// swing.
	EXPECT_EQ(Listener->Swings, 0);
	// TearDown knows only the fixture's own listener, so this one is released here.
	SecondListener->RemoveFromRoot();
}

TEST_F(HollinHarvester, TheGatherKeyGathersWithinReachUnlessAnotherSystemOwnsIt)
{
	APlayerController* Controller = GiveLocalPlayer();
	UHollinTestToolInventory* Inventory = GiveInventory();
	const auto Bush = [](FHollinHarvestDefinition& Definition) {
		Definition.Method = EHollinHarvestMethod::Gather;
		Definition.Yields.Add({Berry, 3, 3, 1.0f, false});
	};
	AHollinTestBlockTarget* Near = SpawnBlock(Eyes() + FVector(150.0f, 0.0f, 0.0f), Bush);
	const FKey GatherKey = UHollinHarvestSettings::Get()->GatherKey;
	ASSERT_TRUE(GatherKey.IsValid());
	Test.Tick(1);

	// The component sits on the controller, not on the pawn, and its presence alone is enough to
	// leave the gather key to it.
	UHollinTestInteractionSystem* Other = NewObject<UHollinTestInteractionSystem>(Controller, FName(TEXT("Interaction")));
	Other->RegisterComponent();
	Controller->InputKey(GatherKey, IE_Pressed, 1.0f, false);
	// Press and release fall within one frame; the same quick tap gathers further down, so its
	// shortness is not why nothing happens here.
	Controller->InputKey(GatherKey, IE_Released, 0.0f, false);
	Test.Tick(1);
	EXPECT_FALSE(Near->Harvestable->IsDepleted());
	Other->DestroyComponent();

	Controller->InputKey(GatherKey, IE_Pressed, 1.0f, false);
	Controller->InputKey(GatherKey, IE_Released, 0.0f, false);
	Test.Tick(1);
	EXPECT_TRUE(Near->Harvestable->IsDepleted());
	// The gatherer's harvester granted the items and reported them.
	EXPECT_EQ(Inventory->Items.FindRef(Berry), 3);
	EXPECT_EQ(Listener->Items, TArray<FHollinTestItemEvent>({{Berry, 3, 3}}));
	EXPECT_EQ(Listener->LocalItems, TArray<FHollinTestItemEvent>({{Berry, 3, 0}}));

	// The server takes a gather up to 300 cm beyond the range, from actor to actor.
	const float Limit = Harvester->HarvestRange + 300.0f;
	// With the default range the limit is 250 + 300 = 550 cm. The block stands at the height of
	// the pawn's origin, because this distance does not start from the eyes.
	AHollinTestBlockTarget* Edge = SpawnBlock(FVector(Limit, 0.0f, 0.0f), Bush);
	AHollinTestBlockTarget* Beyond = SpawnBlock(FVector(0.0f, Limit + 1.0f, 0.0f), Bush);
	// One centimetre too far, and sent first: the refusal does not hold up the gather after it.
	Harvester->ServerGather(Beyond->Harvestable);
	Harvester->ServerGather(Edge->Harvestable);
	// A null harvestable is ignored.
	Harvester->ServerGather(nullptr);
	EXPECT_TRUE(Edge->Harvestable->IsDepleted());
	EXPECT_FALSE(Beyond->Harvestable->IsDepleted());
}

TEST_F(HollinHarvester, AnInstanceHitGoesThroughTheFoliageManagerWithinTheInstancesReach)
{
	Harvester->HarvestRange = 5000.0f;
	UStaticMesh* Mesh = HollinFoliageTest::MakeTreeMesh();
	Mesh->AddToRoot();
	AHollinTestForest* Forest = Test.World->SpawnActor<AHollinTestForest>(FVector::ZeroVector, FRotator::ZeroRotator);
	Forest->Trees->SetStaticMesh(Mesh);
	UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(Test.World);
	ASSERT_NE(Subsystem, nullptr);
	// No manager exists before the first instance hit, which makes the check after the request
	// meaningful.
	ASSERT_EQ(Subsystem->GetFoliageManager(), nullptr);
	FTransform Tree;
	ASSERT_TRUE(Forest->Trees->GetInstanceTransform(0, Tree, true));
	FHollinHarvestRequest Request = RequestAt(Forest->Trees, Tree.GetLocation());
	Request.InstanceIndex = 0;

	// Even a refused instance hit brings the world its manager.
	Request.HitLocation = Tree.GetLocation() + FVector(0.0f, 0.0f, 2000.0f);
	// The hit lies 2000 cm above the tree, far beyond its reach, and is refused.
	Harvester->ProcessHarvestRequest(Request);
	AHollinHarvestFoliageManager* Manager = Subsystem->GetFoliageManager();
	ASSERT_NE(Manager, nullptr);
	Manager->HarvestTypes = {HollinFoliageTest::MakeType(Mesh)};
	// The new types must be taken up by the refresh before a hit is tried.
	Manager->RefreshHarvestTypes();

	// The mesh's bounds sphere (about 212 cm) and 200 cm more, from the instance's origin.
	const float Reach = Mesh->GetBounds().SphereRadius + 200.0f;
	// The bounds give about 212 + 200 = 412 cm, tried here with one centimetre more and then with
	// one less.
	Request.HitLocation = Tree.GetLocation() + FVector(0.0f, 0.0f, Reach + 1.0f);
	Harvester->ProcessHarvestRequest(Request);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 100.0f);
	Request.HitLocation = Tree.GetLocation() + FVector(0.0f, 0.0f, Reach - 1.0f);
	Harvester->ProcessHarvestRequest(Request);
	// One hit of 10 on the tree's 100. It passed without a wait, so neither refusal before it
	// counted.
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 90.0f);
	EXPECT_EQ(Listener->Items, TArray<FHollinTestItemEvent>({{Wood, 1, 0}}));
	// An instance has no actor of its own, so the actor that holds the mesh is reported.
	EXPECT_EQ(Listener->LastHitTarget, Forest);
	// Nobody plays this pawn: there is no owner to tell, and the authority hears of the hit once.
	EXPECT_EQ(Listener->Hits, 1);
	EXPECT_TRUE(Listener->LocalItems.IsEmpty());

	// An instance hidden by a zero scale passes the test wherever the hit is: it counts for the rate.
	WaitForNextRequest();
	FHollinHarvestRequest Hidden = Request;
	Hidden.InstanceIndex = 1;
	Forest->Trees->UpdateInstanceTransform(1, FTransform(FQuat::Identity, FVector(1500.0f, 0.0f, 0.0f), FVector::ZeroVector));
	// About 3354 cm from the instance at (1500, 0, 0), where a visible tree would refuse the hit.
	Hidden.HitLocation = FVector(0.0f, 3000.0f, 0.0f);
	Harvester->ProcessHarvestRequest(Hidden);
	Harvester->ProcessHarvestRequest(Request);
	// The valid request came right after the hidden one and was stopped by the rate, so the health
	// stays at 90.
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 90.0f);
	WaitForNextRequest();
	Harvester->ProcessHarvestRequest(Request);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 80.0f);

	// A target beyond the instances is refused.
	WaitForNextRequest();
	// The count is one past the last valid index.
	Request.InstanceIndex = Forest->Trees->GetInstanceCount();
	Harvester->ProcessHarvestRequest(Request);
	Request.InstanceIndex = 0;
	Harvester->ProcessHarvestRequest(Request);
	// 80 - 10 = 70: the valid request passed at once, so the one with the bad index did not count.
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 70.0f);
	Mesh->RemoveFromRoot();
}

TEST_F(HollinHarvester, TheLocalPlayerHasTheTargetWidgetWhileItPlaysThePawn)
{
	Harvester->bShowCrosshair = true;
	APlayerController* Controller = GiveLocalPlayer();
	// The widget appears once a frame has run with a local player in control of the pawn.
	Test.Tick(1);
	UHollinHarvestTargetWidget* Widget = Harvester->GetTargetWidget();
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(Widget->GetHarvester(), Harvester);
	EXPECT_EQ(Widget->GetOwningPlayer(), Controller);

	Controller->UnPossess();
	Test.Tick(1);
	EXPECT_EQ(Harvester->GetTargetWidget(), nullptr);
	// The harvester no longer returns the widget, so the pointer kept from before shows that it
	// was let go as well: it has no harvester and is off the screen.
	EXPECT_EQ(Widget->GetHarvester(), nullptr);
	EXPECT_FALSE(Widget->IsInViewport());

	// Holds until the end of the test, so the second pawn is possessed and ticked with the feature
	// off.
	FHollinScopedFeature NoWidget(&FHollinHarvestFeatures::bTargetWidget, false);
	AHollinTestHarvesterPawn* Second = Test.World->SpawnActor<AHollinTestHarvesterPawn>(FVector::ZeroVector, FRotator::ZeroRotator);
	Controller->Possess(Second);
	Test.Tick(1);
	EXPECT_EQ(Second->Harvester->GetTargetWidget(), nullptr);
}

TEST_F(HollinHarvester, TheFocusFindsAnInstanceOnlyThroughAFoliageDefinitionOfItsMesh)
{
	GiveLocalPlayer();
	UStaticMesh* Mesh = HollinFoliageTest::MakeTreeMesh();
	Mesh->AddToRoot();
	FKBoxElem Trunk;
	Trunk.Center = FVector(0.0f, 0.0f, 200.0f);
	Trunk.X = 100.0f;
	Trunk.Y = 100.0f;
	Trunk.Z = 400.0f;
	// The box is 100 cm wide and stands from 0 to 400 cm, so the level view from the pawn's eyes
	// runs into it.
	Mesh->AggGeom.BoxElems.Add(Trunk);
	// The first tree stands 150 cm ahead of the pawn.
	AHollinTestForest* Forest = Test.World->SpawnActor<AHollinTestForest>(FVector(-850.0f, 0.0f, 0.0f), FRotator::ZeroRotator);
	Forest->Trees->SetStaticMesh(Mesh);
	Test.Advance(0.2f);
	// The tree stands in the view, but its mesh has no foliage definition yet, so it is no target.
	EXPECT_FALSE(Harvester->GetFocusedTarget().bValid);

	AHollinHarvestFoliageManager* Manager = UHollinHarvestSubsystem::Get(Test.World)->GetOrSpawnFoliageManager();
	ASSERT_NE(Manager, nullptr);
	Manager->HarvestTypes = {HollinFoliageTest::MakeType(Mesh)};
	Manager->RefreshHarvestTypes();
	Test.Advance(0.2f);
	const FHollinHarvestTargetInfo Focused = Harvester->GetFocusedTarget();
	EXPECT_TRUE(Focused.bValid);
	EXPECT_EQ(Focused.InstancedMesh, Forest->Trees);
	EXPECT_EQ(Focused.InstanceIndex, 0);
	// An instance is known by its mesh and index; there is no component to point to.
	EXPECT_EQ(Focused.Harvestable, nullptr);
	EXPECT_EQ(Focused.Actor, Forest);
	EXPECT_EQ(Focused.Health, 100.0f);
	EXPECT_EQ(Focused.MaxHealth, 100.0f);
	EXPECT_EQ(Focused.ToolCheck, EHollinHarvestToolCheck::Ok);

	ASSERT_TRUE(Harvester->Harvest());
	// Time for the delayed hit to land and for the focus to be refreshed afterwards.
	Test.Advance(0.5f);
	EXPECT_EQ(Manager->GetInstanceHealth(Forest->Trees, 0), 90.0f);
	// The focus holds a copy of the health, which must follow the hit from 100 to 90.
	EXPECT_EQ(Harvester->GetFocusedTarget().Health, 90.0f);
	Mesh->RemoveFromRoot();
}
