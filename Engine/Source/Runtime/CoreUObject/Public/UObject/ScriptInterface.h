/*
 * Pairs an object with the address of one of its native interfaces. The typed wrapper casts once,
 * on assignment, and stores both pointers in the untyped base; later reads go through
 * GetInterface, which yields null while no object is set. Equality and hash look at the object
 * alone.
 */
#pragma once

#include "UObject/Object.h"

// An object together with its native interface pointer, as reflected interface properties hold it.
class FScriptInterface
{
public:
	FScriptInterface() = default;
	FScriptInterface(UObject* InObjectPointer, void* InInterfacePointer) : ObjectPointer(InObjectPointer), InterfacePointer(InInterfacePointer) {}

	UObject* GetObject() const { return ObjectPointer; }
	UObject*& GetObjectRef() { return ObjectPointer; }
	// The object is tested first because GetObjectRef lets a caller null it while InterfacePointer
	// keeps its old address.
	void* GetInterface() const { return ObjectPointer ? InterfacePointer : nullptr; }
	void SetObject(UObject* InObjectPointer)
	{
		ObjectPointer = InObjectPointer;
		if (!ObjectPointer)
		{
			InterfacePointer = nullptr;
		}
	}
	void SetInterface(void* InInterfacePointer) { InterfacePointer = InInterfacePointer; }

	bool operator==(const FScriptInterface& Other) const { return ObjectPointer == Other.ObjectPointer; }
	bool operator!=(const FScriptInterface& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FScriptInterface& Interface) { return uint32(reinterpret_cast<UPTRINT>(Interface.ObjectPointer) >> 4); }

private:
	UObject* ObjectPointer = nullptr;
	void* InterfacePointer = nullptr;
};

template <class InterfaceType>
class TScriptInterface : public FScriptInterface
{
public:
	TScriptInterface() = default;
	TScriptInterface(std::nullptr_t) {}
	template <class U>
	TScriptInterface(U* Source) { *this = Source; }

	template <class U>
	TScriptInterface& operator=(U* Source)
	{
		UObject* Object = const_cast<UObject*>(UE4Casts_Private::AsObject(Source));
		SetObject(Object);
		// An object that does not implement InterfaceType stays stored with a null interface, so
		// GetObject returns it while operator bool is false.
		SetInterface(Cast<InterfaceType>(Object));
		return *this;
	}

	InterfaceType* operator->() const { return static_cast<InterfaceType*>(GetInterface()); }
	InterfaceType& operator*() const { return *static_cast<InterfaceType*>(GetInterface()); }
	explicit operator bool() const { return GetInterface() != nullptr; }
};
