/*
 * Appends values to a growing byte array in the layout FNetPacketReader expects: little-endian
 * integers, seven-bit packed numbers and length-prefixed UTF-8 strings.
 */
#include "Net/NetPacketWriter.h"

#include "Containers/StringConv.h"

void FNetPacketWriter::WriteUInt16(uint16 Value)
{
	Bytes.Add(uint8(Value));
	Bytes.Add(uint8(Value >> 8));
}

void FNetPacketWriter::WriteUInt32(uint32 Value)
{
	for (int32 Shift = 0; Shift < 32; Shift += 8)
	{
		Bytes.Add(uint8(Value >> Shift));
	}
}

void FNetPacketWriter::WritePackedUInt32(uint32 Value)
{
	while (Value >= 0x80)
	{
		// The high bit says another byte follows: 300 goes out as AC 02 hex.
		Bytes.Add(uint8(Value | 0x80));
		Value >>= 7;
	}
	Bytes.Add(uint8(Value));
}

void FNetPacketWriter::WriteFloat(float Value)
{
	uint32 Bits;
	FMemory::Memcpy(&Bits, &Value, sizeof(Bits));
	WriteUInt32(Bits);
}

void FNetPacketWriter::WriteBytes(const uint8* Data, int32 Count)
{
	if (Count > 0)
	{
		Bytes.Append(Data, Count);
	}
}

void FNetPacketWriter::WriteString(const FString& Value)
{
	const FTCHARToUTF8 Utf8(*Value);
	// The prefix is the converted length in bytes, which can exceed the string's character count.
	WritePackedUInt32(uint32(Utf8.Length()));
	WriteBytes(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
}

int32 FNetPacketWriter::PackedSize(uint32 Value)
{
	// Counts the bytes WritePackedUInt32 would write, so the two loops must stay alike: 127 takes
	// one, 128 takes two.
	int32 Size = 1;
	while (Value >= 0x80)
	{
		Value >>= 7;
		++Size;
	}
	return Size;
}
