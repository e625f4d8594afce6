/*
 * Refers to objects and classes by path, so that holding a reference does not require the target
 * to be loaded. FSoftObjectPtr keeps the path as identity and a weak pointer as cache; the typed
 * templates wrap one and apply their type check when the target is read, since a path alone says
 * nothing about type. Equality, hash and null tests use only the path, so they give the same
 * answer whether or not the target is in memory.
 */
#pragma once

#include "UObject/Class.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"

// A soft path with the object it resolved to, re-resolved while that is not in memory.
struct COREUOBJECT_API FSoftObjectPtr
{
	FSoftObjectPtr() = default;
	FSoftObjectPtr(const FSoftObjectPath& Path) : ObjectID(Path) {}
	FSoftObjectPtr(const UObject* Object) { *this = Object; }

	FSoftObjectPtr& operator=(const UObject* Object);
	FSoftObjectPtr& operator=(const FSoftObjectPath& Path)
	{
		ObjectID = Path;
		// The cached object belongs to the old path; if kept, it could be handed out for the new
		// one.
		WeakPtr.Reset();
		return *this;
	}

	UObject* Get() const;
	UObject* LoadSynchronous() const;
	const FSoftObjectPath& GetUniqueID() const { return ObjectID; }
	const FSoftObjectPath& ToSoftObjectPath() const { return ObjectID; }
	bool IsNull() const { return ObjectID.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	// A set path whose object cannot be found counts as pending too, so waiting for this to turn
	// false may never end for a path that names nothing.
	bool IsPending() const { return !IsNull() && Get() == nullptr; }
	void Reset()
	{
		ObjectID.Reset();
		WeakPtr.Reset();
	}

	bool operator==(const FSoftObjectPtr& Other) const { return ObjectID == Other.ObjectID; }
	bool operator!=(const FSoftObjectPtr& Other) const { return !(*this == Other); }
	// The path hash covers only the asset name, so "/Game/A.A:X" and "/Game/A.A:Y" share a bucket
	// and operator== tells them apart.
	friend uint32 GetTypeHash(const FSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.ObjectID); }

private:
	FSoftObjectPath ObjectID;
	// Mutable so that const members can refresh the cache. Being weak, it does not keep the object
	// alive, so a result may be null later.
	mutable FWeakObjectPtr WeakPtr;
};

template <class T = UObject>
struct TSoftObjectPtr
{
	TSoftObjectPtr() = default;
	TSoftObjectPtr(std::nullptr_t) {}
	TSoftObjectPtr(const FSoftObjectPath& Path) : SoftObjectPtr(Path) {}
	// Converting through T first admits only types that derive from T. T must be a complete type
	// here, or the cast to UObject does not compile.
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSoftObjectPtr(U* Object) : SoftObjectPtr(static_cast<const UObject*>(static_cast<const T*>(Object)))
	{
	}
	// Only the path is copied; the new pointer starts with an empty cache and finds the object
	// again on first use.
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSoftObjectPtr(const TSoftObjectPtr<U>& Other) : SoftObjectPtr(Other.ToSoftObjectPath())
	{
	}

	// A separate overload is needed because U cannot be deduced from nullptr.
	TSoftObjectPtr& operator=(std::nullptr_t)
	{
		SoftObjectPtr.Reset();
		return *this;
	}
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSoftObjectPtr& operator=(U* Object)
	{
		SoftObjectPtr = static_cast<const UObject*>(static_cast<const T*>(Object));
		return *this;
	}
	TSoftObjectPtr& operator=(const FSoftObjectPath& Path)
	{
		SoftObjectPtr = Path;
		return *this;
	}

	// Null when not loaded or not a T.
	T* Get() const { return Cast<T>(SoftObjectPtr.Get()); }
	T* operator->() const { return Get(); }
	// Requires a loaded T, so test the pointer first. Each access repeats the lookup and the cast;
	// keep the result of Get in a local for repeated use.
	T& operator*() const { return *Get(); }
	T* LoadSynchronous() const { return Cast<T>(SoftObjectPtr.LoadSynchronous()); }

