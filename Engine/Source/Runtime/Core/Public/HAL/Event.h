#pragma once

#include <condition_variable>
#include <mutex>

#include "CoreTypes.h"

// A flag threads can wait on. An auto-reset event releases one waiter per Trigger; a manual-reset event stays
// triggered, releasing every waiter, until Reset.
class CORE_API FEvent
{
public:
	explicit FEvent(bool bInIsManualReset = false) : bManualReset(bInIsManualReset) {}
	FEvent(const FEvent&) = delete;
	FEvent& operator=(const FEvent&) = delete;

	void Trigger();
	void Reset();

	// Waits up to WaitTime milliseconds (0xffffffff waits forever); returns whether the event was triggered.
	bool Wait(uint32 WaitTime = 0xffffffffu, bool bIgnoreThreadIdleStats = false);

	bool IsManualReset() const { return bManualReset; }

private:
	std::mutex Mutex;
	std::condition_variable Condition;
	bool bManualReset;
	bool bTriggered = false;
};
