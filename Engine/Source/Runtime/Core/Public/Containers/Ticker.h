#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"

DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

// Calls its delegates once per Tick, in the order they were added. A delegate added with a delay runs at most once
// per Tick, when that many seconds of ticker time have passed since it was added or last ran. Returning false
// removes it, and so does an unbound delegate. Adding or removing delegates from inside one is safe: one added
// there first runs on the next Tick, one removed there does not run again.
class CORE_API FTicker
{
public:
	// The ticker the engine loop ticks first in every frame.
	static FTicker& GetCoreTicker();

	FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);
	void RemoveTicker(FDelegateHandle Handle);
	void Tick(float DeltaTime);

private:
	struct FElement
	{
		double FireTime = 0.0;
		float DelayTime = 0.0f;
		FTickerDelegate Delegate;
		FDelegateHandle Handle;
		bool bRemoved = false;
	};

	TArray<FElement> Elements;
	double CurrentTime = 0.0;
	bool bInTick = false;
};

// An object that ticks as long as it lives.
class CORE_API FTickerObjectBase
{
public:
	explicit FTickerObjectBase(float InDelay = 0.0f, FTicker& InTicker = FTicker::GetCoreTicker());
	virtual ~FTickerObjectBase();

	FTickerObjectBase(const FTickerObjectBase&) = delete;
	FTickerObjectBase& operator=(const FTickerObjectBase&) = delete;

	// Returning false stops the ticking.
	virtual bool Tick(float DeltaTime) = 0;

private:
	FTicker& Ticker;
	FDelegateHandle TickHandle;
};
