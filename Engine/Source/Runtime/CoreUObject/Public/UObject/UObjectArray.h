#pragma once

#include <unordered_map>

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "UObject/ObjectMacros.h"

class UObjectBase;

// One slot of the global object table. The serial number tells a weak pointer whether the slot still holds
// the object it was made from; it is given out the first time someone asks and cleared when the slot is freed.
struct FUObjectItem
{
	UObjectBase* Object = nullptr;
	int32 Flags = 0;
	int32 SerialNumber = 0;

	bool HasAnyFlags(EInternalObjectFlags InFlags) const { return (Flags & int32(InFlags)) != 0; }
	void SetFlags(EInternalObjectFlags InFlags) { Flags |= int32(InFlags); }
	void ClearFlags(EInternalObjectFlags InFlags) { Flags &= ~int32(InFlags); }
	bool IsUnreachable() const { return HasAnyFlags(EInternalObjectFlags::Unreachable); }
	bool IsPendingKill() const { return HasAnyFlags(EInternalObjectFlags::PendingKill); }
	bool IsRootSet() const { return HasAnyFlags(EInternalObjectFlags::RootSet); }
};

// Every live object has an index here; freed slots are reused, newest first.
class COREUOBJECT_API FUObjectArray
{
public:
	int32 AllocateIndex(UObjectBase* Object);
	void FreeIndex(int32 Index);

	int32 GetObjectArrayNum() const { return Items.Num(); }
	int32 GetObjectArrayNumMinusAvailable() const { return Items.Num() - FreeIndices.Num(); }

	FUObjectItem* IndexToObject(int32 Index)
	{
		return Index >= 0 && Index < Items.Num() ? &Items[Index] : nullptr;
	}
	// Looked up by address, never by reading the object, so any pointer value is safe to ask about.
	FUObjectItem* ObjectToObjectItem(const UObjectBase* Object);

	int32 AllocateSerialNumber(int32 Index);
	int32 GetSerialNumber(int32 Index) const { return Index >= 0 && Index < Items.Num() ? Items[Index].SerialNumber : 0; }

	bool IsValid(const UObjectBase* Object) const;

private:
	TArray<FUObjectItem> Items;
	TArray<int32> FreeIndices;
	std::unordered_map<const UObjectBase*, int32> IndexByAddress;
	int32 NextSerialNumber = 1;
};

COREUOBJECT_API FUObjectArray& GetUObjectArray();
#define GUObjectArray (GetUObjectArray())
