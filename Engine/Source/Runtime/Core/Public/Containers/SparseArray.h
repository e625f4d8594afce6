/*
 * Implements an indexed container as one raw element block plus two parallel arrays, one flagging
 * the live slots and one linking the holes into a last-in, first-out free list. Adding takes an
 * index from AllocateIndex and then constructs the object there; RemoveAt destroys the object and
 * pushes its index onto the list. Iteration and copying consult the flags, since a slot without
 * one is raw memory. Between calls both side arrays hold exactly MaxIndex entries, so code that
 * changes MaxIndex must resize them as well.
 */
#pragma once

#include <new>
#include <type_traits>

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "HAL/UnrealMemory.h"
#include "Misc/AssertionMacros.h"
#include "Templates/MemoryOps.h"
#include "Templates/UnrealTemplate.h"

// An array whose removals leave holes instead of shifting, so indices stay stable. A new element takes the
// most recently freed hole first, otherwise the end; iteration visits slots in index order. This is what makes
// the order of sets and maps deterministic.
template <typename InElementType>
class TSparseArray
{
public:
	using ElementType = InElementType;

	TSparseArray() = default;

	TSparseArray(const TSparseArray& Other) { CopyFrom(Other); }
	TSparseArray(TSparseArray&& Other) { TakeFrom(Other); }
	~TSparseArray() { Empty(); }

	TSparseArray& operator=(const TSparseArray& Other)
	{
		// Without this test, self-assignment would destroy the elements in Empty before they could
		// be copied.
		if (this != &Other)
		{
			Empty();
			CopyFrom(Other);
		}
		return *this;
	}

	TSparseArray& operator=(TSparseArray&& Other)
	{
		if (this != &Other)
		{
			Empty();
			TakeFrom(Other);
		}
		return *this;
	}

	// Returns the index of a slot holding no element yet; the caller constructs it in place with GetSlot.
	int32 AllocateIndex()
	{
		int32 Index;
		// Popping the list head leaves MaxIndex alone: with holes 4 -> 2, this returns 4 and the
		// head becomes 2.
		if (FirstFreeIndex != INDEX_NONE)
		{
			Index = FirstFreeIndex;
			FirstFreeIndex = NextFree[Index];
			--NumFreeIndices;
		}
		else
		{
			Index = MaxIndex;
			if (MaxIndex == Capacity)
			{
				// Runs before MaxIndex is raised, so Reallocate visits only slots that already
				// have a flag entry.
				Grow(MaxIndex + 1);
			}
			++MaxIndex;
			NextFree.Add(INDEX_NONE);
			AllocationFlags.Add(false);
		}
		// The slot counts as live from here on, although its memory is still raw. The caller must
		// construct the object before anything iterates, removes or reallocates.
		AllocationFlags[Index] = true;
		return Index;
	}

	// Unchecked, because the slot may not hold an object yet. The pointer goes stale when the
	// block is reallocated.
	FORCEINLINE void* GetSlot(int32 Index) { return Elements + Index; }

