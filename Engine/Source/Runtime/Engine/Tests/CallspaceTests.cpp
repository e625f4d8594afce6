/*
 * Checks where a call to a server, client or multicast function ends up: run on the local actor,
 * passed to the remote function hook, or dropped. The tests point the global hook at a recorder
 * that only notes function names, then compare the actor's run counters and that shared list for a
 * given net mode and role.
 */
#include <gtest/gtest.h>

#include "Engine/NetRemoteFunctionHooks.h"
#include "EngineTestWorld.h"
#include "RpcTestActor.h"
#include "UObject/Class.h"

namespace
{
	TArray<FString> RemoteCalls;

	bool RecordRemoteCall(AActor* Actor, UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack, UObject* SubObject)
	{
		RemoteCalls.Add(Function->GetName());
		return true;
	}

	// Installs the recording handler for one test.
	struct FRemoteCallRecorder
	{
		FRemoteCallRecorder()
		{
			// The list outlives a single test, so names left by an earlier one must go before the
			// hook starts filling it.
			RemoteCalls.Reset();
			FNetRemoteFunctionHooks::CallRemoteFunction = &RecordRemoteCall;
		}
		~FRemoteCallRecorder() { FNetRemoteFunctionHooks::CallRemoteFunction = nullptr; }
	};
}

TEST(Callspace, StandaloneRunsEverythingHereExceptServerCallsOfACopy)
{
	FTestWorld World;
	FRemoteCallRecorder Recorder;
	ARpcTestActor* Actor = World->SpawnActor<ARpcTestActor>();
	// The three calls pass different numbers, 1, 2 and 4, so a call that reached the wrong counter
	// would show in the sums.
	Actor->ServerPing(1);
	Actor->ClientPing(2);
	Actor->MulticastPing(4);
	EXPECT_EQ(Actor->ServerRuns, 1);
	EXPECT_EQ(Actor->ClientRuns, 2);
	EXPECT_EQ(Actor->MulticastRuns, 4);

	Actor->SetRole(ROLE_SimulatedProxy);
	Actor->ServerPing(1);
	EXPECT_EQ(Actor->ServerRuns, 1);
	EXPECT_TRUE(RemoteCalls.IsEmpty());
}

TEST(Callspace, ServersMulticastBothWaysAndClientsNeedAConnectionToCallTheServer)
{
	FTestWorld World;
	FRemoteCallRecorder Recorder;
	World->SetNetMode(NM_ListenServer);
	ARpcTestActor* Actor = World->SpawnActor<ARpcTestActor>();
	Actor->MulticastPing(1);
	EXPECT_EQ(Actor->MulticastRuns, 1);
	// Without an owning connection a client function of the server's own actor runs here.
	Actor->ClientPing(1);
	EXPECT_EQ(Actor->ClientRuns, 1);
	const TArray<FString> ServerSent = { TEXT("MulticastPing") };
	EXPECT_EQ(RemoteCalls, ServerSent);

	// Drops the multicast recorded above, so the empty checks below speak for the client part
	// alone.
	RemoteCalls.Reset();
	World->SetNetMode(NM_Client);
	Actor->SetRole(ROLE_SimulatedProxy);
	Actor->ServerPing(1);
	EXPECT_EQ(Actor->ServerRuns, 0);
	EXPECT_TRUE(RemoteCalls.IsEmpty());
	Actor->MulticastPing(1);
	EXPECT_EQ(Actor->MulticastRuns, 2);
	EXPECT_TRUE(RemoteCalls.IsEmpty());
}
