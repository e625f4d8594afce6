/*
 * Runs whole links between a server and its clients on a simulated network and checks handshake,
 * delivery, closing, time-outs and recovery. A test builds FServerAndClients, calls Open to let
 * the handshakes finish, changes the network conditions, sends, and pumps time forward. Drain then
 * empties a link's received queue, and the payloads are compared with what MakePayload gives for
 * the same index and size.
 */
#include <gtest/gtest.h>

#include "NetTestLoopback.h"
#include "Net/NetPacketWriter.h"

namespace
{
// The first four bytes hold Index, so a receiver can tell which message it got; the rest is a
// pattern that depends on both index and position. A Size below 4 still gives 4 bytes.
TArray<uint8> MakePayload(int32 Index, int32 Size)
{
	TArray<uint8> Payload;
	FNetPacketWriter Writer;
	Writer.WriteUInt32(uint32(Index));
	for (int32 Byte = 4; Byte < Size; ++Byte)
	{
		Writer.WriteUInt8(uint8(Index * 31 + Byte));
	}
	return Writer.GetBytes();
}

TArray<FNetMessage> Drain(FNetLink& Link)
{
	TArray<FNetMessage> Messages;
	FNetMessage Message;
	while (Link.PopReceived(Message))
	{
		Messages.Add(MoveTemp(Message));
	}
	return Messages;
}

struct FServerAndClients : FNetTestLoopback
{
	FNetEndpoint* Server = nullptr;
	TArray<FNetEndpoint*> Clients;
	TArray<FNetLink*> ClientLinks;
	TArray<FNetLink*> ServerLinks;

	explicit FServerAndClients(int32 ClientCount, int32 Seed = 7) : FNetTestLoopback(Seed)
	{
		// Set before the first AddEndpoint, because that call hands Settings to the endpoint it
		// builds.
		Settings.Timeout = 3.0;
		Server = &AddEndpoint(TEXT("server"));
		Server->Listen(8);
		for (int32 Index = 0; Index < ClientCount; ++Index)
		{
			FNetEndpoint& Client = AddEndpoint(FString::Printf(TEXT("client%d"), Index));
			Clients.Add(&Client);
			ClientLinks.Add(Client.Connect(TEXT("server"), Network.GetTime()));
		}
	}

	// Connect in the constructor starts the handshakes, but packets move only while pumping, so
	// the accepted links can be collected only after the pump. ServerLinks keeps what was accepted
	// by then; ServerLinkOf looks a link up afresh.
	void Open()
	{
		Pump(1.0);
		ServerLinks = Server->TakeAcceptedLinks();
	}

	FNetLink* ServerLinkOf(int32 ClientIndex) { return Server->FindLink(FString::Printf(TEXT("client%d"), ClientIndex)); }
};
}

TEST(NetLink, HandshakeOpensOneLinkPerClientEvenWhenHellosAndWelcomesAreLost)
{
	FServerAndClients World(2);
	World.Network.Conditions.LossRate = 0.5f;
	World.Open();
	World.Network.Conditions.LossRate = 0.0f;
	// ServerLinks was filled inside Open, so both clients must have been accepted during the lossy
	// second. This extra time can only help links that are still opening.
	World.Pump(0.5);
	ASSERT_EQ(World.ServerLinks.Num(), 2);
	for (int32 Index = 0; Index < 2; ++Index)
	{
		EXPECT_TRUE(World.ClientLinks[Index]->IsOpen());
		ASSERT_NE(World.ServerLinkOf(Index), nullptr);
		EXPECT_TRUE(World.ServerLinkOf(Index)->IsOpen());
	}
}

TEST(NetLink, ReliableMessagesArriveOnceAndInOrderUnderLossReorderingAndCoalescing)
{
	FServerAndClients World(2);
	World.Open();
	World.Network.Conditions.LossRate = 0.2f;
	World.Network.Conditions.ReorderRate = 0.3f;
	World.Network.Conditions.Latency = 0.03;
	World.Network.Conditions.CoalesceInterval = 0.02;

	// Sizes cross the packet size so some messages travel split.
	const int32 Sizes[] = {4, 100, 1199, 1200, 5000, 40000};
	const int32 MessageCount = 300;
	for (int32 Index = 0; Index < MessageCount; ++Index)
	{
		const int32 Size = Sizes[Index % 6];
		// The messages rotate over channels 0 to 2, yet the check below expects one order across
		// the three, not just an order within each channel.
		World.ClientLinks[0]->SendReliable(Index % 3, MakePayload(Index, Size));
		World.ServerLinkOf(1)->SendReliable(7, MakePayload(Index, Size));
	}
	// One unreliable message a step, so each takes its own chance of loss.
	for (int32 Index = 0; Index < MessageCount; ++Index)
	{
		World.ClientLinks[1]->SendUnreliable(2, MakePayload(Index, 16));
		World.Pump(0.01);
	}
	World.Pump(20.0);

	const TArray<FNetMessage> AtServer = Drain(*World.ServerLinkOf(0));
	const TArray<FNetMessage> AtClient = Drain(*World.ClientLinks[1]);
	for (const TArray<FNetMessage>* Messages : {&AtServer, &AtClient})
	{
		ASSERT_EQ(Messages->Num(), MessageCount);
		for (int32 Index = 0; Index < MessageCount; ++Index)
		{
			EXPECT_TRUE((*Messages)[Index].bReliable);
			EXPECT_EQ((*Messages)[Index].Payload, MakePayload(Index, Sizes[Index % 6])) << "message " << Index;
		}
	}
	// Message 4 was sent on channel 4 % 3 = 1, which shows that the channel number travels too.
	EXPECT_EQ(AtServer[4].Channel, 1);
	EXPECT_EQ(World.ClientLinks[0]->GetReliableBacklog(), 0);

	// Unreliable ones: some lost, none twice, none corrupted.
	const TArray<FNetMessage> Unreliable = Drain(*World.ServerLinkOf(1));
	TSet<uint32> Seen;
	for (const FNetMessage& Message : Unreliable)
	{
		EXPECT_FALSE(Message.bReliable);
		// Two bytes are enough for indices below 300: 299 arrives as 43 and 1, and 43 + 1 * 256 =
		// 299.
		const uint32 Index = uint32(Message.Payload[0]) | uint32(Message.Payload[1]) << 8;
		EXPECT_FALSE(Seen.Contains(Index));
		Seen.Add(Index);
		EXPECT_EQ(Message.Payload, MakePayload(int32(Index), 16));
	}
	EXPECT_GT(Unreliable.Num(), 0);
	EXPECT_LT(Unreliable.Num(), MessageCount);
}

