#pragma once

#include "CoreMinimal.h"

class AActor;
class UObject;
class UFunction;
struct FFrame;
struct FOutParmRec;

// Where actors hand the remote calls of their net functions: the net driver of the actor's world installs the
// handler. Actor is the actor whose connection carries the call; SubObject is the component the call is for,
// or null for the actor itself.
struct ENGINE_API FNetRemoteFunctionHooks
{
	using FCallRemoteFunction = bool (*)(AActor* Actor, UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack,
		UObject* SubObject);

	static FCallRemoteFunction CallRemoteFunction;
};
