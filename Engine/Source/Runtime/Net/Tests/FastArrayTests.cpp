/*
 * Tests fast array replication without a network: bytes captured from a server object's replicator
 * are handed straight to a client's. FFastArrayTrio holds one server and two clients, with a
 * separate sender per client, so each client's updates depend only on what its own sender has
 * already captured. Tests edit and mark the server's list, replicate, then compare items and the
 * recorded callbacks. They cover callback order, update size, late joining, references that
 * resolve later, and damaged input, which must leave the array and its callbacks as they were.
 */
#include <gtest/gtest.h>

#include "FastArrayTestTypes.h"
#include "Math/RandomStream.h"
#include "Net/NetGUIDCache.h"
#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "Net/ObjectReplicator.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

namespace
{
// One server object and two client objects, each client with its own sending replicator (its connection's base state).
struct FFastArrayTrio
{
	FNetGUIDCache ServerGUIDs;
	FNetGUIDCache ClientGUIDs[2];
	UFastArrayTestObject* Server = NewObject<UFastArrayTestObject>();
	UFastArrayTestObject* Clients[2] = {NewObject<UFastArrayTestObject>(), NewObject<UFastArrayTestObject>()};
	// Senders and Receivers are built from Server and Clients, so they must stay declared after
	// them.
	TUniquePtr<FObjectReplicator> Senders[2] = {MakeUnique<FObjectReplicator>(Server), MakeUnique<FObjectReplicator>(Server)};
	FObjectReplicator Receivers[2] = {FObjectReplicator(Clients[0]), FObjectReplicator(Clients[1])};

	// Capturing moves the sender's base state forward even if the bytes are never delivered. A
	// second capture with no newly marked change returns an empty array.
	TArray<uint8> Capture(int32 Client)
	{
		FNetPacketWriter Writer;
		Senders[Client]->ReplicateProperties(Writer, FReplicationFlags(), ServerGUIDs);
		return Writer.GetBytes();
	}

	bool Deliver(int32 Client, const TArray<uint8>& Bytes)
	{
		// No bytes means there was nothing to send, which counts as success without calling the
		// receiver.
		if (Bytes.Num() == 0)
		{
			return true;
		}
		FNetPacketReader Reader(Bytes.GetData(), Bytes.Num());
		// Reading must also end exactly at the last byte, so leftovers count as a failure.
		return Receivers[Client].ReceiveProperties(Reader, ClientGUIDs[Client]) && Reader.AtEnd();
	}

	// Bytes sent to the client.
	int32 Replicate(int32 Client)
	{
		const TArray<uint8> Bytes = Capture(Client);
		EXPECT_TRUE(Deliver(Client, Bytes));
		return Bytes.Num();
	}

	TArray<FString> TakeCalls(int32 Client)
	{
		// Empties the log, so the next check sees only callbacks that came after this one.
		TArray<FString> Calls = MoveTemp(Clients[Client]->List.Calls);
		Clients[Client]->List.Calls.Reset();
		return Calls;
	}

	void ExpectSameItems(int32 Client) const
	{
		const TArray<FFastArrayTestItem>& Expected = Server->List.Items;
		const TArray<FFastArrayTestItem>& Actual = Clients[Client]->List.Items;
		// A count mismatch leaves this function before the loop can index past the shorter array;
		// the calling test goes on.
		ASSERT_EQ(Actual.Num(), Expected.Num()) << Client;
		for (int32 Index = 0; Index < Expected.Num(); ++Index)
		{
			EXPECT_EQ(Actual[Index].ReplicationID, Expected[Index].ReplicationID) << Client << " " << Index;
			EXPECT_EQ(Actual[Index].Value, Expected[Index].Value) << Client << " " << Index;
		}
	}
};

void RemoveItemWithValue(FFastArrayTestList& List, int32 Value)
{
	List.Items.RemoveAll([Value](const FFastArrayTestItem& Item) { return Item.Value == Value; });
	List.MarkArrayDirty();
}
}

