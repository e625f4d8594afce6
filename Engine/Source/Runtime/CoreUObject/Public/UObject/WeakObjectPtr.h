#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

class UObject;

// A reference that does not keep its object alive: the object's slot in the global table and the slot's serial
// number. Once the object is destroyed the pointer reads null (stale), yet it compares and hashes as before.
struct COREUOBJECT_API FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const UObject* Object) { *this = Object; }

	FWeakObjectPtr& operator=(const UObject* Object);

	// Null when the object is gone, pending kill or unreachable.
	UObject* Get() const;
	UObject* Get(bool bEvenIfPendingKill) const;
	bool IsValid() const { return Get() != nullptr; }
	bool IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest = false) const { return Get(bEvenIfPendingKill) != nullptr; }
	// Pointed at something once, and that something is gone.
	bool IsStale(bool bIncludingIfPendingKill = true, bool bThreadsafeTest = false) const;
	bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE && ObjectSerialNumber == 0; }
	void Reset()
	{
		ObjectIndex = INDEX_NONE;
		ObjectSerialNumber = 0;
	}

	bool HasSameIndexAndSerialNumber(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator==(const FWeakObjectPtr& Other) const
	{
		// As the engine's: two pointers that both read null are equal, whatever they once pointed at.
		return HasSameIndexAndSerialNumber(Other) || (!IsValid() && !Other.IsValid());
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

	friend uint32 GetTypeHash(const FWeakObjectPtr& WeakObjectPtr)
	{
		return uint32(WeakObjectPtr.ObjectIndex) ^ uint32(WeakObjectPtr.ObjectSerialNumber);
	}

	int32 GetObjectIndex() const { return ObjectIndex; }
	int32 GetSerialNumber() const { return ObjectSerialNumber; }

private:
	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};
