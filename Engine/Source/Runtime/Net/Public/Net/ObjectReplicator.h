#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"
#include "UObject/CoreNet.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Net/NetPropertySerializer.h"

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
// again by ResolvePendingReferences.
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
	bool HasPendingReferences() const { return Pending.Num() > 0; }

	UObject* GetObject() const { return Object.Get(); }

private:
	struct FRepProperty
	{
		const FProperty* Property = nullptr;
		FLifetimeProperty Lifetime;
		TUniquePtr<FNetPropertyValue> Shadow;
	};

	struct FReceivedValue
	{
		int32 Rep = 0;
		int32 ArrayIndex = 0;
		TUniquePtr<FNetPropertyValue> Value;
		TArray<uint8> Bytes;
		bool bUnresolved = false;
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
	void CallRepNotify(const FRepProperty& Rep, const void* OldValue);

	TWeakObjectPtr<UObject> Object;
	TArray<FRepProperty> Reps;
	TArray<FPendingValue> Pending;
};
