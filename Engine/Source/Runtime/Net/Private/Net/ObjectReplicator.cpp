/*
 * Sends an object's changed properties and applies those that arrive. The constructor pairs each
 * usable property with a shadow of what was last sent or, for a struct with its own delta
 * serializer, a base state per array element. Sending writes what differs from the shadows, behind
 * a count. Receiving parses the whole update into temporaries first, then applies the deltas, then
 * the plain values, and calls the rep notifies last. Values naming objects that have not arrived
 * stay in Pending or PendingDeltas until ResolvePendingReferences tries them again.
 */
#include "Net/ObjectReplicator.h"

#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "NetDeltaStreams.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"

namespace
{
// Elements a replicated array may have on arrival; unchanged elements take no bytes, so the bytes left cannot bound it.
constexpr uint32 MaxReplicatedArrayNum = 1 << 20;

// An array goes as its new length and the elements that differ from what the connection was last sent.
void WriteArrayDelta(const FArrayProperty* Array, const void* Current, const void* Shadow, FNetPacketWriter& Writer,
	INetObjectResolver& Resolver)
{
	FScriptArrayHelper CurrentHelper(Array, Current);
	FScriptArrayHelper ShadowHelper(Array, Shadow);
	TArray<int32> Changed;
	for (int32 Index = 0; Index < CurrentHelper.Num(); ++Index)
	{
		// [1,2,3] against a shadow of [1,5] sends length 3 and elements 1 and 2; [1,2] against
		// [1,2,3] sends length 2 and no elements.
		if (Index >= ShadowHelper.Num() || !Array->Inner->Identical(CurrentHelper.GetRawPtr(Index), ShadowHelper.GetRawPtr(Index)))
		{
			Changed.Add(Index);
		}
	}
	Writer.WritePackedUInt32(uint32(CurrentHelper.Num()));
	Writer.WritePackedUInt32(uint32(Changed.Num()));
	for (int32 Index : Changed)
	{
		Writer.WritePackedUInt32(uint32(Index));
		NetPropertySerializer::WriteValue(Array->Inner, CurrentHelper.GetRawPtr(Index), Writer, Resolver);
	}
}

// Applies a delta to Value, which holds the receiver's current array.
bool ReadArrayDelta(const FArrayProperty* Array, void* Value, FNetPacketReader& Reader, INetObjectResolver& Resolver, bool& bOutUnresolved)
{
	const uint32 Num = Reader.ReadPackedBounded(MaxReplicatedArrayNum);
	// An entry takes at least one byte for its index, so the bytes left bound the count as well as
	// the length does.
	const uint32 ChangedCount = Reader.ReadPackedBounded(FMath::Min<uint32>(Num, uint32(Reader.GetBytesLeft())));
	if (Reader.IsError())
	{
		return false;
	}
	FScriptArrayHelper Helper(Array, Value);
	// Elements below the new length keep the receiver's values, which is what lets the sender
	// leave out unchanged ones.
	Helper.Resize(int32(Num));
	// Starts at -1, in a signed type, so that index 0 passes the rising check.
	int64 Previous = -1;
	for (uint32 Entry = 0; Entry < ChangedCount; ++Entry)
	{
		// Num - 1 cannot wrap: ChangedCount is at most Num, so the loop does not run for an empty
		// array.
		const uint32 Index = Reader.ReadPackedBounded(Num - 1);
		// Strictly rising indices: no element is written twice.
		if (Reader.IsError() || int64(Index) <= Previous
			|| !NetPropertySerializer::ReadValue(Array->Inner, Helper.GetRawPtr(int32(Index)), Reader, Resolver, bOutUnresolved))
		{
			return false;
		}
		Previous = Index;
	}
	return true;
}
}

