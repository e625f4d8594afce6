/*
 * Wraps an atomic bool so that threads can share a flag without a lock.
 */
#pragma once

#include <atomic>

#include "CoreTypes.h"

class FThreadSafeBool
{
public:
	FThreadSafeBool(bool bValue = false) : Value(bValue) {}
	FThreadSafeBool(const FThreadSafeBool&) = delete;

	FORCEINLINE operator bool() const { return Value.load(); }
	// Returns the plain argument, so a chained assignment does not read back a value another
	// thread has since stored.
	FORCEINLINE bool operator=(bool bNewValue) { Value.store(bNewValue); return bNewValue; }
	FORCEINLINE bool operator==(bool bOther) const { return Value.load() == bOther; }
	FORCEINLINE bool operator!=(bool bOther) const { return Value.load() != bOther; }

	// Sets the value and returns the previous one.
	FORCEINLINE bool AtomicSet(bool bNewValue) { return Value.exchange(bNewValue); }

private:
	std::atomic<bool> Value;
};
