/*
 * Runs one connection over a datagram transport, with a nonce handshake, packet acks, ordered
 * reliable messages and unreliable ones. Outgoing messages are queued as bunches; Tick handles
 * timeout and handshake, and Flush packs due bunches into numbered packets and remembers which
 * reliable bunches each packet carried. ReceivePacket parses what comes in, applies the peer's
 * acks to that record, and puts finished messages in Received for PopReceived. Packet numbers are
 * new for each packet sent, while a reliable bunch keeps its own number across resends. Closing
 * drops what is queued to go out but leaves received messages to be popped.
 */
#include "Net/NetLink.h"

#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"

namespace
{
// Must divide 65536, so that the slot index Seq % 1024 keeps running evenly when the 16-bit
// sequence wraps.
constexpr int32 SentPacketHistory = 1024;
// Packet type, header flags, sequence, ack, ack bits and a packed bunch count of at most two bytes.
constexpr int32 PacketHeaderSize = 1 + 1 + 2 + 2 + 4 + 2;
// Header flag: the ack fields mean something (the sender has received a data packet).
constexpr uint8 Header_HasAck = 1;

int32 SeqDiff(uint16 A, uint16 B)
{
	// Signed distance from B to A that survives wrapping: A = 2 and B = 65535 give 3, so 2 counts
	// as newer. It holds while the two are less than half the number range apart.
	return int32(int16(uint16(A - B)));
}
}

FNetLink::FNetLink(INetTransport& InTransport, const FString& InRemoteAddress, bool bInInitiator, uint32 InNonce,
	const FNetLinkSettings& InSettings, double Now)
	: Transport(InTransport)
	, RemoteAddress(InRemoteAddress)
	, Settings(InSettings)
	, Nonce(InNonce)
	, bInitiator(bInInitiator)
	, LastReceiveTime(Now)
{
	// The floor keeps MaxBunchPayload positive: 64 - 12 - 9 leaves 43 bytes.
	Settings.MaxPacketSize = FMath::Max(Settings.MaxPacketSize, 64);
	SentPackets.SetNum(SentPacketHistory);
	IncomingSlots.SetNum(ReliableWindow);
	if (!bInitiator)
	{
		// The accepting side is made from a hello that has already arrived, so it opens at once
		// and owes a welcome.
		State = ENetLinkState::Open;
		bWelcomePending = true;
	}
}

int32 FNetLink::MaxBunchPayload() const
{
	// Flags, a packed channel of up to three bytes, the reliable sequence and a packed length of up to three bytes.
	return Settings.MaxPacketSize - PacketHeaderSize - (1 + 3 + 2 + 3);
}

void FNetLink::SendReliable(int32 Channel, const uint8* Data, int32 Num)
{
	if (State == ENetLinkState::Closed || Channel < 0 || Channel >= Settings.MaxChannels || Num < 0 || Num > Settings.MaxMessageSize)
	{
		return;
	}
	const int32 PartSize = MaxBunchPayload();
	// With 43 bytes a part, a 100-byte message becomes parts of 43, 43 and 14, the last one marked
	// final.
	const bool bSplit = Num > PartSize;
	int32 Offset = 0;
	// The body runs at least once, so an empty message still sends one bunch.
	do
	{
		const int32 Count = FMath::Min(PartSize, Num - Offset);
		FOutgoingReliable& Entry = Outgoing.AddDefaulted_GetRef();
		Entry.Bunch.Channel = Channel;
		Entry.Bunch.ReliableSeq = NextOutgoingReliableSeq++;
		Entry.Bunch.Flags = Bunch_Reliable;
		if (bSplit)
		{
			Entry.Bunch.Flags |= Bunch_Partial | (Offset + Count == Num ? Bunch_PartialFinal : 0);
		}
		Entry.Bunch.Payload.Append(Data + Offset, Count);
		Offset += Count;
	} while (Offset < Num);
}