TEST(NetLink, SilenceTimesOutAndCloseReachesTheOtherSide)
{
	FServerAndClients World(2);
	World.Open();
	World.ClientLinks[0]->Close();
	World.Pump(0.1);
	EXPECT_EQ(World.ClientLinks[0]->GetCloseReason(), ENetCloseReason::ClosedHere);
	EXPECT_EQ(World.ServerLinks[0]->GetCloseReason(), ENetCloseReason::ClosedByRemote);

	// Everything from the server is lost: the client hears nothing and gives up; so does the server.
	World.Network.Conditions.LossRate = 1.0f;
	// The time-out is 3.0 seconds: after 2.5 the link must still be open, and one more second
	// takes it past the limit.
	World.Pump(2.5);
	EXPECT_TRUE(World.ClientLinks[1]->IsOpen());
	World.Pump(1.0);
	EXPECT_EQ(World.ClientLinks[1]->GetCloseReason(), ENetCloseReason::TimedOut);
	EXPECT_EQ(World.ServerLinks[1]->GetCloseReason(), ENetCloseReason::TimedOut);

	World.Server->PurgeClosedLinks();
	EXPECT_EQ(World.Server->GetLinks().Num(), 0);
}

TEST(NetLink, ConnectingToNoOneTimesOut)
{
	FNetTestLoopback World;
	World.Settings.Timeout = 1.0;
	FNetEndpoint& Client = World.AddEndpoint(TEXT("client"));
	FNetLink* Link = Client.Connect(TEXT("nobody"), 0.0);
	World.Pump(1.5);
	EXPECT_EQ(Link->GetCloseReason(), ENetCloseReason::TimedOut);
}

TEST(NetLink, ServerRefusesLinksBeyondItsLimitAndReplacesARestartedClient)
{
	FServerAndClients World(3);
	// Lowers the limit from 8 to 2 before the first pump, so the server has not handled a hello
	// yet.
	World.Server->Listen(2);
	World.Open();
	EXPECT_EQ(World.ServerLinks.Num(), 2);
	EXPECT_FALSE(World.ClientLinks[2]->IsOpen());

	// The same address says hello again with a new nonce: a new link, the old one closed.
	FNetLink* Old = World.ServerLinkOf(0);
	FNetLink* Restarted = World.Clients[0]->Connect(TEXT("server"), World.Network.GetTime());
	World.Pump(0.5);
	EXPECT_EQ(Old->GetState(), ENetLinkState::Closed);
	EXPECT_TRUE(Restarted->IsOpen());
	ASSERT_NE(World.ServerLinkOf(0), nullptr);
	EXPECT_NE(World.ServerLinkOf(0), Old);
}

TEST(NetLink, ALinkCarriesOnAfterAnOutageShorterThanTheTimeOut)
{
	FServerAndClients World(1);
	World.Open();
	for (int32 Index = 0; Index < 50; ++Index)
	{
		// 50 messages of 30000 bytes make 1.5 million bytes of backlog, enough to keep the client
		// sending through the whole outage.
		World.ClientLinks[0]->SendReliable(0, MakePayload(Index, 30000));
	}
	// Thousands of packets are lost meanwhile, so the first one through is far ahead of the last one seen.
	World.Network.Conditions.LossRate = 1.0f;
	// Two seconds of silence stay below the 3.0 second time-out, so neither side may give up.
	World.Pump(2.0);
	EXPECT_GT(World.ClientLinks[0]->GetPacketsSent(), 5000);
	World.Network.Conditions.LossRate = 0.0f;
	World.Pump(5.0);
	ASSERT_TRUE(World.ServerLinks[0]->IsOpen());
	const TArray<FNetMessage> Messages = Drain(*World.ServerLinks[0]);
	ASSERT_EQ(Messages.Num(), 50);
	EXPECT_EQ(Messages[49].Payload, MakePayload(49, 30000));
}
