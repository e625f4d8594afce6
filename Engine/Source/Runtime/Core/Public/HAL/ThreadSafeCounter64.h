#pragma once

#include <atomic>

#include "CoreTypes.h"

class FThreadSafeCounter64
{
public:
	using IntegerType = int64;

	FThreadSafeCounter64() = default;
	explicit FThreadSafeCounter64(int64 Value) : Counter(Value) {}
	FThreadSafeCounter64(const FThreadSafeCounter64& Other) : Counter(Other.GetValue()) {}
	FThreadSafeCounter64& operator=(const FThreadSafeCounter64& Other) = delete;

	FORCEINLINE int64 Increment() { return Counter.fetch_add(1) + 1; }
	FORCEINLINE int64 Decrement() { return Counter.fetch_sub(1) - 1; }
	FORCEINLINE int64 Add(int64 Amount) { return Counter.fetch_add(Amount); }
	FORCEINLINE int64 Subtract(int64 Amount) { return Counter.fetch_sub(Amount); }
	FORCEINLINE int64 Set(int64 Value) { return Counter.exchange(Value); }
	FORCEINLINE int64 Reset() { return Counter.exchange(0); }
	FORCEINLINE int64 GetValue() const { return Counter.load(); }

private:
	std::atomic<int64> Counter{0};
};