bool FNetLink::SendUnreliable(int32 Channel, const uint8* Data, int32 Num)
{
	// Unreliable messages are not split, so one that does not fit a single bunch is refused.
	if (State == ENetLinkState::Closed || Channel < 0 || Channel >= Settings.MaxChannels || Num < 0 || Num > MaxBunchPayload())
	{
		return false;
	}
	FBunch& Bunch = OutgoingUnreliable.AddDefaulted_GetRef();
	Bunch.Channel = Channel;
	Bunch.Payload.Append(Data, Num);
	return true;
}

bool FNetLink::PopReceived(FNetMessage& OutMessage)
{
	// Popped entries stay in the array until it is drained; the index avoids shifting the rest on
	// each pop.
	if (ReceivedReadIndex >= Received.Num())
	{
		Received.Reset();
		ReceivedReadIndex = 0;
		return false;
	}
	OutMessage = MoveTemp(Received[ReceivedReadIndex++]);
	return true;
}

void FNetLink::Close()
{
	if (State == ENetLinkState::Closed)
	{
		return;
	}
	FNetPacketWriter Writer;
	Writer.WriteUInt8(Packet_Close);
	Writer.WriteUInt32(Nonce);
	// Sent a few times: there is no one left to resend it.
	for (int32 Copy = 0; Copy < 3; ++Copy)
	{
		SendRaw(Writer.GetBytes());
	}
	// The close packets must be handed over before the transport lets go of the address.
	Transport.Disconnect(RemoteAddress);
	Transport.Flush();
	CloseWith(ENetCloseReason::ClosedHere);
}

void FNetLink::CloseLost()
{
	if (State != ENetLinkState::Closed)
	{
		CloseWith(ENetCloseReason::ClosedByRemote);
	}
}

void FNetLink::CloseWith(ENetCloseReason Reason)
{
	State = ENetLinkState::Closed;
	CloseReason = Reason;
	Outgoing.Empty();
	OutgoingUnreliable.Empty();
}

void FNetLink::NoteMalformed()
{
	// The limit itself is tolerated: with a maximum of 3, the fourth malformed packet closes the
	// link.
	if (++MalformedCount > Settings.MaxMalformedPackets)
	{
		CloseWith(ENetCloseReason::Malformed);
	}
}

void FNetLink::SendRaw(const TArray<uint8>& Bytes)
{
	Transport.Send(RemoteAddress, Bytes.GetData(), Bytes.Num());
	BytesSent += Bytes.Num();
	++PacketsSent;
}

void FNetLink::WriteHello(FNetPacketWriter& Writer, uint32 InNonce)
{
	Writer.WriteUInt8(Packet_Hello);
	Writer.WriteUInt32(ProtocolMagic);
	Writer.WriteUInt16(ProtocolVersion);
	Writer.WriteUInt32(InNonce);
}

bool FNetLink::ReadHello(const uint8* Data, int32 Num, uint32& OutNonce)
{
	FNetPacketReader Reader(Data, Num);
	const bool bHello = Reader.ReadUInt8() == Packet_Hello && Reader.ReadUInt32() == ProtocolMagic
		&& Reader.ReadUInt16() == ProtocolVersion;
	// The checks above stop at the first mismatch, so the nonce may be read from the wrong place;
	// it means something only when the result is true.
	OutNonce = Reader.ReadUInt32();
	return bHello && !Reader.IsError() && Reader.AtEnd();
}

void FNetLink::ReceivePacket(const uint8* Data, int32 Num, double Now)
{
	if (State == ENetLinkState::Closed || Num < 1)
	{
		return;
	}
	FNetPacketReader Reader(Data, Num);
	switch (Reader.ReadUInt8())
	{
		case Packet_Hello:
		{
			uint32 HelloNonce = 0;
			// A repeated hello with our nonce asks for the welcome again; one with another nonce
			// counts as malformed here.
			if (!bInitiator && ReadHello(Data, Num, HelloNonce) && HelloNonce == Nonce)
			{
				// Our welcome was lost.
				bWelcomePending = true;
				LastReceiveTime = Now;
				return;
			}
			break;
		}
		case Packet_Welcome:
		{
			const bool bGood = Reader.ReadUInt32() == ProtocolMagic && Reader.ReadUInt32() == Nonce && Reader.AtEnd();
			if (bInitiator && bGood && !Reader.IsError())
			{
				// A repeated welcome on an open link changes no state and just counts as a sign of
				// life.
				if (State == ENetLinkState::Connecting)
				{
					State = ENetLinkState::Open;
				}
				LastReceiveTime = Now;
				return;
			}
			break;
		}
		case Packet_Close:
		{
			// The nonce must match, so a close left over from an earlier link at the same address
			// does not end this one.
			if (Reader.ReadUInt32() == Nonce && Reader.AtEnd() && !Reader.IsError())
			{
				CloseWith(ENetCloseReason::ClosedByRemote);
				return;
			}
			break;
		}
		case Packet_Data:
			if (State == ENetLinkState::Open)
			{
				ReceiveData(Data + 1, Num - 1, Now);
				return;
			}
			// Data before the welcome: what it carries is sent again once the link is open.
			return;
		default:
			break;
	}
	NoteMalformed();
}

