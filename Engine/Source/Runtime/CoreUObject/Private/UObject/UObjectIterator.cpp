/*
 * Walks the global object array by index, stopping at objects of the requested class that carry no
 * excluded flag; construction already moves to the first match.
 */
#include "UObject/UObjectIterator.h"

#include "UObject/Class.h"

FObjectIterator::FObjectIterator(UClass* InClass, bool bOnlyGCedObjects, EObjectFlags AdditionalExclusionFlags,
	EInternalObjectFlags InInternalExclusionFlags)
	: Class(InClass), ExclusionFlags(AdditionalExclusionFlags | RF_BeginDestroyed),
	  InternalExclusionFlags(InInternalExclusionFlags | EInternalObjectFlags::Unreachable)
{
	Advance();
}

UObject* FObjectIterator::GetObject() const
{
	FUObjectItem* Item = GUObjectArray.IndexToObject(Index);
	return Item ? static_cast<UObject*>(Item->Object) : nullptr;
}

void FObjectIterator::Advance()
{
	FUObjectArray& Array = GUObjectArray;
	// Stepping first leaves the current match behind; with no match left, Index ends at or past
	// the array count.
	while (++Index < Array.GetObjectArrayNum())
	{
		FUObjectItem* Item = Array.IndexToObject(Index);
		UObject* Object = static_cast<UObject*>(Item->Object);
		if (Object && Object->GetClass() && !Item->HasAnyFlags(InternalExclusionFlags) && !Object->HasAnyFlags(ExclusionFlags)
			&& Object->IsA(Class))
		{
			return;
		}
	}
}
