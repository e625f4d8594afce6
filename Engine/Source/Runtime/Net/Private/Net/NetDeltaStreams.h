/*
 * Declares the two adapters that let struct delta code write to and read from packets without
 * knowing the packet classes. They keep no buffer of their own, so calls act directly on the
 * wrapped reader or writer.
 */
#pragma once

#include "CoreMinimal.h"
#include "Net/Serialization/NetDeltaSerializeInfo.h"

class FNetPacketReader;
class FNetPacketWriter;
class INetObjectResolver;

// The net driver's side of struct delta serialisation: values travel as NetPropertySerializer writes them.
class FNetDeltaPacketWriter final : public INetDeltaWriter
{
public:
	FNetDeltaPacketWriter(FNetPacketWriter& InWriter, INetObjectResolver& InResolver) : Writer(InWriter), Resolver(InResolver) {}

	virtual void WritePackedUInt32(uint32 Value) override;
	virtual void WriteStructFields(const UScriptStruct* Struct, const void* Value) override;

private:
	// Held by reference and not owned, so the packet writer and the resolver must outlive this
	// adapter.
	FNetPacketWriter& Writer;
	INetObjectResolver& Resolver;
};

class FNetDeltaPacketReader final : public INetDeltaReader
{
public:
	FNetDeltaPacketReader(FNetPacketReader& InReader, INetObjectResolver& InResolver) : Reader(InReader), Resolver(InResolver) {}

	virtual uint32 ReadPackedBounded(uint32 Max) override;
	virtual int32 GetBytesLeft() const override;
	virtual bool IsError() const override;
	// The unresolved flag is raised but not cleared here, so the caller must start it at false.
	virtual bool ReadStructFields(const UScriptStruct* Struct, void* Value, bool& bOutUnresolved, TArray<uint8>& OutUnresolvedBytes) override;
	virtual bool ReadStructFieldsAgain(const TArray<uint8>& Bytes, const UScriptStruct* Struct, void* Value, bool& bOutUnresolved) override;

private:
	FNetPacketReader& Reader;
	INetObjectResolver& Resolver;
};