TEST(FastArray, AddsChangesAndRemovesArriveWithCallbacksInTheEngineOrder)
{
	FFastArrayTrio Trio;
	Trio.Server->Before = 1;
	Trio.Server->AddItem(10);
	// LocalOnly is set on the server only to show that it does not travel: the clients must still
	// have 0.
	Trio.Server->AddItem(20).LocalOnly = 7;
	Trio.Server->AddItem(30);
	Trio.Server->After = 2;
	for (int32 Client = 0; Client < 2; ++Client)
	{
		Trio.Replicate(Client);
		EXPECT_EQ(Trio.TakeCalls(Client), TArray<FString>({TEXT("PostAdd 10"), TEXT("PostAdd 20"), TEXT("PostAdd 30"), TEXT("Add [0,1,2] 3")}));
		Trio.ExpectSameItems(Client);
		EXPECT_EQ(Trio.Clients[Client]->Before, 1);
		EXPECT_EQ(Trio.Clients[Client]->After, 2);
		EXPECT_EQ(Trio.Clients[Client]->List.Items[1].LocalOnly, 0);
	}

	// This reference has to be used before the removal and adds below, which shift or reallocate
	// Items.
	FFastArrayTestItem& Changed = Trio.Server->List.Items[1];
	Changed.Value = 21;
	Trio.Server->List.MarkItemDirty(Changed);
	RemoveItemWithValue(Trio.Server->List, 10);
	Trio.Server->AddItem(40);
	Trio.Server->AddItem(50);
	for (int32 Client = 0; Client < 2; ++Client)
	{
		// The client goes from 10, 20, 30 to 21, 30, 40, 50. The removed index 0 counts in the old
		// array, while added 2, 3 and changed 0 count in the new one. Every array callback gets
		// the final size, 4.
		Trio.Replicate(Client);
		// Removals are heard while the items are still there; additions and changes once all are in place.
		EXPECT_EQ(Trio.TakeCalls(Client), TArray<FString>({TEXT("PreRemove 10"), TEXT("Remove [0] 4"), TEXT("PostAdd 40"),
			TEXT("PostAdd 50"), TEXT("Add [2,3] 4"), TEXT("PostChange 21 null"), TEXT("Change [0] 4")}));
		Trio.ExpectSameItems(Client);
	}

	Trio.Server->List.Items.Reset();
	Trio.Server->List.MarkArrayDirty();
	Trio.Replicate(0);
	// Client 0 never saw the items go one by one, so a single update removes all four, with
	// indices from before the removal.
	EXPECT_EQ(Trio.TakeCalls(0), TArray<FString>({TEXT("PreRemove 21"), TEXT("PreRemove 30"), TEXT("PreRemove 40"),
		TEXT("PreRemove 50"), TEXT("Remove [0,1,2,3] 0")}));
	EXPECT_EQ(Trio.Clients[0]->List.Items.Num(), 0);
}

TEST(FastArray, OnlyWhatChangedSinceEachConnectionsLastUpdateTravels)
{
	FFastArrayTrio Trio;
	for (int32 Value = 0; Value < 200; ++Value)
	{
		Trio.Server->AddItem(Value);
	}
	// The size of an update with all 200 items, kept as the yardstick for the single-item update
	// below.
	const int32 Full = Trio.Replicate(0);
	Trio.Replicate(1);
	EXPECT_EQ(Trio.Capture(0).Num(), 0);

	// A change the server does not mark is not seen, as in the engine.
	Trio.Server->List.Items[5].Value = 1005;
	EXPECT_EQ(Trio.Capture(0).Num(), 0);

	Trio.Server->List.MarkItemDirty(Trio.Server->List.Items[5]);
	const int32 OneItem = Trio.Replicate(0);
	EXPECT_LT(OneItem * 20, Full);
	// The log still holds the callbacks of the first 200 adds, so only its last entry is compared.
	EXPECT_EQ(Trio.TakeCalls(0).Last(), TEXT("Change [5] 200"));

	// Client 1 missed that update: its next one carries both changes, client 0's only the new one.
	Trio.Server->List.Items[9].Value = 1009;
	Trio.Server->List.MarkItemDirty(Trio.Server->List.Items[9]);
	const int32 ToClient0 = Trio.Replicate(0);
	const int32 ToClient1 = Trio.Replicate(1);
	// Both updates carry one marked item with the same fields, so their sizes match.
	EXPECT_EQ(ToClient0, OneItem);
	EXPECT_GT(ToClient1, ToClient0);
	EXPECT_EQ(Trio.TakeCalls(0).Last(), TEXT("Change [9] 200"));
	// Two separately marked changes reach client 1 as one callback, since its sender captured
	// nothing in between.
	EXPECT_EQ(Trio.TakeCalls(1).Last(), TEXT("Change [5,9] 200"));
	Trio.ExpectSameItems(0);
	Trio.ExpectSameItems(1);
}

