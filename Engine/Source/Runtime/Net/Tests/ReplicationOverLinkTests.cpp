/*
 * Replicates one server object to three clients over lossy links and checks that their copies end
 * up equal to it. In each frame the server writes a client's changes and sends them reliably, the
 * network is pumped, and the clients apply what arrived. The third client joins halfway, when the
 * object already has a long array.
 */
#include <gtest/gtest.h>

#include "NetTestLoopback.h"
#include "NetTestTypes.h"
#include "Net/NetGUIDCache.h"
#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "Net/ObjectReplicator.h"
#include "Misc/CString.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// The replicated object's state that every side must end up agreeing on.
void ExpectSameState(const UNetTestObject* Server, const UNetTestObject* Client, bool bOwner)
{
	EXPECT_EQ(Client->Health, Server->Health);
	EXPECT_EQ(Client->Title, Server->Title);
	EXPECT_EQ(Client->Entries, Server->Entries);
	// A property withheld by its condition must still have its default 0 on the client.
	EXPECT_EQ(Client->OwnerSecret, bOwner ? Server->OwnerSecret : 0);
	EXPECT_EQ(Client->ForOthers, bOwner ? 0 : Server->ForOthers);
}

// Keeps both halves of one connection: Endpoint, Link, Object, GUIDs and Receiver belong to the
// client, while Sender and bInitialSent are the server's record of what it sent there.
struct FRemoteView
{
	FNetEndpoint* Endpoint = nullptr;
	FNetLink* Link = nullptr;
	UNetTestObject* Object = NewObject<UNetTestObject>();
	FNetGUIDCache GUIDs;
	// Reads Object, so it must stay declared after it.
	TUniquePtr<FObjectReplicator> Receiver = MakeUnique<FObjectReplicator>(Object);
	TUniquePtr<FObjectReplicator> Sender;
	bool bInitialSent = false;
	bool bOwner = false;
	int32 RejectedUpdates = 0;
};
}

TEST(ReplicationOverLink, ClientsAndALateJoinerConvergeUnderLossAndReordering)
{
	FNetTestLoopback World(21);
	World.Network.Conditions.LossRate = 0.2f;
	World.Network.Conditions.ReorderRate = 0.25f;
	World.Network.Conditions.Latency = 0.02;
	FNetEndpoint& Server = World.AddEndpoint(TEXT("server"));
	Server.Listen(4);
	UNetTestObject* Authority = NewObject<UNetTestObject>();
	FNetGUIDCache ServerGUIDs;

	TArray<TUniquePtr<FRemoteView>> Views;
	auto Join = [&](const TCHAR* Address, bool bOwner) {
		// Each view has its own allocation, so it stays in place when Views grows.
		FRemoteView& View = *Views.Emplace_GetRef(new FRemoteView());
		View.Endpoint = &World.AddEndpoint(Address);
		View.Link = View.Endpoint->Connect(TEXT("server"), World.Network.GetTime());
		View.bOwner = bOwner;
	};
	auto Frame = [&]() {
		for (TUniquePtr<FRemoteView>& View : Views)
		{
			FNetLink* ServerSide = Server.FindLink(View->Endpoint->GetTransport().GetLocalAddress());
			// Until the handshake is done nothing is captured, so no change is marked as sent
			// without a link to carry it.
			if (!ServerSide || !ServerSide->IsOpen())
			{
				continue;
			}
			if (!View->Sender)
			{
				// Made when the link opens, so a late client's first update covers the state at
				// that time.
				View->Sender = MakeUnique<FObjectReplicator>(Authority);
			}
			FReplicationFlags Flags;
			Flags.bNetOwner = View->bOwner;
			Flags.bNetSimulated = !View->bOwner;
			Flags.bNetInitial = !View->bInitialSent;
			FNetPacketWriter Writer;
			if (View->Sender->ReplicateProperties(Writer, Flags, ServerGUIDs))
			{
				// The sender does not repeat what it has written, so a lost or reordered update
				// would leave the client wrong. Reliable sending rules out both.
				ServerSide->SendReliable(1, Writer.GetBytes());
				View->bInitialSent = true;
			}
		}
		World.Pump(0.02);
		for (TUniquePtr<FRemoteView>& View : Views)
		{
			FNetMessage Message;
			while (View->Link->PopReceived(Message))
			{
				FNetPacketReader Reader(Message.Payload.GetData(), Message.Payload.Num());
				View->RejectedUpdates += View->Receiver->ReceiveProperties(Reader, View->GUIDs) ? 0 : 1;
			}
		}
	};

	Join(TEXT("owner"), true);
	Join(TEXT("other"), false);
	for (int32 Step = 0; Step < 200; ++Step)
	{
		// Integer division lowers Health every second step, from 100 at step 0 to 1 at step 199.
		Authority->Health = 100 - Step / 2;
		Authority->Title = FString::Printf(TEXT("Step %d"), Step / 7);
		Authority->OwnerSecret = Step;
		Authority->ForOthers = -Step;
		if (Step % 10 == 0)
		{
			FNetTestEntry& Entry = Authority->Entries.AddDefaulted_GetRef();
			Entry.Id = Step;
			Entry.Label = TEXT("added");
		}
		if (Step == 100)
		{
			// The array has 11 entries by now, one from every tenth step including this one.
			// Growing it to 3000 makes the late client's first update large.
			Authority->Entries.SetNum(3000);
			Join(TEXT("late"), false);
		}
		Frame();
	}
	World.Network.Conditions = FLoopbackConditions();
	// The object no longer changes, so these two simulated seconds serve to deliver what is still
	// on its way.
	for (int32 Settle = 0; Settle < 100; ++Settle)
	{
		Frame();
	}
	for (const TUniquePtr<FRemoteView>& View : Views)
	{
		ExpectSameState(Authority, View->Object, View->bOwner);
		EXPECT_EQ(View->RejectedUpdates, 0);
	}
	// Notifies saw whole updates in order: the health only ever went down.
	int32 LastHealth = 101;
	for (const FString& Note : Views[0]->Object->Notes)
	{
		if (Note.StartsWith(TEXT("Health ")))
		{
			// For "Health 100->99 Title=..." this leaves "100->99 Title=...". The first '-' is at
			// 3, so Left(3) is 100 and Mid(5) starts at 99, where Atoi stops at the space. This
			// relies on Health not being negative, and its lowest value here is 1.
			const FString Numbers = Note.Mid(7);
			int32 Arrow = INDEX_NONE;
			ASSERT_TRUE(Numbers.FindChar(TEXT('-'), Arrow));
			const int32 Old = FCString::Atoi(*Numbers.Left(Arrow));
			const int32 New = FCString::Atoi(*Numbers.Mid(Arrow + 2));
			EXPECT_LT(New, Old);
			// Updates applied out of order would show an old value above the last one noted. The
			// start value 101 lets the first note pass.
			EXPECT_LE(Old, LastHealth);
			LastHealth = New;
		}
	}
	EXPECT_EQ(LastHealth, Authority->Health);
}
