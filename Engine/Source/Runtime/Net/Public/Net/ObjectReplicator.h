#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"
#include "UObject/CoreNet.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Net/NetPropertySerializer.h"
#include "Net/Serialization/NetDeltaSerializeInfo.h"
#include "UObject/Class.h"

class UObject;
class INetObjectResolver;
class FNetPacketReader;
class FNetPacketWriter;

// What a connection is to the object being replicated, for property conditions.
struct FReplicationFlags
{
	bool bNetOwner = false;
	bool bNetInitial = false;
	bool bNetSimulated = false;
	bool bRepPhysics = false;
	bool bReplay = false;
};

// Whether a property with Condition goes to a connection described by Flags.
NET_API bool IsReplicationConditionMet(ELifetimeCondition Condition, const FReplicationFlags& Flags);

// The replicated properties of one object for one connection. On the sending side it keeps a shadow of what the
// connection was last sent (starting from the class defaults, which the other side has too) and writes only the
// elements that differ and whose condition holds. On the receiving side it applies an update only once all of it
// read cleanly, then calls the rep notifies, each after every property of the update is in place, with the old
// value when the notify takes one. Values holding references to objects not known yet are kept as bytes and read
// again by ResolvePendingReferences. Structs with a net delta serializer (fast arrays) replicate through it instead:
// the replicator keeps that serializer's base state for the connection in place of a shadow, and hands it the
// update to apply whole or refuse.
class NET_API FObjectReplicator
{
public:
	explicit FObjectReplicator(UObject* InObject);
	~FObjectReplicator();

	// Writes the changed properties; false (and nothing written) when there is nothing to send.
	bool ReplicateProperties(FNetPacketWriter& Writer, const FReplicationFlags& Flags, INetObjectResolver& Resolver);
	// False for a malformed update, of which nothing is applied.
	bool ReceiveProperties(FNetPacketReader& Reader, INetObjectResolver& Resolver);
	void ResolvePendingReferences(INetObjectResolver& Resolver);
	bool HasPendingReferences() const { return Pending.Num() > 0 || PendingDeltas.Num() > 0; }

	UObject* GetObject() const { return Object.Get(); }

private:
	struct FRepProperty
	{
		const FProperty* Property = nullptr;
		FLifetimeProperty Lifetime;
		TUniquePtr<FNetPropertyValue> Shadow;
		// Set for structs that serialise their own deltas; one base state per element.
		const UScriptStruct::ICppStructOps* DeltaOps = nullptr;
		TArray<TUniquePtr<INetDeltaBaseState>> DeltaStates;
	};

	struct FReceivedValue
	{
		int32 Rep = 0;
		int32 ArrayIndex = 0;
		TUniquePtr<FNetPropertyValue> Value;
		TArray<uint8> Bytes;
		bool bUnresolved = false;
		bool bDelta = false;
	};

	struct FPendingValue
	{
		int32 Rep = 0;
		int32 ArrayIndex = 0;
		TArray<uint8> Bytes;
	};

	int32 FindRep(uint32 RepIndex) const;
	// One element of a replicated property: arrays arrive as changes to what is here.
	bool ReadRepValue(const FRepProperty& Rep, int32 ArrayIndex, void* Dest, FNetPacketReader& Reader, INetObjectResolver& Resolver,
		bool& bOutUnresolved) const;
	void ApplyReceived(TArray<FReceivedValue>& Values);
	bool WriteDelta(FRepProperty& Rep, int32 ArrayIndex, FNetPacketWriter& Writer, INetObjectResolver& Resolver);
	// Applies delta values, removing them from Values, once every one of them has read cleanly; false when one is refused.
	bool ApplyReceivedDeltas(TArray<FReceivedValue>& Values, INetObjectResolver& Resolver);
	bool ReadDelta(const FReceivedValue& Value, INetObjectResolver& Resolver, bool bCheckOnly, bool* bOutHasMoreUnmapped);
	void NoteDeltaUnmapped(int32 Rep, int32 ArrayIndex, bool bHasMoreUnmapped);
	void CallRepNotify(const FRepProperty& Rep, const void* OldValue);

	TWeakObjectPtr<UObject> Object;
	TArray<FRepProperty> Reps;
	TArray<FPendingValue> Pending;
	// Delta-serialised values still naming objects not known yet (Bytes unused: the serializer keeps its own).
	TArray<FPendingValue> PendingDeltas;
};