bool FNetLink::AcceptPacketSequence(uint16 Seq)
{
	if (!bReceivedAnyPacket)
	{
		bReceivedAnyPacket = true;
		LatestReceivedSeq = Seq;
		ReceivedBits = 0;
		return true;
	}
	const int32 Diff = SeqDiff(Seq, LatestReceivedSeq);
	if (Diff > 0)
	{
		// Bit 0 stands for the packet just before the latest; the old latest moves to bit Diff - 1.
		ReceivedBits = Diff > 32 ? 0 : uint32((uint64(ReceivedBits) << 1 | 1) << (Diff - 1));
		LatestReceivedSeq = Seq;
		return true;
	}
	const int32 Bit = -Diff - 1;
	// Refuses repeats and packets more than 32 behind the latest, which the bits can no longer
	// record. The first two tests also keep Bit within 0 to 31 for the shift.
	if (Diff == 0 || Bit >= 32 || (ReceivedBits & (1u << Bit)) != 0)
	{
		return false;
	}
	ReceivedBits |= 1u << Bit;
	return true;
}

void FNetLink::ReceiveData(const uint8* Data, int32 Num, double Now)
{
	FNetPacketReader Reader(Data, Num);
	const uint8 HeaderFlags = Reader.ReadUInt8();
	const uint16 Seq = Reader.ReadUInt16();
	const uint16 Ack = Reader.ReadUInt16();
	const uint32 AckBits = Reader.ReadUInt32();
	const int32 BunchCount = int32(Reader.ReadPackedBounded(MaxBunchesPerPacket));
	// The whole packet is parsed before link state changes, so a malformed one delivers nothing
	// and only raises the malformed count.
	TArray<FBunch> Bunches;
	for (int32 Index = 0; Index < BunchCount && !Reader.IsError(); ++Index)
	{
		FBunch& Bunch = Bunches.AddDefaulted_GetRef();
		Bunch.Flags = Reader.ReadUInt8();
		Bunch.Channel = int32(Reader.ReadPackedBounded(uint32(Settings.MaxChannels - 1)));
		const bool bReliable = (Bunch.Flags & Bunch_Reliable) != 0;
		const bool bPartial = (Bunch.Flags & Bunch_Partial) != 0;
		if ((Bunch.Flags & ~Bunch_KnownFlags) != 0 || (bPartial && !bReliable)
			|| ((Bunch.Flags & Bunch_PartialFinal) != 0 && !bPartial))
		{
			Reader.SetError();
		}
		if (bReliable)
		{
			Bunch.ReliableSeq = Reader.ReadUInt16();
			const int32 Ahead = SeqDiff(Bunch.ReliableSeq, NextIncomingReliableSeq);
			// A bunch a full window or more ahead would land in a slot that may belong to another
			// one. The sender's Flush stays within the same window; older numbers are let through
			// here and dropped in StoreReliable.
			if (Ahead >= ReliableWindow || Ahead < -ReliableWindow)
			{
				Reader.SetError();
			}
		}
		// Bounding the length by the bytes left rejects an overlong claim before anything is
		// copied.
		const int32 Length = int32(Reader.ReadPackedBounded(uint32(Reader.GetBytesLeft())));
		const uint8* Payload = Reader.ReadBytes(Length);
		if (Payload)
		{
			Bunch.Payload.Append(Payload, Length);
		}
	}
	const bool bHasAck = (HeaderFlags & Header_HasAck) != 0;
	// An ack may not name a packet that has not been sent: if the next number is 5, an ack of 4
	// passes and 5 is refused.
	const bool bAckPlausible = !bHasAck || (bSentAnyData && SeqDiff(Ack, uint16(NextOutgoingPacketSeq - 1)) <= 0);
	if (Reader.IsError() || !Reader.AtEnd() || (HeaderFlags & ~Header_HasAck) != 0 || !bAckPlausible)
	{
		NoteMalformed();
		return;
	}

	LastReceiveTime = Now;
	if (bHasAck)
	{
		// Acks are applied before the duplicate check, so a late packet can still confirm what we
		// sent.
		ApplyAcks(Ack, AckBits);
	}
	// Without this a packet delivered twice by the network would hand over its unreliable messages
	// twice.
	if (!AcceptPacketSequence(Seq))
	{
		return;
	}
	// A packet with nothing in it needs no ack: acking it would start an endless exchange of empty packets.
	bAckPending |= Bunches.Num() > 0;
	for (FBunch& Bunch : Bunches)
	{
		if ((Bunch.Flags & Bunch_Reliable) != 0)
		{
			StoreReliable(MoveTemp(Bunch));
		}
		else
		{
			// Unreliable messages are queued as they arrive, ahead of reliable ones from the same
			// packet.
			FNetMessage& Message = Received.AddDefaulted_GetRef();
			Message.Channel = Bunch.Channel;
			Message.Payload = MoveTemp(Bunch.Payload);
		}
	}
	DeliverReliableInOrder();
}

