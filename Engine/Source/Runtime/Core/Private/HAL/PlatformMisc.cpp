/*
 * Answers questions about the processor count from the standard library and ends the process,
 * either at once or by asking the engine to stop.
 */
#include "HAL/PlatformMisc.h"

#include <cstdlib>
#include <thread>

#include "CoreGlobals.h"

int32 FPlatformMisc::NumberOfCores()
{
	// The standard allows 0 for "unknown", which becomes 1 below.
	const unsigned int Count = std::thread::hardware_concurrency();
	return Count > 0 ? (int32)Count : 1;
}

int32 FPlatformMisc::NumberOfCoresIncludingHyperthreads()
{
	return NumberOfCores();
}

int32 FPlatformMisc::NumberOfWorkerThreadsToSpawn()
{
	// Leaves one core for the calling thread; a single core gives 0 workers.
	return NumberOfCores() - 1;
}

void FPlatformMisc::RequestExit(bool Force)
{
	if (Force)
	{
		// Ends without running atexit handlers or static destructors.
		std::_Exit(0);
	}
	RequestEngineExit(TEXT("FPlatformMisc::RequestExit"));
}
