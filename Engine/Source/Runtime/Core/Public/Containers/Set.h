/*
 * Stores elements in the numbered slots of a sparse array and finds them through a separate table
 * of buckets. A bucket holds the slot number of its first element, and each element holds the
 * number of the next, with INDEX_NONE ending the chain. Additions end in AddElement, which
 * replaces the element of an equal key or takes a slot and links it; removals unlink first and
 * then free the slot. Whatever moves elements to other slots or resizes the table must relink
 * them, which Rehash does.
 */
#pragma once

#include <initializer_list>
#include <type_traits>

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ContainerAllocationPolicies.h"
#include "Containers/SparseArray.h"
#include "Misc/AssertionMacros.h"
#include "Templates/Less.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

// Identifies an element of a set by its slot; stays valid until that element is removed.
class FSetElementId
{
public:
	FSetElementId() = default;

	FORCEINLINE bool IsValidId() const { return Index != INDEX_NONE; }
	FORCEINLINE int32 AsInteger() const { return Index; }
	FORCEINLINE static FSetElementId FromInteger(int32 Integer) { return FSetElementId(Integer); }
	FORCEINLINE friend bool operator==(FSetElementId A, FSetElementId B) { return A.Index == B.Index; }
	FORCEINLINE friend bool operator!=(FSetElementId A, FSetElementId B) { return A.Index != B.Index; }

private:
	FORCEINLINE explicit FSetElementId(int32 InIndex) : Index(InIndex) {}

	int32 Index = INDEX_NONE;
};

// How a set finds the key of an element, compares keys and hashes them.
template <typename ElementType, bool bInAllowDuplicateKeys = false>
struct DefaultKeyFuncs
{
	using KeyInitType = const ElementType&;
	using ElementInitType = const ElementType&;
	enum { bAllowDuplicateKeys = bInAllowDuplicateKeys };

	static FORCEINLINE KeyInitType GetSetKey(ElementInitType Element) { return Element; }
	static FORCEINLINE bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	// Keys that Matches treats as equal must hash equally, because lookups compare only within the
	// bucket that the hash picks.
	static FORCEINLINE uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

// Sets keep no allocator of their own here; the parameter keeps the engine's spelling of set types valid.
class FDefaultSetAllocator
{
public:
	// Buckets grow with the element count (about two elements per bucket, at least eight), as a power of two.
	static FORCEINLINE uint32 GetNumberOfHashBuckets(uint32 NumHashedElements)
	{
		if (NumHashedElements < 4)
		{
			return 1;
		}
		// The result must be a power of two because GetBucket masks the hash with the size minus
		// one. For 17 elements Wanted is 8 + 8 = 16, giving 16 buckets; for 18 it is 17, giving
		// 32.
		const uint32 Wanted = NumHashedElements / 2 + 8;
		uint32 Buckets = 1;
		while (Buckets < Wanted)
		{
			Buckets <<= 1;
		}
		return Buckets;
	}
};

// A hashed set. Iteration follows the element slots: insertion order, with slots freed by Remove reused by
// later additions, most recently freed first.
template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>, typename Allocator = FDefaultSetAllocator>
class TSet
{
	// A slot's content: the value plus its place in the hash table. HashNextId is the slot of the
	// next element in the same bucket, INDEX_NONE at the end; HashIndex is the bucket itself, kept
	// so the element can be unlinked without hashing its key again.
	struct FElement
	{
		// Not a copy or move of another element: those keep their own constructors.
		template <typename... ArgsType>
			requires(!(sizeof...(ArgsType) == 1 && (std::is_same_v<std::decay_t<ArgsType>, FElement> && ...)))
		explicit FElement(ArgsType&&... Args) : Value(Forward<ArgsType>(Args)...) {}
		FElement(const FElement&) = default;
		FElement(FElement&&) = default;
		FElement& operator=(const FElement&) = default;
		FElement& operator=(FElement&&) = default;

		InElementType Value;
		int32 HashNextId = INDEX_NONE;
		int32 HashIndex = 0;
	};

	using KeyInitType = typename KeyFuncs::KeyInitType;

public:
	using ElementType = InElementType;

