/*
 * Checks when timers fire, using a test actor that counts its calls and a world advanced in exact
 * quarter-second steps. A timer set between frames is pending until the next tick starts its
 * count, and it fires once its due time has been passed, not merely reached. Most of the expected
 * numbers below follow from these two rules.
 */
#include <gtest/gtest.h>

#include "EngineTestWorld.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "TimerManager.h"
#include "TimerTestActor.h"

// Steps of a quarter second are exact in binary, so times compare exactly.
constexpr float Step = 0.25f;

TEST(Timers, FireOncePassedCountingFromTheirFirstTickAndLoop)
{
	FTestWorld World;
	ATimerTestActor* Actor = World->SpawnActor<ATimerTestActor>();
	World->GetTimerManager().SetTimer(Actor->Handle, Actor, &ATimerTestActor::OnTimer, 1.0f, true);
	EXPECT_TRUE(World->GetTimerManager().IsTimerPending(Actor->Handle));
	EXPECT_EQ(World->GetTimerManager().GetTimerRemaining(Actor->Handle), 1.0f);

	// The first tick starts the count at 0.25, so the timer is due at 1.25. Five ticks reach
	// exactly 1.25: nothing remains, yet it has not fired. The sixth passes it.
	World.Tick(Step, 5);
	EXPECT_EQ(Actor->Calls, 0);
	EXPECT_EQ(World->GetTimerManager().GetTimerRemaining(Actor->Handle), 0.0f);
	EXPECT_EQ(World->GetTimerManager().GetTimerElapsed(Actor->Handle), 1.0f);
	World.Tick(Step);
	EXPECT_EQ(Actor->Calls, 1);
	// The loop is next due at 2.25, which is passed at 2.5.
	World.Tick(Step, 4);
	EXPECT_EQ(Actor->Calls, 2);

	// A frame that passes a looping timer several times fires it that many times.
	World.Tick(3.0f);
	// Time goes from 2.5 to 5.5, passing 3.25, 4.25 and 5.25: three calls on top of two.
	EXPECT_EQ(Actor->Calls, 5);
}

TEST(Timers, StopWhilePausedAndFollowTimeDilation)
{
	FTestWorld World;
	FString Error;
	APlayerController* Player = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
	ATimerTestActor* Actor = World->SpawnActor<ATimerTestActor>();
	World->GetTimerManager().SetTimer(Actor->Handle, Actor, &ATimerTestActor::OnTimer, 1.0f, false);
	World.Tick(Step, 2);

	Player->SetPause(true);
	World.Tick(Step, 20);
	EXPECT_EQ(Actor->Calls, 0);
	// Started at 0.25 and due at 1.25, with the clock stopped at 0.5.
	EXPECT_EQ(World->GetTimerManager().GetTimerRemaining(Actor->Handle), 0.75f);

	Player->SetPause(false);
	UGameplayStatics::SetGlobalTimeDilation(World.Get(), 2.0f);
	// Each step now adds 0.5 of game time: 1.0 is still short of 1.25, 1.5 is past it.
	World.Tick(Step, 1);
	EXPECT_EQ(Actor->Calls, 0);
	World.Tick(Step, 1);
	EXPECT_EQ(Actor->Calls, 1);
	EXPECT_FALSE(World->GetTimerManager().TimerExists(Actor->Handle));
}

TEST(Timers, ReArmingFromInsideTheCallReplacesTheLoop)
{
	FTestWorld World;
	ATimerTestActor* Actor = World->SpawnActor<ATimerTestActor>();
	Actor->RearmRate = 0.5f;
	// A first delay of zero still waits for the tick after the one that starts the timer.
	World->GetTimerManager().SetTimer(Actor->Handle, Actor, &ATimerTestActor::OnTimer, Step, true, 0.0f);
	World.Tick(Step);
	EXPECT_EQ(Actor->Calls, 0);
	World.Tick(Step);
	ASSERT_EQ(Actor->Calls, 1);
	// Set from inside a timer call at time 0.5, the replacement is active at once instead of
	// pending, and is due at 1.0.
	EXPECT_TRUE(World->GetTimerManager().IsTimerActive(Actor->Handle));
	EXPECT_EQ(World->GetTimerManager().GetTimerRemaining(Actor->Handle), 0.5f);

	// Reaches exactly 1.0, which does not fire yet; the next step to 1.25 does.
	World.Tick(Step, 2);
	EXPECT_EQ(Actor->Calls, 1);
	World.Tick(Step);
	EXPECT_EQ(Actor->Calls, 2);
	// The one-shot replacement does not loop.
	World.Tick(Step, 8);
	EXPECT_EQ(Actor->Calls, 2);
}

TEST(Timers, ClearingLambdasNextTickAndDestroyedOwners)
{
	FTestWorld World;
	FTimerManager& Timers = World->GetTimerManager();
	int32 LambdaCalls = 0;
	FTimerHandle Lambda;
	Timers.SetTimer(Lambda, [&LambdaCalls]() { ++LambdaCalls; }, 1.0f, true);
	int32 NextTickCalls = 0;
	Timers.SetTimerForNextTick([&NextTickCalls]() { ++NextTickCalls; });

	World.Tick(Step);
	EXPECT_EQ(NextTickCalls, 1);
	// Time reaches 1.5, past the lambda's due time of 1.25 but short of its second at 2.25.
	World.Tick(Step, 5);
	EXPECT_EQ(NextTickCalls, 1);
	EXPECT_EQ(LambdaCalls, 1);
	Timers.ClearTimer(Lambda);
	EXPECT_FALSE(Lambda.IsValid());
	World.Tick(Step, 8);
	EXPECT_EQ(LambdaCalls, 1);

	// A rate of zero sets nothing; a destroyed actor's timers go with it.
	FTimerHandle Zero;
	Timers.SetTimer(Zero, [] {}, 0.0f, false);
	EXPECT_FALSE(Zero.IsValid());
	ATimerTestActor* Actor = World->SpawnActor<ATimerTestActor>();
	Timers.SetTimer(Actor->Handle, Actor, &ATimerTestActor::OnTimer, Step, true);
	// A copy of the handle, so the checks after Destroy do not read it from the destroyed actor.
	const FTimerHandle Kept = Actor->Handle;
	Actor->Destroy();
	EXPECT_FALSE(Timers.TimerExists(Kept));
	// -1 is the answer for a timer that does not exist, distinct from 0 for one that is due.
	EXPECT_EQ(Timers.GetTimerRemaining(Kept), -1.0f);
}
