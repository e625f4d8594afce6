/*
 * Puts threads to sleep, tells whether the task pool has workers, and hands out events. Despite
 * the names no events are kept for reuse: each request allocates one and each return deletes it,
 * so a returned event must not be touched again.
 */
#include "HAL/PlatformProcess.h"

#include <chrono>
#include <thread>

#include "Async/TaskPool.h"
#include "HAL/Event.h"

void FPlatformProcess::Sleep(float Seconds)
{
	SleepNoStats(Seconds);
}

void FPlatformProcess::SleepNoStats(float Seconds)
{
	if (Seconds > 0.0f)
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
	}
	else
	{
		// Zero or negative time only gives up the rest of the time slice.
		std::this_thread::yield();
	}
}

bool FPlatformProcess::SupportsMultithreading()
{
	return FTaskPool::GetNumWorkers() > 0;
}

FEvent* FPlatformProcess::GetSynchEventFromPool(bool bIsManualReset)
{
	return new FEvent(bIsManualReset);
}

void FPlatformProcess::ReturnSynchEventToPool(FEvent* Event)
{
	delete Event;
}
