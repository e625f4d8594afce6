/*
 * Wraps the standard recursive and shared mutexes behind the engine's lock names, so a lock that
 * was taken must be released by the matching unlock on the same thread. The scoped-lock headers
 * are included last, once both classes are defined.
 */
#pragma once

#include <mutex>
#include <shared_mutex>

#include "CoreTypes.h"

// A recursive mutex, as on every platform of the engine.
class FCriticalSection
{
public:
	FCriticalSection() = default;
	FCriticalSection(const FCriticalSection&) = delete;
	FCriticalSection& operator=(const FCriticalSection&) = delete;

	FORCEINLINE void Lock() { Mutex.lock(); }
	FORCEINLINE bool TryLock() { return Mutex.try_lock(); }
	FORCEINLINE void Unlock() { Mutex.unlock(); }

private:
	std::recursive_mutex Mutex;
};

// Many readers or one writer; not recursive.
class FRWLock
{
public:
	FRWLock() = default;
	FRWLock(const FRWLock&) = delete;
	FRWLock& operator=(const FRWLock&) = delete;

	FORCEINLINE void ReadLock() { Mutex.lock_shared(); }
	FORCEINLINE void ReadUnlock() { Mutex.unlock_shared(); }
	FORCEINLINE void WriteLock() { Mutex.lock(); }
	FORCEINLINE void WriteUnlock() { Mutex.unlock(); }
	// May fail spuriously rather than wait; call ReadUnlock only after a true result.
	FORCEINLINE bool TryReadLock() { return Mutex.try_lock_shared(); }
	FORCEINLINE bool TryWriteLock() { return Mutex.try_lock(); }

private:
	std::shared_mutex Mutex;
};

#include "Misc/ScopeLock.h"
#include "Misc/ScopeRWLock.h"
