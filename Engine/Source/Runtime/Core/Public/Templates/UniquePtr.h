/*
 * Holds a heap object or array through a move-only pointer and destroys it through a deleter kept
 * as a private base, which lets an empty deleter take no space. Move construction takes the
 * pointer and nulls the source. Assignment and destruction go through Reset, where the old object
 * is deleted. The array form indexes its elements and has no converting moves.
 */
#pragma once

#include <type_traits>

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

template <typename T>
struct TDefaultDelete
{
	TDefaultDelete() = default;

	// Lets a deleter for a derived type turn into one for its base, which the converting moves of
	// TUniquePtr need. Deleting a derived object through T* then requires a virtual destructor in
	// T.
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TDefaultDelete(const TDefaultDelete<U>&) {}

	void operator()(T* Ptr) const { delete Ptr; }
};

template <typename T>
struct TDefaultDelete<T[]>
{
	void operator()(T* Ptr) const { delete[] Ptr; }
};

// Sole ownership of a heap object.
template <typename T, typename Deleter = TDefaultDelete<T>>
class TUniquePtr : private Deleter
{
	// Each instantiation is a class of its own, so the converting move constructor needs
	// friendship to reach and null Other.Ptr.
	template <typename OtherT, typename OtherDeleter>
	friend class TUniquePtr;

public:
	TUniquePtr() = default;
	// Implicit, so a function returning a TUniquePtr can return nullptr. Taking a raw pointer
	// stays explicit because it hands over ownership.
	TUniquePtr(std::nullptr_t) {}
	explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}
	TUniquePtr(T* InPtr, const Deleter& InDeleter) : Deleter(InDeleter), Ptr(InPtr) {}

	TUniquePtr(TUniquePtr&& Other) : Deleter(MoveTemp(Other.GetDeleter())), Ptr(Other.Ptr) { Other.Ptr = nullptr; }

	template <typename OtherT, typename OtherDeleter>
		requires std::is_convertible_v<OtherT*, T*>
	TUniquePtr(TUniquePtr<OtherT, OtherDeleter>&& Other)
		: Deleter(MoveTemp(Other.GetDeleter())), Ptr(Other.Ptr)
	{
		Other.Ptr = nullptr;
	}

	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;

	TUniquePtr& operator=(TUniquePtr&& Other)
	{
		if (this != &Other)
		{
			// Reset comes before the deleter is replaced, so the old object is destroyed by the
			// deleter it came with.
			Reset(Other.Release());
			GetDeleter() = MoveTemp(Other.GetDeleter());
		}
		return *this;
	}

	template <typename OtherT, typename OtherDeleter>
		requires std::is_convertible_v<OtherT*, T*>
	TUniquePtr& operator=(TUniquePtr<OtherT, OtherDeleter>&& Other)
	{
		Reset(Other.Release());
		GetDeleter() = MoveTemp(Other.GetDeleter());
		return *this;
	}

	TUniquePtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	~TUniquePtr() { Reset(); }

	FORCEINLINE bool IsValid() const { return Ptr != nullptr; }
	FORCEINLINE explicit operator bool() const { return Ptr != nullptr; }
	FORCEINLINE bool operator!() const { return Ptr == nullptr; }
	FORCEINLINE T* operator->() const { check(Ptr); return Ptr; }
	FORCEINLINE T& operator*() const { check(Ptr); return *Ptr; }
	FORCEINLINE T* Get() const { return Ptr; }

	FORCEINLINE T* Release() { return Exchange(Ptr, nullptr); }

	void Reset(T* InPtr = nullptr)
	{
		// Passing the pointer already held does nothing; otherwise the object would be deleted
		// while still stored here.
		if (Ptr != InPtr)
		{
			// The new pointer is in place before the old object dies, so a destructor that reaches
			// back to this pointer does not find the dying object.
			T* Old = Exchange(Ptr, InPtr);
			if (Old)
			{
				GetDeleter()(Old);
			}
		}
	}

	FORCEINLINE Deleter& GetDeleter() { return static_cast<Deleter&>(*this); }
	FORCEINLINE const Deleter& GetDeleter() const { return static_cast<const Deleter&>(*this); }

	template <typename OtherT, typename OtherDeleter>
	friend bool operator==(const TUniquePtr& A, const TUniquePtr<OtherT, OtherDeleter>& B) { return A.Get() == B.Get(); }
	friend bool operator==(const TUniquePtr& A, std::nullptr_t) { return !A.IsValid(); }

	// Hashes the address, in step with operator==, which compares addresses and not the objects.
	friend uint32 GetTypeHash(const TUniquePtr& Pointer) { return PointerHash(Pointer.Get()); }

private:
	T* Ptr = nullptr;
};

template <typename T, typename Deleter>
class TUniquePtr<T[], Deleter> : private Deleter
{
public:
	TUniquePtr() = default;
	explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}
	TUniquePtr(TUniquePtr&& Other) : Ptr(Other.Ptr) { Other.Ptr = nullptr; }
	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;

	TUniquePtr& operator=(TUniquePtr&& Other)
	{
		if (this != &Other)
		{
			Reset(Other.Release());
		}
		return *this;
	}

	~TUniquePtr() { Reset(); }

	FORCEINLINE bool IsValid() const { return Ptr != nullptr; }
	FORCEINLINE explicit operator bool() const { return Ptr != nullptr; }
	// The array's length is not stored and Index is not checked; the caller has to keep it in
	// range.
	FORCEINLINE T& operator[](SIZE_T Index) const { return Ptr[Index]; }
	FORCEINLINE T* Get() const { return Ptr; }
	FORCEINLINE T* Release() { return Exchange(Ptr, nullptr); }

	void Reset(T* InPtr = nullptr)
	{
		if (Ptr != InPtr)
		{
			T* Old = Exchange(Ptr, InPtr);
			if (Old)
			{
				static_cast<Deleter&>(*this)(Old);
			}
		}
	}

private:
	T* Ptr = nullptr;
};

// Arrays are kept out so that T[] selects the overload below. A fixed size such as T[4] matches
// neither.
template <typename T, typename... ArgTypes>
	requires(!std::is_array_v<T>)
FORCEINLINE TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(Forward<ArgTypes>(Args)...));
}

template <typename T>
	requires std::is_unbounded_array_v<T>
FORCEINLINE TUniquePtr<T> MakeUnique(SIZE_T Size)
{
	// The trailing parentheses value-initialise the elements, so MakeUnique<int32[]>(4) starts
	// with four zeros.
	return TUniquePtr<T>(new std::remove_extent_t<T>[Size]());
}

// Heap-allocated unique pointers move as a block.
template <typename T> struct TIsBitwiseRelocatable<TUniquePtr<T>> { enum { Value = true }; };
