/*
 * Feeds a listening server hand-built bytes from a peer on a loopback network and watches the link
 * it keeps for that peer. Packets start out well formed and are then bent, by hand in the first
 * tests and at random in the last. The checks rest on three things: the link's count of malformed
 * packets, its close reason, and the messages that can be popped from it. Link is a plain pointer
 * owned by the server, so it has to be looked up again after links are purged.
 */
#include <gtest/gtest.h>

#include "NetHostilePackets.h"
#include "NetTestLoopback.h"

namespace
{
// A peer that speaks the protocol by hand: it says hello, then sends whatever bytes the test gives it.
struct FAttackedServer : FNetTestLoopback
{
	// Set in the constructor body from AddEndpoint, once the base with its Network exists.
	FNetEndpoint* Server = nullptr;
	FLoopbackNetTransport Attacker;
	FNetLink* Link = nullptr;

	FAttackedServer() : Attacker(Network, TEXT("attacker"))
	{
		Server = &AddEndpoint(TEXT("server"));
		Server->Listen(4);
		SayHello(11);
	}

	void SayHello(uint32 Nonce)
	{
		FNetPacketWriter Hello;
		FNetLink::WriteHello(Hello, Nonce);
		Raw(Hello.GetBytes());
		Link = Server->FindLink(TEXT("attacker"));
	}

	// Pumps before returning, so the server has handled the bytes and a test can check Link at
	// once. The server's replies are read and thrown away.
	void Raw(const TArray<uint8>& Bytes)
	{
		Attacker.Send(TEXT("server"), Bytes.GetData(), Bytes.Num());
		Pump(0.02);
		TArray<FNetDatagram> Ignored;
		Attacker.Receive(Ignored);
	}
};

TArray<uint8> Bytes(std::initializer_list<uint8> Values)
{
	return TArray<uint8>(Values);
}
}