TEST(FastArray, ALateJoinerGetsTheWholeArrayOfFiveThousandItems)
{
	FFastArrayTrio Trio;
	for (int32 Value = 0; Value < 5100; ++Value)
	{
		Trio.Server->AddItem(Value);
	}
	Trio.Replicate(0);
	// Marks 102 items, from index 0 to 5050. Item 0 is marked although its value stays 0.
	for (int32 Index = 0; Index < 5100; Index += 50)
	{
		Trio.Server->List.Items[Index].Value = -Index;
		Trio.Server->List.MarkItemDirty(Trio.Server->List.Items[Index]);
	}
	// Takes out indices 100 to 199, including the just changed 100 and 150, which leaves 5000
	// items.
	Trio.Server->List.Items.RemoveAt(100, 100);
	Trio.Server->List.MarkArrayDirty();
	Trio.Replicate(0);
	Trio.ExpectSameItems(0);

	// A connection that opens now starts from nothing.
	Trio.Senders[1] = MakeUnique<FObjectReplicator>(Trio.Server);
	Trio.Replicate(1);
	Trio.ExpectSameItems(1);
	const TArray<FString> Calls = Trio.TakeCalls(1);
	// 5000 item callbacks plus one for the array. Any removal or change callback would raise the
	// count, so the late client must see only adds.
	ASSERT_EQ(Calls.Num(), 5001);
	EXPECT_TRUE(Calls.Last().StartsWith(TEXT("Add [0,1,2,")));
	EXPECT_TRUE(Calls.Last().EndsWith(TEXT(",4998,4999] 5000")));
}

TEST(FastArray, AReferenceThatResolvesLateReportsTheItemChangedAgain)
{
	FFastArrayTrio Trio;
	UNetTestObject* ServerOther = NewObject<UNetTestObject>();
	// Only the server's cache knows this id. The client therefore receives a reference it cannot
	// resolve, leaves Ref null and keeps it pending.
	Trio.ServerGUIDs.GetOrAssignDynamicId(ServerOther);
	Trio.Server->AddItem(1);
	Trio.Server->AddItem(2).Ref = ServerOther;
	Trio.Replicate(0);
	EXPECT_EQ(Trio.TakeCalls(0), TArray<FString>({TEXT("PostAdd 1"), TEXT("PostAdd 2"), TEXT("Add [0,1] 2")}));
	EXPECT_EQ(Trio.Clients[0]->List.Items[1].Ref, nullptr);
	EXPECT_TRUE(Trio.Receivers[0].HasPendingReferences());

	// Nothing has been registered since, so this attempt must stay silent instead of reporting a
	// change.
	Trio.Receivers[0].ResolvePendingReferences(Trio.ClientGUIDs[0]);
	EXPECT_EQ(Trio.TakeCalls(0).Num(), 0);

	UNetTestObject* ClientOther = NewObject<UNetTestObject>();
	// The title is set before resolving because the change callback prints it. The server's object
	// has no such title, so "Other" shows that Ref points at the client's own object.
	ClientOther->Title = TEXT("Other");
	// Ties the server's id to the client's object, which is what lets the next resolve succeed.
	Trio.ClientGUIDs[0].RegisterDynamic(Trio.ServerGUIDs.FindDynamicId(ServerOther), ClientOther);
	Trio.Receivers[0].ResolvePendingReferences(Trio.ClientGUIDs[0]);
	EXPECT_EQ(Trio.Clients[0]->List.Items[1].Ref, ClientOther);
	EXPECT_EQ(Trio.TakeCalls(0), TArray<FString>({TEXT("PostChange 2 Other"), TEXT("Change [1] 2")}));
	EXPECT_FALSE(Trio.Receivers[0].HasPendingReferences());

	// An item removed while its reference is unresolved is forgotten with it.
	UNetTestObject* Missing = NewObject<UNetTestObject>();
	Trio.ServerGUIDs.GetOrAssignDynamicId(Missing);
	Trio.Server->AddItem(3).Ref = Missing;
	Trio.Replicate(0);
	EXPECT_TRUE(Trio.Receivers[0].HasPendingReferences());
	RemoveItemWithValue(Trio.Server->List, 3);
	// The removal must also drop the pending entry; otherwise the receiver would go on waiting for
	// an item that is gone.
	Trio.Replicate(0);
	EXPECT_FALSE(Trio.Receivers[0].HasPendingReferences());
}

