/*
 * Writes a remote call's parameters to a packet and reads them back into a parameter block. Both
 * directions walk the function's properties in the same order through one filter and add no names
 * or counts, so both sides need the same signature.
 */
#include "Net/NetRemoteCall.h"

#include "Net/NetPacketReader.h"
#include "Net/NetPropertySerializer.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
bool TravelsWithTheCall(const FProperty* Parameter)
{
	if (!Parameter->HasAnyPropertyFlags(CPF_Parm) || Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
	{
		return false;
	}
	// Out parameters passed by non-const reference are outputs; const references are inputs.
	return !Parameter->HasAnyPropertyFlags(CPF_OutParm) || Parameter->HasAnyPropertyFlags(CPF_ConstParm | CPF_ReferenceParm);
}
}

void NetRemoteCall::WriteParameters(const UFunction* Function, const void* Parms, FNetPacketWriter& Writer, INetObjectResolver& Resolver)
{
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		if (TravelsWithTheCall(*It))
		{
			for (int32 Element = 0; Element < It->ArrayDim; ++Element)
			{
				NetPropertySerializer::WriteValue(*It, It->ContainerPtrToValuePtr<void>(Parms, Element), Writer, Resolver);
			}
		}
	}
}

bool NetRemoteCall::ReadParameters(const UFunction* Function, void* Parms, FNetPacketReader& Reader, INetObjectResolver& Resolver,
	bool& bOutUnresolved)
{
	// A parameter that does not travel keeps what Parms already held, so the caller must hand in
	// an initialised block.
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		if (!TravelsWithTheCall(*It))
		{
			continue;
		}
		for (int32 Element = 0; Element < It->ArrayDim; ++Element)
		{
			if (!NetPropertySerializer::ReadValue(*It, It->ContainerPtrToValuePtr<void>(Parms, Element), Reader, Resolver, bOutUnresolved))
			{
				// Parameters read before the failure stay in the block.
				return false;
			}
		}
	}
	return !Reader.IsError();
}
