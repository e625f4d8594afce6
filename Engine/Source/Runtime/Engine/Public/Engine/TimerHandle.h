/*
 * Wraps a 64-bit number that only FTimerManager may set to a live value, so holders can compare,
 * hash and clear handles.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "TimerHandle.generated.h"

// Names one timer of a timer manager; zero is no timer.
USTRUCT(BlueprintType)
struct ENGINE_API FTimerHandle
{
	GENERATED_BODY()

	FTimerHandle() = default;

	bool IsValid() const { return Handle != 0; }
	// Clears this copy alone; it does not stop the timer.
	void Invalidate() { Handle = 0; }

	bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }
	friend uint32 GetTypeHash(const FTimerHandle& InHandle) { return GetTypeHash(InHandle.Handle); }


private:
	friend class FTimerManager;

	UPROPERTY(Transient)
	uint64 Handle = 0;
};