void FNetLink::ApplyAcks(uint16 Ack, uint32 AckBits)
{
	// Step 0 is Ack itself and step n is bit n - 1: an Ack of 20 with bits 101 binary confirms 20,
	// 19 and 17.
	for (int32 Back = 0; Back <= 32; ++Back)
	{
		if (Back > 0 && (AckBits & (1u << (Back - 1))) == 0)
		{
			continue;
		}
		const uint16 Seq = uint16(Ack - Back);
		FSentPacket& Sent = SentPackets[Seq % SentPacketHistory];
		// The slot may have been reused by a newer packet, or its ack already applied; either way
		// there is nothing to mark.
		if (!Sent.bValid || Sent.Seq != Seq)
		{
			continue;
		}
		Sent.bValid = false;
		for (uint16 ReliableSeq : Sent.ReliableSeqs)
		{
			if (Outgoing.Num() == 0)
			{
				break;
			}
			// Entries in Outgoing have consecutive numbers, so the distance from the front is the
			// index. A negative one means the bunch was acked and removed earlier.
			const int32 Index = SeqDiff(ReliableSeq, Outgoing[0].Bunch.ReliableSeq);
			if (Index >= 0 && Index < Outgoing.Num())
			{
				Outgoing[Index].bAcked = true;
			}
		}
	}
	int32 AckedFront = 0;
	// Only the acked front is removed. Taking one out of the middle would break the index
	// calculation above and the one in Flush.
	while (AckedFront < Outgoing.Num() && Outgoing[AckedFront].bAcked)
	{
		++AckedFront;
	}
	if (AckedFront > 0)
	{
		Outgoing.RemoveAt(0, AckedFront);
	}
}

void FNetLink::StoreReliable(FBunch&& Bunch)
{
	// Already delivered: a resend whose ack did not reach the sender in time.
	if (SeqDiff(Bunch.ReliableSeq, NextIncomingReliableSeq) < 0)
	{
		return;
	}
	FIncomingSlot& Slot = IncomingSlots[Bunch.ReliableSeq % ReliableWindow];
	if (!Slot.bPresent)
	{
		Slot.bPresent = true;
		Slot.Bunch = MoveTemp(Bunch);
	}
}

