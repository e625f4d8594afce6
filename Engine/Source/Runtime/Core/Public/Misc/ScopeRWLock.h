/*
 * Ties an FRWLock to a C++ scope: construction locks it, shared or exclusive, and destruction
 * unlocks it in the same mode, early returns included.
 */
#pragma once

#include "CoreTypes.h"
#include "HAL/CriticalSection.h"

class FReadScopeLock
{
public:
	explicit FReadScopeLock(FRWLock& InLock) : Lock(InLock) { Lock.ReadLock(); }
	~FReadScopeLock() { Lock.ReadUnlock(); }
	/* A copy's destructor would unlock a second time for a single ReadLock. */
	FReadScopeLock(const FReadScopeLock&) = delete;
	FReadScopeLock& operator=(const FReadScopeLock&) = delete;

private:
	FRWLock& Lock;
};

class FWriteScopeLock
{
public:
	explicit FWriteScopeLock(FRWLock& InLock) : Lock(InLock) { Lock.WriteLock(); }
	~FWriteScopeLock() { Lock.WriteUnlock(); }
	FWriteScopeLock(const FWriteScopeLock&) = delete;
	FWriteScopeLock& operator=(const FWriteScopeLock&) = delete;

private:
	/* Held by reference, so the lock must outlive this object. */
	FRWLock& Lock;
};
