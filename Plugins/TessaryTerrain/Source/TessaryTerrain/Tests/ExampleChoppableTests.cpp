#include "Examples/TessaryExampleChoppable.h"
#include "TerrainTestWorld.h"

#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Containers/StringConv.h"
#include "Engine/StaticMesh.h"
#include "CoreGlobals.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
	// Seconds per frame. The frame counts in the fixture's tests are worked out from it, 27 frames
	// being 1.35 s, so a change here moves every checkpoint below.
	constexpr float Step = 0.05f;

	// A game world holding one choppable at the origin, ticked in fixed steps.
	class ExampleChoppable : public testing::Test
	{
	protected:
		// The world begins play before the choppable is spawned, so the actor gets its own
		// BeginPlay as part of SpawnActor and is ready for hits when a test body starts.
		void SetUp() override
		{
			World = UWorld::CreateWorld(EWorldType::Game);
			World->SetGameMode(FString());
			World->InitializeActorsForPlay(FString());
			World->BeginPlay();
			Choppable = World->SpawnActor<ATessaryExampleChoppable>(FVector::ZeroVector, FRotator::ZeroRotator);
		}

		// Destroying the world only marks its objects as unneeded. The collection afterwards frees
		// them, so one test's actors don't pile up under the next.
		void TearDown() override
		{
			World->DestroyWorld();
			CollectGarbage();
		}

		void Tick(int32 Frames)
		{
			for (int32 Frame = 0; Frame < Frames; ++Frame)
			{
				// The timers tick once a frame, so every step is a frame of its own.
				++GFrameCounter;
				World->Tick(LEVELTICK_All, Step);
			}
		}

		// A bare AActor has no root component and so nowhere to keep a location. That is why the
		// root is made and registered first, and the location set afterwards instead of being
		// passed to SpawnActor.
		AActor* SpawnChopperAt(const FVector& Location)
		{
			AActor* Chopper = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
			USceneComponent* ChopperRoot = NewObject<USceneComponent>(Chopper, FName(TEXT("Root")));
			Chopper->SetRootComponent(ChopperRoot);
			ChopperRoot->RegisterComponent();
			Chopper->SetActorLocation(Location);
			return Chopper;
		}

		// Degrees between the mesh's up axis and the world's.
		float Tilt() const
		{
			// Rounding can leave Z a hair above 1 for an upright mesh, and the clamp keeps that
			// out of Acos. The angle has no sign, so tests that care about the direction read the
			// up vector as well.
			return FMath::RadiansToDegrees(FMath::Acos(FMath::Clamp(Choppable->Mesh->GetUpVector().Z, -1.0f, 1.0f)));
		}

		// An actor whose destruction has begun counts as gone, even while its object still waits
		// for garbage collection.
		bool IsAlive() const { return IsValid(Choppable) && !Choppable->IsPendingKillPending(); }

		UWorld* World = nullptr;
		// Tests may point this at another actor, as the fall direction cases do; Tilt and IsAlive
		// then follow the new one.
		ATessaryExampleChoppable* Choppable = nullptr;
	};
}