bool IsReplicationConditionMet(ELifetimeCondition Condition, const FReplicationFlags& Flags)
{
	switch (Condition)
	{
		case COND_None: return true;
		case COND_InitialOnly: return Flags.bNetInitial;
		case COND_OwnerOnly: return Flags.bNetOwner;
		case COND_SkipOwner: return !Flags.bNetOwner;
		case COND_SimulatedOnly: return Flags.bNetSimulated;
		// Counts every connection that is not simulated, not just an owning one.
		case COND_AutonomousOnly: return !Flags.bNetSimulated;
		case COND_SimulatedOrPhysics: return Flags.bNetSimulated || Flags.bRepPhysics;
		case COND_InitialOrOwner: return Flags.bNetInitial || Flags.bNetOwner;
		// Custom conditions are not evaluated here; the property goes out as with COND_None.
		case COND_Custom: return true;
		case COND_ReplayOrOwner: return Flags.bReplay || Flags.bNetOwner;
		case COND_ReplayOnly: return Flags.bReplay;
		case COND_SimulatedOnlyNoReplay: return Flags.bNetSimulated && !Flags.bReplay;
		case COND_SimulatedOrPhysicsNoReplay: return (Flags.bNetSimulated || Flags.bRepPhysics) && !Flags.bReplay;
		case COND_SkipReplay: return !Flags.bReplay;
		default: return false;
	}
}

FObjectReplicator::FObjectReplicator(UObject* InObject) : Object(InObject)
{
	UClass* Class = InObject->GetClass();
	// ClassReps is indexed below, so the class's replication data has to be set up before that.
	if (!Class->HasAnyClassFlags(CLASS_ReplicationDataIsSetUp))
	{
		Class->SetUpRuntimeReplicationData();
	}
	TArray<FLifetimeProperty> Lifetime;
	InObject->GetLifetimeReplicatedProps(Lifetime);
	const UObject* Defaults = Class->GetDefaultObject();
	for (const FLifetimeProperty& Entry : Lifetime)
	{
		if (!Class->ClassReps.IsValidIndex(Entry.RepIndex) || Entry.Condition == COND_Never)
		{
			continue;
		}
		const FProperty* Property = Class->ClassReps[Entry.RepIndex].Property;
		const FStructProperty* Struct = CastField<FStructProperty>(Property);
		const UScriptStruct::ICppStructOps* Ops = Struct ? Struct->Struct->GetCppStructOps() : nullptr;
		const bool bDelta = Ops && Ops->HasNetDeltaSerializer();
		// A delta struct writes itself, so it needs no support from NetPropertySerializer. When a
		// property is registered twice, the first entry wins.
		if (!Property || (!bDelta && !NetPropertySerializer::IsSupported(Property)) || FindRep(Entry.RepIndex) != INDEX_NONE)
		{
			continue;
		}
		FRepProperty& Rep = Reps.AddDefaulted_GetRef();
		Rep.Property = Property;
		Rep.Lifetime = Entry;
		if (bDelta)
		{
			Rep.DeltaOps = Ops;
			Rep.DeltaStates.SetNum(Property->ArrayDim);
			continue;
		}
		Rep.Shadow = MakeUnique<FNetPropertyValue>(Property);
		// The shadow starts as the class default, so the first update leaves out properties still
		// at their default; the receiver must start from the same defaults.
		Property->CopyCompleteValue(Rep.Shadow->GetElement(), Property->ContainerPtrToValuePtr<void>(Defaults));
	}
}

FObjectReplicator::~FObjectReplicator() = default;