	TSet() = default;
	TSet(const TSet&) = default;
	TSet& operator=(const TSet&) = default;

	TSet(TSet&& Other)
		: Elements(MoveTemp(Other.Elements)), Hash(MoveTemp(Other.Hash))
	{
		// Leaves the source without buckets, which an empty set may be: its next addition finds
		// the table too small and builds a new one.
		Other.Hash.Reset();
	}

	TSet& operator=(TSet&& Other)
	{
		if (this != &Other)
		{
			Elements = MoveTemp(Other.Elements);
			Hash = MoveTemp(Other.Hash);
			Other.Hash.Reset();
		}
		return *this;
	}

	TSet(std::initializer_list<ElementType> InitList)
	{
		Append(InitList);
	}

	TSet(const TArray<ElementType>& Array)
	{
		Append(Array);
	}

	TSet(TArray<ElementType>&& Array)
	{
		Append(MoveTemp(Array));
	}

	TSet& operator=(std::initializer_list<ElementType> InitList)
	{
		Reset();
		Append(InitList);
		return *this;
	}

	// Adding. An element whose key is already present replaces that element in its slot.

	FSetElementId Add(const ElementType& InElement, bool* bIsAlreadyInSetPtr = nullptr) { return Emplace(InElement, bIsAlreadyInSetPtr); }
	FSetElementId Add(ElementType&& InElement, bool* bIsAlreadyInSetPtr = nullptr) { return Emplace(MoveTempIfPossible(InElement), bIsAlreadyInSetPtr); }

	template <typename ArgType>
	FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		// Built before a slot is taken, so an argument that refers into this set is read before
		// the storage can change.
		FElement NewElement(Forward<ArgType>(Arg));
		return AddElement(MoveTemp(NewElement), bIsAlreadyInSetPtr);
	}

	// Unlike Add, leaves an element with an equal key as it is and returns it.
	ElementType& FindOrAdd(const ElementType& InElement)
	{
		if (ElementType* Existing = Find(KeyFuncs::GetSetKey(InElement)))
		{
			return *Existing;
		}
		return Elements[Add(InElement).AsInteger()].Value;
	}

	template <typename OtherAllocator>
	void Append(const TArray<ElementType, OtherAllocator>& InElements)
	{
		Reserve(Num() + InElements.Num());
		for (const ElementType& Element : InElements)
		{
			Add(Element);
		}
	}

	template <typename OtherAllocator>
	void Append(TArray<ElementType, OtherAllocator>&& InElements)
	{
		Reserve(Num() + InElements.Num());
		for (ElementType& Element : InElements)
		{
			Add(MoveTempIfPossible(Element));
		}
		// The elements have been moved from, so the array is emptied and does not hand back hollow
		// values.
		InElements.Reset();
	}

	void Append(std::initializer_list<ElementType> InitList)
	{
		Reserve(Num() + (int32)InitList.size());
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}

	void Append(const TSet& OtherSet)
	{
		Reserve(Num() + OtherSet.Num());
		for (const ElementType& Element : OtherSet)
		{
			Add(Element);
		}
	}

	// Removing

	void Remove(FSetElementId ElementId)
	{
		check(IsValidId(ElementId));
		// Unlinking reads the element's HashIndex and HashNextId, so it has to come before
		// RemoveAt destroys them.
		UnlinkElement(ElementId.AsInteger());
		Elements.RemoveAt(ElementId.AsInteger());
	}

	// Returns the number of elements removed (more than one only for duplicate keys).
	int32 Remove(KeyInitType Key)
	{
		int32 NumRemoved = 0;
		if (Elements.Num())
		{
			const uint32 KeyHash = KeyFuncs::GetKeyHash(Key);
			// Link points at the number that leads to the current element: first the bucket, later
			// the HashNextId of the element before. Writing to it therefore removes an element at
			// the head or further down alike. After a removal it already holds the next candidate,
			// so it does not advance.
			int32* Link = &GetBucket(KeyHash);
			while (*Link != INDEX_NONE)
			{
				FElement& Element = Elements[*Link];
				const int32 Index = *Link;
				if (KeyFuncs::Matches(KeyFuncs::GetSetKey(Element.Value), Key))
				{
					*Link = Element.HashNextId;
					Elements.RemoveAt(Index);
					++NumRemoved;
					if (!KeyFuncs::bAllowDuplicateKeys)
					{
						break;
					}
				}
				else
				{
					Link = &Element.HashNextId;
				}
			}
		}
		return NumRemoved;
	}

