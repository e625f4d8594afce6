/*
 * Blocks threads until another one calls Trigger, using a flag guarded by the mutex, so a Trigger
 * that comes before Wait is not lost.
 */
#include "HAL/Event.h"

#include <chrono>

void FEvent::Trigger()
{
	// Notifies under the lock: a waiter may destroy the event as soon as it wakes.
	std::lock_guard<std::mutex> Lock(Mutex);
	bTriggered = true;
	if (bManualReset)
	{
		Condition.notify_all();
	}
	else
	{
		Condition.notify_one();
	}
}

void FEvent::Reset()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	bTriggered = false;
}

bool FEvent::Wait(uint32 WaitTime, bool bIgnoreThreadIdleStats)
{
	std::unique_lock<std::mutex> Lock(Mutex);
	const auto IsTriggered = [this] { return bTriggered; };
	bool bSignalled;
	if (WaitTime == 0xffffffffu)
	{
		Condition.wait(Lock, IsTriggered);
		bSignalled = true;
	}
	else
	{
		bSignalled = Condition.wait_for(Lock, std::chrono::milliseconds(WaitTime), IsTriggered);
	}
	// The waiter clears the flag while still holding the lock, so one Trigger releases only one
	// waiter.
	if (bSignalled && !bManualReset)
	{
		bTriggered = false;
	}
	return bSignalled;
}
