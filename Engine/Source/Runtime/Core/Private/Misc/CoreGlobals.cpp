#include "CoreGlobals.h"

#include "HAL/PlatformTLS.h"

// Core is loaded by the main thread before main() runs.
uint32 GGameThreadId = FPlatformTLS::GetCurrentThreadId();

bool IsInGameThread()
{
	return FPlatformTLS::GetCurrentThreadId() == GGameThreadId;
}
