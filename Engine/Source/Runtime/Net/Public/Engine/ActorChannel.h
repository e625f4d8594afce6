#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Engine/EngineTypes.h"
#include "Net/ObjectReplicator.h"

class AActor;
class UActorComponent;
class FNetPacketReader;
class FNetPacketWriter;
class INetObjectResolver;

// Where an actor's movement was last sent, for simulated proxies.
struct FRepMovement
{
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	FVector LinearVelocity = FVector::ZeroVector;

	bool operator==(const FRepMovement& Other) const
	{
		return Location == Other.Location && Rotation == Other.Rotation && LinearVelocity == Other.LinearVelocity;
	}
};

// An actor as one connection sees it: the replicators of the actor and of its replicated components, the role the
// other side plays it in and the movement it was last sent. The same update payload serves the message that
// opens the channel and every later one.
class NET_API FActorChannel
{
public:
	FActorChannel(AActor* InActor, uint32 InActorId);

	AActor* GetActor() const { return Actor.Get(); }
	uint32 GetActorId() const { return ActorId; }

	// The actor's replicated components in creation order: both sides build them the same way.
	static TArray<UActorComponent*> GetReplicatedComponents(const AActor* Actor);

	// False (and nothing written) when nothing changed for this connection.
	bool WriteUpdate(FNetPacketWriter& Writer, ENetRole RemoteRole, const FReplicationFlags& Flags, INetObjectResolver& Resolver);
	// Applies an update, then sets the local roles. False for a malformed update.
	bool ReadUpdate(FNetPacketReader& Reader, INetObjectResolver& Resolver);
	void ResolvePendingReferences(INetObjectResolver& Resolver);

	double NextUpdateTime = 0.0;
	int32 SentForceNetUpdateCount = -1;
	bool bInitialSent = false;
	// On a client, for an actor placed in a level: its names, to find it again when its level is streamed in here
	// later, and whether the server was asked to open it anew.
	FName LevelName;
	FName ActorName;
	bool bReopenAsked = false;

private:
	FObjectReplicator& GetReplicator(int32 SubObjectIndex, UObject* Object);
	static FRepMovement CaptureMovement(const AActor* Actor);
	static void ApplyMovement(AActor* Actor, const FRepMovement& Movement);

	TWeakObjectPtr<AActor> Actor;
	uint32 ActorId = 0;
	// Index 0 is the actor, then its replicated components.
	TArray<TUniquePtr<FObjectReplicator>> Replicators;
	FRepMovement SentMovement;
	bool bMovementSent = false;
};
