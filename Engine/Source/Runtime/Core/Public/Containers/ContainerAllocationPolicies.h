/*
 * Supplies the storage side of the containers: how much capacity to ask for and where the elements
 * live. A container first calls a CalculateSlack function to choose a capacity, then passes it to
 * ResizeAllocation with the number of live elements, which are relocated if the storage changes.
 * The allocators do not know the element count and never destroy elements, so the container must
 * do that before storage is released. The inline policy keeps small arrays in its own bytes and
 * passes larger sizes to a secondary allocator.
 */
#pragma once

#include <type_traits>

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Misc/AssertionMacros.h"
#include "Templates/MemoryOps.h"

// Growth policy shared by the allocators: a first block of a few elements, then about 1.375x plus a constant,
// so that a loop of Add stays amortised O(1).
FORCEINLINE int32 DefaultCalculateSlackGrow(int32 NumElements, int32 NumAllocatedElements, SIZE_T BytesPerElement)
{
	const int32 FirstGrow = 4;
	const int32 ConstantGrow = 16;
	// NumElements is the count after the addition and must exceed the current capacity.
	checkf(NumElements > NumAllocatedElements && NumElements > 0, "Grow called without a need to grow");
	if (NumAllocatedElements == 0 && NumElements <= FirstGrow)
	{
		return FirstGrow;
	}
	// Growing from 4 to 5 elements gives 5 + 15 / 8 + 16 = 5 + 1 + 16 = 22. The sum is done in 64
	// bits so that it cannot wrap, then capped to fit int32.
	const int64 Grown = (int64)NumElements + 3 * (int64)NumElements / 8 + ConstantGrow;
	return Grown > 0x7fffffff ? 0x7fffffff : (int32)Grown;
}

// Gives memory back only when a lot of it is unused, so that alternating Add and Remove does not thrash.
FORCEINLINE int32 DefaultCalculateSlackShrink(int32 NumElements, int32 NumAllocatedElements, SIZE_T BytesPerElement)
{
	const int32 SlackElements = NumAllocatedElements - NumElements;
	// Too much slack means that less than two thirds of the capacity is used, or that the unused
	// part reaches 16384 bytes.
	const bool bTooMuchSlack = (3 * (int64)NumElements < 2 * (int64)NumAllocatedElements) || (SIZE_T)SlackElements * BytesPerElement >= 16384;
	// Small slack is kept unless the array is empty. With capacity 100, 30 elements leave 70
	// unused and shrink to 30, while 40 elements leave 60 and keep 100. An empty array gives
	// everything back.
	if (bTooMuchSlack && (SlackElements > 64 || NumElements == 0))
	{
		return NumElements;
	}
	return NumAllocatedElements;
}

// Explicit requests are met exactly, without slack, since the caller has stated the size.
FORCEINLINE int32 DefaultCalculateSlackReserve(int32 NumElements, SIZE_T BytesPerElement)
{
	return NumElements;
}

// Heap storage. ResizeAllocation relocates the live elements itself, so element types that cannot be moved
// with memmove keep working.
class FHeapAllocator
{
public:
	enum { NeedsElementType = true };
	enum { RequireRangeCheck = true };

	template <typename ElementType>
	class ForElementType
	{
	public:
		ForElementType() = default;
		// Copying is disabled because two owners of the same pointer would both free it.
		ForElementType(const ForElementType&) = delete;
		ForElementType& operator=(const ForElementType&) = delete;
		// Frees raw memory without running element destructors; the container has done that by
		// now.
		~ForElementType()
		{
			if (Data)
			{
				FMemory::Free(Data);
			}
		}

		FORCEINLINE ElementType* GetAllocation() const { return Data; }

		// Takes Other's storage; this allocation must hold no elements.
		void MoveToEmpty(ForElementType& Other, int32 NumOtherElements = 0)
		{
			checkSlow(this != &Other);
			if (Data)
			{
				FMemory::Free(Data);
			}
			Data = Other.Data;
			// Clearing the source leaves one owner for the block.
			Other.Data = nullptr;
		}

