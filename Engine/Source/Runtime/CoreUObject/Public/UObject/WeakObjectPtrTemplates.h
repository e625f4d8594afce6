/*
 * Gives the untyped weak reference a static type: the base holds the index and serial number, and
 * the wrapper adds casts and compile-time checks. A raw pointer is stored through the base's
 * UObject pointer interface, and Get asks the base each time and casts the result back. Nothing is
 * cached here, so a later call can return null.
 */
#pragma once

#include <type_traits>

#include "UObject/WeakObjectPtr.h"

template <class T = UObject, class TWeakObjectPtrBase = FWeakObjectPtr>
struct TWeakObjectPtr;

template <class T, class TWeakObjectPtrBase>
struct TWeakObjectPtr : private TWeakObjectPtrBase
{
	/* Inheritance is private, so converting and comparing across element types needs this access
	   to the other's base. */
	template <class, class>
	friend struct TWeakObjectPtr;

	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	/* The static_cast applies any U to T address adjustment; the reinterpret_cast applies none, so
	   T's UObject part must sit at offset zero. */
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(U* Object) : TWeakObjectPtrBase(reinterpret_cast<const UObject*>(static_cast<const T*>(Object)))
	{
	}
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other) : TWeakObjectPtrBase(Other)
	{
	}

	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr& operator=(U* Object)
	{
		TWeakObjectPtrBase::operator=(reinterpret_cast<const UObject*>(static_cast<const T*>(Object)));
		return *this;
	}
	TWeakObjectPtr& operator=(std::nullptr_t)
	{
		TWeakObjectPtrBase::Reset();
		return *this;
	}

	T* Get() const { return reinterpret_cast<T*>(TWeakObjectPtrBase::Get()); }
	T* Get(bool bEvenIfPendingKill) const { return reinterpret_cast<T*>(TWeakObjectPtrBase::Get(bEvenIfPendingKill)); }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return TWeakObjectPtrBase::IsValid(); }

	using TWeakObjectPtrBase::IsExplicitlyNull;
	using TWeakObjectPtrBase::IsStale;
	using TWeakObjectPtrBase::IsValid;
	using TWeakObjectPtrBase::Reset;

	const TWeakObjectPtrBase& GetWeakPtr() const { return *this; }
	/* Tells apart stale pointers to different objects, which operator== treats as equal. */
	bool HasSameIndexAndSerialNumber(const TWeakObjectPtr& Other) const
	{
		return TWeakObjectPtrBase::HasSameIndexAndSerialNumber(Other);
	}

	template <class U>
	bool operator==(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other) const
	{
		return static_cast<const TWeakObjectPtrBase&>(*this) == static_cast<const TWeakObjectPtrBase&>(Other);
	}
	template <class U>
	bool operator==(const U* Other) const { return Get() == Other; }
	/* Also true for a stale pointer, unlike IsExplicitlyNull. */
	bool operator==(std::nullptr_t) const { return !IsValid(); }

	friend uint32 GetTypeHash(const TWeakObjectPtr& WeakObjectPtr)
	{
		return GetTypeHash(static_cast<const TWeakObjectPtrBase&>(WeakObjectPtr));
	}
};

template <class T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}
