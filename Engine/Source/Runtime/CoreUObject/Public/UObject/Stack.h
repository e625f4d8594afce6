#pragma once

#include "CoreTypes.h"

class UObject;
class UFunction;
class FProperty;

// An out parameter of a call in flight: where its value lives in the caller's parameter block.
struct FOutParmRec
{
	FProperty* Property = nullptr;
	uint8* PropAddr = nullptr;
	FOutParmRec* NextOutParm = nullptr;
};

// A call in flight. There is no script virtual machine: a frame only names the function, the object and the
// parameter block, so that the net hooks see the same thing the engine hands them.
struct FFrame
{
	UFunction* Node = nullptr;
	UObject* Object = nullptr;
	uint8* Locals = nullptr;
	FOutParmRec* OutParms = nullptr;
	FFrame* PreviousFrame = nullptr;

	FFrame() = default;
	FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame = nullptr)
		: Node(InNode), Object(InObject), Locals(static_cast<uint8*>(InLocals)), PreviousFrame(InPreviousFrame)
	{
	}
};