TEST(NetHostilePackets, EachMalformedPacketIsDroppedWithoutTouchingTheStreamAndTooManyCloseTheLink)
{
	FAttackedServer World;
	ASSERT_NE(World.Link, nullptr);

	TArray<uint8> Partial = MakeRawDataPacket(1, {MakeReliableBunch(0, Bytes({1}))});
	Partial.SetNum(Partial.Num() - 3);
	FRawBunch PartialUnreliable;
	// 2 marks a piece of a split message. It is set here without the reliable flag, a mix the link
	// refuses.
	PartialUnreliable.Flags = 2;
	FRawBunch UnknownFlag = MakeReliableBunch(0, Bytes({1}));
	UnknownFlag.Flags |= 8;
	TArray<uint8> LengthBeyondEnd = MakeRawDataPacket(1, {MakeReliableBunch(0, Bytes({1, 2, 3}))});
	// The bunch still states a length of three, but only two payload bytes are left.
	LengthBeyondEnd.RemoveAt(LengthBeyondEnd.Num() - 1);
	TArray<uint8> Trailing = MakeRawDataPacket(1, {});
	Trailing.Add(0);
	TArray<uint8> HugeCount = MakeRawDataPacket(1, {});
	// In a packet without bunches the last byte is the bunch count, so it is cut off and another
	// count put in its place. 0xAC 0x02 packs 0x2C + 2 * 128 = 300.
	HugeCount.SetNum(HugeCount.Num() - 1);
	HugeCount.Append({0xAC, 0x02});
	TArray<uint8> OverlongVarint = MakeRawDataPacket(1, {});
	OverlongVarint.SetNum(OverlongVarint.Num() - 1);
	// Six bytes for one packed number, one more than a 32-bit value can need.
	OverlongVarint.Append({0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
	// The last four bytes repeat 11, the nonce this peer said hello with.
	TArray<uint8> Welcome = Bytes({FNetLink::Packet_Welcome, 0x31, 0x4E, 0x53, 0x54, 11, 0, 0, 0});

	// The data packets here share packet number 1. That works because a dropped packet does not
	// use its number up; otherwise the later ones would pass as duplicates, which are not counted
	// as malformed.
	const struct
	{
		const char* Name;
		TArray<uint8> Packet;
	} Cases[] = {
		{"unknown packet type", Bytes({9, 1, 2})},
		{"truncated header", Bytes({FNetLink::Packet_Data, 0, 0})},
		{"truncated bunch", Partial},
		{"unknown header flag", MakeRawDataPacket(1, {}, 0x80)},
		{"bunch count over the bound", HugeCount},
		{"overlong packed count", OverlongVarint},
		{"length beyond the packet", LengthBeyondEnd},
		{"trailing bytes", Trailing},
		{"channel out of range", MakeRawDataPacket(1, {MakeReliableBunch(0, Bytes({1}), 5000)})},
		{"unknown bunch flag", MakeRawDataPacket(1, {UnknownFlag})},
		{"unreliable partial", MakeRawDataPacket(1, {PartialUnreliable})},
		{"reliable sequence far ahead", MakeRawDataPacket(1, {MakeReliableBunch(3000, Bytes({1}))})},
		{"ack of a packet never sent", MakeRawDataPacket(1, {}, 1, 900)},
		{"welcome sent to the server", Welcome},
	};
	int32 Expected = 0;
	for (const auto& Case : Cases)
	{
		World.Raw(Case.Packet);
		EXPECT_EQ(World.Link->GetMalformedCount(), ++Expected) << Case.Name;
		FNetMessage Message;
		EXPECT_FALSE(World.Link->PopReceived(Message)) << Case.Name;
		// Past the limit the link is closed, so the remaining cases are not sent. The table needs
		// more entries than MaxMalformedPackets, or the link would still be open at the final
		// check.
		if (World.Link->GetMalformedCount() > World.Settings.MaxMalformedPackets)
		{
			break;
		}
	}
	EXPECT_EQ(World.Link->GetCloseReason(), ENetCloseReason::Malformed);
}

TEST(NetHostilePackets, TheStreamStillWorksAfterDroppedPackets)
{
	FAttackedServer World;
	// Message 2 comes first and is held until 0 and 1 are there. The next packet is dropped for
	// its channel, so its number, 2, can be used again by the one after it.
	World.Raw(MakeRawDataPacket(1, {MakeReliableBunch(2, Bytes({3}))}));
	World.Raw(MakeRawDataPacket(2, {MakeReliableBunch(0, Bytes({1}), 9999)}));
	World.Raw(MakeRawDataPacket(2, {MakeReliableBunch(1, Bytes({2}))}));
	// A duplicate packet and a duplicate reliable message change nothing.
	World.Raw(MakeRawDataPacket(2, {MakeReliableBunch(1, Bytes({2}))}));
	// Message 0 fills the gap and lets 0, 1 and 2 out in order. The second message 2, with payload
	// 9, loses to the one already held, so the payloads are 1, 2, 3.
	World.Raw(MakeRawDataPacket(3, {MakeReliableBunch(0, Bytes({1})), MakeReliableBunch(2, Bytes({9}))}));

	TArray<TArray<uint8>> Payloads;
	FNetMessage Message;
	while (World.Link->PopReceived(Message))
	{
		Payloads.Add(Message.Payload);
	}
	EXPECT_EQ(World.Link->GetMalformedCount(), 1);
	ASSERT_EQ(Payloads.Num(), 3);
	EXPECT_EQ(Payloads[0], Bytes({1}));
	EXPECT_EQ(Payloads[1], Bytes({2}));
	EXPECT_EQ(Payloads[2], Bytes({3}));
	EXPECT_TRUE(World.Link->IsOpen());
}

TEST(NetHostilePackets, ABrokenSplitMessageClosesTheLink)
{
	FAttackedServer World;
	FRawBunch First = MakeReliableBunch(0, Bytes({1}));
	// Message 0 opens a split message, but message 1 is a plain one, so the split can never be
	// completed. Unlike a dropped packet, this closes the link the first time it happens.
	First.Flags |= 2;
	World.Raw(MakeRawDataPacket(1, {First, MakeReliableBunch(1, Bytes({2}))}));
	EXPECT_EQ(World.Link->GetCloseReason(), ENetCloseReason::Malformed);
	FNetMessage Message;
	EXPECT_FALSE(World.Link->PopReceived(Message));
}

TEST(NetHostilePackets, MutatedPacketsNeverCrashOrLeakPastTheLinkLimit)
{
	FAttackedServer World;
	// A fixed seed makes each run send the same packets, so a failure can be repeated.
	FRandomStream Random(1234);
	TArray<TArray<uint8>> Seeds;
	for (int32 Index = 0; Index < 16; ++Index)
	{
		FRawBunch Split = MakeReliableBunch(uint16(Index), TArray<uint8>(), uint32(Index % 4));
		// Cycles through three flag sets by index. Index 4, for example, gives 4 % 3 = 1, so flags
		// 6, with 4 * 13 = 52 payload bytes on channel 0.
		Split.Flags |= Index % 3 == 0 ? 2 : (Index % 3 == 1 ? 6 : 0);
		Split.Payload.SetNum(Index * 13);
		FRawBunch Unreliable;
		Unreliable.Channel = uint32(Index);
		Unreliable.Payload.SetNum(Index);
		Seeds.Add(MakeRawDataPacket(uint16(Index + 1), {Split, Unreliable}, uint8(Index & 1), uint16(Index), uint32(Random.GetUnsignedInt())));
	}
	FNetPacketWriter Hello;
	FNetLink::WriteHello(Hello, 5);
	Seeds.Add(Hello.GetBytes());

	uint32 Nonce = 100;
	for (int32 Iteration = 0; Iteration < 20000; ++Iteration)
	{
		TArray<uint8> Packet = Seeds[Random.RandRange(0, Seeds.Num() - 1)];
		const int32 Mutations = Random.RandRange(1, 4);
		// Cutting at position 0 leaves an empty packet, which has no position left to pick, so the
		// mutations stop there.
		for (int32 Mutation = 0; Mutation < Mutations && Packet.Num() > 0; ++Mutation)
		{
			const int32 At = Random.RandRange(0, Packet.Num() - 1);
			switch (Random.RandRange(0, 3))
			{
				case 0: Packet[At] ^= uint8(1 << Random.RandRange(0, 7)); break;
				case 1: Packet[At] = uint8(Random.RandRange(0, 255)); break;
				case 2: Packet.SetNum(At); break;
				default: Packet.Insert(uint8(Random.RandRange(0, 255)), At); break;
			}
		}
		World.Attacker.Send(TEXT("server"), Packet.GetData(), Packet.Num());
		World.Server->Receive(World.Network.GetTime());
		World.Server->Send(World.Network.GetTime());
		// 20000 steps of a millisecond give the link about 20 seconds of network time, so its
		// timers run as well.
		World.Network.AdvanceTime(0.001);
		World.Server->PurgeClosedLinks();
		// The purge may have removed the link, so the old pointer must not be used before this
		// lookup.
		World.Link = World.Server->FindLink(TEXT("attacker"));
		if (!World.Link)
		{
			// A new hello with a new nonce opens the next link, so the remaining iterations still
			// have one to hit.
			World.SayHello(Nonce++);
		}
		// Mutated hellos come from the same address, so they must not add a second link.
		ASSERT_LE(World.Server->GetLinks().Num(), 1);
		FNetMessage Message;
		while (World.Link && World.Link->PopReceived(Message))
		{
			ASSERT_LE(Message.Payload.Num(), World.Settings.MaxMessageSize);
		}
	}
}