void FNetLink::DeliverReliableInOrder()
{
	while (State != ENetLinkState::Closed)
	{
		FIncomingSlot& Slot = IncomingSlots[NextIncomingReliableSeq % ReliableWindow];
		if (!Slot.bPresent)
		{
			return;
		}
		// The slot is freed and the number advanced before the bunch is handled, so the loop stops
		// at the first gap and later bunches wait in their slots.
		Slot.bPresent = false;
		++NextIncomingReliableSeq;
		FBunch Bunch = MoveTemp(Slot.Bunch);
		if ((Bunch.Flags & Bunch_Partial) == 0)
		{
			if (bAssemblingPartial)
			{
				// A whole message inside a split one: the stream is broken beyond repair.
				CloseWith(ENetCloseReason::Malformed);
				return;
			}
			FNetMessage& Message = Received.AddDefaulted_GetRef();
			Message.Channel = Bunch.Channel;
			Message.bReliable = true;
			Message.Payload = MoveTemp(Bunch.Payload);
			continue;
		}
		if (!bAssemblingPartial)
		{
			bAssemblingPartial = true;
			PartialMessage = FNetMessage();
			PartialMessage.Channel = Bunch.Channel;
			PartialMessage.bReliable = true;
		}
		// Parts must stay on one channel, and the total is checked before appending so a split
		// message cannot grow past the size limit.
		if (PartialMessage.Channel != Bunch.Channel || PartialMessage.Payload.Num() + Bunch.Payload.Num() > Settings.MaxMessageSize)
		{
			CloseWith(ENetCloseReason::Malformed);
			return;
		}
		PartialMessage.Payload.Append(Bunch.Payload);
		if ((Bunch.Flags & Bunch_PartialFinal) != 0)
		{
			bAssemblingPartial = false;
			Received.Add(MoveTemp(PartialMessage));
		}
	}
}

void FNetLink::Tick(double Now)
{
	if (State == ENetLinkState::Closed)
	{
		return;
	}
	// While connecting, this counts from the link's creation, so an unanswered hello times out as
	// well.
	if (Now - LastReceiveTime > Settings.Timeout)
	{
		CloseWith(ENetCloseReason::TimedOut);
		return;
	}
	if (State == ENetLinkState::Connecting)
	{
		// A negative time means no hello has gone out yet, so the first Tick sends one at once.
		if (LastHandshakeTime < 0.0 || Now - LastHandshakeTime >= Settings.HandshakeInterval)
		{
			FNetPacketWriter Hello;
			WriteHello(Hello, Nonce);
			SendRaw(Hello.GetBytes());
			LastHandshakeTime = Now;
		}
		return;
	}
	// The welcome goes out ahead of Flush because the other side drops data until it has been
	// welcomed.
	if (bWelcomePending)
	{
		FNetPacketWriter Welcome;
		Welcome.WriteUInt8(Packet_Welcome);
		Welcome.WriteUInt32(ProtocolMagic);
		Welcome.WriteUInt32(Nonce);
		SendRaw(Welcome.GetBytes());
		bWelcomePending = false;
	}
	Flush(Now);
}

int32 FNetLink::BunchSize(const FBunch& Bunch)
{
	const int32 SeqSize = (Bunch.Flags & Bunch_Reliable) != 0 ? 2 : 0;
	// Must match WriteBunch byte for byte, as Flush packs by this number. A reliable bunch on
	// channel 5 with 100 bytes takes 1 + 1 + 2 + 1 + 100 = 105.
	return 1 + FNetPacketWriter::PackedSize(uint32(Bunch.Channel)) + SeqSize + FNetPacketWriter::PackedSize(uint32(Bunch.Payload.Num()))
		+ Bunch.Payload.Num();
}

void FNetLink::WriteBunch(FNetPacketWriter& Writer, const FBunch& Bunch)
{
	Writer.WriteUInt8(Bunch.Flags);
	Writer.WritePackedUInt32(uint32(Bunch.Channel));
	if ((Bunch.Flags & Bunch_Reliable) != 0)
	{
		Writer.WriteUInt16(Bunch.ReliableSeq);
	}
	Writer.WritePackedUInt32(uint32(Bunch.Payload.Num()));
	Writer.WriteBytes(Bunch.Payload.GetData(), Bunch.Payload.Num());
}