TEST(ExampleChoppableClass, ReadsTheEngineConfigAndOnlyItsHitStateAndMeshReplicate)
{
	const UClass* Class = ATessaryExampleChoppable::StaticClass();
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Config));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Class->GetConfigName())), "Engine");

	// Only these bits are compared. Flags outside the mask may change without failing the test,
	// while an extra bit inside it, such as replication on HitsNeeded, does fail.
	constexpr EPropertyFlags Shown = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Net
		| CPF_RepNotify | CPF_ExportObject | CPF_InstancedReference;
	constexpr EPropertyFlags Component = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly
		| CPF_ExportObject | CPF_InstancedReference;
	struct FExpected
	{
		const char* Name;
		EPropertyFlags Flags;
		const char* Notify;
	};
	// Listed in declaration order, since the loop below compares by position. A property added to
	// or moved in the class needs the same change here.
	const FExpected Expected[] = {
		{ "Root", Component, "" },
		{ "Mesh", Component, "" },
		{ "HitsNeeded", CPF_Edit | CPF_BlueprintVisible, "" },
		{ "bFallsOver", CPF_Edit | CPF_BlueprintVisible, "" },
		{ "bBlocksPlayers", CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly, "" },
		{ "bUseScatterMesh", CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly, "" },
		{ "HitsTaken", CPF_Net | CPF_RepNotify, "OnRep_HitsTaken" },
		{ "FallDirection", CPF_Net, "" },
		{ "ScatterMesh", CPF_Net | CPF_RepNotify, "OnRep_ScatterMesh" },
	};
	int32 Index = 0;
	// ExcludeSuper leaves out what AActor declares, so the table only has to cover the choppable's
	// own properties.
	for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It, ++Index)
	{
		const std::string Name = TCHAR_TO_UTF8(*It->GetName());
		// Has to stop the test, not just report: with one property too many, the next line would
		// read past the end of the table.
		ASSERT_LT(Index, static_cast<int32>(std::size(Expected))) << Name << " is not expected";
		EXPECT_EQ(Name, Expected[Index].Name);
		EXPECT_EQ(It->GetPropertyFlags() & Shown, Expected[Index].Flags) << Name;
		// An unset FName prints as None, so that text stands for a property without a notify
		// function.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*It->RepNotifyFunc.ToString())), *Expected[Index].Notify ? Expected[Index].Notify : "None") << Name;
	}
	// Catches a property that has gone missing at the end of the class, where the loop simply
	// stops early and finds nothing to compare.
	EXPECT_EQ(Index, static_cast<int32>(std::size(Expected)));

	const UFunction* Chop = Class->FindFunctionByName(FName(TEXT("Chop")));
	ASSERT_NE(Chop, nullptr);
	EXPECT_TRUE(Chop->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintAuthorityOnly));
}

TEST(ExampleChoppableClass, AFreshOneReplicatesRarelyWithoutMovementAndWaitsUntickedForItsFirstHit)
{
	// The class default object is enough here: it holds what the constructor set, and no world or
	// BeginPlay can have altered it.
	const ATessaryExampleChoppable* Choppable = GetDefault<ATessaryExampleChoppable>();
	ASSERT_NE(Choppable->Root, nullptr);
	ASSERT_NE(Choppable->Mesh, nullptr);
	EXPECT_EQ(Choppable->Root->GetFName(), FName(TEXT("Root")));
	EXPECT_EQ(Choppable->Mesh->GetFName(), FName(TEXT("Mesh")));
	EXPECT_EQ(Choppable->GetRootComponent(), Choppable->Root);
	EXPECT_EQ(Choppable->Mesh->GetAttachParent(), Choppable->Root);
	EXPECT_EQ(Choppable->HitsNeeded, 4);
	EXPECT_TRUE(Choppable->bFallsOver);
	EXPECT_FALSE(Choppable->bBlocksPlayers);
	EXPECT_TRUE(Choppable->bUseScatterMesh);
	EXPECT_EQ(Choppable->GetHitsTaken(), 0);
	EXPECT_TRUE(Choppable->GetIsReplicated());
	EXPECT_FALSE(Choppable->IsReplicatingMovement());
	EXPECT_EQ(Choppable->NetUpdateFrequency, 2.0f);
	// Both halves matter. Without bCanEverTick a hit could not switch the tick on later, and
	// without the late start every untouched choppable would tick.
	EXPECT_TRUE(Choppable->PrimaryActorTick.bCanEverTick);
	EXPECT_FALSE(Choppable->PrimaryActorTick.bStartWithTickEnabled);
}

TEST_F(ExampleChoppable, OnlyTheHitThatReachesHitsNeededFellsAndLaterHitsAreRefused)
{
	EXPECT_FALSE(Choppable->ShouldStayActor_Implementation());
	// With the default of 4, hits 1 to 3 count but return false, hit 4 returns true, and a fifth
	// returns false and leaves the count at 4.
	for (int32 Hit = 1; Hit <= 3; ++Hit)
	{
		EXPECT_FALSE(Choppable->Chop(nullptr)) << Hit;
		EXPECT_EQ(Choppable->GetHitsTaken(), Hit);
		EXPECT_FALSE(Choppable->IsFelled());
	}
	EXPECT_TRUE(Choppable->ShouldStayActor_Implementation());
	EXPECT_TRUE(Choppable->Chop(nullptr));
	EXPECT_TRUE(Choppable->IsFelled());
	EXPECT_FALSE(Choppable->Chop(nullptr));
	EXPECT_EQ(Choppable->GetHitsTaken(), 4);
}

