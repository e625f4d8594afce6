/*
 * Keeps timers in a map by handle serial and fires the expired ones from Tick, which does its work
 * at most once per frame. A timer set with a delay before the frame's tick waits as Pending, and
 * the end of Tick turns its delay into an expiry time; one set after that point becomes Active at
 * once. Expiry times are measured against InternalTime, which only Tick advances. Callbacks run in
 * the middle of Tick and may change the map, so handles rather than pointers are carried across
 * them.
 */
#include "TimerManager.h"

#include "CoreGlobals.h"

FTimerManager::FTimerManager() = default;
FTimerManager::~FTimerManager() = default;

void FTimerManager::FTimerData::Execute() const
{
	if (Function)
	{
		Function();
	}
	else
	{
		Delegate.ExecuteIfBound();
	}
}

bool FTimerManager::HasBeenTickedThisFrame() const
{
	return LastTickedFrame == GFrameCounter;
}

FTimerHandle FTimerManager::GenerateHandle()
{
	FTimerHandle Handle;
	// Each timer gets a new serial, so the handle of a removed timer does not find a later one.
	Handle.Handle = ++LastAssignedSerial;
	return Handle;
}

FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle)
{
	return InHandle.IsValid() ? Timers.Find(InHandle.Handle) : nullptr;
}

const FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle) const
{
	return InHandle.IsValid() ? Timers.Find(InHandle.Handle) : nullptr;
}

