/*
 * Implements a growable contiguous array whose storage lives in an allocator policy object while
 * the array itself tracks the element count and the capacity. Adding, inserting and appending
 * raise the count first, ask the allocator for room when the capacity is exceeded, then construct
 * elements in the raw slots. Removal destroys elements, closes the gap by relocating survivors,
 * and may give memory back. Arguments that point into the array's own storage are copied before
 * that storage is changed. Two iterators sit on top: one works by index and can remove as it goes,
 * the other is a pointer that checks the count during range-for.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <new>
#include <type_traits>

#include "CoreTypes.h"
#include "Containers/ContainerAllocationPolicies.h"
#include "HAL/UnrealMemory.h"
#include "Misc/AssertionMacros.h"
#include "Templates/Less.h"
#include "Templates/MemoryOps.h"
#include "Templates/UnrealTemplate.h"

// The default allocator is given here and not repeated at the definition, since C++ allows a
// default template argument to be stated once per scope.
template <typename InElementType, typename InAllocatorType = FDefaultAllocator>
class TArray;

// Index-based iterator that can remove the element it stands on; used by CreateIterator.
template <typename ContainerType, typename ElementType>
class TIndexedContainerIterator
{
public:
	TIndexedContainerIterator(ContainerType& InContainer, int32 StartIndex = 0)
		: Container(InContainer), Index(StartIndex)
	{
	}

	TIndexedContainerIterator& operator++() { ++Index; return *this; }
	TIndexedContainerIterator& operator--() { --Index; return *this; }
	ElementType& operator*() const { return Container[Index]; }
	ElementType* operator->() const { return &Container[Index]; }
	// Going off either end makes this false, so one test ends both forward loops and backward
	// loops that start from the last element.
	explicit operator bool() const { return Container.IsValidIndex(Index); }
	int32 GetIndex() const { return Index; }
	void Reset() { Index = 0; }
	// Lands one past the last element, where the iterator tests false; step back once before
	// dereferencing or starting a reverse loop.
	void SetToEnd() { Index = Container.Num(); }

	// Removes the current element and steps back, so that the next ++ lands on the element that followed it.
	void RemoveCurrent()
	{
		// The container must be mutable for this to compile. A const iterator can still be
		// instantiated, because a template's member function is compiled only when it is used.
		Container.RemoveAt(Index);
		// Removing at index 0 leaves -1 here, so the iterator is not dereferenceable until the
		// loop's ++ brings it back to 0.
		--Index;
	}

	void RemoveCurrentSwap()
	{
		Container.RemoveAtSwap(Index);
		// The element swapped into the hole has not been visited by a forward loop, and stepping
		// back makes the next ++ land on it.
		--Index;
	}

private:
	ContainerType& Container;
	int32 Index;
};

// The range-for iterator: a pointer that fails loudly when the array's size changes mid-loop, which would
// otherwise leave it reading freed or stale storage.
template <typename ElementType, typename SizeType>
class TCheckedPointerIterator
{
public:
	// InNum is bound by reference as well as copied: CurrentNum follows the array's live count
	// while InitialNum keeps the count at creation. The array object must therefore outlive the
	// iterator.
	TCheckedPointerIterator(const SizeType& InNum, ElementType* InPtr)
		: Ptr(InPtr), CurrentNum(InNum), InitialNum(InNum)
	{
	}

	FORCEINLINE ElementType& operator*() const { return *Ptr; }
	FORCEINLINE ElementType* operator->() const { return Ptr; }
	FORCEINLINE TCheckedPointerIterator& operator++() { ++Ptr; return *this; }
	FORCEINLINE TCheckedPointerIterator& operator--() { --Ptr; return *this; }

	FORCEINLINE friend bool operator!=(const TCheckedPointerIterator& Lhs, const TCheckedPointerIterator& Rhs)
	{
		// The test sits in != because range-for evaluates that before each pass. Adding to a
		// 3-element array inside the body makes CurrentNum 4 against an InitialNum of 3, and the
		// next comparison reports it before another element is read.
		checkf(Lhs.CurrentNum == Lhs.InitialNum, "Array has changed during ranged-for iteration!");
		return Lhs.Ptr != Rhs.Ptr;
	}

	FORCEINLINE friend bool operator==(const TCheckedPointerIterator& Lhs, const TCheckedPointerIterator& Rhs)
	{
		// Built on != so that the size check runs for this comparison too.
		return !(Lhs != Rhs);
	}

private:
	ElementType* Ptr;
	const SizeType& CurrentNum;
	SizeType InitialNum;
};

// Owns its elements. Slots from 0 to ArrayNum - 1 hold constructed objects and slots from ArrayNum
// to ArrayMax - 1 are raw memory. Each method must restore that split before it returns, apart
// from the Uninitialized ones, which leave the construction to the caller.
template <typename InElementType, typename InAllocatorType>
class TArray
{
	// Moving from an array with another allocator writes that array's private ArrayNum, and each
	// instantiation is a separate class, so access has to be granted across them.
	template <typename OtherElementType, typename OtherAllocatorType>
	friend class TArray;

public:
	using ElementType = InElementType;
	using AllocatorType = InAllocatorType;
	using SizeType = int32;
	using TIterator = TIndexedContainerIterator<TArray, ElementType>;
	using TConstIterator = TIndexedContainerIterator<const TArray, const ElementType>;

	// The starting capacity comes from the allocator: 0 for heap storage, the inline element count
	// for inline storage. The other constructors delegate here so that the copy and move helpers
	// find a valid empty array.
	TArray()
		: ArrayNum(0), ArrayMax(AllocatorInstance.GetInitialCapacity())
	{
	}

	TArray(const ElementType* Ptr, SizeType Count)
		: TArray()
	{
		check(Count >= 0 && (Ptr != nullptr || Count == 0));
		CopyToEmpty(Ptr, Count, 0);
	}

	TArray(std::initializer_list<ElementType> InitList)
		: TArray()
	{
		CopyToEmpty(InitList.begin(), (SizeType)InitList.size(), 0);
	}

	// Needed beside the template below, because a constructor template never counts as a copy
	// constructor. Capacity is not copied; the new array gets room for the elements alone, or the
	// inline capacity if that is larger.
	TArray(const TArray& Other)
		: TArray()
	{
		CopyToEmpty(Other.GetData(), Other.Num(), 0);
	}

	// Converts element by element, so OtherElementType must be able to construct ElementType. It
	// is explicit to keep such a full copy from happening silently in a call.
	template <typename OtherElementType, typename OtherAllocator>
	explicit TArray(const TArray<OtherElementType, OtherAllocator>& Other)
		: TArray()
	{
		CopyToEmpty(Other.GetData(), Other.Num(), 0);
	}

	TArray(const TArray& Other, SizeType ExtraSlack)
		: TArray()
	{
		CopyToEmpty(Other.GetData(), Other.Num(), ExtraSlack);
	}

	TArray(TArray&& Other)
		: TArray()
	{
		MoveToEmptyFrom(Other);
	}

	// With a different allocator type the block cannot be handed over, so the elements are
	// relocated one range at a time and the source is then emptied.
	template <typename OtherAllocator>
	explicit TArray(TArray<ElementType, OtherAllocator>&& Other)
		: TArray()
	{
		MoveToEmptyFrom(Other);
	}

	~TArray()
	{
		// Destroys the elements only. The storage is released afterwards by the destructor of
		// AllocatorInstance, which runs once this body has finished.
		DestructItems(GetData(), ArrayNum);
	}

	TArray& operator=(std::initializer_list<ElementType> InitList)
	{
		DestructItems(GetData(), ArrayNum);
		// CopyToEmpty requires a count of zero. The capacity is kept, so the existing storage is
		// reused when it is large enough.
		ArrayNum = 0;
		CopyToEmpty(InitList.begin(), (SizeType)InitList.size(), 0);
		return *this;
	}

	TArray& operator=(const TArray& Other)
	{
		// Without this test self-assignment would destroy the elements and then copy from them.
		if (this != &Other)
		{
			DestructItems(GetData(), ArrayNum);
			ArrayNum = 0;
			CopyToEmpty(Other.GetData(), Other.Num(), 0);
		}
		return *this;
	}

	// Handles arrays with another allocator. For the same type overload resolution prefers the
	// non-template operator above, so no self-assignment test is needed here.
	template <typename OtherAllocator>
	TArray& operator=(const TArray<ElementType, OtherAllocator>& Other)
	{
		DestructItems(GetData(), ArrayNum);
		ArrayNum = 0;
		CopyToEmpty(Other.GetData(), Other.Num(), 0);
		return *this;
	}

	TArray& operator=(TArray&& Other)
	{
		// Self-move must leave the array alone, since the elements would otherwise be destroyed
		// before being taken.
		if (this != &Other)
		{
			DestructItems(GetData(), ArrayNum);
			ArrayNum = 0;
			MoveToEmptyFrom(Other);
		}
		return *this;
	}

	// Accessors

	FORCEINLINE ElementType* GetData() { return AllocatorInstance.GetAllocation(); }
	FORCEINLINE const ElementType* GetData() const { return AllocatorInstance.GetAllocation(); }
	FORCEINLINE static constexpr uint32 GetTypeSize() { return sizeof(ElementType); }
	// Counts the capacity in bytes, not the used part. Inline elements are not included, as the
	// allocator reports its secondary storage alone.
	FORCEINLINE SIZE_T GetAllocatedSize() const { return AllocatorInstance.GetAllocatedSize(ArrayMax, sizeof(ElementType)); }
	FORCEINLINE SizeType GetSlack() const { return ArrayMax - ArrayNum; }
	FORCEINLINE SizeType Num() const { return ArrayNum; }
	FORCEINLINE SizeType Max() const { return ArrayMax; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(SizeType Index) const { return Index >= 0 && Index < ArrayNum; }

	FORCEINLINE void CheckInvariants() const
	{
		checkSlow(ArrayNum >= 0 && ArrayMax >= ArrayNum);
	}

	FORCEINLINE void RangeCheck(SizeType Index) const
	{
		// The condition is marked as unlikely so that the compiler favours the in-range path.
		// Negative indices fail as well as those at or past ArrayNum.
		if (__builtin_expect(!IsValidIndex(Index), 0))
		{
			FDebug::AssertFailed("IsValidIndex(Index)", __FILE__, __LINE__, TEXT("Array index out of bounds: %i from an array of size %i"), Index, ArrayNum);
		}
	}

	FORCEINLINE ElementType& operator[](SizeType Index)
	{
		RangeCheck(Index);
		return GetData()[Index];
	}

	FORCEINLINE const ElementType& operator[](SizeType Index) const
	{
		RangeCheck(Index);
		return GetData()[Index];
	}

	FORCEINLINE ElementType& Last(SizeType IndexFromTheEnd = 0)
	{
		// With 5 elements Last(1) reads index 5 - 1 - 1 = 3. On an empty array Last() gives -1,
		// which the range check rejects.
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return GetData()[ArrayNum - IndexFromTheEnd - 1];
	}

	FORCEINLINE const ElementType& Last(SizeType IndexFromTheEnd = 0) const
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return GetData()[ArrayNum - IndexFromTheEnd - 1];
	}

	FORCEINLINE ElementType& Top() { return Last(); }
	FORCEINLINE const ElementType& Top() const { return Last(); }

	ElementType Pop(bool bAllowShrinking = true)
	{
		// Index 0 is valid exactly when the array has an element, so this is the test for popping
		// from an empty array.
		RangeCheck(0);
		// The value is moved out first, then RemoveAt destroys the moved-from element that stays
		// in the slot. Pass false for bAllowShrinking in push and pop loops to keep the storage in
		// place.
		ElementType Result = MoveTempIfPossible(GetData()[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
		return Result;
	}

	void Push(ElementType&& Item) { Add(MoveTempIfPossible(Item)); }
	void Push(const ElementType& Item) { Add(Item); }

	// Adding

	template <typename... ArgsType>
	FORCEINLINE SizeType Emplace(ArgsType&&... Args)
	{
		// The growing case is a separate function that is not inlined, which keeps the code at
		// each call site small. On the fast path nothing is reallocated, so arguments that refer
		// to elements of this array stay valid.
		if (__builtin_expect(ArrayNum == ArrayMax, 0))
		{
			return EmplaceGrowing(Forward<ArgsType>(Args)...);
		}
		const SizeType Index = ArrayNum;
		::new ((void*)(GetData() + Index)) ElementType(Forward<ArgsType>(Args)...);
		// The count rises after the constructor has returned, so a half-built element is never
		// counted.
		ArrayNum = Index + 1;
		return Index;
	}

	template <typename... ArgsType>
	FORCEINLINE ElementType& Emplace_GetRef(ArgsType&&... Args)
	{
		// The index first: a[b] evaluates a before b, and the add may reallocate.
		const SizeType Index = Emplace(Forward<ArgsType>(Args)...);
		return GetData()[Index];
	}

	template <typename... ArgsType>
	void EmplaceAt(SizeType Index, ArgsType&&... Args)
	{
		// Built before the shift, since the arguments may refer to elements that
		// InsertUninitialized relocates.
		ElementType Temp(Forward<ArgsType>(Args)...);
		// Also checks the index. Index == ArrayNum is accepted and makes this an append.
		InsertUninitialized(Index, 1);
		::new ((void*)(GetData() + Index)) ElementType(MoveTempIfPossible(Temp));
	}

	FORCEINLINE SizeType Add(ElementType&& Item) { return Emplace(MoveTempIfPossible(Item)); }
	FORCEINLINE SizeType Add(const ElementType& Item) { return Emplace(Item); }
	FORCEINLINE ElementType& Add_GetRef(ElementType&& Item) { return Emplace_GetRef(MoveTempIfPossible(Item)); }
	FORCEINLINE ElementType& Add_GetRef(const ElementType& Item) { return Emplace_GetRef(Item); }

	SizeType AddUnique(ElementType&& Item)
	{
		// Linear search with operator==. For an item already present its index is returned and
		// Item is left unmoved.
		const SizeType Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(MoveTempIfPossible(Item));
	}

	SizeType AddUnique(const ElementType& Item)
	{
		const SizeType Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}

	// Returns the index of the first new element; the new elements are raw memory the caller must construct.
	FORCEINLINE SizeType AddUninitialized(SizeType Count = 1)
	{
		check(Count >= 0);
		const SizeType OldNum = ArrayNum;
		// The count is raised first because ResizeGrow computes the new capacity from it. OldNum
		// is passed on so that only constructed elements are relocated. Reading the new slots
		// before constructing them is undefined for types with constructors.
		if ((ArrayNum += Count) > ArrayMax)
		{
			ResizeGrow(OldNum);
		}
		return OldNum;
	}

	SizeType AddZeroed(SizeType Count = 1)
	{
		const SizeType Index = AddUninitialized(Count);
		// No constructor runs, so this suits types for which all-zero bytes form a valid object.
		FMemory::Memzero((void*)(GetData() + Index), Count * sizeof(ElementType));
		return Index;
	}

	ElementType& AddZeroed_GetRef()
	{
		const SizeType Index = AddZeroed(1);
		return GetData()[Index];
	}

	SizeType AddDefaulted(SizeType Count = 1)
	{
		const SizeType Index = AddUninitialized(Count);
		DefaultConstructItems<ElementType>((void*)(GetData() + Index), Count);
		return Index;
	}

	ElementType& AddDefaulted_GetRef()
	{
		const SizeType Index = AddDefaulted(1);
		return GetData()[Index];
	}

	void Init(const ElementType& Element, SizeType Number)
	{
		// Element may live in this array, and Empty is about to destroy it.
		const ElementType Copy = Element;
		// Empty also sets the capacity to at least Number, so the loop can construct in place
		// without any growth check.
		Empty(Number);
		for (SizeType Index = 0; Index < Number; ++Index)
		{
			::new ((void*)(GetData() + Index)) ElementType(Copy);
		}
		ArrayNum = Number;
	}

	// Inserting

	void InsertUninitialized(SizeType Index, SizeType Count = 1)
	{
		// Index may equal ArrayNum, in which case the tail is empty and nothing is relocated.
		check(Index >= 0 && Index <= ArrayNum && Count >= 0);
		const SizeType OldNum = ArrayNum;
		if ((ArrayNum += Count) > ArrayMax)
		{
			ResizeGrow(OldNum);
		}
		ElementType* Data = GetData() + Index;
		// Opens the gap by moving the tail up. With 5 elements, inserting 2 at index 1 relocates
		// elements 1 to 4 into slots 3 to 6 and leaves slots 1 and 2 raw for the caller to
		// construct. The two ranges can overlap.
		RelocateConstructItems(Data + Count, Data, OldNum - Index);
	}

	void InsertZeroed(SizeType Index, SizeType Count = 1)
	{
		InsertUninitialized(Index, Count);
		FMemory::Memzero((void*)(GetData() + Index), Count * sizeof(ElementType));
	}

	void InsertDefaulted(SizeType Index, SizeType Count = 1)
	{
		InsertUninitialized(Index, Count);
		DefaultConstructItems<ElementType>((void*)(GetData() + Index), Count);
	}

	SizeType Insert(ElementType&& Item, SizeType Index)
	{
		EmplaceAt(Index, MoveTempIfPossible(Item));
		return Index;
	}

	SizeType Insert(const ElementType& Item, SizeType Index)
	{
		EmplaceAt(Index, Item);
		return Index;
	}

	SizeType Insert(const ElementType* Ptr, SizeType Count, SizeType Index)
	{
		check(Ptr != nullptr || Count == 0);
		// A source range in this array would be shifted, or freed by a reallocation, before it was
		// read. The recursive call gets a pointer into the copy's storage, so it takes the direct
		// path.
		if (IsInside(Ptr))
		{
			const TArray Copy(Ptr, Count);
			return Insert(Copy.GetData(), Count, Index);
		}
		InsertUninitialized(Index, Count);
		ConstructItems<ElementType>((void*)(GetData() + Index), Ptr, Count);
		return Index;
	}

	template <typename OtherAllocator>
	SizeType Insert(const TArray<ElementType, OtherAllocator>& Items, SizeType Index)
	{
		return Insert(Items.GetData(), Items.Num(), Index);
	}

	SizeType Insert(std::initializer_list<ElementType> InitList, SizeType Index)
	{
		return Insert(InitList.begin(), (SizeType)InitList.size(), Index);
	}

	ElementType& Insert_GetRef(const ElementType& Item, SizeType Index)
	{
		EmplaceAt(Index, Item);
		return GetData()[Index];
	}

	// Appending

	void Append(const ElementType* Ptr, SizeType Count)
	{
		check(Ptr != nullptr || Count == 0);
		// Growing could free the storage Ptr points to, so a range taken from this array is copied
		// first. This is also what makes appending an array to itself double it.
		if (IsInside(Ptr))
		{
			const TArray Copy(Ptr, Count);
			Append(Copy.GetData(), Count);
			return;
		}
		const SizeType Index = AddUninitialized(Count);
		ConstructItems<ElementType>((void*)(GetData() + Index), Ptr, Count);
	}

	template <typename OtherElementType, typename OtherAllocator>
	void Append(const TArray<OtherElementType, OtherAllocator>& Source)
	{
		// Equal element types go through the bulk pointer version, which also handles self-append.
		// Other types are converted one at a time.
		if constexpr (std::is_same_v<OtherElementType, ElementType>)
		{
			Append(Source.GetData(), Source.Num());
		}
		else
		{
			// Reserving the total up front means the loop below reallocates nothing.
			Reserve(ArrayNum + Source.Num());
			for (const OtherElementType& Item : Source)
			{
				Emplace(Item);
			}
		}
	}

	template <typename OtherAllocator>
	void Append(TArray<ElementType, OtherAllocator>&& Source)
	{
		// The addresses are compared as void pointers because the two arrays may have different
		// types. Moving an array into itself would end with it empty, so it is treated as a
		// copying append instead.
		if ((void*)&Source == (void*)this)
		{
			Append(Source.GetData(), Source.Num());
			return;
		}
		const SizeType Count = Source.Num();
		const SizeType Index = AddUninitialized(Count);
		RelocateConstructItems((void*)(GetData() + Index), Source.GetData(), Count);
		// The source's elements now live here. Its count must be zero before Empty, which would
		// otherwise destroy them a second time; Empty then releases the storage.
		Source.ArrayNum = 0;
		Source.Empty();
	}

	void Append(std::initializer_list<ElementType> InitList)
	{
		Append(InitList.begin(), (SizeType)InitList.size());
	}

	template <typename OtherAllocator>
	TArray& operator+=(const TArray<ElementType, OtherAllocator>& Other)
	{
		Append(Other);
		return *this;
	}

	// Other is a named parameter and so an lvalue; MoveTemp is what selects the moving Append.
	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}

	TArray& operator+=(std::initializer_list<ElementType> InitList)
	{
		Append(InitList);
		return *this;
	}

	// Removing

	void RemoveAt(SizeType Index, SizeType Count = 1, bool bAllowShrinking = true)
	{
		// A zero count returns before the range check, so the index is not looked at in that case.
		if (Count == 0)
		{
			return;
		}
		check(Count > 0 && Index >= 0 && Index + Count <= ArrayNum);
		ElementType* Data = GetData() + Index;
		DestructItems(Data, Count);
		// Closes the gap and keeps the order. With 6 elements, RemoveAt(1, 2) moves the 6 - 1 - 2
		// = 3 elements at 3 to 5 down to 1 to 3. The vacated slots at the end become raw memory.
		RelocateConstructItems((void*)Data, Data + Count, ArrayNum - Index - Count);
		ArrayNum -= Count;
		if (bAllowShrinking)
		{
			// May reallocate and so invalidate pointers into the array. The allocator decides
			// whether the unused part is large enough to be worth it.
			ResizeShrink();
		}
	}

	// Fills the gap from the end of the array instead of shifting: O(Count), but the order changes.
	void RemoveAtSwap(SizeType Index, SizeType Count = 1, bool bAllowShrinking = true)
	{
		if (Count == 0)
		{
			return;
		}
		check(Count > 0 && Index >= 0 && Index + Count <= ArrayNum);
		ElementType* Data = GetData();
		DestructItems(Data + Index, Count);
		const SizeType NumAfterHole = ArrayNum - Index - Count;
		// Moves no more than the hole needs or the tail has. With 10 elements, RemoveAtSwap(2, 3)
		// has 5 after the hole and moves elements 7 to 9 into 2 to 4, while RemoveAtSwap(6, 3) has
		// 1 after it and moves just element 9 into 6.
		const SizeType NumToMove = Count < NumAfterHole ? Count : NumAfterHole;
		RelocateConstructItems((void*)(Data + Index), Data + ArrayNum - NumToMove, NumToMove);
		ArrayNum -= Count;
		if (bAllowShrinking)
		{
			ResizeShrink();
		}
	}

	// Compacts in one pass and keeps the order of the survivors. Capacity is left as it is; call
	// Shrink to release it. ArrayNum stays at its old value until the end while some slots are
	// already destroyed, so the predicate must not touch the array.
	template <typename PredicateType>
	SizeType RemoveAll(const PredicateType& Predicate)
	{
		const SizeType OriginalNum = ArrayNum;
		ElementType* Data = GetData();
		SizeType WriteIndex = 0;
		for (SizeType ReadIndex = 0; ReadIndex < OriginalNum; ++ReadIndex)
		{
			if (Predicate(Data[ReadIndex]))
			{
				DestructItem(Data + ReadIndex);
			}
			else
			{
				// Until the first removal both indices are equal and the element is already in
				// place. From A, B, C with B removed, C is relocated from slot 2 to slot 1 and
				// WriteIndex ends at 2.
				if (WriteIndex != ReadIndex)
				{
					RelocateConstructItems((void*)(Data + WriteIndex), Data + ReadIndex, 1);
				}
				++WriteIndex;
			}
		}
		ArrayNum = WriteIndex;
		return OriginalNum - ArrayNum;
	}

	template <typename PredicateType>
	SizeType RemoveAllSwap(const PredicateType& Predicate, bool bAllowShrinking = true)
	{
		const SizeType OriginalNum = ArrayNum;
		for (SizeType Index = 0; Index < ArrayNum;)
		{
			if (Predicate(GetData()[Index]))
			{
				// The index does not advance, as the slot now holds an element from the end that
				// has not been tested. Shrinking is put off to the end so that the pass causes at
				// most one reallocation.
				RemoveAtSwap(Index, 1, false);
			}
			else
			{
				++Index;
			}
		}
		if (bAllowShrinking)
		{
			ResizeShrink();
		}
		return OriginalNum - ArrayNum;
	}

	// The item may be an element of this array, which the removal would move; compare against a copy then.
	SizeType Remove(const ElementType& Item)
	{
		if (IsInside(&Item))
		{
			const ElementType Copy = Item;
			return Remove(Copy);
		}
		return RemoveAll([&Item](const ElementType& Element) { return Element == Item; });
	}

	SizeType RemoveSwap(const ElementType& Item, bool bAllowShrinking = true)
	{
		if (IsInside(&Item))
		{
			const ElementType Copy = Item;
			return RemoveSwap(Copy, bAllowShrinking);
		}
		return RemoveAllSwap([&Item](const ElementType& Element) { return Element == Item; }, bAllowShrinking);
	}

	SizeType RemoveSingle(const ElementType& Item)
	{
		// Removes the first match only. Item may be an element of this array without a copy,
		// because it is not read again after the search.
		const SizeType Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index, 1, true);
		return 1;
	}

	SizeType RemoveSingleSwap(const ElementType& Item, bool bAllowShrinking = true)
	{
		const SizeType Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtSwap(Index, 1, bAllowShrinking);
		return 1;
	}

	// Searching

	SizeType Find(const ElementType& Item) const
	{
		const ElementType* Data = GetData();
		for (SizeType Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	FORCEINLINE bool Find(const ElementType& Item, SizeType& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}

	SizeType FindLast(const ElementType& Item) const
	{
		const ElementType* Data = GetData();
		// The signed index lets the loop end at -1; for an empty array it starts there and the
		// body is skipped.
		for (SizeType Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	FORCEINLINE bool FindLast(const ElementType& Item, SizeType& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}

	template <typename PredicateType>
	SizeType FindLastByPredicate(PredicateType Predicate) const
	{
		const ElementType* Data = GetData();
		for (SizeType Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Predicate(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// Key can be any type the element compares to with ==, which allows a lookup by name or id
	// without building a whole element.
	template <typename KeyType>
	SizeType IndexOfByKey(const KeyType& Key) const
	{
		const ElementType* Data = GetData();
		for (SizeType Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template <typename PredicateType>
	SizeType IndexOfByPredicate(PredicateType Predicate) const
	{
		const ElementType* Data = GetData();
		for (SizeType Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template <typename KeyType>
	FORCEINLINE ElementType* FindByKey(const KeyType& Key)
	{
		const SizeType Index = IndexOfByKey(Key);
		// The pointer goes into the array's storage and is invalid after anything that reallocates
		// or shifts elements.
		return Index != INDEX_NONE ? GetData() + Index : nullptr;
	}

	template <typename KeyType>
	FORCEINLINE const ElementType* FindByKey(const KeyType& Key) const
	{
		// The non-const version does not modify the array, so sharing it through the cast is
		// sound, and const is put back by the return type.
		return const_cast<TArray*>(this)->FindByKey(Key);
	}

	template <typename PredicateType>
	FORCEINLINE ElementType* FindByPredicate(PredicateType Predicate)
	{
		const SizeType Index = IndexOfByPredicate(Predicate);
		return Index != INDEX_NONE ? GetData() + Index : nullptr;
	}

	template <typename PredicateType>
	FORCEINLINE const ElementType* FindByPredicate(PredicateType Predicate) const
	{
		return const_cast<TArray*>(this)->FindByPredicate(Predicate);
	}

	template <typename ComparisonType>
	FORCEINLINE bool Contains(const ComparisonType& Item) const
	{
		return IndexOfByKey(Item) != INDEX_NONE;
	}

	template <typename PredicateType>
	FORCEINLINE bool ContainsByPredicate(PredicateType Predicate) const
	{
		return IndexOfByPredicate(Predicate) != INDEX_NONE;
	}

	// Copies the matches in order into an array with the default allocator, whichever allocator
	// this one uses.
	template <typename PredicateType>
	TArray<ElementType> FilterByPredicate(PredicateType Predicate) const
	{
		TArray<ElementType> Result;
		for (const ElementType& Item : *this)
		{
			if (Predicate(Item))
			{
				Result.Add(Item);
			}
		}
		return Result;
	}

	// Sorting. As in the engine, an array of pointers is ordered by the objects they point to.

	void Sort() { Sort(TLess<std::remove_pointer_t<ElementType>>()); }

	// The order of equal elements is unspecified; use StableSort to keep it. The predicate must be
	// a strict weak ordering, as std::sort requires, so it returns false for equal elements.
	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		std::sort(GetData(), GetData() + ArrayNum, TDereferenceWrapper<ElementType, PredicateType>(Predicate));
	}

	void StableSort() { StableSort(TLess<std::remove_pointer_t<ElementType>>()); }

	template <typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		std::stable_sort(GetData(), GetData() + ArrayNum, TDereferenceWrapper<ElementType, PredicateType>(Predicate));
	}

	// Sizing

	void Reserve(SizeType Number)
	{
		check(Number >= 0);
		// Never reduces the capacity. Use it before a loop of adds whose total is known, so that
		// storage moves once at most.
		if (Number > ArrayMax)
		{
			ResizeTo(Number);
		}
	}

	// Destroys the elements but keeps at least NewSize of capacity.
	void Reset(SizeType NewSize = 0)
	{
		// Storage is reused when it is large enough, which avoids freeing and allocating in code
		// that refills the same array repeatedly.
		if (NewSize <= ArrayMax)
		{
			DestructItems(GetData(), ArrayNum);
			ArrayNum = 0;
		}
		else
		{
			Empty(NewSize);
		}
	}

	void Empty(SizeType Slack = 0)
	{
		check(Slack >= 0);
		DestructItems(GetData(), ArrayNum);
		ArrayNum = 0;
		// With the default of 0 the heap storage is freed. The elements are already destroyed and
		// the count is zero, so the resize has nothing to relocate.
		if (ArrayMax != Slack)
		{
			ResizeTo(Slack);
		}
	}

	void SetNum(SizeType NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			// Cuts from the end: going from 10 elements to 4 calls RemoveAt(4, 6), which destroys
			// 6 and has no tail to move.
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	void SetNumZeroed(SizeType NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	void SetNumUninitialized(SizeType NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			// The added elements count as live at once, so they must be constructed before
			// anything reads, relocates or destroys them.
			AddUninitialized(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			ResizeTo(ArrayNum);
		}
	}

	// Unlike Swap below it does no range check, so both indices must already be known to be valid.
	void SwapMemory(SizeType A, SizeType B)
	{
		if (A != B)
		{
			::Swap(GetData()[A], GetData()[B]);
		}
	}

	void Swap(SizeType A, SizeType B)
	{
		RangeCheck(A);
		RangeCheck(B);
		SwapMemory(A, B);
	}

	// Comparison and iteration

	bool operator==(const TArray& Other) const
	{
		// The counts are compared first, so CompareItems is given two ranges of equal length.
		// Capacity plays no part in equality.
		return ArrayNum == Other.ArrayNum && CompareItems(GetData(), Other.GetData(), ArrayNum);
	}

	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	using RangedForIteratorType = TCheckedPointerIterator<ElementType, SizeType>;
	using RangedForConstIteratorType = TCheckedPointerIterator<const ElementType, SizeType>;

	// Passes the ArrayNum member itself, not a copy, because the iterator keeps a reference to it
	// to notice changes.
	FORCEINLINE RangedForIteratorType begin() { return RangedForIteratorType(ArrayNum, GetData()); }
	FORCEINLINE RangedForConstIteratorType begin() const { return RangedForConstIteratorType(ArrayNum, GetData()); }
	FORCEINLINE RangedForIteratorType end() { return RangedForIteratorType(ArrayNum, GetData() + ArrayNum); }
	FORCEINLINE RangedForConstIteratorType end() const { return RangedForConstIteratorType(ArrayNum, GetData() + ArrayNum); }

private:
	FORCEINLINE bool IsInside(const ElementType* Ptr) const
	{
		// Tests against the capacity and not the count, so pointers into the unused slots also
		// count as inside. Without storage the range is empty and null is not inside.
		return Ptr >= GetData() && Ptr < GetData() + ArrayMax;
	}

	// The arguments may refer into this array, so the new element is built before the storage moves.
	template <typename... ArgsType>
	FORCENOINLINE SizeType EmplaceGrowing(ArgsType&&... Args)
	{
		ElementType Temp(Forward<ArgsType>(Args)...);
		// ResizeGrow reads the raised ArrayNum to choose the capacity, while Index is the old
		// count and so the number of elements to relocate.
		const SizeType Index = ArrayNum++;
		ResizeGrow(Index);
		::new ((void*)(GetData() + Index)) ElementType(MoveTempIfPossible(Temp));
		return Index;
	}

	// ArrayNum must already hold the new count and OldNum the number of constructed elements. The
	// capacity is updated before the allocator is called, as it is the size being requested.
	FORCENOINLINE void ResizeGrow(SizeType OldNum)
	{
		ArrayMax = AllocatorInstance.CalculateSlackGrow(ArrayNum, ArrayMax, sizeof(ElementType));
		AllocatorInstance.ResizeAllocation(OldNum, ArrayMax, sizeof(ElementType));
	}

	void ResizeShrink()
	{
		const SizeType NewMax = AllocatorInstance.CalculateSlackShrink(ArrayNum, ArrayMax, sizeof(ElementType));
		// An unchanged answer means the allocator prefers to keep its slack, and no memory call is
		// made.
		if (NewMax != ArrayMax)
		{
			ArrayMax = NewMax;
			AllocatorInstance.ResizeAllocation(ArrayNum, ArrayMax, sizeof(ElementType));
		}
	}

	void ResizeTo(SizeType NewMax)
	{
		// The allocator may raise the request. With 4 inline elements, asking for 2 gives 4, which
		// equals the current capacity of an array still stored inline, so nothing happens.
		NewMax = AllocatorInstance.CalculateSlackReserve(NewMax, sizeof(ElementType));
		if (NewMax != ArrayMax)
		{
			ArrayMax = NewMax;
			AllocatorInstance.ResizeAllocation(ArrayNum, ArrayMax, sizeof(ElementType));
		}
	}

	// Shared by the copying constructors and assignments. The caller has destroyed the old
	// elements and set the count to zero, and Source must not lie in this array, whose storage may
	// be replaced.
	template <typename OtherElementType>
	void CopyToEmpty(const OtherElementType* Source, SizeType Count, SizeType ExtraSlack)
	{
		check(ArrayNum == 0 && Count >= 0);
		// Existing storage is kept if it is large enough, with one exception: copying nothing
		// while holding an allocation releases it.
		if (Count + ExtraSlack > ArrayMax || (Count + ExtraSlack == 0 && AllocatorInstance.HasAllocation()))
		{
			ResizeTo(Count + ExtraSlack);
		}
		ConstructItems<ElementType>((void*)GetData(), Source, Count);
		ArrayNum = Count;
	}

	template <typename OtherAllocator>
	void MoveToEmptyFrom(TArray<ElementType, OtherAllocator>& Other)
	{
		check(ArrayNum == 0);
		if constexpr (std::is_same_v<OtherAllocator, AllocatorType>)
		{
			// Takes over a heap block by pointer, or relocates the elements if they are stored
			// inline. No element of Other is left to destroy, hence the count reset below.
			AllocatorInstance.MoveToEmpty(Other.AllocatorInstance, Other.ArrayNum);
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.ArrayNum = 0;
			// Other is back to the state of a default-constructed array and can be used again. For
			// an inline allocator that capacity is not zero.
			Other.ArrayMax = Other.AllocatorInstance.GetInitialCapacity();
		}
		else
		{
			Reserve(Other.Num());
			RelocateConstructItems((void*)GetData(), Other.GetData(), Other.Num());
			ArrayNum = Other.Num();
			// Zeroed before Empty so that the relocated elements are not destroyed in the source.
			Other.ArrayNum = 0;
			Other.Empty();
		}
	}

	// Declared before ArrayMax because members are initialised in declaration order and the
	// default constructor reads the initial capacity from the allocator.
	typename AllocatorType::template ForElementType<ElementType> AllocatorInstance;
	SizeType ArrayNum;
	SizeType ArrayMax;
};

// A heap-allocated array can move to a new address as a block; an inline one cannot.
template <typename ElementType>
struct TIsBitwiseRelocatable<TArray<ElementType, FHeapAllocator>> { enum { Value = true }; };

// Supports the form new (Array) Type(...), which appends a slot and constructs the object in it.
// The element already counts while its constructor runs.
template <typename ElementType, typename AllocatorType>
FORCEINLINE void* operator new(SIZE_T Size, TArray<ElementType, AllocatorType>& Array)
{
	// Catches building an object of a different size, such as a larger derived class, in an
	// element's slot.
	check(Size == sizeof(ElementType));
	const int32 Index = Array.AddUninitialized(1);
	return &Array[Index];
}

// As above, but opens the slot at Index and moves later elements up by one.
template <typename ElementType, typename AllocatorType>
FORCEINLINE void* operator new(SIZE_T Size, TArray<ElementType, AllocatorType>& Array, int32 Index)
{
	check(Size == sizeof(ElementType));
	Array.InsertUninitialized(Index, 1);
	return &Array[Index];
}
