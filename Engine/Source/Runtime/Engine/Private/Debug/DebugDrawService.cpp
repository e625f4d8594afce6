/*
 * Keeps one shared list of delegates, each under a channel name, and Draw runs those of the
 * requested channel in order of registration. The delegate's own handle identifies it for
 * Unregister.
 */
#include "Debug/DebugDrawService.h"

namespace
{
struct FDebugDrawEntry
{
	FName Channel;
	FDebugDrawDelegate Delegate;
};

TArray<FDebugDrawEntry>& DebugDrawEntries()
{
	// Created on first use, so registration during static initialisation finds it ready.
	static TArray<FDebugDrawEntry> Entries;
	return Entries;
}
}

FDelegateHandle UDebugDrawService::Register(const TCHAR* Name, const FDebugDrawDelegate& NewDelegate)
{
	if (!NewDelegate.IsBound())
	{
		// An unbound delegate is not stored and yields an invalid handle.
		return FDelegateHandle();
	}
	DebugDrawEntries().Add({FName(Name), NewDelegate});
	return NewDelegate.GetHandle();
}

void UDebugDrawService::Unregister(FDelegateHandle HandleToRemove)
{
	DebugDrawEntries().RemoveAll([HandleToRemove](const FDebugDrawEntry& Entry) { return Entry.Delegate.GetHandle() == HandleToRemove; });
}

void UDebugDrawService::Draw(FName Channel, UCanvas* Canvas, APlayerController* PlayerController)
{
	// A copy, so that a delegate may unregister itself (or others) while the channel is drawn.
	const TArray<FDebugDrawEntry> Entries = DebugDrawEntries();
	for (const FDebugDrawEntry& Entry : Entries)
	{
		if (Entry.Channel == Channel)
		{
			Entry.Delegate.ExecuteIfBound(Canvas, PlayerController);
		}
	}
}