	template <typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		// Built first: the arguments may refer into this array, whose storage the allocation can move.
		ElementType Temp(Forward<ArgsType>(Args)...);
		const int32 Index = AllocateIndex();
		::new (GetSlot(Index)) ElementType(MoveTempIfPossible(Temp));
		return Index;
	}

	int32 Add(const ElementType& Element) { return Emplace(Element); }
	int32 Add(ElementType&& Element) { return Emplace(MoveTempIfPossible(Element)); }

	// Every slot in the range must be live. Slots are pushed in ascending order, so after
	// RemoveAt(2, 3) the next additions take 4, then 3, then 2.
	void RemoveAt(int32 Index, int32 Count = 1)
	{
		for (int32 Offset = 0; Offset < Count; ++Offset)
		{
			const int32 Slot = Index + Offset;
			check(IsAllocated(Slot));
			DestructItem(Elements + Slot);
			AllocationFlags[Slot] = false;
			NextFree[Slot] = FirstFreeIndex;
			FirstFreeIndex = Slot;
			++NumFreeIndices;
		}
	}

	// Destroys every element and forgets the holes; keeps at least ExpectedNumElements of capacity.
	void Empty(int32 ExpectedNumElements = 0)
	{
		DestroyAll();
		// A block of exactly the requested capacity is kept; any other is freed. With the default
		// of 0 this releases all element storage, which the destructor relies on.
		if (Capacity != ExpectedNumElements)
		{
			FMemory::Free(Elements);
			Elements = nullptr;
			Capacity = 0;
			if (ExpectedNumElements > 0)
			{
				Grow(ExpectedNumElements);
			}
		}
		AllocationFlags.Empty(ExpectedNumElements);
		NextFree.Empty(ExpectedNumElements);
	}

	// Unlike Empty, keeps the element block, so refilling up to Capacity needs no new one.
	void Reset()
	{
		DestroyAll();
		AllocationFlags.Reset();
		NextFree.Reset();
	}

	void Reserve(int32 ExpectedNumElements)
	{
		if (ExpectedNumElements > Capacity)
		{
			Grow(ExpectedNumElements);
		}
	}

	// Moves elements into the holes so that indices run from 0 to Num()-1 in the same relative order.
	void CompactStable()
	{
		if (NumFreeIndices == 0)
		{
			return;
		}
		int32 WriteIndex = 0;
		for (int32 ReadIndex = 0; ReadIndex < MaxIndex; ++ReadIndex)
		{
			if (AllocationFlags[ReadIndex])
			{
				// WriteIndex never passes ReadIndex, so the target is a hole or a slot already
				// moved out. With A, hole, C, hole, E, C moves to 1 and E to 2, leaving MaxIndex
				// at 3; indices held by callers for moved elements no longer match.
				if (WriteIndex != ReadIndex)
				{
					RelocateConstructItems((void*)(Elements + WriteIndex), Elements + ReadIndex, 1);
				}
				++WriteIndex;
			}
		}
		MaxIndex = WriteIndex;
		FirstFreeIndex = INDEX_NONE;
		NumFreeIndices = 0;
		AllocationFlags.Init(true, MaxIndex);
		NextFree.Init(INDEX_NONE, MaxIndex);
	}

	// Trims only the holes at the end, so live elements keep their indices and inner holes remain.
	void Shrink()
	{
		while (MaxIndex > 0 && !AllocationFlags[MaxIndex - 1])
		{
			// Unlinked before the slot is dropped; otherwise AllocateIndex could later hand out an
			// index beyond MaxIndex.
			RemoveFromFreeList(MaxIndex - 1);
			--MaxIndex;
		}
		AllocationFlags.SetNum(MaxIndex);
		NextFree.SetNum(MaxIndex);
		if (Capacity != MaxIndex)
		{
			Reallocate(MaxIndex);
		}
	}

	// Not a bound for indices: with MaxIndex 5 and two holes this gives 3, while a live element
	// may sit at 4.
	FORCEINLINE int32 Num() const { return MaxIndex - NumFreeIndices; }
	FORCEINLINE int32 GetMaxIndex() const { return MaxIndex; }
	FORCEINLINE bool IsEmpty() const { return Num() == 0; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < MaxIndex && AllocationFlags.GetData()[Index]; }
	FORCEINLINE bool IsAllocated(int32 Index) const { return IsValidIndex(Index); }
	FORCEINLINE bool IsCompact() const { return NumFreeIndices == 0; }

	FORCEINLINE ElementType& operator[](int32 Index)
	{
		checkf(IsValidIndex(Index), "Sparse array index %d is not allocated", Index);
		return Elements[Index];
	}

	FORCEINLINE const ElementType& operator[](int32 Index) const
	{
		checkf(IsValidIndex(Index), "Sparse array index %d is not allocated", Index);
		return Elements[Index];
	}

	SIZE_T GetAllocatedSize() const
	{
		return Capacity * sizeof(ElementType) + AllocationFlags.GetAllocatedSize() + NextFree.GetAllocatedSize();
	}

	// Index of the first allocated slot at or after Index, or GetMaxIndex().
	FORCEINLINE int32 NextAllocated(int32 Index) const
	{
		const bool* Flags = AllocationFlags.GetData();
		while (Index < MaxIndex && !Flags[Index])
		{
			++Index;
		}
		return Index;
	}

	// Holds an index rather than an element pointer, so it survives a reallocation of the block.
	template <bool bConst>
	class TBaseIterator
	{
		using ArrayType = std::conditional_t<bConst, const TSparseArray, TSparseArray>;
		using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;

	public:
		TBaseIterator(ArrayType& InArray, int32 StartIndex)
			: Array(InArray), Index(InArray.NextAllocated(StartIndex))
		{
		}

		FORCEINLINE TBaseIterator& operator++()
		{
			Index = Array.NextAllocated(Index + 1);
			return *this;
		}

		FORCEINLINE ItElementType& operator*() const { return Array[Index]; }
		FORCEINLINE ItElementType* operator->() const { return &Array[Index]; }
		FORCEINLINE explicit operator bool() const { return Index < Array.GetMaxIndex(); }
		FORCEINLINE int32 GetIndex() const { return Index; }
		FORCEINLINE bool operator!=(const TBaseIterator& Other) const { return Index != Other.Index; }
		FORCEINLINE bool operator==(const TBaseIterator& Other) const { return Index == Other.Index; }

	protected:
		ArrayType& Array;
		int32 Index;
	};

	class TIterator : public TBaseIterator<false>
	{
	public:
		using TBaseIterator<false>::TBaseIterator;
		TIterator(TSparseArray& InArray) : TBaseIterator<false>(InArray, 0) {}

		// The slot becomes a hole; the next ++ moves on to the following element.
		void RemoveCurrent() { this->Array.RemoveAt(this->Index); }
	};

	class TConstIterator : public TBaseIterator<true>
	{
	public:
		using TBaseIterator<true>::TBaseIterator;
		TConstIterator(const TSparseArray& InArray) : TBaseIterator<true>(InArray, 0) {}
	};

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	TIterator begin() { return TIterator(*this, 0); }
	TIterator end() { return TIterator(*this, MaxIndex); }
	TConstIterator begin() const { return TConstIterator(*this, 0); }
	TConstIterator end() const { return TConstIterator(*this, MaxIndex); }