// Turns the rep index used on the wire into a position in Reps. The two differ as soon as the
// constructor skips a property.
int32 FObjectReplicator::FindRep(uint32 RepIndex) const
{
	for (int32 Index = 0; Index < Reps.Num(); ++Index)
	{
		if (Reps[Index].Lifetime.RepIndex == RepIndex)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

bool FObjectReplicator::ReplicateProperties(FNetPacketWriter& Writer, const FReplicationFlags& Flags, INetObjectResolver& Resolver)
{
	UObject* Source = Object.Get();
	if (!Source)
	{
		return false;
	}
	// Entries are gathered apart because their count goes in front of them and is known only after
	// the loop.
	FNetPacketWriter Body;
	int32 Count = 0;
	for (FRepProperty& Rep : Reps)
	{
		// The shadow is left alone here, so a change held back by its condition is still found and
		// sent once the condition is met.
		if (!IsReplicationConditionMet(Rep.Lifetime.Condition, Flags))
		{
			continue;
		}
		for (int32 Element = 0; Element < Rep.Property->ArrayDim; ++Element)
		{
			// Has to come before the shadow is touched: delta properties have none.
			if (Rep.DeltaOps)
			{
				Count += WriteDelta(Rep, Element, Body, Resolver) ? 1 : 0;
				continue;
			}
			const void* Current = Rep.Property->ContainerPtrToValuePtr<void>(Source, Element);
			void* Shadow = Rep.Shadow->GetElement(Element);
			if (Rep.Property->Identical(Current, Shadow))
			{
				continue;
			}
			Body.WritePackedUInt32(Rep.Lifetime.RepIndex);
			Body.WritePackedUInt32(uint32(Element));
			if (const FArrayProperty* Array = CastField<FArrayProperty>(Rep.Property))
			{
				WriteArrayDelta(Array, Current, Shadow, Body, Resolver);
			}
			else
			{
				NetPropertySerializer::WriteValue(Rep.Property, Current, Body, Resolver);
			}
			// From here on the value counts as sent. It is not written again until it changes, so
			// the caller must get the written bytes to the other side.
			Rep.Property->CopySingleValue(Shadow, Current);
			++Count;
		}
	}
	if (Count == 0)
	{
		return false;
	}
	Writer.WritePackedUInt32(uint32(Count));
	Writer.WriteBytes(Body.GetBytes().GetData(), Body.Num());
	return true;
}

bool FObjectReplicator::ReceiveProperties(FNetPacketReader& Reader, INetObjectResolver& Resolver)
{
	if (!Object.IsValid())
	{
		return false;
	}
	// Each entry takes at least three bytes.
	const int32 Count = int32(Reader.ReadPackedBounded(uint32(Reader.GetBytesLeft() / 3)));
	TArray<FReceivedValue> Values;
	for (int32 Entry = 0; Entry < Count && !Reader.IsError(); ++Entry)
	{
		const int32 Rep = FindRep(Reader.ReadPackedUInt32());
		const uint32 ArrayIndex = Reader.ReadPackedUInt32();
		if (Reader.IsError() || Rep == INDEX_NONE || ArrayIndex >= uint32(Reps[Rep].Property->ArrayDim))
		{
			return false;
		}
		// The sender writes an element at most once per update, so a repeated pair of property and
		// element makes the update malformed.
		for (const FReceivedValue& Earlier : Values)
		{
			if (Earlier.Rep == Rep && Earlier.ArrayIndex == int32(ArrayIndex))
			{
				return false;
			}
		}
		FReceivedValue& Value = Values.AddDefaulted_GetRef();
		Value.Rep = Rep;
		Value.ArrayIndex = int32(ArrayIndex);
		if (Reps[Rep].DeltaOps)
		{
			// Kept whole for the serializer, which reads it when the update is applied.
			Value.bDelta = true;
			// The length prefix lets the block be stored without being understood; bounding it by
			// the bytes left keeps it within the packet.
			const int32 Length = int32(Reader.ReadPackedBounded(uint32(Reader.GetBytesLeft())));
			const uint8* Bytes = Reader.ReadBytes(Length);
			if (Reader.IsError())
			{
				return false;
			}
			Value.Bytes.Append(Bytes, Length);
			continue;
		}
		Value.Value = MakeUnique<FNetPropertyValue>(Reps[Rep].Property);
		// Marks where the value begins, so that its exact bytes can be copied if a reference in it
		// does not resolve.
		const int32 Start = Reader.Tell();
		if (!ReadRepValue(Reps[Rep], int32(ArrayIndex), Value.Value->GetElement(), Reader, Resolver, Value.bUnresolved) || Reader.IsError())
		{
			return false;
		}
		if (Value.bUnresolved)
		{
			// Kept to be read again once the objects it names arrive.
			Value.Bytes.Append(Reader.GetData() + Start, Reader.Tell() - Start);
		}
	}
	// Deltas go first and are taken out of Values, because ApplyReceived dereferences Value.Value,
	// which a delta entry leaves null.
	if (Reader.IsError() || !ApplyReceivedDeltas(Values, Resolver))
	{
		return false;
	}
	ApplyReceived(Values);
	return true;
}

// Returns false, with Writer untouched, when the serializer reports nothing to send. The delta is
// built in its own writer because its length precedes it.
bool FObjectReplicator::WriteDelta(FRepProperty& Rep, int32 ArrayIndex, FNetPacketWriter& Writer, INetObjectResolver& Resolver)
{
	FNetPacketWriter Delta;
	FNetDeltaPacketWriter DeltaWriter(Delta, Resolver);
	FNetDeltaSerializeInfo Info;
	Info.Writer = &DeltaWriter;
	Info.BaseState = &Rep.DeltaStates[ArrayIndex];
	if (!Rep.DeltaOps->NetDeltaSerialize(Info, Rep.Property->ContainerPtrToValuePtr<void>(Object.Get(), ArrayIndex)))
	{
		return false;
	}
	Writer.WritePackedUInt32(Rep.Lifetime.RepIndex);
	Writer.WritePackedUInt32(uint32(ArrayIndex));
	Writer.WritePackedUInt32(uint32(Delta.Num()));
	Writer.WriteBytes(Delta.GetBytes().GetData(), Delta.Num());
	return true;
}

bool FObjectReplicator::ApplyReceivedDeltas(TArray<FReceivedValue>& Values, INetObjectResolver& Resolver)
{
	// A first pass only checks, so a malformed delta is found before an earlier one has changed
	// the object.
	for (const FReceivedValue& Value : Values)
	{
		if (Value.bDelta && !ReadDelta(Value, Resolver, true, nullptr))
		{
			return false;
		}
	}
	// The index advances only past plain values, since RemoveAt moves the next entry into place:
	// delta, plain, delta ends as just the plain one.
	for (int32 Index = 0; Index < Values.Num();)
	{
		FReceivedValue& Value = Values[Index];
		if (!Value.bDelta)
		{
			++Index;
			continue;
		}
		// A callback of an earlier delta may have destroyed the object.
		if (!Object.IsValid())
		{
			return false;
		}
		bool bHasMoreUnmapped = false;
		if (!ReadDelta(Value, Resolver, false, &bHasMoreUnmapped))
		{
			return false;
		}
		NoteDeltaUnmapped(Value.Rep, Value.ArrayIndex, bHasMoreUnmapped);
		Values.RemoveAt(Index);
	}
	return true;
}

// Opens a new reader over the stored bytes on each call, so the same delta can be checked first
// and applied later. Bytes left over count as failure.
bool FObjectReplicator::ReadDelta(const FReceivedValue& Value, INetObjectResolver& Resolver, bool bCheckOnly, bool* bOutHasMoreUnmapped)
{
	const FRepProperty& Rep = Reps[Value.Rep];
	FNetPacketReader Reader(Value.Bytes.GetData(), Value.Bytes.Num());
	FNetDeltaPacketReader DeltaReader(Reader, Resolver);
	FNetDeltaSerializeInfo Info;
	Info.Reader = &DeltaReader;
	Info.bCheckOnly = bCheckOnly;
	const bool bRead = Rep.DeltaOps->NetDeltaSerialize(Info, Rep.Property->ContainerPtrToValuePtr<void>(Object.Get(), Value.ArrayIndex))
		&& Reader.AtEnd();
	if (bOutHasMoreUnmapped)
	{
		*bOutHasMoreUnmapped = Info.bOutHasMoreUnmapped;
	}
	return bRead;
}

// Keeps at most one entry per property and element by removing the old one before adding. The
// entry has no bytes: the retry asks the serializer to update what it already holds.
void FObjectReplicator::NoteDeltaUnmapped(int32 Rep, int32 ArrayIndex, bool bHasMoreUnmapped)
{
	PendingDeltas.RemoveAll([Rep, ArrayIndex](const FPendingValue& Entry) { return Entry.Rep == Rep && Entry.ArrayIndex == ArrayIndex; });
	if (bHasMoreUnmapped)
	{
		PendingDeltas.Add({Rep, ArrayIndex, {}});
	}
}

bool FObjectReplicator::ReadRepValue(const FRepProperty& Rep, int32 ArrayIndex, void* Dest, FNetPacketReader& Reader,
	INetObjectResolver& Resolver, bool& bOutUnresolved) const
{
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Rep.Property))
	{
		// An array delta is relative to the object's current array, so Dest must hold a copy of
		// that before the delta is read.
		Array->CopySingleValue(Dest, Array->ContainerPtrToValuePtr<void>(Object.Get(), ArrayIndex));
		return ReadArrayDelta(Array, Dest, Reader, Resolver, bOutUnresolved);
	}
	return NetPropertySerializer::ReadValue(Rep.Property, Dest, Reader, Resolver, bOutUnresolved);
}

