/*
 * Lets functions take any contiguous run of elements without depending on how it is stored. A view
 * is a pointer and a count, both captured at construction from an array, a fixed C array, an
 * initializer list or another view. It never allocates, constructs or destroys elements, and
 * slicing yields another view on the same storage. If a source array grows or shrinks later, the
 * view does not follow.
 */
#pragma once

#include <initializer_list>
#include <type_traits>

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/AssertionMacros.h"

// A non-owning view of contiguous elements; valid only while the viewed storage is.
template <typename InElementType>
class TArrayView
{
public:
	using ElementType = InElementType;
	using SizeType = int32;

	TArrayView() = default;

	TArrayView(ElementType* InData, SizeType InCount)
		: DataPtr(InData), ArrayNum(InCount)
	{
		// A null pointer is accepted together with a count of zero, which equals a
		// default-constructed view.
		check(InCount >= 0 && (InData != nullptr || InCount == 0));
	}

	// The test on array pointers allows adding const but rejects derived-to-base conversion.
	// Stepping through derived objects with the size of the base would land in the middle of
	// elements.
	template <typename OtherElementType, typename Allocator>
		requires std::is_convertible_v<OtherElementType (*)[], ElementType (*)[]>
	TArrayView(TArray<OtherElementType, Allocator>& Array)
		: DataPtr(Array.GetData()), ArrayNum(Array.Num())
	{
	}

	// A const array can give only a view of const elements, as the constraint drops mutable
	// element types.
	template <typename OtherElementType, typename Allocator>
		requires std::is_convertible_v<const OtherElementType (*)[], ElementType (*)[]>
	TArrayView(const TArray<OtherElementType, Allocator>& Array)
		: DataPtr(Array.GetData()), ArrayNum(Array.Num())
	{
	}

	// Turns a mutable view into a const one; the reverse does not satisfy the constraint.
	template <typename OtherElementType>
		requires std::is_convertible_v<OtherElementType (*)[], ElementType (*)[]>
	TArrayView(const TArrayView<OtherElementType>& Other)
		: DataPtr(Other.GetData()), ArrayNum(Other.Num())
	{
	}

	// Views the list only for the duration of the full expression, like a function argument.
	TArrayView(std::initializer_list<std::remove_const_t<ElementType>> List)
		requires std::is_const_v<ElementType>
		: DataPtr(List.begin()), ArrayNum((SizeType)List.size())
	{
	}

	// N is the whole length of the array, so a view made from a string literal includes its
	// terminating zero.
	template <SIZE_T N>
	TArrayView(ElementType (&Array)[N])
		: DataPtr(Array), ArrayNum((SizeType)N)
	{
	}

	// Constness is shallow: a const view still gives write access unless ElementType itself is
	// const.
	FORCEINLINE ElementType* GetData() const { return DataPtr; }
	FORCEINLINE SizeType Num() const { return ArrayNum; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(SizeType Index) const { return Index >= 0 && Index < ArrayNum; }
	FORCEINLINE static constexpr SIZE_T GetTypeSize() { return sizeof(ElementType); }

	FORCEINLINE ElementType& operator[](SizeType Index) const
	{
		if (__builtin_expect(!IsValidIndex(Index), 0))
		{
			FDebug::AssertFailed("IsValidIndex(Index)", __FILE__, __LINE__, TEXT("Array index out of bounds: %i from an array of size %i"), Index, ArrayNum);
		}
		return DataPtr[Index];
	}

	// Goes through operator[], so an empty view asks for index -1 and is caught by the check
	// there.
	FORCEINLINE ElementType& Last(SizeType IndexFromTheEnd = 0) const { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }

	TArrayView Slice(SizeType Index, SizeType InNum) const
	{
		// Index may equal ArrayNum when InNum is 0, which gives an empty view at the end. For 5
		// elements Slice(2, 3) covers indices 2 to 4.
		check(Index >= 0 && InNum >= 0 && Index + InNum <= ArrayNum);
		return TArrayView(DataPtr + Index, InNum);
	}

	template <typename KeyType>
	SizeType IndexOfByKey(const KeyType& Key) const
	{
		for (SizeType Index = 0; Index < ArrayNum; ++Index)
		{
			if (DataPtr[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template <typename PredicateType>
	SizeType IndexOfByPredicate(PredicateType Predicate) const
	{
		for (SizeType Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(DataPtr[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template <typename KeyType>
	bool Contains(const KeyType& Key) const { return IndexOfByKey(Key) != INDEX_NONE; }

	SizeType Find(const ElementType& Item) const { return IndexOfByKey(Item); }

	// Plain pointers, without the size check that TArray's range-for iterators make. Changing the
	// source array during the loop goes unnoticed here.
	FORCEINLINE ElementType* begin() const { return DataPtr; }
	FORCEINLINE ElementType* end() const { return DataPtr + ArrayNum; }

private:
	ElementType* DataPtr = nullptr;
	SizeType ArrayNum = 0;
};

// The MakeArrayView overloads deduce the element type, so callers need not spell it out.
template <typename ElementType>
FORCEINLINE TArrayView<ElementType> MakeArrayView(ElementType* Pointer, int32 Size)
{
	return TArrayView<ElementType>(Pointer, Size);
}

template <typename ElementType, typename Allocator>
FORCEINLINE TArrayView<ElementType> MakeArrayView(TArray<ElementType, Allocator>& Array)
{
	return TArrayView<ElementType>(Array);
}

// A const array yields a view of const elements.
template <typename ElementType, typename Allocator>
FORCEINLINE TArrayView<const ElementType> MakeArrayView(const TArray<ElementType, Allocator>& Array)
{
	return TArrayView<const ElementType>(Array);
}

template <typename ElementType, SIZE_T N>
FORCEINLINE TArrayView<ElementType> MakeArrayView(ElementType (&Array)[N])
{
	return TArrayView<ElementType>(Array);
}

template <typename T>
using TConstArrayView = TArrayView<const T>;
