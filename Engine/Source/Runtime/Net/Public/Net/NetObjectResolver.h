#pragma once

#include "CoreMinimal.h"

class UObject;
class FNetPacketReader;
class FNetPacketWriter;

// How object references travel: the sending side writes an identity, the receiving side maps it back to its own
// object. A reference to an object the receiver does not have yet reads as null and reports itself unresolved,
// so the receiver can read the same bytes again once the object arrives.
class NET_API INetObjectResolver
{
public:
	virtual ~INetObjectResolver() = default;

	virtual void WriteObject(FNetPacketWriter& Writer, UObject* Object) = 0;
	// False for malformed bytes; OutObject is null and bOutUnresolved set for an identity not known here yet.
	virtual bool ReadObject(FNetPacketReader& Reader, UObject*& OutObject, bool& bOutUnresolved) = 0;
};
