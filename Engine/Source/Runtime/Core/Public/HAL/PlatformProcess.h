#pragma once

#include "CoreTypes.h"

class FEvent;

struct CORE_API FPlatformProcess
{
	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds);

	// False when the process runs without worker threads (a pool of zero workers, as with -NoThreads).
	static bool SupportsMultithreading();

	// Events for waiting between threads; return them when done.
	static FEvent* GetSynchEventFromPool(bool bIsManualReset = false);
	static void ReturnSynchEventToPool(FEvent* Event);
};