	bool IsValid() const { return Get() != nullptr; }
	bool IsNull() const { return SoftObjectPtr.IsNull(); }
	// Asks the untyped pointer, so a loaded object that is not a T is neither valid, null nor
	// pending.
	bool IsPending() const { return SoftObjectPtr.IsPending(); }
	explicit operator bool() const { return IsValid(); }
	void Reset() { SoftObjectPtr.Reset(); }

	const FSoftObjectPath& ToSoftObjectPath() const { return SoftObjectPtr.ToSoftObjectPath(); }
	FString ToString() const { return ToSoftObjectPath().ToString(); }
	FString GetLongPackageName() const { return ToSoftObjectPath().GetLongPackageName(); }
	FString GetAssetName() const { return ToSoftObjectPath().GetAssetName(); }
	const FSoftObjectPath& GetUniqueID() const { return ToSoftObjectPath(); }

	bool operator==(const TSoftObjectPtr& Other) const { return SoftObjectPtr == Other.SoftObjectPtr; }
	bool operator!=(const TSoftObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const TSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.SoftObjectPtr); }

private:
	FSoftObjectPtr SoftObjectPtr;
};

// Assignment accepts any class or path without comparing it to T; a mismatch shows up only as null
// from Get or LoadSynchronous, while the path stays set.
template <class T = UObject>
struct TSoftClassPtr
{
	TSoftClassPtr() = default;
	TSoftClassPtr(std::nullptr_t) {}
	TSoftClassPtr(const FSoftObjectPath& Path) : SoftObjectPtr(Path) {}
	TSoftClassPtr(const UClass* Class) : SoftObjectPtr(static_cast<const UObject*>(Class)) {}

	TSoftClassPtr& operator=(const UClass* Class)
	{
		SoftObjectPtr = static_cast<const UObject*>(Class);
		return *this;
	}
	TSoftClassPtr& operator=(std::nullptr_t)
	{
		SoftObjectPtr.Reset();
		return *this;
	}

	// Null when not loaded or not a subclass of T.
	UClass* Get() const { return Filter(Cast<UClass>(SoftObjectPtr.Get())); }
	UClass* operator->() const { return Get(); }
	UClass* LoadSynchronous() const { return Filter(Cast<UClass>(SoftObjectPtr.LoadSynchronous())); }

	bool IsValid() const { return Get() != nullptr; }
	bool IsNull() const { return SoftObjectPtr.IsNull(); }
	bool IsPending() const { return SoftObjectPtr.IsPending(); }
	explicit operator bool() const { return IsValid(); }
	void Reset() { SoftObjectPtr.Reset(); }

	const FSoftObjectPath& ToSoftObjectPath() const { return SoftObjectPtr.ToSoftObjectPath(); }
	FString ToString() const { return ToSoftObjectPath().ToString(); }
	FString GetAssetName() const { return ToSoftObjectPath().GetAssetName(); }

	bool operator==(const TSoftClassPtr& Other) const { return SoftObjectPtr == Other.SoftObjectPtr; }
	bool operator!=(const TSoftClassPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const TSoftClassPtr& Ptr) { return GetTypeHash(Ptr.SoftObjectPtr); }

private:
	// T itself passes, as IsChildOf counts a class as its own child. The null test comes first
	// because a failed Cast arrives here as null.
	static UClass* Filter(UClass* Class) { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }

	FSoftObjectPtr SoftObjectPtr;
};

template <class T>
UClass* FSoftClassPath::TryLoadClass() const
{
	// Without template arguments this picks the non-template overload, as T cannot be deduced, so
	// it does not recurse. A class that then fails the check has still been loaded.
	UClass* Class = TryLoadClass();
	return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr;
}
