#pragma once

#include "CoreMinimal.h"

// Builds the bytes of one packet or message. Integers are little-endian; counts and lengths are packed in 7-bit groups.
class NET_API FNetPacketWriter
{
public:
	void WriteUInt8(uint8 Value) { Bytes.Add(Value); }
	void WriteUInt16(uint16 Value);
	void WriteUInt32(uint32 Value);
	void WritePackedUInt32(uint32 Value);
	void WriteFloat(float Value);
	void WriteBytes(const uint8* Data, int32 Num);
	void WriteString(const FString& Value);

	const TArray<uint8>& GetBytes() const { return Bytes; }
	TArray<uint8>& GetBytes() { return Bytes; }
	int32 Num() const { return Bytes.Num(); }
	void Reset() { Bytes.Reset(); }

	// Bytes a packed count takes on the wire.
	static int32 PackedSize(uint32 Value);

private:
	TArray<uint8> Bytes;
};
