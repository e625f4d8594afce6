/*
 * Decodes little-endian values from a byte buffer it does not own. Reads go through Take, which
 * checks the bounds and moves the position. The first failure sets an error that stays, after
 * which reads return zero, null or an empty string, so callers can read several fields and check
 * IsError once.
 */
#include "Net/NetPacketReader.h"

#include "Containers/StringConv.h"

#include <cmath>

bool FNetPacketReader::Take(int32 Count, const uint8*& OutBytes)
{
	// Comparing with the remaining bytes avoids the overflow that Pos + Count could run into.
	if (bError || Count < 0 || Count > Num - Pos)
	{
		bError = true;
		return false;
	}
	OutBytes = Data + Pos;
	Pos += Count;
	return true;
}

uint8 FNetPacketReader::ReadUInt8()
{
	const uint8* Bytes;
	return Take(1, Bytes) ? Bytes[0] : 0;
}

uint16 FNetPacketReader::ReadUInt16()
{
	const uint8* Bytes;
	return Take(2, Bytes) ? uint16(Bytes[0] | (Bytes[1] << 8)) : 0;
}

uint32 FNetPacketReader::ReadUInt32()
{
	const uint8* Bytes;
	if (!Take(4, Bytes))
	{
		return 0;
	}
	return uint32(Bytes[0]) | (uint32(Bytes[1]) << 8) | (uint32(Bytes[2]) << 16) | (uint32(Bytes[3]) << 24);
}

uint32 FNetPacketReader::ReadPackedUInt32()
{
	uint32 Value = 0;
	for (int32 Shift = 0; Shift < 35; Shift += 7)
	{
		const uint8 Byte = ReadUInt8();
		if (bError)
		{
			return 0;
		}
		// The fifth group may only carry the top four bits.
		if (Shift == 28 && Byte > 0x0F)
		{
			break;
		}
		// Seven bits a byte, lowest first: AC 02 hex gives 44 + (2 << 7) = 300.
		Value |= uint32(Byte & 0x7F) << Shift;
		if ((Byte & 0x80) == 0)
		{
			return Value;
		}
	}
	bError = true;
	return 0;
}

uint32 FNetPacketReader::ReadPackedBounded(uint32 Max)
{
	const uint32 Value = ReadPackedUInt32();
	if (Value > Max)
	{
		bError = true;
		return 0;
	}
	return Value;
}

float FNetPacketReader::ReadFloat()
{
	const uint32 Bits = ReadUInt32();
	float Value;
	FMemory::Memcpy(&Value, &Bits, sizeof(Value));
	// NaN and infinity are refused as errors, so they do not reach game values.
	if (!std::isfinite(Value))
	{
		bError = true;
		return 0.0f;
	}
	return Value;
}

const uint8* FNetPacketReader::ReadBytes(int32 Count)
{
	const uint8* Bytes = nullptr;
	// The pointer leads into the packet's buffer and is valid only as long as that buffer.
	return Take(Count, Bytes) ? Bytes : nullptr;
}

FString FNetPacketReader::ReadString(int32 MaxLength)
{
	// MaxLength counts UTF-8 bytes, not characters.
	const int32 Length = int32(ReadPackedBounded(uint32(MaxLength)));
	const uint8* Bytes = ReadBytes(Length);
	if (bError)
	{
		return FString();
	}
	const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Bytes), Length);
	return FString(Converted.Length(), Converted.Get());
}
