/*
 * Serialises data packets from plain field values and checks none of them, so a test decides the
 * header, the bunch flags and the sequence numbers. A test fills FRawBunch values, by hand or
 * through MakeReliableBunch, and MakeRawDataPacket writes them behind the header in array order.
 */
#pragma once

#include "CoreMinimal.h"
#include "Net/NetLink.h"
#include "Net/NetPacketWriter.h"

// Builds data packets byte by byte, so tests can send what no well-behaved link would.
struct FRawBunch
{
	uint8 Flags = 0;
	uint32 Channel = 0;
	uint16 ReliableSeq = 0;
	TArray<uint8> Payload;
};

inline TArray<uint8> MakeRawDataPacket(uint16 Seq, const TArray<FRawBunch>& Bunches, uint8 HeaderFlags = 0, uint16 Ack = 0,
	uint32 AckBits = 0)
{
	FNetPacketWriter Writer;
	Writer.WriteUInt8(FNetLink::Packet_Data);
	Writer.WriteUInt8(HeaderFlags);
	Writer.WriteUInt16(Seq);
	Writer.WriteUInt16(Ack);
	Writer.WriteUInt32(AckBits);
	Writer.WritePackedUInt32(uint32(Bunches.Num()));
	for (const FRawBunch& Bunch : Bunches)
	{
		Writer.WriteUInt8(Bunch.Flags);
		Writer.WritePackedUInt32(Bunch.Channel);
		// Bit 0 marks a reliable bunch. With Flags 0 the ReliableSeq is left out of the bytes, and
		// the payload size follows the channel directly.
		if ((Bunch.Flags & 1) != 0)
		{
			Writer.WriteUInt16(Bunch.ReliableSeq);
		}
		Writer.WritePackedUInt32(uint32(Bunch.Payload.Num()));
		Writer.WriteBytes(Bunch.Payload.GetData(), Bunch.Payload.Num());
	}
	return Writer.GetBytes();
}

inline FRawBunch MakeReliableBunch(uint16 Seq, TArray<uint8> Payload, uint32 Channel = 0)
{
	FRawBunch Bunch;
	Bunch.Flags = 1;
	Bunch.Channel = Channel;
	Bunch.ReliableSeq = Seq;
	Bunch.Payload = MoveTemp(Payload);
	return Bunch;
}
