#include "CoreGlobals.h"

#include "HAL/PlatformTLS.h"

#include <atomic>

// Core is loaded by the main thread before main() runs.
uint32 GGameThreadId = FPlatformTLS::GetCurrentThreadId();

bool IsInGameThread()
{
	return FPlatformTLS::GetCurrentThreadId() == GGameThreadId;
}

uint64 GFrameCounter = 0;

namespace
{
	std::atomic<bool> GIsRequestingExit{ false };
}

bool IsEngineExitRequested()
{
	return GIsRequestingExit.load();
}

void RequestEngineExit(const TCHAR* ReasonString)
{
	GIsRequestingExit.store(true);
}
