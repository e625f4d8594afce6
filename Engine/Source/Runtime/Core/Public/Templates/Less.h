/*
 * Compares for ascending order through operator<; the void specialization accepts operands of two
 * different types.
 */
#pragma once

#include "Templates/UnrealTemplate.h"

template <typename T = void>
struct TLess
{
	FORCEINLINE constexpr bool operator()(const T& A, const T& B) const { return A < B; }
};

template <>
struct TLess<void>
{
	template <typename A, typename B>
	FORCEINLINE constexpr bool operator()(A&& Left, B&& Right) const { return Forward<A>(Left) < Forward<B>(Right); }
};
