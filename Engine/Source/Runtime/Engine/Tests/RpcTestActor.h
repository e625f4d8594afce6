/*
 * Provides one server, one client and one multicast function, each adding to its own total, so a
 * test can tell where a call was carried out.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "RpcTestActor.generated.h"

// Counts where its remote functions ran.
UCLASS()
class ARpcTestActor : public AActor
{
	GENERATED_BODY()

public:
	// Remote calls need a replicated actor.
	ARpcTestActor() { bReplicates = true; }

	UFUNCTION(Server, Reliable)
	void ServerPing(int32 Value);
	// Adds the argument instead of one, so the total depends on the values that arrived as well as
	// on the number of calls.
	void ServerPing_Implementation(int32 Value) { ServerRuns += Value; }

	UFUNCTION(Client, Reliable)
	void ClientPing(int32 Value);
	void ClientPing_Implementation(int32 Value) { ClientRuns += Value; }

	UFUNCTION(NetMulticast, Unreliable)
	void MulticastPing(int32 Value);
	void MulticastPing_Implementation(int32 Value) { MulticastRuns += Value; }

	int32 ServerRuns = 0;
	int32 ClientRuns = 0;
	int32 MulticastRuns = 0;
};
