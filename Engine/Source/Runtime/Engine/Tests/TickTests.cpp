/*
 * Checks the order, enabling, interval and pausing of ticks with recorder actors that log their
 * name and keep each delta they receive. A helper spawns them with the tick settings a test needs,
 * the test world is advanced by fixed steps, and the log or the deltas are then compared with
 * exact lists.
 */
#include <gtest/gtest.h>

#include "EngineTestWorld.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "TickRecorderActor.h"
#include "TickRecorderComponent.h"

namespace
{
	ATickRecorderActor* SpawnRecorder(FTestWorld& World, const TCHAR* Name, ETickingGroup Group, bool bStartEnabled = true,
		float Interval = 0.0f)
	{
		FActorSpawnParameters Params;
		Params.Name = FName(Name);
		// Spawning is deferred so that the tick settings are in place before FinishSpawning
		// completes the actor and it begins to tick.
		Params.bDeferConstruction = true;
		ATickRecorderActor* Actor = World->SpawnActor<ATickRecorderActor>(Params);
		Actor->PrimaryActorTick.TickGroup = Group;
		Actor->PrimaryActorTick.bStartWithTickEnabled = bStartEnabled;
		Actor->PrimaryActorTick.TickInterval = Interval;
		Actor->FinishSpawning(FTransform::Identity);
		return Actor;
	}
}

TEST(Ticking, GroupsRunInOrderAndActorsBeforeTheirComponents)
{
	FTestWorld World;
	// Spawned out of group order on purpose: the expected order can then come only from the
	// groups, not from the order of spawning.
	SpawnRecorder(World, TEXT("Post"), TG_PostPhysics);
	SpawnRecorder(World, TEXT("Late"), TG_PostUpdateWork);
	ATickRecorderActor* Pre = SpawnRecorder(World, TEXT("Pre"), TG_PrePhysics);
	SpawnRecorder(World, TEXT("During"), TG_DuringPhysics);
	UTickRecorderComponent* Component = NewObject<UTickRecorderComponent>(Pre, FName(TEXT("Comp")));
	Component->RegisterComponent();

	World.Tick(0.1f);
	const TArray<FString> Expected = { TEXT("Pre"), TEXT("Pre.Comp"), TEXT("During"), TEXT("Post"), TEXT("Late") };
	EXPECT_EQ(FEventLog::Get(), Expected);
}

TEST(Ticking, DisabledTicksWaitUntilEnabledAndStopWithTheActor)
{
	FTestWorld World;
	ATickRecorderActor* Sleeper = SpawnRecorder(World, TEXT("Sleeper"), TG_PrePhysics, false);
	World.Tick(0.1f, 3);
	EXPECT_TRUE(Sleeper->Deltas.IsEmpty());
	EXPECT_FALSE(Sleeper->IsActorTickEnabled());

	Sleeper->SetActorTickEnabled(true);
	World.Tick(0.1f, 2);
	EXPECT_EQ(Sleeper->Deltas.Num(), 2);

	Sleeper->SetActorTickEnabled(false);
	World.Tick(0.1f);
	EXPECT_EQ(Sleeper->Deltas.Num(), 2);

	// Enabled again before Destroy, so that only the destruction can explain the missing tick.
	Sleeper->SetActorTickEnabled(true);
	Sleeper->Destroy();
	World.Tick(0.1f);
	EXPECT_EQ(Sleeper->Deltas.Num(), 2);
}

TEST(Ticking, IntervalTicksAtOnceThenEveryIntervalWithTheTimeSinceTheLastTick)
{
	FTestWorld World;
	ATickRecorderActor* Slow = SpawnRecorder(World, TEXT("Slow"), TG_PrePhysics, true, 0.25f);
	World.Tick(0.125f, 7);
	// Seven frames of 0.125 reach 0.875. The actor ticks at 0.125, 0.375, 0.625 and 0.875; the
	// first delta is the frame's own, the later ones span two frames.
	const TArray<float> Expected = { 0.125f, 0.25f, 0.25f, 0.25f };
	EXPECT_EQ(Slow->Deltas, Expected);
}

TEST(Ticking, PauseStopsTicksAndGameTimeButNotRealTime)
{
	FTestWorld World;
	ATickRecorderActor* Actor = SpawnRecorder(World, TEXT("Actor"), TG_PrePhysics);
	FString Error;
	APlayerController* Player = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
	World->GetAuthGameMode()->PostLogin(Player);

	World.Tick(0.5f);
	ASSERT_TRUE(UGameplayStatics::SetGamePaused(World.Get(), true));
	EXPECT_TRUE(World->IsPaused());
	World.Tick(0.5f, 2);
	EXPECT_EQ(Actor->Deltas.Num(), 1);
	EXPECT_EQ(World->GetTimeSeconds(), 0.5f);
	// One running frame and two paused ones: 3 * 0.5 = 1.5 of real time, while game time stays at
	// 0.5.
	EXPECT_EQ(World->GetRealTimeSeconds(), 1.5f);
	EXPECT_EQ(World->GetUnpausedTimeSeconds(), 1.5f);

	UGameplayStatics::SetGamePaused(World.Get(), false);
	UGameplayStatics::SetGlobalTimeDilation(World.Get(), 2.0f);
	World.Tick(0.5f);
	// Dilation 2 turns the 0.5 step into 1.0 of game time, taking it from 0.5 to 1.5; real time
	// grows by the undilated 0.5 to 2.0.
	EXPECT_EQ(Actor->Deltas.Last(), 1.0f);
	EXPECT_EQ(World->GetTimeSeconds(), 1.5f);
	EXPECT_EQ(World->GetDeltaSeconds(), 1.0f);
	EXPECT_EQ(World->GetRealTimeSeconds(), 2.0f);
}
