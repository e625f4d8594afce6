/*
 * Holds the settings and registration of tick functions and forwards a due tick to its actor or
 * component, scaled by the actor's time dilation. Registering goes through the level's world to
 * its task manager, which sets Manager; the destructor unregisters, so that the manager does not
 * keep a dangling pointer.
 */
#include "Engine/EngineBaseTypes.h"

#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Components/ActorComponent.h"
#include "TickTaskManager.h"

FTickFunction::FTickFunction()
	: bTickEvenWhenPaused(false), bCanEverTick(false), bStartWithTickEnabled(true), bAllowTickOnDedicatedServer(true)
{
}

FTickFunction::FTickFunction(const FTickFunction& Other) : FTickFunction()
{
	// Only settings are taken over, not Other's registration: the copy has to be registered
	// itself.
	CopySettings(Other);
}

FTickFunction& FTickFunction::operator=(const FTickFunction& Other)
{
	CopySettings(Other);
	return *this;
}

FTickFunction::~FTickFunction()
{
	UnRegisterTickFunction();
}

void FTickFunction::CopySettings(const FTickFunction& Other)
{
	TickGroup = Other.TickGroup;
	bTickEvenWhenPaused = Other.bTickEvenWhenPaused;
	bCanEverTick = Other.bCanEverTick;
	bStartWithTickEnabled = Other.bStartWithTickEnabled;
	bAllowTickOnDedicatedServer = Other.bAllowTickOnDedicatedServer;
	TickInterval = Other.TickInterval;
}

void FTickFunction::RegisterTickFunction(ULevel* Level)
{
	if (Manager || !Level || !Level->OwningWorld)
	{
		return;
	}
	Level->OwningWorld->GetTickTaskManager().Add(this);
}

void FTickFunction::UnRegisterTickFunction()
{
	if (Manager)
	{
		Manager->Remove(this);
	}
}

void FTickFunction::SetTickFunctionEnable(bool bInEnabled)
{
	// Only a switch from off to on resets the timing, so that an interval function ticks at once
	// when enabled again.
	if (bInEnabled && !bEnabled)
	{
		Cooldown = 0.0f;
		AccumulatedDeltaTime = 0.0f;
		bHasTicked = false;
	}
	bEnabled = bInEnabled;
}

void FTickFunction::UpdateTickIntervalAndCoolDown(float NewTickInterval)
{
	TickInterval = NewTickInterval;
	// Can shorten the current wait but not lengthen it: with 0.8 left, an interval of 0.5 leaves
	// 0.5, while 2.0 leaves 0.8.
	Cooldown = FMath::Min(Cooldown, FMath::Max(NewTickInterval, 0.0f));
}

void FActorTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	if (Target && !Target->IsPendingKillPending())
	{
		Target->TickActor(DeltaTime * Target->CustomTimeDilation, TickType, *this);
	}
}

void FActorComponentTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	if (Target && Target->IsRegistered() && !Target->IsPendingKill() && !Target->IsBeingDestroyed())
	{
		const AActor* Owner = Target->GetOwner();
		Target->TickComponent(DeltaTime * (Owner ? Owner->CustomTimeDilation : 1.0f), TickType, this);
	}
}