// Stores all the values before calling any notify, so a notify sees the whole update and not half
// of it.
void FObjectReplicator::ApplyReceived(TArray<FReceivedValue>& Values)
{
	UObject* Target = Object.Get();
	struct FNotify
	{
		const FRepProperty* Rep;
		TUniquePtr<FNetPropertyValue> OldValue;
	};
	TArray<FNotify> Notifies;
	for (FReceivedValue& Value : Values)
	{
		const FRepProperty& Rep = Reps[Value.Rep];
		void* Current = Rep.Property->ContainerPtrToValuePtr<void>(Target, Value.ArrayIndex);
		// Compared before the copy below, which would make the two equal.
		const bool bChanged = !Rep.Property->Identical(Current, Value.Value->GetElement());
		// A newer value replaces whatever was still waiting for the same element.
		Pending.RemoveAll([&Value](const FPendingValue& Entry) { return Entry.Rep == Value.Rep && Entry.ArrayIndex == Value.ArrayIndex; });
		if (Value.bUnresolved)
		{
			Pending.Add({Value.Rep, Value.ArrayIndex, MoveTemp(Value.Bytes)});
		}
		const bool bNotify = !Rep.Property->RepNotifyFunc.IsNone() && (bChanged || Rep.Lifetime.RepNotifyCondition == REPNOTIFY_Always);
		bool bAlreadyNotifying = false;
		for (const FNotify& Notify : Notifies)
		{
			bAlreadyNotifying |= Notify.Rep == &Rep;
		}
		// A static array notifies once per update. If elements 1 and 3 change, the whole old array
		// is copied before element 1 is overwritten, so the notify gets both old values.
		if (bNotify && !bAlreadyNotifying)
		{
			FNotify& Notify = Notifies.AddDefaulted_GetRef();
			Notify.Rep = &Rep;
			Notify.OldValue = MakeUnique<FNetPropertyValue>(Rep.Property);
			Rep.Property->CopyCompleteValue(Notify.OldValue->GetElement(), Rep.Property->ContainerPtrToValuePtr<void>(Target));
		}
		Rep.Property->CopySingleValue(Current, Value.Value->GetElement());
	}
	for (const FNotify& Notify : Notifies)
	{
		// An earlier notify may have destroyed the object.
		if (!Object.IsValid())
		{
			return;
		}
		CallRepNotify(*Notify.Rep, Notify.OldValue->GetElement());
	}
}