	void Empty(int32 ExpectedNumElements = 0)
	{
		Elements.Empty(ExpectedNumElements);
		Hash.Empty();
		if (ExpectedNumElements > 0)
		{
			// For 10 expected elements this makes 16 empty buckets at once (10 / 2 + 8 = 13,
			// rounded up). With 0 the table stays empty until something is added or reserved.
			ResizeHash(Allocator::GetNumberOfHashBuckets(ExpectedNumElements));
		}
	}

	// Empties the set but keeps its memory for reuse.
	void Reset()
	{
		Elements.Reset();
		// The table keeps its size, but the old slot numbers must go, or later additions would be
		// chained to freed slots.
		for (int32& Bucket : Hash)
		{
			Bucket = INDEX_NONE;
		}
	}

	void Reserve(int32 Number)
	{
		if (Number > Elements.Num())
		{
			Elements.Reserve(Number);
			ConditionalRehash(Number);
		}
	}

	void Shrink()
	{
		Elements.Shrink();
		// Unlike ConditionalRehash, this can make the table smaller; with no elements left it has
		// one bucket.
		Rehash(Allocator::GetNumberOfHashBuckets(Elements.Num()));
	}

	// Closes the holes left by removals, keeping the iteration order.
	void Compact()
	{
		if (!Elements.IsCompact())
		{
			Elements.CompactStable();
			// The elements now sit in other slots, which makes the old bucket and next numbers
			// wrong, so the table is refilled at the same size. Ids taken before this may name
			// other elements.
			Rehash(HashSize());
		}
	}

	void CompactStable() { Compact(); }

	// Lookup

	FSetElementId FindId(KeyInitType Key) const
	{
		// An empty set may have no buckets at all, and GetBucket would then read outside the
		// table.
		if (Elements.Num())
		{
			for (int32 Index = GetBucket(KeyFuncs::GetKeyHash(Key)); Index != INDEX_NONE; Index = Elements[Index].HashNextId)
			{
				if (KeyFuncs::Matches(KeyFuncs::GetSetKey(Elements[Index].Value), Key))
				{
					return FSetElementId::FromInteger(Index);
				}
			}
		}
		return FSetElementId();
	}

	// The element can be changed through the pointer, except for the part its key is taken from:
	// it would stay in the bucket of the old hash and later lookups could miss it.
	FORCEINLINE ElementType* Find(KeyInitType Key)
	{
		const FSetElementId Id = FindId(Key);
		return Id.IsValidId() ? &Elements[Id.AsInteger()].Value : nullptr;
	}

	FORCEINLINE const ElementType* Find(KeyInitType Key) const
	{
		return const_cast<TSet*>(this)->Find(Key);
	}

	FORCEINLINE bool Contains(KeyInitType Key) const { return FindId(Key).IsValidId(); }

	FORCEINLINE bool IsValidId(FSetElementId Id) const { return Elements.IsValidIndex(Id.AsInteger()); }
	FORCEINLINE ElementType& operator[](FSetElementId Id) { return Elements[Id.AsInteger()].Value; }
	FORCEINLINE const ElementType& operator[](FSetElementId Id) const { return Elements[Id.AsInteger()].Value; }
	FORCEINLINE ElementType& Get(FSetElementId Id) { return Elements[Id.AsInteger()].Value; }
	FORCEINLINE const ElementType& Get(FSetElementId Id) const { return Elements[Id.AsInteger()].Value; }

