#pragma once

#include <atomic>

#include "CoreTypes.h"

// Increment/Decrement return the new value; Add/Subtract/Set return the old one, as in the engine.
class FThreadSafeCounter
{
public:
	using IntegerType = int32;

	FThreadSafeCounter() = default;
	explicit FThreadSafeCounter(int32 Value) : Counter(Value) {}
	FThreadSafeCounter(const FThreadSafeCounter& Other) : Counter(Other.GetValue()) {}
	FThreadSafeCounter& operator=(const FThreadSafeCounter& Other) = delete;

	FORCEINLINE int32 Increment() { return Counter.fetch_add(1) + 1; }
	FORCEINLINE int32 Decrement() { return Counter.fetch_sub(1) - 1; }
	FORCEINLINE int32 Add(int32 Amount) { return Counter.fetch_add(Amount); }
	FORCEINLINE int32 Subtract(int32 Amount) { return Counter.fetch_sub(Amount); }
	FORCEINLINE int32 Set(int32 Value) { return Counter.exchange(Value); }
	FORCEINLINE int32 Reset() { return Counter.exchange(0); }
	FORCEINLINE int32 GetValue() const { return Counter.load(); }

private:
	std::atomic<int32> Counter{0};
};