		void ResizeAllocation(int32 PreviousNumElements, int32 NumElements, SIZE_T NumBytesPerElement)
		{
			// Zero capacity means no block at all, so GetAllocation returns null afterwards. Live
			// elements must already be gone.
			if (NumElements == 0)
			{
				if (Data)
				{
					FMemory::Free(Data);
					Data = nullptr;
				}
				return;
			}
			constexpr uint32 Alignment = alignof(ElementType);
			// Types that tolerate a bytewise move can use Realloc, which may extend the block in
			// place. Other types need a new block and have their elements relocated into it.
			if constexpr (TIsBitwiseRelocatable<ElementType>::Value)
			{
				Data = (ElementType*)FMemory::Realloc(Data, NumElements * NumBytesPerElement, Alignment);
			}
			else
			{
				ElementType* NewData = (ElementType*)FMemory::Malloc(NumElements * NumBytesPerElement, Alignment);
				if (Data)
				{
					// Must come before the free, as the elements are read from the old block. Only
					// the first PreviousNumElements slots hold objects.
					RelocateConstructItems(NewData, Data, PreviousNumElements);
					FMemory::Free(Data);
				}
				Data = NewData;
			}
		}

		int32 CalculateSlackReserve(int32 NumElements, SIZE_T NumBytesPerElement) const { return DefaultCalculateSlackReserve(NumElements, NumBytesPerElement); }
		int32 CalculateSlackShrink(int32 NumElements, int32 NumAllocatedElements, SIZE_T NumBytesPerElement) const { return DefaultCalculateSlackShrink(NumElements, NumAllocatedElements, NumBytesPerElement); }
		int32 CalculateSlackGrow(int32 NumElements, int32 NumAllocatedElements, SIZE_T NumBytesPerElement) const { return DefaultCalculateSlackGrow(NumElements, NumAllocatedElements, NumBytesPerElement); }
		SIZE_T GetAllocatedSize(int32 NumAllocatedElements, SIZE_T NumBytesPerElement) const { return Data ? NumAllocatedElements * NumBytesPerElement : 0; }
		bool HasAllocation() const { return Data != nullptr; }
		// With no capacity at the start, the first Add takes the growing path and allocates.
		int32 GetInitialCapacity() const { return 0; }

	private:
		ElementType* Data = nullptr;
	};
};

// The first NumInlineElements elements live inside the container itself; only beyond that does it use the
// secondary allocator.
template <uint32 NumInlineElements, typename SecondaryAllocator = FHeapAllocator>
class TInlineAllocator
{
public:
	enum { NeedsElementType = true };
	enum { RequireRangeCheck = true };

	template <typename ElementType>
	class ForElementType
	{
	public:
		ForElementType() = default;
		// A member copy would duplicate the inline bytes of live objects without running their
		// constructors.
		ForElementType(const ForElementType&) = delete;
		ForElementType& operator=(const ForElementType&) = delete;

		FORCEINLINE ElementType* GetAllocation() const
		{
			ElementType* Secondary = SecondaryData.GetAllocation();
			// A non-null secondary block is the sole sign of where the elements are, so there is
			// no separate flag to keep in step. The address of inline elements changes with the
			// container's own address.
			return Secondary ? Secondary : GetInlineElements();
		}

		// Elements in inline storage cannot change hands by pointer, so they are relocated one by one.
		void MoveToEmpty(ForElementType& Other, int32 NumOtherElements)
		{
			checkSlow(this != &Other);
			if (Other.SecondaryData.GetAllocation())
			{
				// The block changes hands by pointer. Other then has no secondary storage and
				// falls back to its empty inline slots.
				SecondaryData.MoveToEmpty(Other.SecondaryData);
			}
			else
			{
				// Frees any block held here, since GetAllocation would otherwise keep returning it
				// instead of the inline slots filled below.
				SecondaryData.ResizeAllocation(0, 0, sizeof(ElementType));
				RelocateConstructItems(GetInlineElements(), Other.GetInlineElements(), NumOtherElements);
			}
		}