	FORCEINLINE int32 Num() const { return Elements.Num(); }
	FORCEINLINE bool IsEmpty() const { return Elements.Num() == 0; }
	FORCEINLINE int32 GetMaxIndex() const { return Elements.GetMaxIndex(); }
	SIZE_T GetAllocatedSize() const { return Elements.GetAllocatedSize() + Hash.GetAllocatedSize(); }

	// Set algebra; results follow this set's order, then the other's.

	TSet Union(const TSet& OtherSet) const
	{
		TSet Result;
		Result.Reserve(Num() + OtherSet.Num());
		Result.Append(*this);
		// Appended second, so with unique keys OtherSet's element replaces this set's where both
		// hold the key, but keeps the slot.
		Result.Append(OtherSet);
		return Result;
	}

	TSet Intersect(const TSet& OtherSet) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (OtherSet.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	TSet Difference(const TSet& OtherSet) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (!OtherSet.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	bool Includes(const TSet& OtherSet) const
	{
		for (const ElementType& Element : OtherSet)
		{
			if (!Contains(KeyFuncs::GetSetKey(Element)))
			{
				return false;
			}
		}
		return true;
	}

	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(Num());
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	// Reorders the elements; afterwards the set has no holes.
	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		SortWith([&Predicate](TArray<ElementType>& Array) { Array.Sort(Predicate); });
	}

	template <typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		SortWith([&Predicate](TArray<ElementType>& Array) { Array.StableSort(Predicate); });
	}

	// Iteration

	template <bool bConst>
	class TBaseIterator
	{
		using SetType = std::conditional_t<bConst, const TSet, TSet>;
		using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;

	public:
		// NextAllocated moves a start that falls on a hole to the next used slot, so begin() works
		// even when slot 0 has been freed.
		TBaseIterator(SetType& InSet, int32 StartIndex = 0)
			: Set(InSet), Index(InSet.Elements.NextAllocated(StartIndex))
		{
		}

		FORCEINLINE TBaseIterator& operator++()
		{
			Index = Set.Elements.NextAllocated(Index + 1);
			return *this;
		}

		FORCEINLINE ItElementType& operator*() const { return Set.Elements[Index].Value; }
		FORCEINLINE ItElementType* operator->() const { return &Set.Elements[Index].Value; }
		FORCEINLINE explicit operator bool() const { return Index < Set.Elements.GetMaxIndex(); }
		FORCEINLINE bool operator!() const { return !(bool)*this; }
		FORCEINLINE FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }
		FORCEINLINE bool operator==(const TBaseIterator& Other) const { return Index == Other.Index; }
		FORCEINLINE bool operator!=(const TBaseIterator& Other) const { return Index != Other.Index; }

	protected:
		SetType& Set;
		int32 Index;
	};

	class TIterator : public TBaseIterator<false>
	{
	public:
		using TBaseIterator<false>::TBaseIterator;

		// The element's slot becomes free; ++ continues with the element after it.
		void RemoveCurrent() { this->Set.Remove(FSetElementId::FromInteger(this->Index)); }
	};

	using TConstIterator = TBaseIterator<true>;

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	TIterator begin() { return TIterator(*this, 0); }
	TIterator end() { return TIterator(*this, Elements.GetMaxIndex()); }
	TConstIterator begin() const { return TConstIterator(*this, 0); }
	TConstIterator end() const { return TConstIterator(*this, Elements.GetMaxIndex()); }

