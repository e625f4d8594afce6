/*
 * A weak pointer stores an object's array index and serial number, which Get checks against the
 * slot's current contents before handing out the object. Assignment takes the serial from the
 * global array. The same pair, packed into a 64-bit token, lets delegates test whether their bound
 * object is still alive.
 */
#include "UObject/WeakObjectPtr.h"

#include "Delegates/DelegateObjectHooks.h"
#include "UObject/Object.h"
#include "UObject/UObjectArray.h"

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (Object && GUObjectArray.IsValid(Object))
	{
		ObjectIndex = Object->GetUniqueID();
		ObjectSerialNumber = GUObjectArray.AllocateSerialNumber(ObjectIndex);
	}
	else
	{
		Reset();
	}
	return *this;
}

UObject* FWeakObjectPtr::Get() const
{
	return Get(false);
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	if (ObjectSerialNumber == 0)
	{
		return nullptr;
	}
	FUObjectItem* Item = GUObjectArray.IndexToObject(ObjectIndex);
	if (!Item || !Item->Object || Item->SerialNumber != ObjectSerialNumber || Item->IsUnreachable())
	{
		return nullptr;
	}
	if (!bEvenIfPendingKill && Item->IsPendingKill())
	{
		return nullptr;
	}
	return static_cast<UObject*>(Item->Object);
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill, bool bThreadsafeTest) const
{
	// A zero serial means nothing is referenced, which is null but not stale.
	return ObjectSerialNumber != 0 && Get(!bIncludingIfPendingKill) == nullptr;
}

// Delegates of Core bound to objects (BindUObject, AddUObject) stop firing once their object is gone.
namespace
{
	uint64 CaptureObject(const void* Object)
	{
		FWeakObjectPtr Weak(static_cast<const UObject*>(Object));
		// Index 5 with serial 7 packs to 0x0000000500000007; the uint32 cast keeps a negative
		// serial from spilling into the index half.
		return (uint64(uint32(Weak.GetObjectIndex())) << 32) | uint32(Weak.GetSerialNumber());
	}

	bool IsObjectAlive(const void* Object, uint64 Token)
	{
		const int32 Serial = int32(uint32(Token));
		if (Serial == 0)
		{
			return Object != nullptr;
		}
		FUObjectItem* Item = GUObjectArray.IndexToObject(int32(uint32(Token >> 32)));
		return Item && Item->Object == Object && Item->SerialNumber == Serial && !Item->IsUnreachable() && !Item->IsPendingKill();
	}

	// Constructing the global installs both hooks during static initialisation.
	struct FInstallDelegateHooks
	{
		FInstallDelegateHooks() { FDelegateObjectHooks::Install(&CaptureObject, &IsObjectAlive); }
	} GInstallDelegateHooks;
}