private:
	// Leaves AllocationFlags and NextFree stale; Empty and Reset clear them afterwards.
	void DestroyAll()
	{
		if constexpr (!std::is_trivially_destructible_v<ElementType>)
		{
			for (int32 Index = 0; Index < MaxIndex; ++Index)
			{
				if (AllocationFlags[Index])
				{
					Elements[Index].~ElementType();
				}
			}
		}
		MaxIndex = 0;
		FirstFreeIndex = INDEX_NONE;
		NumFreeIndices = 0;
	}

	void RemoveFromFreeList(int32 Index)
	{
		// Link points at whichever field refers to the current hole, so the head needs no special
		// case. Removing 2 from 4 -> 2 -> 1 writes 1 into NextFree[4]. Index must be on the list,
		// or the walk runs off its end.
		int32* Link = &FirstFreeIndex;
		while (*Link != Index)
		{
			Link = &NextFree[*Link];
		}
		*Link = NextFree[Index];
		--NumFreeIndices;
	}

	void Grow(int32 MinCapacity)
	{
		int32 NewCapacity = Capacity ? Capacity : 4;
		while (NewCapacity < MinCapacity)
		{
			// From an empty array the capacities run 4, 10, 19, 32, so Reserve(5) yields 10.
			NewCapacity = NewCapacity + NewCapacity / 2 + 4;
		}
		Reallocate(NewCapacity);
	}

	// Only allocated slots hold live objects, so they are relocated one by one unless a memmove is valid.
	void Reallocate(int32 NewCapacity)
	{
		if constexpr (TIsBitwiseRelocatable<ElementType>::Value)
		{
			Elements = (ElementType*)FMemory::Realloc(Elements, SIZE_T(NewCapacity) * sizeof(ElementType), alignof(ElementType));
		}
		else
		{
			ElementType* NewElements = NewCapacity ? (ElementType*)FMemory::Malloc(SIZE_T(NewCapacity) * sizeof(ElementType), alignof(ElementType)) : nullptr;
			// Covers MaxIndex slots, so NewCapacity must not be smaller; Shrink lowers MaxIndex
			// first for this reason.
			for (int32 Index = 0; Index < MaxIndex; ++Index)
			{
				if (AllocationFlags[Index])
				{
					RelocateConstructItems((void*)(NewElements + Index), Elements + Index, 1);
				}
			}
			FMemory::Free(Elements);
			Elements = NewElements;
		}
		Capacity = NewCapacity;
	}

	// Expects no live elements here. Holes and their links are copied too, so each element keeps
	// its index and both arrays hand out the same indices next.
	void CopyFrom(const TSparseArray& Other)
	{
		if (Other.MaxIndex > Capacity)
		{
			Reallocate(Other.MaxIndex);
		}
		for (int32 Index = 0; Index < Other.MaxIndex; ++Index)
		{
			if (Other.AllocationFlags[Index])
			{
				::new ((void*)(Elements + Index)) ElementType(Other.Elements[Index]);
			}
		}
		MaxIndex = Other.MaxIndex;
		FirstFreeIndex = Other.FirstFreeIndex;
		NumFreeIndices = Other.NumFreeIndices;
		AllocationFlags = Other.AllocationFlags;
		NextFree = Other.NextFree;
	}

	// Frees the old block without running destructors, so assignment calls Empty first. Other is
	// left empty and reusable.
	void TakeFrom(TSparseArray& Other)
	{
		FMemory::Free(Elements);
		Elements = Exchange(Other.Elements, nullptr);
		Capacity = Exchange(Other.Capacity, 0);
		MaxIndex = Exchange(Other.MaxIndex, 0);
		FirstFreeIndex = Exchange(Other.FirstFreeIndex, (int32)INDEX_NONE);
		NumFreeIndices = Exchange(Other.NumFreeIndices, 0);
		AllocationFlags = MoveTemp(Other.AllocationFlags);
		NextFree = MoveTemp(Other.NextFree);
	}

	ElementType* Elements = nullptr;
	int32 Capacity = 0;
	int32 MaxIndex = 0;
	int32 FirstFreeIndex = INDEX_NONE;
	int32 NumFreeIndices = 0;
	TArray<bool> AllocationFlags;
	// For a hole, the index of the next hole or INDEX_NONE at the end of the list; the entry of a
	// live slot has no meaning.
	TArray<int32> NextFree;
};
