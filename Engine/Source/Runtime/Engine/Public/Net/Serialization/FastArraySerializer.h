#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Net/Serialization/NetDeltaSerializeInfo.h"
#include "UObject/Class.h"
#include "FastArraySerializer.generated.h"

struct FFastArraySerializer;

// One element of a delta-replicated array. Derived items may declare the same hooks (taking their own array type)
// to hear about their arrival, change and removal on clients.
USTRUCT()
struct ENGINE_API FFastArraySerializerItem
{
	GENERATED_BODY()

	// Names the item across the network; given on the server when the item is first marked dirty.
	UPROPERTY(NotReplicated)
	int32 ReplicationID = INDEX_NONE;

	// Rises each time the server marks the item dirty.
	UPROPERTY(NotReplicated)
	int32 ReplicationKey = INDEX_NONE;

	// On clients: the array's key of the update that last changed the item.
	UPROPERTY(NotReplicated)
	int32 MostRecentArrayReplicationKey = INDEX_NONE;

	void PreReplicatedRemove(const FFastArraySerializer& InArraySerializer) {}
	void PostReplicatedAdd(const FFastArraySerializer& InArraySerializer) {}
	void PostReplicatedChange(const FFastArraySerializer& InArraySerializer) {}
};

// The per-connection state of a fast array: the key of every item as that connection was last sent it.
class ENGINE_API FFastArrayBaseState : public INetDeltaBaseState
{
public:
	TMap<int32, int32> IDToKey;
	int32 ArrayReplicationKey = INDEX_NONE;
};

// A replicated array of FFastArraySerializerItem that sends each connection only the items added, changed or
// removed since what that connection was last sent. The server marks what it changes (MarkItemDirty for an
// added or changed item, MarkArrayDirty after removing items); clients hear of removals before the items go
// (PreReplicatedRemove), then of additions and changes once all of them are in place. Indices given to the
// callbacks are those of the array as it is when the callback runs.
//
// A derived type holds its items and forwards its NetDeltaSerialize to FastArrayDeltaSerialize:
//
//   bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms)
//   {
//       return FFastArraySerializer::FastArrayDeltaSerialize<FMyItem, FMyList>(Items, DeltaParms, *this);
//   }
//   template <> struct TStructOpsTypeTraits<FMyList> : public TStructOpsTypeTraitsBase2<FMyList>
//   {
//       enum { WithNetDeltaSerializer = true };
//   };
USTRUCT()
struct ENGINE_API FFastArraySerializer
{
	GENERATED_BODY()

	// Rises whenever any item is marked dirty or the array is.
	UPROPERTY(NotReplicated)
	int32 ArrayReplicationKey = INDEX_NONE;

	void MarkItemDirty(FFastArraySerializerItem& Item);
	void MarkArrayDirty();

	void PreReplicatedRemove(const TArrayView<int32>& RemovedIndices, int32 FinalSize) {}
	void PostReplicatedAdd(const TArrayView<int32>& AddedIndices, int32 FinalSize) {}
	void PostReplicatedChange(const TArrayView<int32>& ChangedIndices, int32 FinalSize) {}

	template <typename Type, typename SerializerType>
	static bool FastArrayDeltaSerialize(TArray<Type>& Items, FNetDeltaSerializeInfo& DeltaParms, SerializerType& ArraySerializer);

	// Item id to index in the items, rebuilt on clients for each update.
	TMap<int32, int32> ItemMap;

private:
	template <typename Type, typename SerializerType>
	friend class TFastArrayDelta;

	// Largest number of items an update may leave in the array.
	static constexpr uint32 MaxItems = 1 << 20;

	void IncrementArrayReplicationKey();
	template <typename Type>
	void RebuildItemMap(const TArray<Type>& Items);

	int32 IDCounter = 0;
	// On clients: the bytes of items that name objects not known yet, by item id, to be read again.
	TMap<int32, TArray<uint8>> UnmappedItems;
};

