#include "TickTaskManager.h"

FTickTaskManager::~FTickTaskManager()
{
	for (FTickFunction* Function : Functions)
	{
		if (Function)
		{
			Function->Manager = nullptr;
		}
	}
}

void FTickTaskManager::Add(FTickFunction* Function)
{
	Functions.Add(Function);
	Function->Manager = this;
	Function->Cooldown = 0.0f;
	Function->AccumulatedDeltaTime = 0.0f;
	Function->bHasTicked = false;
}

void FTickTaskManager::Remove(FTickFunction* Function)
{
	const int32 Index = Functions.Find(Function);
	if (Index != INDEX_NONE)
	{
		// A null slot keeps the indices of a group that is running.
		Functions[Index] = nullptr;
		bNeedsCompaction = true;
	}
	Function->Manager = nullptr;
	if (RunDepth == 0)
	{
		Compact();
	}
}

void FTickTaskManager::RunTickGroup(ETickingGroup Group, float DeltaSeconds, ELevelTick TickType, bool bIsPaused)
{
	++RunDepth;
	for (int32 Index = 0; Index < Functions.Num(); ++Index)
	{
		FTickFunction* Function = Functions[Index];
		if (!Function || Function->TickGroup != Group || !Function->bEnabled || (bIsPaused && !Function->bTickEvenWhenPaused))
		{
			continue;
		}
		RunOne(*Function, DeltaSeconds, TickType);
	}
	--RunDepth;
	if (RunDepth == 0)
	{
		Compact();
	}
}

void FTickTaskManager::RunOne(FTickFunction& Function, float DeltaSeconds, ELevelTick TickType)
{
	Function.AccumulatedDeltaTime += DeltaSeconds;
	// With an interval the first tick comes at once, later ones each time the interval has passed.
	if (Function.TickInterval > 0.0f)
	{
		if (Function.bHasTicked)
		{
			Function.Cooldown -= DeltaSeconds;
			if (Function.Cooldown > 0.0f)
			{
				return;
			}
			Function.Cooldown = FMath::Max(Function.Cooldown + Function.TickInterval, 0.0f);
		}
		else
		{
			Function.Cooldown = Function.TickInterval;
		}
	}
	Function.bHasTicked = true;
	// An interval tick reports the time since its previous tick.
	const float TickDelta = Function.AccumulatedDeltaTime;
	Function.AccumulatedDeltaTime = 0.0f;
	Function.ExecuteTick(TickDelta, TickType);
}

void FTickTaskManager::Compact()
{
	if (bNeedsCompaction)
	{
		Functions.Remove(nullptr);
		bNeedsCompaction = false;
	}
}
