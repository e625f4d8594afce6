#pragma once

#include "CoreMinimal.h"

class UFunction;
class FNetPacketReader;
class FNetPacketWriter;
class INetObjectResolver;

// The parameters of a remote call, through the function's reflected parameter list (return value and output-only
// parameters stay behind: a remote call answers nothing).
namespace NetRemoteCall
{
	NET_API void WriteParameters(const UFunction* Function, const void* Parms, FNetPacketWriter& Writer, INetObjectResolver& Resolver);
	// Reads into an initialised parameter block; false on malformed bytes. bOutUnresolved tells that some
	// referenced object is not known here (it reads as null).
	NET_API bool ReadParameters(const UFunction* Function, void* Parms, FNetPacketReader& Reader, INetObjectResolver& Resolver,
		bool& bOutUnresolved);
}
