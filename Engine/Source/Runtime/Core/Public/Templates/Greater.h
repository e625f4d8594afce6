/*
 * Compares for descending order through operator< with the operands swapped; the void
 * specialization accepts operands of two different types.
 */
#pragma once

#include "Templates/UnrealTemplate.h"

template <typename T = void>
struct TGreater
{
	FORCEINLINE constexpr bool operator()(const T& A, const T& B) const { return B < A; }
};

template <>
struct TGreater<void>
{
	template <typename A, typename B>
	FORCEINLINE constexpr bool operator()(A&& Left, B&& Right) const { return Forward<B>(Right) < Forward<A>(Left); }
};
