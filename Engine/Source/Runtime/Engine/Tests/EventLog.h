#pragma once

#include "CoreMinimal.h"

// The events the test classes record, in the order they happen; the fixture clears it.
struct FEventLog
{
	static TArray<FString>& Get()
	{
		static TArray<FString> Events;
		return Events;
	}
	static void Add(const FString& Event) { Get().Add(Event); }
};
