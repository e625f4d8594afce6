#pragma once

#include "UObject/Object.h"
#include "UObject/UObjectArray.h"

// Walks every live object of a class (and its subclasses), class default objects excluded unless asked for.
// Objects made while iterating may or may not be visited; destroyed ones are skipped.
class COREUOBJECT_API FObjectIterator
{
public:
	explicit FObjectIterator(UClass* InClass = UObject::StaticClass(), bool bOnlyGCedObjects = false,
		EObjectFlags AdditionalExclusionFlags = RF_NoFlags, EInternalObjectFlags InInternalExclusionFlags = EInternalObjectFlags::None);

	explicit operator bool() const { return Index < GUObjectArray.GetObjectArrayNum(); }
	bool operator!() const { return !bool(*this); }
	FObjectIterator& operator++()
	{
		Advance();
		return *this;
	}
	UObject* operator*() const { return GetObject(); }
	UObject* operator->() const { return GetObject(); }

protected:
	UObject* GetObject() const;
	void Advance();

	UClass* Class;
	EObjectFlags ExclusionFlags;
	EInternalObjectFlags InternalExclusionFlags;
	int32 Index = -1;
};

template <class T>
class TObjectIterator : public FObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true,
		EInternalObjectFlags InInternalExclusionFlags = EInternalObjectFlags::None)
		: FObjectIterator(T::StaticClass(), false, AdditionalExclusionFlags, InInternalExclusionFlags)
	{
	}
	T* operator*() const { return static_cast<T*>(GetObject()); }
	T* operator->() const { return static_cast<T*>(GetObject()); }
	TObjectIterator& operator++()
	{
		Advance();
		return *this;
	}
};

template <class T>
using TThreadSafeObjectIterator = TObjectIterator<T>;
using FThreadSafeObjectIterator = FObjectIterator;
