/*
 * Passes the delta interfaces' calls on to a packet reader or writer and to NetPropertySerializer,
 * and keeps the raw bytes of a struct whose object references did not resolve. Those bytes can
 * later go through ReadStructFieldsAgain, which decodes them with a reader of their own once more
 * objects are known.
 */
#include "NetDeltaStreams.h"

#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "Net/NetPropertySerializer.h"

void FNetDeltaPacketWriter::WritePackedUInt32(uint32 Value)
{
	Writer.WritePackedUInt32(Value);
}

void FNetDeltaPacketWriter::WriteStructFields(const UScriptStruct* Struct, const void* Value)
{
	NetPropertySerializer::WriteStructFields(Struct, Value, Writer, Resolver);
}

uint32 FNetDeltaPacketReader::ReadPackedBounded(uint32 Max)
{
	return Reader.ReadPackedBounded(Max);
}

int32 FNetDeltaPacketReader::GetBytesLeft() const
{
	return Reader.GetBytesLeft();
}

bool FNetDeltaPacketReader::IsError() const
{
	return Reader.IsError();
}

bool FNetDeltaPacketReader::ReadStructFields(const UScriptStruct* Struct, void* Value, bool& bOutUnresolved,
	TArray<uint8>& OutUnresolvedBytes)
{
	const int32 Start = Reader.Tell();
	bool bUnresolved = false;
	if (!NetPropertySerializer::ReadStructFields(Struct, Value, Reader, Resolver, bUnresolved) || Reader.IsError())
	{
		Reader.SetError();
		return false;
	}
	if (bUnresolved)
	{
		// Filled only when something stayed unresolved; otherwise the caller's array is left as it
		// was.
		OutUnresolvedBytes.Reset();
		OutUnresolvedBytes.Append(Reader.GetData() + Start, Reader.Tell() - Start);
	}
	bOutUnresolved |= bUnresolved;
	return true;
}

bool FNetDeltaPacketReader::ReadStructFieldsAgain(const TArray<uint8>& Bytes, const UScriptStruct* Struct, void* Value,
	bool& bOutUnresolved)
{
	FNetPacketReader Again(Bytes.GetData(), Bytes.Num());
	// The stored bytes must be used up exactly: leftovers count as failure.
	return NetPropertySerializer::ReadStructFields(Struct, Value, Again, Resolver, bOutUnresolved) && !Again.IsError() && Again.AtEnd();
}