void FObjectReplicator::CallRepNotify(const FRepProperty& Rep, const void* OldValue)
{
	UObject* Target = Object.Get();
	UFunction* Function = Target->FindFunction(Rep.Property->RepNotifyFunc);
	if (!Function)
	{
		return;
	}
	if (Function->NumParms == 0)
	{
		Target->ProcessEvent(Function, nullptr);
		return;
	}
	void* Parms = FMemory::Malloc(FMath::Max<SIZE_T>(Function->ParmsSize, 1), FMath::Max<uint32>(Function->ParmsAlignment, 16));
	Function->InitializeParms(Parms);
	TFieldIterator<FProperty> First(Function);
	// The old value is passed only when the first parameter has the property's type; otherwise the
	// parameters keep their initialised values.
	if (First && First->SameType(Rep.Property))
	{
		First->CopyCompleteValue(First->ContainerPtrToValuePtr<void>(Parms), OldValue);
	}
	Target->ProcessEvent(Function, Parms);
	// Parameters such as strings and arrays own memory, so they are destroyed before the block
	// itself is freed.
	Function->DestroyParms(Parms);
	FMemory::Free(Parms);
}

void FObjectReplicator::ResolvePendingReferences(INetObjectResolver& Resolver)
{
	if (!Object.IsValid())
	{
		return;
	}
	// Walks a copy because NoteDeltaUnmapped changes PendingDeltas inside the loop.
	for (const FPendingValue& Entry : TArray<FPendingValue>(PendingDeltas))
	{
		// The item callbacks may destroy the object.
		if (!Object.IsValid())
		{
			return;
		}
		const FRepProperty& Rep = Reps[Entry.Rep];
		// Nothing new has arrived, so the reader is empty and bUpdateUnmappedObjects tells the
		// serializer to retry its own references.
		FNetPacketReader NoBytes(nullptr, 0);
		FNetDeltaPacketReader DeltaReader(NoBytes, Resolver);
		FNetDeltaSerializeInfo Info;
		Info.Reader = &DeltaReader;
		Info.bUpdateUnmappedObjects = true;
		Rep.DeltaOps->NetDeltaSerialize(Info, Rep.Property->ContainerPtrToValuePtr<void>(Object.Get(), Entry.ArrayIndex));
		NoteDeltaUnmapped(Entry.Rep, Entry.ArrayIndex, Info.bOutHasMoreUnmapped);
	}
	if (Pending.Num() == 0 || !Object.IsValid())
	{
		return;
	}
	TArray<FReceivedValue> Values;
	for (const FPendingValue& Entry : Pending)
	{
		FReceivedValue& Value = Values.AddDefaulted_GetRef();
		Value.Rep = Entry.Rep;
		Value.ArrayIndex = Entry.ArrayIndex;
		Value.Value = MakeUnique<FNetPropertyValue>(Reps[Entry.Rep].Property);
		FNetPacketReader Reader(Entry.Bytes.GetData(), Entry.Bytes.Num());
		ReadRepValue(Reps[Entry.Rep], Entry.ArrayIndex, Value.Value->GetElement(), Reader, Resolver, Value.bUnresolved);
		// The bytes go along because ApplyReceived drops the pending entry and needs them to add
		// it again if something is still unresolved.
		Value.Bytes = Entry.Bytes;
	}
	// Only values that now resolve further are applied again, so a notify sees each new resolution once.
	Values.RemoveAll([this](const FReceivedValue& Value) {
		const FRepProperty& Rep = Reps[Value.Rep];
		const bool bSame = Rep.Property->Identical(Rep.Property->ContainerPtrToValuePtr<void>(Object.Get(), Value.ArrayIndex),
			Value.Value->GetElement());
		// An unchanged value leaves Pending only once it is fully resolved; an unchanged but
		// unresolved one waits there for the next call.
		if (bSame && !Value.bUnresolved)
		{
			Pending.RemoveAll([&Value](const FPendingValue& Entry) { return Entry.Rep == Value.Rep && Entry.ArrayIndex == Value.ArrayIndex; });
		}
		return bSame;
	});
	ApplyReceived(Values);
}