// Writes and reads the delta of one fast array; FFastArraySerializer::FastArrayDeltaSerialize runs it.
template <typename Type, typename SerializerType>
class TFastArrayDelta
{
public:
	TFastArrayDelta(TArray<Type>& InItems, SerializerType& InArraySerializer) : Items(InItems), ArraySerializer(InArraySerializer) {}

	// Delta format: array key, removed count, removed ids, changed count, then each changed item's id and fields.
	bool Write(INetDeltaWriter& Writer, TUniquePtr<INetDeltaBaseState>& BaseState)
	{
		const FFastArrayBaseState* Old = static_cast<const FFastArrayBaseState*>(BaseState.Get());
		if (Old && Old->ArrayReplicationKey == ArraySerializer.ArrayReplicationKey)
		{
			return false;
		}
		TUniquePtr<FFastArrayBaseState> New = MakeUnique<FFastArrayBaseState>();
		TArray<int32> Changed;
		for (int32 Index = 0; Index < Items.Num(); ++Index)
		{
			Type& Item = Items[Index];
			if (Item.ReplicationID == INDEX_NONE)
			{
				ArraySerializer.MarkItemDirty(Item);
			}
			New->IDToKey.Add(Item.ReplicationID, Item.ReplicationKey);
			const int32* OldKey = Old ? Old->IDToKey.Find(Item.ReplicationID) : nullptr;
			if (!OldKey || *OldKey != Item.ReplicationKey)
			{
				Changed.Add(Index);
			}
		}
		New->ArrayReplicationKey = ArraySerializer.ArrayReplicationKey;
		TArray<int32> Removed;
		if (Old)
		{
			for (const auto& Pair : Old->IDToKey)
			{
				if (!New->IDToKey.Contains(Pair.Key))
				{
					Removed.Add(Pair.Key);
				}
			}
		}
		BaseState = MoveTemp(New);
		if (Changed.Num() == 0 && Removed.Num() == 0)
		{
			return false;
		}
		Writer.WritePackedUInt32(uint32(ArraySerializer.ArrayReplicationKey));
		Writer.WritePackedUInt32(uint32(Removed.Num()));
		for (int32 ID : Removed)
		{
			Writer.WritePackedUInt32(uint32(ID));
		}
		Writer.WritePackedUInt32(uint32(Changed.Num()));
		for (int32 Index : Changed)
		{
			Writer.WritePackedUInt32(uint32(Items[Index].ReplicationID));
			Writer.WriteStructFields(Type::StaticStruct(), &Items[Index]);
		}
		return true;
	}

	// Reads the whole delta before touching the array, so a malformed one changes nothing.
	bool Read(INetDeltaReader& Reader, bool bCheckOnly)
	{
		ArraySerializer.RebuildItemMap(Items);
		const int32 ArrayKey = int32(Reader.ReadPackedBounded(MAX_uint32));
		const uint32 RemovedCount = Reader.ReadPackedBounded(FMath::Min<uint32>(uint32(Items.Num()), uint32(Reader.GetBytesLeft())));
		TArray<int32> RemovedIndices;
		TSet<int32> RemovedIDs;
		for (uint32 Entry = 0; Entry < RemovedCount && !Reader.IsError(); ++Entry)
		{
			const int32 ID = ReadID(Reader);
			const int32* Index = ArraySerializer.ItemMap.Find(ID);
			if (!Index || RemovedIDs.Contains(ID))
			{
				return false;
			}
			RemovedIDs.Add(ID);
			RemovedIndices.Add(*Index);
		}
		const uint32 ChangedCount = Reader.ReadPackedBounded(FMath::Min<uint32>(FFastArraySerializer::MaxItems, uint32(Reader.GetBytesLeft())));
		TArray<FReceivedItem> Received;
		Received.Reserve(int32(ChangedCount));
		TSet<int32> ReceivedIDs;
		for (uint32 Entry = 0; Entry < ChangedCount && !Reader.IsError(); ++Entry)
		{
			if (!ReadItem(Reader, RemovedIDs, ReceivedIDs, Received))
			{
				return false;
			}
		}
		// The delta is the whole of what the reader holds.
		const int32 FinalSize = Items.Num() - RemovedIndices.Num() + CountAdded(Received);
		if (Reader.IsError() || Reader.GetBytesLeft() != 0 || uint32(FinalSize) > FFastArraySerializer::MaxItems)
		{
			return false;
		}
		if (!bCheckOnly)
		{
			Apply(ArrayKey, RemovedIndices, Received);
		}
		return true;
	}

