#pragma once

#include "CoreMinimal.h"

// Reads what FNetPacketWriter wrote, from bytes that came off a socket and may be anything. Every read checks the
// bytes left; a failed read sets the error, returns zero and leaves every later read failing too, so a caller
// can read a whole record and test IsError() once.
class NET_API FNetPacketReader
{
public:
	FNetPacketReader(const uint8* InData, int32 InNum) : Data(InData), Num(InNum) {}

	uint8 ReadUInt8();
	uint16 ReadUInt16();
	uint32 ReadUInt32();
	uint32 ReadPackedUInt32();
	// A packed count or index that must be at most Max.
	uint32 ReadPackedBounded(uint32 Max);
	// A finite float; NaN and infinities are an error.
	float ReadFloat();
	// Points into the packet: Num bytes that stay valid as long as the packet does.
	const uint8* ReadBytes(int32 Count);
	FString ReadString(int32 MaxLength);

	bool IsError() const { return bError; }
	void SetError() { bError = true; }
	bool AtEnd() const { return Pos == Num; }
	int32 GetBytesLeft() const { return Num - Pos; }
	int32 Tell() const { return Pos; }
	const uint8* GetData() const { return Data; }

private:
	bool Take(int32 Count, const uint8*& OutBytes);

	const uint8* Data = nullptr;
	int32 Num = 0;
	int32 Pos = 0;
	bool bError = false;
};