TEST(FastArray, CorruptDeltasAreRefusedWithoutChangingTheArray)
{
	FFastArrayTrio Trio;
	Trio.Server->AddItem(10);
	Trio.Server->AddItem(20);
	Trio.Server->AddItem(30);
	Trio.Replicate(0);
	Trio.TakeCalls(0);
	// The hand-built updates name properties by replication index, so the indices are looked up
	// instead of assumed.
	const uint32 ListIndex = FindFProperty<FProperty>(UFastArrayTestObject::StaticClass(), TEXT("List"))->RepIndex;
	const uint32 AfterIndex = FindFProperty<FProperty>(UFastArrayTestObject::StaticClass(), TEXT("After"))->RepIndex;
	const uint32 SecondIndex = FindFProperty<FProperty>(UFastArrayTestObject::StaticClass(), TEXT("Second"))->RepIndex;

	// Delta: array key, removed count and ids, changed count and (id, Value as 4 bytes, Ref as one null tag byte).
	auto Delta = [](std::initializer_list<uint32> Packed, std::initializer_list<uint8> Tail) {
		// Packed values all come before the raw bytes, so a second changed item, its id included,
		// has to be spelled out in Tail.
		FNetPacketWriter Writer;
		for (uint32 Value : Packed)
		{
			Writer.WritePackedUInt32(Value);
		}
		for (uint8 Byte : Tail)
		{
			Writer.WriteUInt8(Byte);
		}
		return Writer.GetBytes();
	};
	// Wraps a delta as the List property of a whole update. ExtraLength makes the stated length
	// larger than the bytes that follow; After appends a second property and raises the property
	// count to 2.
	auto Update = [ListIndex](const TArray<uint8>& DeltaBytes, int32 ExtraLength = 0, std::initializer_list<uint8> After = {}) {
		FNetPacketWriter Writer;
		Writer.WritePackedUInt32(After.size() > 0 ? 2 : 1);
		Writer.WritePackedUInt32(ListIndex);
		Writer.WritePackedUInt32(0);
		Writer.WritePackedUInt32(uint32(DeltaBytes.Num() + ExtraLength));
		Writer.WriteBytes(DeltaBytes.GetData(), DeltaBytes.Num());
		for (uint8 Byte : After)
		{
			Writer.WriteUInt8(Byte);
		}
		return Writer.GetBytes();
	};
	// Key 9, one removal of id 0, one change of id 1 with Value 21 and a null Ref. Applied to 10,
	// 20, 30 it leaves 21, 30.
	const TArray<uint8> Good = Update(Delta({9, 1, 0, 1, 1}, {21, 0, 0, 0, 0}));
	// The client holds ids 0, 1 and 2 here. Most cases break one rule inside the delta. The last
	// two put a valid delta before a bad property, so the receiver must not let the first take
	// effect when the second is refused.
	const struct
	{
		const char* Name;
		TArray<uint8> Bytes;
	} Cases[] = {
		{"unknown id removed", Update(Delta({9, 1, 7, 0}, {}))},
		{"same id removed twice", Update(Delta({9, 2, 0, 0, 0}, {}))},
		{"more removed than items", Update(Delta({9, 4, 0, 1, 2, 0, 0}, {}))},
		{"same id changed twice", Update(Delta({9, 0, 2, 1}, {21, 0, 0, 0, 0, 1, 22, 0, 0, 0, 0}))},
		{"id removed and changed", Update(Delta({9, 1, 1, 1, 1}, {21, 0, 0, 0, 0}))},
		{"id past the largest", Update(Delta({9, 0, 1, 0x80000000u}, {21, 0, 0, 0, 0}))},
		{"more changed than bytes", Update(Delta({9, 0, 50, 1}, {21, 0, 0, 0, 0}))},
		{"item fields cut short", Update(Delta({9, 0, 1, 1}, {21, 0, 0}))},
		{"unknown reference kind", Update(Delta({9, 0, 1, 1}, {21, 0, 0, 0, 9}))},
		{"bytes left in the delta", Update(Delta({9, 0, 1, 1}, {21, 0, 0, 0, 0, 5}))},
		{"delta longer than the packet", Update(Delta({9, 0, 1, 1}, {21, 0, 0, 0, 0}), 3)},
		{"good delta then a bad value", Update(Delta({9, 0, 1, 1}, {21, 0, 0, 0, 0}), 0, {uint8(AfterIndex), 5, 1, 0, 0, 0})},
		{"good delta then a bad one", Update(Delta({9, 0, 1, 1}, {21, 0, 0, 0, 0}), 0, {uint8(SecondIndex), 0, 2, 9, 1})},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_FALSE(Trio.Deliver(0, Case.Bytes)) << Case.Name;
		// The server's list does not change during these cases, so it still shows what the client
		// should hold.
		Trio.ExpectSameItems(0);
		EXPECT_EQ(Trio.TakeCalls(0).Num(), 0) << Case.Name;
	}
	// The same receiver must still accept a valid update after all the refusals. From here client
	// 0 differs from the server, so the result is checked by value.
	EXPECT_TRUE(Trio.Deliver(0, Good));
	EXPECT_EQ(Trio.TakeCalls(0),
		TArray<FString>({TEXT("PreRemove 10"), TEXT("Remove [0] 2"), TEXT("PostChange 21 null"), TEXT("Change [0] 2")}));
	EXPECT_EQ(Trio.Clients[0]->List.Items[0].Value, 21);

	// Random damage to a real update: refused ones leave the array and its callbacks untouched.
	Trio.Server->AddItem(40);
	Trio.Server->AddItem(50);
	// Client 1 has received nothing so far, so this is a full update adding all five items.
	const TArray<uint8> Seed = Trio.Capture(1);
	// The fixed seed repeats the same damage on each run, so a reported iteration can be
	// reproduced.
	FRandomStream Random(5);
	for (int32 Iteration = 0; Iteration < 5000; ++Iteration)
	{
		TArray<uint8> Bytes = Seed;
		const int32 At = Random.RandRange(0, Bytes.Num() - 1);
		// Either flips one bit of the byte at At or cuts the data there; At 0 can leave no bytes
		// at all.
		Random.RandRange(0, 1) == 0 ? void(Bytes[At] ^= uint8(1 << Random.RandRange(0, 7))) : Bytes.SetNum(At);
		// Some damaged updates are still accepted and change the list, so a refusal is compared
		// with the state just before it, not with the server.
		const TArray<FFastArrayTestItem> Before = Trio.Clients[1]->List.Items;
		FNetPacketReader Reader(Bytes.GetData(), Bytes.Num());
		// Calls the receiver directly because Deliver would skip empty input and report leftover
		// bytes as a failure even after the update was applied.
		if (!Trio.Receivers[1].ReceiveProperties(Reader, Trio.ClientGUIDs[1]))
		{
			ASSERT_EQ(Trio.Clients[1]->List.Items.Num(), Before.Num()) << Iteration;
			for (int32 Index = 0; Index < Before.Num(); ++Index)
			{
				ASSERT_EQ(Trio.Clients[1]->List.Items[Index].Value, Before[Index].Value) << Iteration;
			}
			ASSERT_EQ(Trio.TakeCalls(1).Num(), 0) << Iteration;
		}
		// Drops callbacks of accepted updates, which would otherwise count against the next
		// refused one.
		Trio.TakeCalls(1);
	}
}
