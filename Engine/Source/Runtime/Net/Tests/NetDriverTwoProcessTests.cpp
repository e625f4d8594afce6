/*
 * Forks a client process and talks to it over a real UDP socket on the local machine. Parent and
 * child each tick their own world on the wall clock and share no memory after the fork, so each
 * step waits for a state that only the other side can bring about. Health goes from 42 to 47
 * through the client's call, the server answers with a call of its own, and the client then
 * leaves.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "HAL/PlatformTime.h"
#include "NetDriverTestTypes.h"
#include "Tests/InProcessNetSession.h"

namespace
{
// Ticks the world on the wall clock until Done says so or the time runs out.
template <typename PredicateType>
bool TickUntil(UWorld* World, double Seconds, PredicateType Done)
{
	const double End = FPlatformTime::Seconds() + Seconds;
	double Last = FPlatformTime::Seconds();
	while (FPlatformTime::Seconds() < End)
	{
		const double Now = FPlatformTime::Seconds();
		// The floor of one millisecond keeps the first tick, where Now and Last are almost equal,
		// from passing a step near zero.
		World->Tick(LEVELTICK_All, float(FMath::Max(Now - Last, 0.001)));
		Last = Now;
		if (Done())
		{
			return true;
		}
		usleep(2000);
	}
	return false;
}

// The client process: it gets the actor the server gave it, asks the server to add to it, waits for the server's
// answer and leaves. The exit code says how far it got.
int32 RunClient(int32 Port)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	World->InitializeActorsForPlay(FString());
	World->BeginPlay();
	UNetDriver* Driver = UNetDriver::CreateForURL(World, FString::Printf(TEXT("127.0.0.1:%d"), Port));
	if (!Driver)
	{
		return 2;
	}
	ANetDriverTestActor* Copy = nullptr;
	if (!TickUntil(World, 10.0, [&]() {
			Copy = FInProcessNetSession::FindOne<ANetDriverTestActor>(World);
			// The connection is part of the condition because ServerAdd is sent through it; the
			// copy has one once its owner has arrived too.
			return Copy && Copy->Health == 42 && Copy->Label == TEXT("over the wire") && Copy->GetNetConnection();
		}))
	{
		return 3;
	}
	Copy->ServerAdd(5);
	// The sum, 42 + 5 = 47, comes back as replicated state and the 7 as a call, so both ways of
	// answering are covered.
	if (!TickUntil(World, 10.0, [&]() { return Copy->Health == 47 && Copy->Calls.Contains(TEXT("ClientTell 7")); }))
	{
		return 4;
	}
	Driver->Shutdown();
	return 0;
}
}

TEST(NetDriverTwoProcess, AListenServerAndAClientProcessExchangeStateAndCallsOverUdpAndPartCleanly)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	World->SetGameMode(TEXT("?game=") + ANetDriverTestGameMode::StaticClass()->GetPathName());
	World->InitializeActorsForPlay(FString());
	World->BeginPlay();
	int32 Port = 27300;
	UNetDriver* Server = UNetDriver::CreateForURL(World, FString::Printf(TEXT("?listen?port=%d"), Port));
	// Tries ports 27300 to 27399 in turn, so a port already in use does not fail the test; Server
	// stays null if all of them fail.
	while (!Server && ++Port < 27400)
	{
		Server = UNetDriver::CreateForURL(World, FString::Printf(TEXT("?listen?port=%d"), Port));
	}
	ASSERT_NE(Server, nullptr);
	// The fork comes after the port is settled, so the child has it in its copy of Port.
	const pid_t Child = fork();
	ASSERT_GE(Child, 0);
	if (Child == 0)
	{
		// _exit ends the child without returning into the test runner or running the parent's exit
		// handlers.
		_exit(RunClient(Port));
	}

	ASSERT_TRUE(TickUntil(World, 10.0, [&]() { return Server->GetClientConnections().Num() == 1; }));
	FActorSpawnParameters Parameters;
	// Owned by the client's controller, which ties the actor to that connection for calls in both
	// directions.
	Parameters.Owner = Server->GetClientConnections()[0]->PlayerController;
	ANetDriverTestActor* Authority = World->SpawnActor<ANetDriverTestActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	Authority->Health = 42;
	Authority->Label = TEXT("over the wire");
	ASSERT_TRUE(TickUntil(World, 10.0, [&]() { return Authority->Health == 47; }));
	Authority->ClientTell(7);
	EXPECT_TRUE(TickUntil(World, 10.0, [&]() { return Server->GetClientConnections().IsEmpty(); }));
	EXPECT_EQ(World->GetAuthGameMode<ANetDriverTestGameMode>()->Logouts, 1);

	int32 Status = -1;
	// waitpid gives 0 while the child still runs, so this waits about five seconds at most. If it
	// never ends, Status stays -1, which does not read as a normal exit.
	for (int32 Wait = 0; Wait < 5000 && waitpid(Child, &Status, WNOHANG) == 0; ++Wait)
	{
		usleep(1000);
	}
	ASSERT_TRUE(WIFEXITED(Status));
	EXPECT_EQ(WEXITSTATUS(Status), 0);
	Server->Shutdown();
	World->DestroyWorld();
}
