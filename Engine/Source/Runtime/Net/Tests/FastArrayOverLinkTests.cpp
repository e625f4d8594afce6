/*
 * Replicates one changing fast array from a server to three clients over a simulated network that
 * loses and reorders packets. Each frame turns the server object's changes into one reliable
 * message per open link, pumps the network, then applies what arrived to each client's own object.
 * Two clients join at the start and one halfway through 200 steps of random edits. After a quiet
 * period on default network conditions, all must hold the server's items in the same order, with
 * no update refused.
 */
#include <gtest/gtest.h>

#include "FastArrayTestTypes.h"
#include "NetTestLoopback.h"
#include "Math/RandomStream.h"
#include "Net/NetGUIDCache.h"
#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "Net/ObjectReplicator.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Both ends of one client's replication. Object must stay declared before Receiver, whose
// initializer uses it. Sender belongs to the server side and stays null until the server's link is
// open.
struct FFastArrayView
{
	FNetEndpoint* Endpoint = nullptr;
	FNetLink* Link = nullptr;
	UFastArrayTestObject* Object = NewObject<UFastArrayTestObject>();
	FNetGUIDCache GUIDs;
	TUniquePtr<FObjectReplicator> Receiver = MakeUnique<FObjectReplicator>(Object);
	TUniquePtr<FObjectReplicator> Sender;
	int32 RejectedUpdates = 0;
};
}

TEST(FastArrayOverLink, ClientsAndALateJoinerEndWithTheServersItemsUnderLossAndReordering)
{
	FNetTestLoopback World(33);
	World.Network.Conditions.LossRate = 0.2f;
	World.Network.Conditions.ReorderRate = 0.25f;
	World.Network.Conditions.Latency = 0.02;
	FNetEndpoint& Server = World.AddEndpoint(TEXT("server"));
	Server.Listen(4);
	UFastArrayTestObject* Authority = NewObject<UFastArrayTestObject>();
	FNetGUIDCache ServerGUIDs;

	TArray<TUniquePtr<FFastArrayView>> Views;
	auto Join = [&](const TCHAR* Address) {
		FFastArrayView& View = *Views.Emplace_GetRef(new FFastArrayView());
		View.Endpoint = &World.AddEndpoint(Address);
		View.Link = View.Endpoint->Connect(TEXT("server"), World.Network.GetTime());
	};
	auto Frame = [&]() {
		for (TUniquePtr<FFastArrayView>& View : Views)
		{
			FNetLink* ServerSide = Server.FindLink(View->Endpoint->GetTransport().GetLocalAddress());
			if (!ServerSide || !ServerSide->IsOpen())
			{
				continue;
			}
			if (!View->Sender)
			{
				// A new replicator has sent nothing yet, so its first update carries everything
				// the list holds at that moment. That is how the late client catches up.
				View->Sender = MakeUnique<FObjectReplicator>(Authority);
			}
			FNetPacketWriter Writer;
			if (View->Sender->ReplicateProperties(Writer, FReplicationFlags(), ServerGUIDs))
			{
				ServerSide->SendReliable(1, Writer.GetBytes());
			}
		}
		World.Pump(0.02);
		for (TUniquePtr<FFastArrayView>& View : Views)
		{
			FNetMessage Message;
			while (View->Link->PopReceived(Message))
			{
				FNetPacketReader Reader(Message.Payload.GetData(), Message.Payload.Num());
				View->RejectedUpdates += View->Receiver->ReceiveProperties(Reader, View->GUIDs) ? 0 : 1;
			}
		}
	};

	Join(TEXT("first"));
	Join(TEXT("second"));
	FRandomStream Random(8);
	for (int32 Step = 0; Step < 200; ++Step)
	{
		TArray<FFastArrayTestItem>& Items = Authority->List.Items;
		for (int32 Edit = 0; Edit < 5; ++Edit)
		{
			// Half the edits add, a quarter change, a quarter remove.
			const int32 Choice = Random.RandRange(0, 3);
			// An empty list also forces an add, which keeps the upper bound Items.Num() - 1 valid
			// in the other branches.
			if (Choice <= 1 || Items.Num() == 0)
			{
				Authority->AddItem(Step * 10 + Edit);
			}
			else if (Choice == 2)
			{
				FFastArrayTestItem& Item = Items[Random.RandRange(0, Items.Num() - 1)];
				// Always gives a different value: 32 becomes -33, and -33 becomes 32 again.
				Item.Value = -Item.Value - 1;
				Authority->List.MarkItemDirty(Item);
			}
			else
			{
				Items.RemoveAt(Random.RandRange(0, Items.Num() - 1));
				// The removed item can no longer be marked, so the array itself is.
				Authority->List.MarkArrayDirty();
			}
		}
		if (Step == 100)
		{
			Join(TEXT("late"));
		}
		Frame();
	}
	World.Network.Conditions = FLoopbackConditions();
	// These frames make no edits; they give lost and late messages time to get through.
	for (int32 Settle = 0; Settle < 100; ++Settle)
	{
		Frame();
	}
	// About 500 adds and 250 removals are expected, so this guards against comparing nearly empty
	// lists.
	EXPECT_GT(Authority->List.Items.Num(), 100);
	for (const TUniquePtr<FFastArrayView>& View : Views)
	{
		EXPECT_EQ(View->RejectedUpdates, 0);
		const TArray<FFastArrayTestItem>& Expected = Authority->List.Items;
		const TArray<FFastArrayTestItem>& Actual = View->Object->List.Items;
		ASSERT_EQ(Actual.Num(), Expected.Num());
		for (int32 Index = 0; Index < Expected.Num(); ++Index)
		{
			EXPECT_EQ(Actual[Index].ReplicationID, Expected[Index].ReplicationID) << Index;
			EXPECT_EQ(Actual[Index].Value, Expected[Index].Value) << Index;
		}
	}
}
