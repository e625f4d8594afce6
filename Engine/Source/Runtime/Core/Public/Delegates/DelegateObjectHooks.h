#pragma once

#include "CoreTypes.h"

// Delegates bound to engine objects (BindUObject, AddUObject, BindWeakLambda...) must stop firing once the
// object is destroyed, but Core knows nothing of objects. The object system installs two functions at start-up:
// Capture records, when the delegate is bound, whatever tells this object apart from a later one at the same
// address; IsAlive answers, before each call, whether that same object still lives. Without them installed an
// object counts as alive while its pointer is non-null.
struct FDelegateWeakObject
{
	const void* Object = nullptr;
	uint64 Token = 0;
};

struct CORE_API FDelegateObjectHooks
{
	using FCaptureFunction = uint64 (*)(const void* Object);
	using FIsAliveFunction = bool (*)(const void* Object, uint64 Token);

	static void Install(FCaptureFunction Capture, FIsAliveFunction IsAlive);

	static FDelegateWeakObject Capture(const void* Object);
	static bool IsAlive(const FDelegateWeakObject& WeakObject);
};
