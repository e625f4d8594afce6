/*
 * Provides an integer counter that threads can share without a lock, each counting operation being
 * a single atomic step.
 */
#pragma once

#include <atomic>

#include "CoreTypes.h"

// Increment/Decrement return the new value; Add/Subtract/Set return the old one, as in the engine.
template <typename InIntegerType>
class TThreadSafeCounter
{
public:
	using IntegerType = InIntegerType;

	TThreadSafeCounter() = default;
	explicit TThreadSafeCounter(IntegerType Value) : Counter(Value) {}
	// Takes a snapshot of the other counter; the two count independently afterwards.
	TThreadSafeCounter(const TThreadSafeCounter& Other) : Counter(Other.GetValue()) {}
	TThreadSafeCounter& operator=(const TThreadSafeCounter& Other) = delete;

	// fetch_add yields the value before the addition, so the extra 1 gives this call's own result:
	// from 4 it returns 5, even if other threads count meanwhile.
	FORCEINLINE IntegerType Increment() { return Counter.fetch_add(1) + 1; }
	FORCEINLINE IntegerType Decrement() { return Counter.fetch_sub(1) - 1; }
	FORCEINLINE IntegerType Add(IntegerType Amount) { return Counter.fetch_add(Amount); }
	FORCEINLINE IntegerType Subtract(IntegerType Amount) { return Counter.fetch_sub(Amount); }
	FORCEINLINE IntegerType Set(IntegerType Value) { return Counter.exchange(Value); }
	FORCEINLINE IntegerType Reset() { return Counter.exchange(0); }
	FORCEINLINE IntegerType GetValue() const { return Counter.load(); }

private:
	std::atomic<IntegerType> Counter{0};
};

using FThreadSafeCounter = TThreadSafeCounter<int32>;
