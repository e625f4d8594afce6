#pragma once

#include "CoreTypes.h"
#include "Templates/Function.h"

// The process-wide pool of worker threads behind Async and ParallelFor. It starts on first use with
// FPlatformMisc::NumberOfWorkerThreadsToSpawn() workers. With zero workers every task runs at once on the
// thread that queues it, which is how -NoThreads runs.
class CORE_API FTaskPool
{
public:
	// Finishes the queued tasks, then restarts with this many workers. Not callable from a worker.
	static void SetNumWorkers(int32 NumWorkers);
	static int32 GetNumWorkers();

	// Runs the task on a worker, first come first served; or right here when there are no workers.
	static void Enqueue(TUniqueFunction<void()>&& Task);

	// Runs the task on a thread of its own; or right here when the pool has no workers.
	static void StartThread(TUniqueFunction<void()>&& Task);

	static bool IsWorkerThread();
};
