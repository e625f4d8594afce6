/*
 * Provides the casts behind move semantics and forwarding, power-of-two alignment arithmetic, and
 * helpers for scoped restoring, non-copyable types and comparing through pointers. Swap and
 * Exchange build on MoveTempIfPossible, so a type without a move constructor is copied there
 * instead.
 */
#pragma once

#include <type_traits>
#include <utility>

#include "CoreTypes.h"
#include "Templates/UnrealTypeTraits.h"

template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTemp(T&& Object)
{
	// Turns a silent copy into a compile error. Generic code that may meet a const object uses
	// MoveTempIfPossible, which has no such test.
	static_assert(!std::is_const_v<std::remove_reference_t<T>>, "MoveTemp of a const object copies it");
	return static_cast<std::remove_reference_t<T>&&>(Object);
}

template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTempIfPossible(T&& Object)
{
	return static_cast<std::remove_reference_t<T>&&>(Object);
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>& Object)
{
	return static_cast<T&&>(Object);
}

// Accepts rvalues, such as the result of a call, which cannot bind to the overload above.
template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>&& Object)
{
	return static_cast<T&&>(Object);
}

template <typename T>
FORCEINLINE void Swap(T& A, T& B)
{
	T Temp = MoveTempIfPossible(A);
	A = MoveTempIfPossible(B);
	B = MoveTempIfPossible(Temp);
}

// U defaults to T so that a braced value such as {} can be passed, from which nothing could be
// deduced.
template <typename T, typename U = T>
FORCEINLINE T Exchange(T& Target, U&& NewValue)
{
	T Old = MoveTempIfPossible(Target);
	Target = Forward<U>(NewValue);
	return Old;
}

template <typename T>
FORCEINLINE constexpr const T& AsConst(T& Object)
{
	return Object;
}

template <typename T>
FORCEINLINE T CopyTemp(const T& Value)
{
	return Value;
}

template <typename T>
FORCEINLINE constexpr T Align(T Value, uint64 Alignment)
{
	// Alignment must be a power of two for the mask to work. Aligning 13 to 8 gives 20 & ~7 = 16,
	// and 16 stays 16 because 23 & ~7 = 16.
	return (T)(((uint64)Value + Alignment - 1) & ~(Alignment - 1));
}

template <typename T>
FORCEINLINE constexpr T AlignDown(T Value, uint64 Alignment)
{
	return (T)(((uint64)Value) & ~(Alignment - 1));
}

template <typename T>
FORCEINLINE constexpr bool IsAligned(T Value, uint64 Alignment)
{
	return !((uint64)Value & (Alignment - 1));
}

// Restores a variable's value when the scope ends.
template <typename T>
struct TGuardValue
{
	TGuardValue(T& InReference, const T& NewValue)
		: Reference(InReference), OldValue(InReference)
	{
		Reference = NewValue;
	}
	~TGuardValue() { Reference = OldValue; }
	TGuardValue(const TGuardValue&) = delete;
	TGuardValue& operator=(const TGuardValue&) = delete;

	const T& operator*() const { return OldValue; }

private:
	// Refers to the caller's variable, which must outlive the guard because the destructor writes
	// to it.
	T& Reference;
	T OldValue;
};

#define UE_NONCOPYABLE(TypeName) \
	TypeName(TypeName&&) = delete; \
	TypeName(const TypeName&) = delete; \
	TypeName& operator=(const TypeName&) = delete; \
	TypeName& operator=(TypeName&&) = delete;

// Base class of the engine's non-copyable types.
class FNoncopyable
{
protected:
	FNoncopyable() = default;
	// Protected and not virtual: outside code cannot delete a derived object through an
	// FNoncopyable pointer.
	~FNoncopyable() = default;

private:
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};

// Lets a sort over pointers compare the pointed-to objects, as the engine's containers do.
template <typename T, typename PredicateType>
struct TDereferenceWrapper
{
	// Kept by reference, so the predicate must outlive the wrapper.
	const PredicateType& Predicate;
	explicit TDereferenceWrapper(const PredicateType& InPredicate) : Predicate(InPredicate) {}
	FORCEINLINE bool operator()(const T& A, const T& B) const { return Predicate(A, B); }
};

// Chosen when the compared elements are pointers. Both are dereferenced without a test, so a null
// element is not allowed.
template <typename T, typename PredicateType>
struct TDereferenceWrapper<T*, PredicateType>
{
	const PredicateType& Predicate;
	explicit TDereferenceWrapper(const PredicateType& InPredicate) : Predicate(InPredicate) {}
	FORCEINLINE bool operator()(T* A, T* B) const { return Predicate(*A, *B); }
};
