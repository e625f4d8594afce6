/*
 * Declares the heap entry points and wraps the C memory functions so that a zero count touches no
 * memory.
 */
#pragma once

#include <cstring>

#include "CoreTypes.h"

// The engine's allocator entry points, on top of the C heap.
struct CORE_API FMemory
{
	static void* Malloc(SIZE_T Count, uint32 Alignment = 0);
	static void* Realloc(void* Original, SIZE_T Count, uint32 Alignment = 0);
	static void Free(void* Original);
	static void* MallocZeroed(SIZE_T Count, uint32 Alignment = 0);

	// The C functions require valid pointers even for zero bytes; testing Count first lets an
	// empty buffer pass null.
	static FORCEINLINE void* Memcpy(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memcpy(Dest, Src, Count) : Dest; }
	static FORCEINLINE void* Memmove(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memmove(Dest, Src, Count) : Dest; }
	static FORCEINLINE void* Memset(void* Dest, uint8 Char, SIZE_T Count) { return Count ? std::memset(Dest, Char, Count) : Dest; }
	static FORCEINLINE void* Memzero(void* Dest, SIZE_T Count) { return Count ? std::memset(Dest, 0, Count) : Dest; }
	static FORCEINLINE int32 Memcmp(const void* A, const void* B, SIZE_T Count) { return Count ? std::memcmp(A, B, Count) : 0; }

	// Clears the object's own bytes: given a pointer variable, it nulls the pointer and leaves the
	// target alone.
	template <typename T>
	static FORCEINLINE void Memzero(T& Object) { Memzero(&Object, sizeof(T)); }
};