		// Moves the elements between inline and secondary storage when the capacity crosses
		// NumInlineElements. While it stays at or below that limit and no secondary block exists,
		// there is nothing to do.
		void ResizeAllocation(int32 PreviousNumElements, int32 NumElements, SIZE_T NumBytesPerElement)
		{
			if (NumElements <= (int32)NumInlineElements)
			{
				if (ElementType* Secondary = SecondaryData.GetAllocation())
				{
					// Back to inline storage: relocate first, then free the block the elements
					// came from.
					RelocateConstructItems(GetInlineElements(), Secondary, PreviousNumElements);
					SecondaryData.ResizeAllocation(0, 0, NumBytesPerElement);
				}
			}
			else if (SecondaryData.GetAllocation())
			{
				SecondaryData.ResizeAllocation(PreviousNumElements, NumElements, NumBytesPerElement);
			}
			else
			{
				// Leaving inline storage. The previous count passed is 0 because the secondary
				// allocator holds no elements yet; they are relocated from the inline slots on the
				// next line.
				SecondaryData.ResizeAllocation(0, NumElements, NumBytesPerElement);
				RelocateConstructItems(SecondaryData.GetAllocation(), GetInlineElements(), PreviousNumElements);
			}
		}

		int32 CalculateSlackReserve(int32 NumElements, SIZE_T NumBytesPerElement) const
		{
			// Capacity never drops below the inline count, as those slots exist anyway. With 4
			// inline elements a request for 2 answers 4 and a request for 9 goes to the secondary
			// policy.
			return NumElements <= (int32)NumInlineElements ? (int32)NumInlineElements : SecondaryData.CalculateSlackReserve(NumElements, NumBytesPerElement);
		}
		int32 CalculateSlackShrink(int32 NumElements, int32 NumAllocatedElements, SIZE_T NumBytesPerElement) const
		{
			// Once the elements fit inline the answer is the inline count, whatever the slack, so
			// the secondary block is released at the next shrink.
			return NumElements <= (int32)NumInlineElements ? (int32)NumInlineElements : SecondaryData.CalculateSlackShrink(NumElements, NumAllocatedElements, NumBytesPerElement);
		}
		int32 CalculateSlackGrow(int32 NumElements, int32 NumAllocatedElements, SIZE_T NumBytesPerElement) const
		{
			return NumElements <= (int32)NumInlineElements ? (int32)NumInlineElements : SecondaryData.CalculateSlackGrow(NumElements, NumAllocatedElements, NumBytesPerElement);
		}
		SIZE_T GetAllocatedSize(int32 NumAllocatedElements, SIZE_T NumBytesPerElement) const
		{
			// Inline bytes are part of the container's own size, so they are reported as 0 here.
			return NumAllocatedElements > (int32)NumInlineElements ? SecondaryData.GetAllocatedSize(NumAllocatedElements, NumBytesPerElement) : 0;
		}
		bool HasAllocation() const { return SecondaryData.HasAllocation(); }
		int32 GetInitialCapacity() const { return NumInlineElements; }

	private:
		// The cast also removes the const that this const method puts on InlineData, so
		// GetAllocation can return a mutable pointer.
		FORCEINLINE ElementType* GetInlineElements() const { return (ElementType*)InlineData; }

		// Raw bytes, aligned for ElementType. No element is constructed here until the container
		// does so.
		alignas(ElementType) uint8 InlineData[sizeof(ElementType) * NumInlineElements];
		typename SecondaryAllocator::template ForElementType<ElementType> SecondaryData;
	};
};

using FDefaultAllocator = FHeapAllocator;
// IndexSize is accepted but has no effect; each value names the same heap allocator.
template <int IndexSize> using TSizedDefaultAllocator = FHeapAllocator;
