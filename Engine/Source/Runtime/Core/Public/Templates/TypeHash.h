/*
 * Turns integers, enums, floating-point values and pointers into 32-bit hashes through one
 * overload set. Enums, doubles and pointers become an integer first and then pass through the
 * integral overload, so its way of folding 64 bits into 32 decides their result too.
 */
#pragma once

#include <cstring>
#include <type_traits>

#include "CoreTypes.h"

// Mixes two hashes (Bob Jenkins' mix step); used to hash compound keys field by field.
FORCEINLINE constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9u;
	A += B;
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	return C;
}

template <typename T>
	requires std::is_integral_v<T>
FORCEINLINE constexpr uint32 GetTypeHash(T Value)
{
	if constexpr (sizeof(T) <= 4)
	{
		return (uint32)Value;
	}
	else
	{
		// Folds the high word in so that it counts too: 0x100000002 gives 2 + 1 * 23 = 25.
		return (uint32)(uint64)Value + ((uint32)((uint64)Value >> 32) * 23u);
	}
}

template <typename T>
	requires std::is_enum_v<T>
FORCEINLINE constexpr uint32 GetTypeHash(T Value)
{
	return GetTypeHash((std::underlying_type_t<T>)Value);
}

FORCEINLINE uint32 GetTypeHash(float Value)
{
	uint32 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return Bits;
}

FORCEINLINE uint32 GetTypeHash(double Value)
{
	uint64 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return GetTypeHash(Bits);
}

FORCEINLINE uint32 PointerHash(const void* Key, uint32 C = 0)
{
	// Allocations are aligned, so the low bits carry nothing.
	const uint32 Hash = GetTypeHash(reinterpret_cast<UPTRINT>(Key) >> 4);
	// A zero C means there is nothing to combine with, and the pointer's own hash comes back
	// unmixed.
	return C ? HashCombine(Hash, C) : Hash;
}

template <typename T>
FORCEINLINE uint32 GetTypeHash(T* Pointer)
{
	return PointerHash(Pointer);
}

FORCEINLINE uint32 GetTypeHash(std::nullptr_t)
{
	return 0;
}
