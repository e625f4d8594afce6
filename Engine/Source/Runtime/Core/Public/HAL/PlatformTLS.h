#pragma once

#include "CoreTypes.h"

struct CORE_API FPlatformTLS
{
	// A small number unique to the calling thread for the life of the process.
	static uint32 GetCurrentThreadId();
};
