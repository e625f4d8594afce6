#pragma once

#include "CoreMinimal.h"
#include "Engine/TimerHandle.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"

DECLARE_DELEGATE(FTimerDelegate);

// Timers on a clock that the owning world advances with its dilated game time; nothing advances while the
// game is paused. A timer fires once its expiry time has been passed. A looping timer that a long frame
// passes several times fires that many times. Timers set while the manager ticks start counting from the
// time of that tick.
class ENGINE_API FTimerManager
{
public:
	FTimerManager();
	~FTimerManager();

	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	// Advances the clock and fires what expired; at most once per frame.
	void Tick(float DeltaTime);

	// A rate of 0 or less clears the timer. FirstDelay below 0 means the rate.
	template <class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, void (UserClass::*InTimerMethod)(), float InRate,
		bool InbLoop = false, float InFirstDelay = -1.0f)
	{
		InternalSetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
	}
	template <class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, void (UserClass::*InTimerMethod)() const, float InRate,
		bool InbLoop = false, float InFirstDelay = -1.0f)
	{
		InternalSetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
	}
	void SetTimer(FTimerHandle& InOutHandle, FTimerDelegate const& InDelegate, float InRate, bool InbLoop, float InFirstDelay = -1.0f)
	{
		InternalSetTimer(InOutHandle, InDelegate, InRate, InbLoop, InFirstDelay);
	}
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void(void)>&& Callback, float InRate, bool InbLoop, float InFirstDelay = -1.0f);
	// Fires at the next tick of the manager.
	FTimerHandle SetTimerForNextTick(FTimerDelegate const& InDelegate);
	FTimerHandle SetTimerForNextTick(TFunction<void(void)>&& Callback);
	template <class UserClass>
	FTimerHandle SetTimerForNextTick(UserClass* InObj, void (UserClass::*InTimerMethod)())
	{
		return SetTimerForNextTick(FTimerDelegate::CreateUObject(InObj, InTimerMethod));
	}

	void ClearTimer(FTimerHandle& InHandle);
	void ClearAllTimersForObject(void const* Object);

	void PauseTimer(FTimerHandle InHandle);
	void UnPauseTimer(FTimerHandle InHandle);

	bool IsTimerActive(FTimerHandle InHandle) const;
	bool IsTimerPaused(FTimerHandle InHandle) const;
	bool IsTimerPending(FTimerHandle InHandle) const;
	bool TimerExists(FTimerHandle InHandle) const;
	float GetTimerRate(FTimerHandle InHandle) const;
	// Seconds until it fires; -1 for no timer.
	float GetTimerRemaining(FTimerHandle InHandle) const;
	// Seconds since it was set or last fired; -1 for no timer.
	float GetTimerElapsed(FTimerHandle InHandle) const;

	double GetCurrentTime() const { return InternalTime; }
	bool HasBeenTickedThisFrame() const;

private:
	enum class ETimerStatus : uint8
	{
		Pending,
		Active,
		Paused,
		Executing,
	};

	struct FTimerData
	{
		FTimerHandle Handle;
		FTimerDelegate Delegate;
		TFunction<void(void)> Function;
		float Rate = 0.0f;
		double ExpireTime = 0.0;
		// Pending timers keep their delay until the tick that activates them.
		double PendingDelay = 0.0;
		// Paused timers keep the time they had left.
		double RemainingWhenPaused = 0.0;
		ETimerStatus Status = ETimerStatus::Pending;
		bool bLoop = false;
		bool bRequiresDelegate = false;
		uint64 Order = 0;

		void Execute() const;
	};

	void InternalSetTimer(FTimerHandle& InOutHandle, FTimerData&& NewData, float InRate, bool InbLoop, float InFirstDelay);
	void InternalSetTimer(FTimerHandle& InOutHandle, FTimerDelegate const& InDelegate, float InRate, bool InbLoop, float InFirstDelay);
	FTimerData* FindTimer(FTimerHandle InHandle);
	const FTimerData* FindTimer(FTimerHandle InHandle) const;
	// The active timer that expires first, ties in the order they were set; null when none has expired.
	FTimerData* NextExpiredTimer();
	FTimerHandle GenerateHandle();

	TMap<uint64, FTimerData> Timers;
	FTimerHandle CurrentlyExecutingTimer;
	double InternalTime = 0.0;
	uint64 LastAssignedSerial = 0;
	uint64 NextOrder = 0;
	uint64 LastTickedFrame = ~0ull;
};