	// Reads again the items that named objects not known yet; those that now read differently count as changed.
	void UpdateUnmapped(INetDeltaReader& Reader)
	{
		ArraySerializer.RebuildItemMap(Items);
		TArray<int32> ChangedIndices;
		for (auto It = ArraySerializer.UnmappedItems.CreateIterator(); It; ++It)
		{
			const int32* Index = ArraySerializer.ItemMap.Find(It->Key);
			Type Scratch = Index ? Items[*Index] : Type();
			bool bUnresolved = false;
			if (!Index || !Reader.ReadStructFieldsAgain(It->Value, Type::StaticStruct(), &Scratch, bUnresolved))
			{
				It.RemoveCurrent();
				continue;
			}
			if (!Type::StaticStruct()->CompareScriptStruct(&Items[*Index], &Scratch))
			{
				Items[*Index] = MoveTemp(Scratch);
				ChangedIndices.Add(*Index);
			}
			if (!bUnresolved)
			{
				It.RemoveCurrent();
			}
		}
		ChangedIndices.Sort();
		NotifyChanged(ChangedIndices);
	}

private:
	struct FReceivedItem
	{
		int32 ID = INDEX_NONE;
		bool bExisting = false;
		bool bUnresolved = false;
		Type Value;
		TArray<uint8> UnresolvedBytes;
	};

	static int32 ReadID(INetDeltaReader& Reader) { return int32(Reader.ReadPackedBounded(MAX_int32)); }

	// An item may change once per update, and not while it is being removed.
	bool ReadItem(INetDeltaReader& Reader, const TSet<int32>& RemovedIDs, TSet<int32>& ReceivedIDs, TArray<FReceivedItem>& Received)
	{
		const int32 ID = ReadID(Reader);
		if (Reader.IsError() || RemovedIDs.Contains(ID) || ReceivedIDs.Contains(ID))
		{
			return false;
		}
		ReceivedIDs.Add(ID);
		const int32* Index = ArraySerializer.ItemMap.Find(ID);
		FReceivedItem& Item = Received.AddDefaulted_GetRef();
		Item.ID = ID;
		Item.bExisting = Index != nullptr;
		if (Index)
		{
			Item.Value = Items[*Index];
		}
		return Reader.ReadStructFields(Type::StaticStruct(), &Item.Value, Item.bUnresolved, Item.UnresolvedBytes);
	}

	static int32 CountAdded(const TArray<FReceivedItem>& Received)
	{
		int32 Added = 0;
		for (const FReceivedItem& Item : Received)
		{
			Added += Item.bExisting ? 0 : 1;
		}
		return Added;
	}