TEST_F(ExampleChoppable, FallsAwayFromTheChopperOrAlongItsForwardWhenTheChopperStandsOnIt)
{
	struct FCase
	{
		const char* Name;
		FRotator Facing;
		FVector Chopper;
		FVector ExpectedDirection;
	};
	// The direction is the flat offset from chopper to actor, normalised. For (200, 200, 900) that
	// is (-200, -200) over 282.84, so -0.7071 on both axes, and the height drops out. A chopper
	// straight above leaves a zero offset, so the actor's forward is used, which is +Y at a yaw of
	// 90.
	const FCase Cases[] = {
		{ "chopper to the west", FRotator::ZeroRotator, FVector(-300.0f, 0.0f, 50.0f), FVector(1.0f, 0.0f, 0.0f) },
		{ "chopper to the north-east, above", FRotator::ZeroRotator, FVector(200.0f, 200.0f, 900.0f),
			FVector(-0.70710677f, -0.70710677f, 0.0f) },
		{ "chopper on the spot, facing +Y", FRotator(0.0f, 90.0f, 0.0f), FVector(0.0f, 0.0f, 180.0f), FVector(0.0f, 1.0f, 0.0f) },
	};
	for (const FCase& Case : Cases)
	{
		// Each case needs a fresh actor, as a felled one refuses further hits. The earlier ones
		// stay in the same world but are no longer measured.
		Choppable = World->SpawnActor<ATessaryExampleChoppable>(FVector::ZeroVector, Case.Facing);
		Choppable->HitsNeeded = 1;
		ASSERT_TRUE(Choppable->Chop(SpawnChopperAt(Case.Chopper))) << Case.Name;
		Tick(27);  // 1.35 s: the tree lies at its final angle.

		EXPECT_NEAR(Tilt(), 86.0f, 0.05f) << Case.Name;
		// The top points away from the chopper.
		const FVector Top = Choppable->Mesh->GetUpVector();
		// At 86 degrees the flat part of the up vector is sin 86, about 0.998 long, so it is
		// normalised before being compared with a unit direction.
		const FVector TopDirection = FVector(Top.X, Top.Y, 0.0f).GetSafeNormal();
		EXPECT_NEAR(TopDirection.X, Case.ExpectedDirection.X, 1.0e-3f) << Case.Name;
		EXPECT_NEAR(TopDirection.Y, Case.ExpectedDirection.Y, 1.0e-3f) << Case.Name;
	}
}

TEST_F(ExampleChoppable, ChoppingWithoutAChopperKeepsTheLastFallDirection)
{
	Choppable->HitsNeeded = 2;
	// The first chopper stands at +Y, which sets the fall towards -Y. The felling hit brings no
	// chopper and must leave that direction alone, hence the negative sine below.
	Choppable->Chop(SpawnChopperAt(FVector(0.0f, 300.0f, 0.0f)));
	Choppable->Chop(nullptr);
	Tick(27);
	EXPECT_NEAR(Choppable->Mesh->GetUpVector().Y, -FMath::Sin(FMath::DegreesToRadians(86.0f)), 1.0e-3f);
}

TEST_F(ExampleChoppable, TreeTipsOverSinksAndIsDestroyedAfterItsTimeline)
{
	Choppable->HitsNeeded = 1;
	Choppable->Chop(SpawnChopperAt(FVector(-300.0f, 0.0f, 0.0f)));

	// The tilt grows with the square of time over 1.3 s: (0.5 / 1.3)² is 0.148, which gives about
	// 12.7 of the 86 degrees.
	Tick(10);  // 0.5 s: (0.25 / 1.69) of the way
	EXPECT_NEAR(Tilt(), 86.0f * 0.25f / 1.69f, 0.05f);
	EXPECT_FLOAT_EQ(Choppable->Mesh->GetRelativeLocation().Z, 0.0f);
	Tick(16);  // 1.3 s
	EXPECT_NEAR(Tilt(), 86.0f, 0.05f);
	Tick(4);  // 1.5 s: sinking starts
	// Thirty float steps of 0.05 only add up to roughly 1.5, so a trace of sinking is tolerated.
	EXPECT_NEAR(Choppable->Mesh->GetRelativeLocation().Z, 0.0f, 0.01f);
	Tick(10);  // 2.0 s
	EXPECT_NEAR(Choppable->Mesh->GetRelativeLocation().Z, -110.0f, 0.05f);
	EXPECT_NEAR(Tilt(), 86.0f, 0.05f);
	// The timer counts from the end of the frame of the felling hit, the first frame here.
	Tick(8);  // 2.4 s
	EXPECT_TRUE(IsAlive());
	// Frame 48 must still find the actor and frame 51 must not, which brackets the removal without
	// tying it to one exact frame.
	Tick(3);  // 2.55 s
	EXPECT_FALSE(IsAlive());
}