void FNetLink::WritePacketHeader(FNetPacketWriter& Writer)
{
	Writer.WriteUInt8(Packet_Data);
	// The ack fields are written either way to keep the header's layout fixed; the flag tells
	// whether they count.
	Writer.WriteUInt8(bReceivedAnyPacket ? Header_HasAck : 0);
	Writer.WriteUInt16(NextOutgoingPacketSeq);
	Writer.WriteUInt16(LatestReceivedSeq);
	Writer.WriteUInt32(ReceivedBits);
}

void FNetLink::Flush(double Now)
{
	// Bunches to go, in order: reliable ones due (new or unacknowledged past the resend interval), then unreliable.
	TArray<const FBunch*> Due;
	// Holding back what lies beyond the window, counted from the oldest unacked bunch, keeps the
	// receiver from refusing the packet.
	const int32 WindowEnd = FMath::Min(Outgoing.Num(), ReliableWindow);
	for (int32 Index = 0; Index < WindowEnd; ++Index)
	{
		FOutgoingReliable& Entry = Outgoing[Index];
		if (!Entry.bAcked && (Entry.LastSendTime < 0.0 || Now - Entry.LastSendTime >= Settings.ResendInterval))
		{
			// Due points into Outgoing and OutgoingUnreliable, so neither array may grow or shrink
			// until the loop below is done.
			Due.Add(&Entry.Bunch);
		}
	}
	for (const FBunch& Bunch : OutgoingUnreliable)
	{
		Due.Add(&Bunch);
	}
	const bool bMustSend = bAckPending || LastSendTime < 0.0 || Now - LastSendTime >= Settings.KeepAliveInterval;
	int32 Next = 0;
	int32 PacketsThisFlush = 0;
	// With nothing due, an owed ack or a keep-alive still sends one packet with no bunches.
	while ((Next < Due.Num() || (bMustSend && PacketsThisFlush == 0)) && PacketsThisFlush < Settings.MaxPacketsPerFlush)
	{
		int32 Size = PacketHeaderSize;
		int32 End = Next;
		while (End < Due.Num() && End - Next < MaxBunchesPerPacket && Size + BunchSize(*Due[End]) <= Settings.MaxPacketSize)
		{
			Size += BunchSize(*Due[End]);
			++End;
		}
		if (End == Next && Next < Due.Num())
		{
			// Cannot happen for bunches made here, which all fit an empty packet.
			++Next;
			continue;
		}
		FNetPacketWriter Writer;
		Writer.GetBytes().Reserve(Size);
		WritePacketHeader(Writer);
		Writer.WritePackedUInt32(uint32(End - Next));
		// Overwrites the record from 1024 packets ago. If that one was still unacked, its reliable
		// bunches go again after the resend interval.
		FSentPacket& Sent = SentPackets[NextOutgoingPacketSeq % SentPacketHistory];
		Sent.Seq = NextOutgoingPacketSeq;
		Sent.bValid = true;
		Sent.ReliableSeqs.Reset();
		for (int32 Index = Next; Index < End; ++Index)
		{
			WriteBunch(Writer, *Due[Index]);
			if ((Due[Index]->Flags & Bunch_Reliable) != 0)
			{
				Sent.ReliableSeqs.Add(Due[Index]->ReliableSeq);
				// Set only for bunches really written, so those cut off by the packet limit are
				// still due at the next flush.
				Outgoing[SeqDiff(Due[Index]->ReliableSeq, Outgoing[0].Bunch.ReliableSeq)].LastSendTime = Now;
			}
		}
		SendRaw(Writer.GetBytes());
		bSentAnyData = true;
		++NextOutgoingPacketSeq;
		++PacketsThisFlush;
		Next = End;
	}
	if (PacketsThisFlush > 0)
	{
		LastSendTime = Now;
		// Each data packet carries the current ack fields, so one sent packet settles the owed
		// ack.
		bAckPending = false;
	}
	// Unreliable messages that did not fit this time are dropped, as a lost packet would drop them.
	OutgoingUnreliable.Reset();
}