void FTimerManager::InternalSetTimer(FTimerHandle& InOutHandle, FTimerDelegate const& InDelegate, float InRate, bool InbLoop,
	float InFirstDelay)
{
	FTimerData NewData;
	NewData.Delegate = InDelegate;
	// Records whether there was a target at the start, so that Tick can drop the timer once that
	// target is gone.
	NewData.bRequiresDelegate = InDelegate.IsBound();
	InternalSetTimer(InOutHandle, MoveTemp(NewData), InRate, InbLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void(void)>&& Callback, float InRate, bool InbLoop, float InFirstDelay)
{
	FTimerData NewData;
	NewData.Function = MoveTemp(Callback);
	InternalSetTimer(InOutHandle, MoveTemp(NewData), InRate, InbLoop, InFirstDelay);
}

void FTimerManager::InternalSetTimer(FTimerHandle& InOutHandle, FTimerData&& NewData, float InRate, bool InbLoop, float InFirstDelay)
{
	// Setting a timer replaces the one the handle names.
	ClearTimer(InOutHandle);
	// A rate of zero or less just clears: the old timer is gone and the handle stays invalid.
	if (InRate <= 0.0f)
	{
		return;
	}
	// A negative first delay means one full rate. With rate 2 and first delay 0.5, a loop is due
	// 0.5, 2.5 and 4.5 after it starts counting.
	const double Delay = InFirstDelay >= 0.0f ? InFirstDelay : InRate;
	NewData.Rate = InRate;
	NewData.bLoop = InbLoop;
	NewData.Order = NextOrder++;
	NewData.Handle = GenerateHandle();
	// Before the frame's tick, InternalTime still lacks this frame's delta. An expiry time
	// computed now would lose that much of the delay, so the delay is stored instead.
	if (HasBeenTickedThisFrame())
	{
		NewData.ExpireTime = InternalTime + Delay;
		NewData.Status = ETimerStatus::Active;
	}
	else
	{
		NewData.PendingDelay = Delay;
		NewData.Status = ETimerStatus::Pending;
	}
	InOutHandle = NewData.Handle;
	Timers.Add(NewData.Handle.Handle, MoveTemp(NewData));
}

FTimerHandle FTimerManager::SetTimerForNextTick(FTimerDelegate const& InDelegate)
{
	FTimerData NewData;
	NewData.Delegate = InDelegate;
	NewData.Rate = 0.0f;
	NewData.Order = NextOrder++;
	NewData.Handle = GenerateHandle();
	// Expired at once: the next tick fires it.
	NewData.ExpireTime = -1.0;
	NewData.Status = ETimerStatus::Active;
	const FTimerHandle Handle = NewData.Handle;
	Timers.Add(Handle.Handle, MoveTemp(NewData));
	return Handle;
}

FTimerHandle FTimerManager::SetTimerForNextTick(TFunction<void(void)>&& Callback)
{
	FTimerData NewData;
	NewData.Function = MoveTemp(Callback);
	NewData.Order = NextOrder++;
	NewData.Handle = GenerateHandle();
	NewData.ExpireTime = -1.0;
	NewData.Status = ETimerStatus::Active;
	const FTimerHandle Handle = NewData.Handle;
	Timers.Add(Handle.Handle, MoveTemp(NewData));
	return Handle;
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	if (InHandle.IsValid())
	{
		Timers.Remove(InHandle.Handle);
		// Clearing the running timer also drops this mark, which Tick compares before each call,
		// so the remaining calls of a long frame are not made.
		if (CurrentlyExecutingTimer == InHandle)
		{
			CurrentlyExecutingTimer.Invalidate();
		}
	}
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(void const* Object)
{
	if (!Object)
	{
		return;
	}
	// Keys are gathered first because ClearTimer removes entries from the map being walked.
	TArray<uint64> ToRemove;
	for (const TPair<uint64, FTimerData>& Pair : Timers)
	{
		if (Pair.Value.Delegate.IsBoundToObject(Object))
		{
			ToRemove.Add(Pair.Key);
		}
	}
	for (uint64 Key : ToRemove)
	{
		FTimerHandle Handle;
		Handle.Handle = Key;
		ClearTimer(Handle);
	}
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
	FTimerData* Timer = FindTimer(InHandle);
	if (!Timer || Timer->Status == ETimerStatus::Paused)
	{
		return;
	}
	// Stores the time left, since InternalTime moves on during the pause: a timer due at 10 and
	// paused at 7 keeps 3. One paused from its own callback keeps a full rate.
	switch (Timer->Status)
	{
		case ETimerStatus::Pending: Timer->RemainingWhenPaused = Timer->PendingDelay; break;
		case ETimerStatus::Active: Timer->RemainingWhenPaused = Timer->ExpireTime - InternalTime; break;
		default: Timer->RemainingWhenPaused = Timer->Rate; break;
	}
	Timer->Status = ETimerStatus::Paused;
	if (CurrentlyExecutingTimer == InHandle)
	{
		// Paused from its own callback: it stops looping until unpaused.
		CurrentlyExecutingTimer.Invalidate();
	}
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
	FTimerData* Timer = FindTimer(InHandle);
	if (!Timer || Timer->Status != ETimerStatus::Paused)
	{
		return;
	}
	// Same choice as when setting a timer, with the time left in place of the delay.
	if (HasBeenTickedThisFrame())
	{
		Timer->ExpireTime = InternalTime + Timer->RemainingWhenPaused;
		Timer->Status = ETimerStatus::Active;
	}
	else
	{
		Timer->PendingDelay = Timer->RemainingWhenPaused;
		Timer->Status = ETimerStatus::Pending;
	}
}

// Searches the whole map for the active timer with the earliest expiry; equal times go by order of
// setting. The comparison is strict, so a timer due exactly now waits for a later tick. The result
// points into the map and holds only until the map changes.
FTimerManager::FTimerData* FTimerManager::NextExpiredTimer()
{
	FTimerData* Best = nullptr;
	for (TPair<uint64, FTimerData>& Pair : Timers)
	{
		FTimerData& Timer = Pair.Value;
		if (Timer.Status != ETimerStatus::Active || !(InternalTime > Timer.ExpireTime))
		{
			continue;
		}
		if (!Best || Timer.ExpireTime < Best->ExpireTime || (Timer.ExpireTime == Best->ExpireTime && Timer.Order < Best->Order))
		{
			Best = &Timer;
		}
	}
	return Best;
}

void FTimerManager::Tick(float DeltaTime)
{
	if (HasBeenTickedThisFrame())
	{
		return;
	}
	// Marked before the callbacks run, so that a timer set with a delay from a callback becomes
	// active at once, counting from this tick's time.
	LastTickedFrame = GFrameCounter;
	InternalTime += DeltaTime;

	while (FTimerData* Timer = NextExpiredTimer())
	{
		const FTimerHandle Handle = Timer->Handle;
		// A long frame can pass a looping timer several times.
		const int32 CallCount = (Timer->bLoop && Timer->Rate > 0.0f)
			? FMath::TruncToInt(float((InternalTime - Timer->ExpireTime) / Timer->Rate)) + 1
			: 1;
		// This status lets the code after the calls tell whether a callback has paused or re-timed
		// the timer.
		Timer->Status = ETimerStatus::Executing;
		CurrentlyExecutingTimer = Handle;
		for (int32 Call = 0; Call < CallCount; ++Call)
		{
			// The callback may clear, re-set or pause this timer, or set others: look it up again each time.
			FTimerData* Current = FindTimer(Handle);
			if (!Current || CurrentlyExecutingTimer != Handle)
			{
				break;
			}
			// A bound delegate that has lost its target ends the calls here, and the timer is
			// removed below, looping or not.
			if (Current->bRequiresDelegate && !Current->Delegate.IsBound())
			{
				break;
			}
			// Runs a copy, so that the callable outlives a callback that clears its own timer.
			const FTimerData Copy = *Current;
			Copy.Execute();
		}
		FTimerData* After = FindTimer(Handle);
		// If the callback paused, unpaused or cleared the timer, the state it left is kept.
		if (After && CurrentlyExecutingTimer == Handle && After->Status == ETimerStatus::Executing)
		{
			if (After->bLoop && (!After->bRequiresDelegate || After->Delegate.IsBound()))
			{
				// Steps on from the old expiry, not from now, so a loop does not drift. With rate
				// 0.5, expiry 2.0 and time 3.2, there are 2 + 1 = 3 calls and the next expiry is
				// 3.5.
				After->ExpireTime += CallCount * double(After->Rate);
				After->Status = ETimerStatus::Active;
			}
			else
			{
				// One-shot timers go only after their callback, so the handle can still be looked
				// up during it.
				Timers.Remove(Handle.Handle);
			}
		}
		CurrentlyExecutingTimer.Invalidate();
	}

	// Timers set since the last tick start counting from now.
	for (TPair<uint64, FTimerData>& Pair : Timers)
	{
		if (Pair.Value.Status == ETimerStatus::Pending)
		{
			Pair.Value.ExpireTime = InternalTime + Pair.Value.PendingDelay;
			Pair.Value.Status = ETimerStatus::Active;
		}
	}
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
	return FindTimer(InHandle) != nullptr;
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	// Pending and executing timers count as active too.
	return Timer && Timer->Status != ETimerStatus::Paused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	return Timer && Timer->Status == ETimerStatus::Paused;
}

bool FTimerManager::IsTimerPending(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	return Timer && Timer->Status == ETimerStatus::Pending;
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	// Here and in the two queries below, -1 means that the handle finds no timer.
	return Timer ? Timer->Rate : -1.0f;
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	if (!Timer)
	{
		return -1.0f;
	}
	switch (Timer->Status)
	{
		case ETimerStatus::Pending: return float(Timer->PendingDelay);
		case ETimerStatus::Paused: return float(Timer->RemainingWhenPaused);
		case ETimerStatus::Executing: return 0.0f;
		default: return float(Timer->ExpireTime - InternalTime);
	}
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	if (!Timer)
	{
		return -1.0f;
	}
	switch (Timer->Status)
	{
		case ETimerStatus::Pending: return 0.0f;
		case ETimerStatus::Paused: return float(Timer->Rate - Timer->RemainingWhenPaused);
		case ETimerStatus::Executing: return Timer->Rate;
		// With rate 2, expiry at 10 and time 9.5, 0.5 remains and 1.5 has elapsed.
		default: return float(Timer->Rate - (Timer->ExpireTime - InternalTime));
	}
}