TEST_F(ExampleChoppable, RockSinksAndShrinksWithoutTippingAndIsDestroyedSooner)
{
	Choppable->bFallsOver = false;
	Choppable->HitsNeeded = 1;
	Choppable->Chop(SpawnChopperAt(FVector(-300.0f, 0.0f, 0.0f)));

	// Sinking and shrinking run evenly over 1.4 s. Half way, the depth is 80 of 160 and the scale
	// 1 - 0.35 / 2 = 0.825.
	Tick(14);  // 0.7 s: half way
	EXPECT_NEAR(Choppable->Mesh->GetRelativeLocation().Z, -80.0f, 0.01f);
	EXPECT_NEAR(Choppable->Mesh->GetRelativeScale3D().X, 0.825f, 1.0e-4f);
	// Frame 29 lies past the 1.4 s, so the end values have to be held, not overshot; that is why
	// they can be compared exactly.
	Tick(15);  // 1.45 s
	EXPECT_FLOAT_EQ(Choppable->Mesh->GetRelativeLocation().Z, -160.0f);
	EXPECT_EQ(Choppable->Mesh->GetRelativeScale3D(), FVector(0.65f, 0.65f, 0.65f));
	EXPECT_NEAR(Tilt(), 0.0f, 1.0e-3f);
	Tick(3);  // 1.6 s
	EXPECT_TRUE(IsAlive());
	Tick(3);  // 1.75 s
	EXPECT_FALSE(IsAlive());
}

