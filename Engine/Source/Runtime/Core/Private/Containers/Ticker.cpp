#include "Containers/Ticker.h"

FTicker& FTicker::GetCoreTicker()
{
	static FTicker Ticker;
	return Ticker;
}

FDelegateHandle FTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
	const FDelegateHandle Handle(FDelegateHandle::GenerateNewHandle);
	Elements.Add(FElement{CurrentTime + InDelay, InDelay, InDelegate, Handle});
	return Handle;
}

FDelegateHandle FTicker::AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function)
{
	return AddTicker(FTickerDelegate::CreateLambda(MoveTemp(Function)), InDelay);
}

void FTicker::RemoveTicker(FDelegateHandle Handle)
{
	if (!Handle.IsValid())
	{
		return;
	}
	for (FElement& Element : Elements)
	{
		if (Element.Handle == Handle)
		{
			Element.bRemoved = true;
		}
	}
	if (!bInTick)
	{
		Elements.RemoveAll([](const FElement& Element) { return Element.bRemoved; });
	}
}

void FTicker::Tick(float DeltaTime)
{
	// A delegate that ticks this ticker again would run everything twice in one frame.
	if (bInTick)
	{
		return;
	}
	bInTick = true;
	CurrentTime += DeltaTime;
	// Delegates added during this tick sit beyond NumToVisit; removed ones are only flagged until the end.
	const int32 NumToVisit = Elements.Num();
	for (int32 Index = 0; Index < NumToVisit; ++Index)
	{
		if (Elements[Index].bRemoved || Elements[Index].FireTime > CurrentTime)
		{
			continue;
		}
		// A copy, since the delegate may add tickers and so move the array.
		const FTickerDelegate Delegate = Elements[Index].Delegate;
		const bool bKeep = Delegate.IsBound() && Delegate.Execute(DeltaTime);
		FElement& Element = Elements[Index];
		if (!bKeep)
		{
			Element.bRemoved = true;
		}
		Element.FireTime = CurrentTime + Element.DelayTime;
	}
	Elements.RemoveAll([](const FElement& Element) { return Element.bRemoved; });
	bInTick = false;
}

FTickerObjectBase::FTickerObjectBase(float InDelay, FTicker& InTicker)
	: Ticker(InTicker)
{
	TickHandle = Ticker.AddTicker(FTickerDelegate::CreateRaw(this, &FTickerObjectBase::Tick), InDelay);
}

FTickerObjectBase::~FTickerObjectBase()
{
	Ticker.RemoveTicker(TickHandle);
}