private:
	FORCEINLINE int32 HashSize() const { return Hash.Num(); }

	// Needs a table that is not empty and whose size is a power of two. Hash 43 with 16 buckets
	// gives 43 & 15 = 11. The cast lets const lookups and the linking code share this method.
	FORCEINLINE int32& GetBucket(uint32 KeyHash) const
	{
		return const_cast<int32&>(Hash.GetData()[KeyHash & (uint32)(Hash.Num() - 1)]);
	}

	FSetElementId AddElement(FElement&& NewElement, bool* bIsAlreadyInSetPtr)
	{
		const uint32 KeyHash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(NewElement.Value));
		if (!KeyFuncs::bAllowDuplicateKeys && Elements.Num())
		{
			const FSetElementId Existing = FindIdByHash(KeyHash, KeyFuncs::GetSetKey(NewElement.Value));
			if (Existing.IsValidId())
			{
				// Same slot and bucket; only the element is replaced.
				Elements[Existing.AsInteger()].Value = MoveTemp(NewElement.Value);
				if (bIsAlreadyInSetPtr)
				{
					*bIsAlreadyInSetPtr = true;
				}
				return Existing;
			}
		}
		const int32 Index = Elements.AllocateIndex();
		::new (Elements.GetSlot(Index)) FElement(MoveTemp(NewElement));
		// A rehash walks the used slots and so links the new element as well; linking it a second
		// time would turn its chain into a loop.
		if (!ConditionalRehash(Elements.Num()))
		{
			LinkElement(Index, KeyHash);
		}
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = false;
		}
		return FSetElementId::FromInteger(Index);
	}

	FSetElementId FindIdByHash(uint32 KeyHash, KeyInitType Key) const
	{
		for (int32 Index = GetBucket(KeyHash); Index != INDEX_NONE; Index = Elements[Index].HashNextId)
		{
			if (KeyFuncs::Matches(KeyFuncs::GetSetKey(Elements[Index].Value), Key))
			{
				return FSetElementId::FromInteger(Index);
			}
		}
		return FSetElementId();
	}

	void LinkElement(int32 Index, uint32 KeyHash)
	{
		FElement& Element = Elements[Index];
		int32& Bucket = GetBucket(KeyHash);
		Element.HashIndex = (int32)(KeyHash & (uint32)(Hash.Num() - 1));
		// The element goes in at the head, so no chain is walked. If the bucket started at slot 2
		// and slot 7 is linked, the chain reads 7, 2.
		Element.HashNextId = Bucket;
		Bucket = Index;
	}

	void UnlinkElement(int32 Index)
	{
		int32* Link = &Hash[Elements[Index].HashIndex];
		// Ends only when the element is found, so Index must already be linked in the bucket that
		// its HashIndex names.
		while (*Link != Index)
		{
			Link = &Elements[*Link].HashNextId;
		}
		*Link = Elements[Index].HashNextId;
	}

	// Grows the bucket table when the element count calls for it; returns whether every element was relinked.
	bool ConditionalRehash(int32 NumHashedElements)
	{
		const int32 DesiredHashSize = (int32)Allocator::GetNumberOfHashBuckets(NumHashedElements);
		// Going from 3 to 4 elements raises the size from 1 bucket to 16 (4 / 2 + 8 = 10, rounded
		// up). Removals do not come through here, so the table stays large after them.
		if (NumHashedElements > 0 && HashSize() < DesiredHashSize)
		{
			Rehash(DesiredHashSize);
			return true;
		}
		return false;
	}

	void ResizeHash(int32 NewHashSize)
	{
		Hash.SetNumUninitialized(NewHashSize);
		for (int32& Bucket : Hash)
		{
			Bucket = INDEX_NONE;
		}
	}

	void Rehash(int32 NewHashSize)
	{
		ResizeHash(NewHashSize < 1 ? 1 : NewHashSize);
		// LinkElement overwrites both link fields, so numbers left from the old table do no harm.
		for (int32 Index = Elements.NextAllocated(0); Index < Elements.GetMaxIndex(); Index = Elements.NextAllocated(Index + 1))
		{
			LinkElement(Index, KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Elements[Index].Value)));
		}
	}

	template <typename SortType>
	void SortWith(const SortType& SortArray)
	{
		TArray<ElementType> Sorted;
		Sorted.Reserve(Num());
		for (ElementType& Element : *this)
		{
			Sorted.Add(MoveTempIfPossible(Element));
		}
		SortArray(Sorted);
		// The slots hold moved-from values by now. Reset drops them without reading their keys,
		// and the kept buckets serve the refill, in which Add hashes the keys again.
		Reset();
		for (ElementType& Element : Sorted)
		{
			Add(MoveTempIfPossible(Element));
		}
	}

	TSparseArray<FElement> Elements;
	// First slot of each bucket, or INDEX_NONE. Has at least one entry whenever Elements is not
	// empty.
	TArray<int32> Hash;
};