TEST_F(ExampleChoppable, AHitShakesInAFadingWobbleThatEndsUprightAndStopsTicking)
{
	EXPECT_FALSE(Choppable->IsActorTickEnabled());
	Choppable->Chop(SpawnChopperAt(FVector(-300.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(Choppable->IsActorTickEnabled());

	Tick(1);  // 0.05 s
	// A sine under an exponential decay: 3.5 * 0.9996 * 0.7047 is about 2.47 degrees after one
	// step.
	EXPECT_NEAR(Tilt(), 3.5f * FMath::Sin(1.6f) * FMath::Exp(-0.35f), 0.01f);
	EXPECT_GT(Choppable->Mesh->GetUpVector().X, 0.0f);  // towards the fall direction first

	Tick(4);  // 0.25 s: a second hit restarts the shake
	// The same tilt one step after this hit shows that the wobble starts over at full strength
	// instead of carrying on from 0.25 s.
	Choppable->Chop(nullptr);
	Tick(1);
	EXPECT_NEAR(Tilt(), 3.5f * FMath::Sin(1.6f) * FMath::Exp(-0.35f), 0.01f);

	Tick(14);  // 0.75 s after the second hit
	// A decaying wobble only comes close to zero by itself. An exact zero rotation shows that the
	// end of the shake resets the mesh before the tick goes off.
	EXPECT_EQ(Choppable->Mesh->GetRelativeRotation(), FRotator::ZeroRotator);
	EXPECT_FALSE(Choppable->IsActorTickEnabled());
	EXPECT_TRUE(IsAlive());
}

TEST_F(ExampleChoppable, PawnsPassThroughUnlessItBlocksPlayersAndCamerasAlwaysDo)
{
	const ATessaryExampleChoppable* Default = Choppable;
	EXPECT_EQ(Default->Mesh->GetCollisionResponseToChannel(ECC_Pawn), ECR_Ignore);
	EXPECT_EQ(Default->Mesh->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);
	EXPECT_EQ(Default->Mesh->GetCollisionResponseToChannel(ECC_Visibility), ECR_Block);
	EXPECT_EQ(Default->Mesh->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);

	FActorSpawnParameters Deferred;
	// Deferring leaves a gap before construction finishes and BeginPlay runs. bBlocksPlayers is
	// set in that gap, so the actor's own setup already sees it.
	Deferred.bDeferConstruction = true;
	ATessaryExampleChoppable* Blocking = World->SpawnActor<ATessaryExampleChoppable>(FVector::ZeroVector, FRotator::ZeroRotator, Deferred);
	Blocking->bBlocksPlayers = true;
	Blocking->FinishSpawning(FTransform::Identity);
	EXPECT_EQ(Blocking->Mesh->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block);
}

namespace
{
	// A settled terrain whose one scatter rule stands choppables in for its instances near the player.
	struct FChoppableTerrain : TerrainTestWorld::FTerrainWorld
	{
		// Replaces the profile's whole scatter list with one rule, which is what lets Choppables
		// cast every scatter actor without a check for other classes.
		explicit FChoppableTerrain(UStaticMesh* RuleMesh)
			: FTerrainWorld(FVector(1500.0f, 500.0f, 0.0f), APawn::StaticClass(),
				[RuleMesh](ATessaryTerrain& Terrain) {
					FTessaryScatterRule Rule = TerrainTestProfiles::MakeDenseRule();
					Rule.Mesh = RuleMesh;
					Rule.ActorClass = ATessaryExampleChoppable::StaticClass();
					Rule.ActorDistance = 2000.0f;
					Terrain.Profile->Scatter = { Rule };
				})
		{
			TickUntilSettled();
			Tick(5);
		}

		TArray<ATessaryExampleChoppable*> Choppables() const
		{
			TArray<ATessaryExampleChoppable*> Found;
			for (AActor* Actor : Terrain->GetScatterActors())
			{
				Found.Add(CastChecked<ATessaryExampleChoppable>(Actor));
			}
			return Found;
		}
	};
}

TEST(ExampleChoppableOnTerrain, LooksLikeItsInstanceAndAFelledOneIsRemovedForGood)
{
	UStaticMesh* RuleMesh = NewObject<UStaticMesh>();
	FChoppableTerrain Game(RuleMesh);
	// A copy of the list, so the pointers stay at hand after the terrain drops an actor from its
	// own.
	const TArray<ATessaryExampleChoppable*> Standing = Game.Choppables();
	ASSERT_GT(Standing.Num(), 1);
	ATessaryExampleChoppable* Tree = Standing[0];
	EXPECT_EQ(Tree->Mesh->GetStaticMesh(), RuleMesh);
	EXPECT_EQ(Tree->Mesh->GetCollisionResponseToChannel(ECC_Pawn), ECR_Ignore);
	FIntVector Key;
	// The key has to be fetched while the tree still stands, because everything after the felling
	// is asked by key.
	ASSERT_TRUE(Game.Terrain->GetScatterKeyOfActor(Tree, Key));

	for (int32 Hit = 0; Hit < Tree->HitsNeeded; ++Hit)
	{
		Tree->Chop(Game.Pawn);
	}
	Game.Tick(90);  // 3 s

	EXPECT_FALSE(IsValid(Tree));
	// Removal must hold against every way back: no visible instance, no actor, and a direct
	// request to spawn one is refused.
	EXPECT_TRUE(Game.Terrain->IsScatterRemoved(Key));
	EXPECT_FALSE(Game.Terrain->IsScatterInstanceVisible(Key));
	EXPECT_EQ(Game.Terrain->GetScatterActor(Key), nullptr);
	EXPECT_EQ(Game.Terrain->SpawnScatterActor(Key), nullptr);
}

TEST(ExampleChoppableOnTerrain, AChoppedOneStaysAnActorWhenThePlayerWalksAway)
{
	FChoppableTerrain Game(NewObject<UStaticMesh>());
	const TArray<ATessaryExampleChoppable*> Standing = Game.Choppables();
	ASSERT_GT(Standing.Num(), 1);
	ATessaryExampleChoppable* Chopped = Standing[0];
	ATessaryExampleChoppable* Untouched = Standing[1];
	// One hit out of four leaves it standing but makes ShouldStayActor true, the only difference
	// between the two actors.
	Chopped->Chop(Game.Pawn);

	Game.Pawn->SetActorLocation(Game.Pawn->GetActorLocation() + FVector(0.0f, 6000.0f, 0.0f));
	Game.Terrain->UpdateScatterActors();

	EXPECT_TRUE(Game.Terrain->GetScatterActors().Contains(Chopped));
	EXPECT_FALSE(Game.Terrain->GetScatterActors().Contains(Untouched));
}
