/*
 * Constructs, copies, moves, compares and destroys runs of elements, choosing at compile time
 * between one byte operation and an element loop. The caller owns the memory and tracks which
 * slots hold live objects: the construct functions write to slots without one, while
 * CopyAssignItems assigns over live ones. Counts are in elements, not bytes.
 */
#pragma once

#include <new>
#include <type_traits>

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/UnrealTypeTraits.h"

// Element-range primitives shared by the containers: trivially copyable types take the memcpy/memmove paths.

template <typename T>
FORCEINLINE void DefaultConstructItems(void* Address, int32 Count)
{
	if constexpr (TIsZeroConstructType<T>::Value)
	{
		// For these types all-zero bytes stand for a constructed T, so no constructor runs.
		FMemory::Memzero(Address, sizeof(T) * Count);
	}
	else
	{
		T* Element = (T*)Address;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			::new ((void*)(Element + Index)) T();
		}
	}
}

template <typename T>
FORCEINLINE void DestructItems(T* Element, int32 Count)
{
	if constexpr (!std::is_trivially_destructible_v<T>)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Element[Index].~T();
		}
	}
}

template <typename T>
FORCEINLINE void DestructItem(T* Element)
{
	if constexpr (!std::is_trivially_destructible_v<T>)
	{
		Element->~T();
	}
}

template <typename DestType, typename SourceType>
FORCEINLINE void ConstructItems(void* Dest, const SourceType* Source, int32 Count)
{
	if constexpr (std::is_same_v<DestType, SourceType> && std::is_trivially_copyable_v<DestType>)
	{
		// Memcpy requires that the two ranges do not overlap.
		FMemory::Memcpy(Dest, Source, sizeof(SourceType) * Count);
	}
	else
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			::new ((void*)((DestType*)Dest + Index)) DestType(Source[Index]);
		}
	}
}

// The sources are left moved-from but alive, so the caller still has to destroy them.
template <typename T>
FORCEINLINE void MoveConstructItems(void* Dest, T* Source, int32 Count)
{
	if constexpr (std::is_trivially_copyable_v<T>)
	{
		FMemory::Memmove(Dest, Source, sizeof(T) * Count);
	}
	else
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			::new ((void*)((T*)Dest + Index)) T(MoveTemp(Source[Index]));
		}
	}
}

template <typename T>
FORCEINLINE void CopyAssignItems(T* Dest, const T* Source, int32 Count)
{
	if constexpr (std::is_trivially_copyable_v<T>)
	{
		FMemory::Memmove(Dest, Source, sizeof(T) * Count);
	}
	else
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Dest[Index] = Source[Index];
		}
	}
}

// Moves Count elements to Dest and ends the lifetime of the sources. The ranges may overlap.
template <typename T>
FORCEINLINE void RelocateConstructItems(void* Dest, T* Source, int32 Count)
{
	if constexpr (TIsBitwiseRelocatable<T>::Value)
	{
		FMemory::Memmove(Dest, (void*)Source, sizeof(T) * Count);
	}
	else if ((T*)Dest <= Source)
	{
		// With Dest below Source the order must ascend: shifting three elements from slot 1 to
		// slot 0 fills 0, ends 1, then fills 1 from 2.
		for (int32 Index = 0; Index < Count; ++Index)
		{
			::new ((void*)((T*)Dest + Index)) T(MoveTemp(Source[Index]));
			Source[Index].~T();
		}
	}
	else
	{
		// With Dest above Source, going backwards vacates a slot before the element below is moved
		// into it.
		for (int32 Index = Count - 1; Index >= 0; --Index)
		{
			::new ((void*)((T*)Dest + Index)) T(MoveTemp(Source[Index]));
			Source[Index].~T();
		}
	}
}

template <typename T>
FORCEINLINE bool CompareItems(const T* A, const T* B, int32 Count)
{
	// Floating-point types take the loop, since NaN differs from itself and 0.0 equals -0.0
	// although their bytes differ.
	if constexpr (std::is_arithmetic_v<T> && !std::is_floating_point_v<T>)
	{
		return FMemory::Memcmp(A, B, sizeof(T) * Count) == 0;
	}
	else
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (!(A[Index] == B[Index]))
			{
				return false;
			}
		}
		return true;
	}
}
