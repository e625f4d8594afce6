#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"

class UScriptStruct;

// What a delta serializer remembers of one connection: the state that connection was last sent.
class INetDeltaBaseState
{
public:
	virtual ~INetDeltaBaseState() = default;
};

// Where a delta is written. The net driver implements it, since it knows how values and object references travel.
class INetDeltaWriter
{
public:
	virtual ~INetDeltaWriter() = default;

	virtual void WritePackedUInt32(uint32 Value) = 0;
	// The fields of a struct value that replicate (those not marked NotReplicated).
	virtual void WriteStructFields(const UScriptStruct* Struct, const void* Value) = 0;
};

// Where a delta is read from: bytes off the network that may be anything. A failed read sets the error, returns zero
// and leaves every later read failing too.
class INetDeltaReader
{
public:
	virtual ~INetDeltaReader() = default;

	// A packed count or index that must be at most Max.
	virtual uint32 ReadPackedBounded(uint32 Max) = 0;
	virtual int32 GetBytesLeft() const = 0;
	virtual bool IsError() const = 0;
	// False on malformed bytes. When some object named inside is not known yet, bOutUnresolved is set and
	// OutUnresolvedBytes receives what was read, to be read again once the object arrives.
	virtual bool ReadStructFields(const UScriptStruct* Struct, void* Value, bool& bOutUnresolved, TArray<uint8>& OutUnresolvedBytes) = 0;
	virtual bool ReadStructFieldsAgain(const TArray<uint8>& Bytes, const UScriptStruct* Struct, void* Value, bool& bOutUnresolved) = 0;
};

// What a struct's NetDeltaSerialize is handed: a writer when sending, a reader when receiving.
struct FNetDeltaSerializeInfo
{
	INetDeltaWriter* Writer = nullptr;
	INetDeltaReader* Reader = nullptr;
	// Sending: what this connection was last sent, null when it has nothing yet. The serializer replaces it with
	// the state it writes, and returns false when there was nothing to write.
	TUniquePtr<INetDeltaBaseState>* BaseState = nullptr;
	// Receiving: read again the values that named objects not known yet, instead of reading new bytes.
	bool bUpdateUnmappedObjects = false;
	// Receiving: read and check the delta without applying it, so that an update holding several deltas can be
	// refused whole.
	bool bCheckOnly = false;
	// Receiving: some value still names an object that is not known yet.
	bool bOutHasMoreUnmapped = false;
};
