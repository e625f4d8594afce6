#pragma once

#include "CoreTypes.h"

struct CORE_API FPlatformMisc
{
	// Hardware threads of this machine (at least 1).
	static int32 NumberOfCores();
	static int32 NumberOfCoresIncludingHyperthreads();

	// Workers the global task pool starts with: one per core beyond the calling thread, unless overridden.
	static int32 NumberOfWorkerThreadsToSpawn();

	// Asks the engine loop to stop after the current frame; Force stops the process at once.
	static void RequestExit(bool Force);
};