	void Apply(int32 ArrayKey, TArray<int32>& RemovedIndices, TArray<FReceivedItem>& Received)
	{
		const int32 FinalSize = Items.Num() - RemovedIndices.Num() + CountAdded(Received);
		ArraySerializer.ArrayReplicationKey = ArrayKey;
		RemovedIndices.Sort();
		NotifyRemoved(RemovedIndices, FinalSize);
		for (int32 Position = RemovedIndices.Num() - 1; Position >= 0; --Position)
		{
			ArraySerializer.UnmappedItems.Remove(Items[RemovedIndices[Position]].ReplicationID);
			Items.RemoveAt(RemovedIndices[Position]);
		}
		ArraySerializer.RebuildItemMap(Items);
		TArray<int32> AddedIndices;
		TArray<int32> ChangedIndices;
		for (FReceivedItem& Item : Received)
		{
			Item.Value.ReplicationID = Item.ID;
			Item.Value.MostRecentArrayReplicationKey = ArrayKey;
			const int32 Index = Item.bExisting ? ArraySerializer.ItemMap.FindRef(Item.ID) : Items.Add(MoveTemp(Item.Value));
			(Item.bExisting ? ChangedIndices : AddedIndices).Add(Index);
			if (Item.bExisting)
			{
				Items[Index] = MoveTemp(Item.Value);
			}
			ArraySerializer.UnmappedItems.Remove(Item.ID);
			if (Item.bUnresolved)
			{
				ArraySerializer.UnmappedItems.Add(Item.ID, MoveTemp(Item.UnresolvedBytes));
			}
		}
		ArraySerializer.RebuildItemMap(Items);
		NotifyAdded(AddedIndices, FinalSize);
		ChangedIndices.Sort();
		NotifyChanged(ChangedIndices);
	}

	// Each callback runs only when it has items to tell of.
	void NotifyRemoved(TArray<int32>& RemovedIndices, int32 FinalSize)
	{
		if (RemovedIndices.Num() == 0)
		{
			return;
		}
		for (int32 Index : RemovedIndices)
		{
			Items[Index].PreReplicatedRemove(ArraySerializer);
		}
		ArraySerializer.PreReplicatedRemove(TArrayView<int32>(RemovedIndices), FinalSize);
	}

	void NotifyAdded(TArray<int32>& AddedIndices, int32 FinalSize)
	{
		if (AddedIndices.Num() == 0)
		{
			return;
		}
		for (int32 Index : AddedIndices)
		{
			Items[Index].PostReplicatedAdd(ArraySerializer);
		}
		ArraySerializer.PostReplicatedAdd(TArrayView<int32>(AddedIndices), FinalSize);
	}

	void NotifyChanged(TArray<int32>& ChangedIndices)
	{
		if (ChangedIndices.Num() == 0)
		{
			return;
		}
		for (int32 Index : ChangedIndices)
		{
			Items[Index].PostReplicatedChange(ArraySerializer);
		}
		ArraySerializer.PostReplicatedChange(TArrayView<int32>(ChangedIndices), Items.Num());
	}

	TArray<Type>& Items;
	SerializerType& ArraySerializer;
};

template <typename Type>
void FFastArraySerializer::RebuildItemMap(const TArray<Type>& Items)
{
	ItemMap.Reset();
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		ItemMap.Add(Items[Index].ReplicationID, Index);
	}
}

template <typename Type, typename SerializerType>
bool FFastArraySerializer::FastArrayDeltaSerialize(TArray<Type>& Items, FNetDeltaSerializeInfo& DeltaParms, SerializerType& ArraySerializer)
{
	static_assert(std::is_base_of_v<FFastArraySerializerItem, Type>, "fast array items derive from FFastArraySerializerItem");
	static_assert(std::is_base_of_v<FFastArraySerializer, SerializerType>, "fast arrays derive from FFastArraySerializer");
	TFastArrayDelta<Type, SerializerType> Delta(Items, ArraySerializer);
	bool bResult = false;
	if (DeltaParms.Writer && DeltaParms.BaseState)
	{
		bResult = Delta.Write(*DeltaParms.Writer, *DeltaParms.BaseState);
	}
	else if (DeltaParms.Reader && DeltaParms.bUpdateUnmappedObjects)
	{
		Delta.UpdateUnmapped(*DeltaParms.Reader);
		bResult = true;
	}
	else if (DeltaParms.Reader)
	{
		bResult = Delta.Read(*DeltaParms.Reader, DeltaParms.bCheckOnly);
	}
	DeltaParms.bOutHasMoreUnmapped = ArraySerializer.UnmappedItems.Num() > 0;
	return bResult;
}
