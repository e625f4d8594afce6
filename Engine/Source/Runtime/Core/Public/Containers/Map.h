/*
 * Keeps key-value pairs in a hashed set whose key is the pair's Key, so a lookup hashes the key
 * alone and the value can be edited in place. TMapBase owns that set and holds the lookups, sorts,
 * exports and iterators; TMap and TMultiMap add their own ways of inserting and removing.
 * Insertions go through EmplacePair, which builds a pair, hands it to the set and finds the stored
 * value by the returned id. The key functions' bAllowDuplicateKeys flag decides whether the set
 * replaces a pair with an equal key or stores another beside it.
 */
#pragma once

#include <initializer_list>
#include <type_traits>

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Misc/AssertionMacros.h"
#include "Templates/Tuple.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

// Key functions of a map's pair set: the key is the pair's Key.
template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys>
struct TDefaultMapKeyFuncs
{
	using KeyInitType = const KeyType&;
	using ElementInitType = const TPair<KeyType, ValueType>&;
	// Read by TSet when it adds, to decide whether to look for an equal key first, and when it
	// removes by key, to decide whether to stop at one match.
	enum { bAllowDuplicateKeys = bInAllowDuplicateKeys };

	static FORCEINLINE KeyInitType GetSetKey(ElementInitType Element) { return Element.Key; }
	static FORCEINLINE bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	static FORCEINLINE uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys>
using TDefaultMapHashableKeyFuncs = TDefaultMapKeyFuncs<KeyType, ValueType, bInAllowDuplicateKeys>;

// What TMap and TMultiMap share: a set of key-value pairs, iterated in the set's deterministic slot order.
template <typename InKeyType, typename InValueType, typename SetAllocator, typename KeyFuncs>
class TMapBase
{
public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;
	using KeyInitType = const KeyType&;
	using ElementSetType = TSet<ElementType, KeyFuncs, SetAllocator>;

	FORCEINLINE int32 Num() const { return Pairs.Num(); }
	FORCEINLINE bool IsEmpty() const { return Pairs.IsEmpty(); }
	FORCEINLINE void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	FORCEINLINE void Reset() { Pairs.Reset(); }
	FORCEINLINE void Reserve(int32 Number) { Pairs.Reserve(Number); }
	FORCEINLINE void Shrink() { Pairs.Shrink(); }
	FORCEINLINE void Compact() { Pairs.Compact(); }
	FORCEINLINE void CompactStable() { Pairs.CompactStable(); }
	FORCEINLINE SIZE_T GetAllocatedSize() const { return Pairs.GetAllocatedSize(); }

	FORCEINLINE bool Contains(KeyInitType Key) const { return Pairs.Contains(Key); }

	// Null when the key is absent. Where keys may repeat, the result is the matching pair nearest
	// the head of the bucket's chain, and new pairs go in at the head: after adding (K, 1) and
	// then (K, 2), this points at 2.
	FORCEINLINE ValueType* Find(KeyInitType Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	FORCEINLINE const ValueType* Find(KeyInitType Key) const
	{
		return const_cast<TMapBase*>(this)->Find(Key);
	}

	FORCEINLINE ValueType& FindChecked(KeyInitType Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		check(Pair != nullptr);
		return Pair->Value;
	}

	FORCEINLINE const ValueType& FindChecked(KeyInitType Key) const
	{
		return const_cast<TMapBase*>(this)->FindChecked(Key);
	}

	// A copy of the value, or a default-constructed value when the key is absent.
	FORCEINLINE ValueType FindRef(KeyInitType Key) const
	{
		const ElementType* Pair = Pairs.Find(Key);
		return Pair ? Pair->Value : ValueType();
	}

	// The first key (in iteration order) whose value equals Value; a linear search.
	const KeyType* FindKey(const ValueType& Value) const
	{
		// Values are not hashed, so the pairs are compared one by one and ValueType needs
		// operator==. The returned pointer refers to the key inside the map; null means no pair
		// matched.
		for (const ElementType& Pair : Pairs)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	// Lists the distinct keys in iteration order and returns their count. Pairs (A, 1), (B, 2),
	// (A, 3) give the keys A, B and the count 2, where GenerateKeyArray gives A, B, A.
	template <typename Allocator>
	int32 GetKeys(TArray<KeyType, Allocator>& OutKeys) const
	{
		OutKeys.Reset();
		// Remembers the keys already written. It compares them by GetTypeHash and ==, not by the
		// map's own KeyFuncs, so KeyType needs both.
		TSet<KeyType> UniqueKeys;
		for (const ElementType& Pair : Pairs)
		{
			if (!UniqueKeys.Contains(Pair.Key))
			{
				UniqueKeys.Add(Pair.Key);
				OutKeys.Add(Pair.Key);
			}
		}
		return OutKeys.Num();
	}

	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	// One entry per pair, repeated keys included. An index here and the same index in
	// GenerateValueArray's result belong to the same pair as long as the map is not changed
	// between the two calls.
	template <typename Allocator>
	void GenerateKeyArray(TArray<KeyType, Allocator>& OutArray) const
	{
		OutArray.Empty(Pairs.Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Key);
		}
	}

	template <typename Allocator>
	void GenerateValueArray(TArray<ValueType, Allocator>& OutArray) const
	{
		OutArray.Empty(Pairs.Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Value);
		}
	}

	// Sorts once and does not keep the order: a pair added later takes a free slot or one at the
	// end, wherever its key would belong. Sorting also refills the slots, so ids taken before it
	// may name other pairs.
	template <typename PredicateType>
	void KeySort(const PredicateType& Predicate)
	{
		Pairs.Sort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Key, B.Key); });
	}

	// Pairs with equal keys stay in their present order, which matters for a multimap because
	// MultiFind returns values in that order.
	template <typename PredicateType>
	void KeyStableSort(const PredicateType& Predicate)
	{
		Pairs.StableSort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Key, B.Key); });
	}

	template <typename PredicateType>
	void ValueSort(const PredicateType& Predicate)
	{
		Pairs.Sort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Value, B.Value); });
	}

	template <typename PredicateType>
	void ValueStableSort(const PredicateType& Predicate)
	{
		Pairs.StableSort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Value, B.Value); });
	}

	template <typename PredicateType>
	TArray<ElementType> FilterByPredicate(PredicateType Predicate) const
	{
		TArray<ElementType> Result;
		for (const ElementType& Pair : Pairs)
		{
			if (Predicate(Pair))
			{
				Result.Add(Pair);
			}
		}
		return Result;
	}

	TArray<ElementType> Array() const { return Pairs.Array(); }

	// Wraps the set's iterator. bConst picks which set iterator is used and whether the value can
	// be written; Key() is const either way, because the pair sits in the bucket of its key's hash
	// and a changed key would not be found there.
	template <bool bConst>
	class TBaseIterator
	{
		using SetIteratorType = std::conditional_t<bConst, typename ElementSetType::TConstIterator, typename ElementSetType::TIterator>;
		using ItKeyType = const KeyType;
		using ItValueType = std::conditional_t<bConst, const ValueType, ValueType>;
		using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;

	public:
		explicit TBaseIterator(const SetIteratorType& InElementIt) : ElementIt(InElementIt) {}

		FORCEINLINE TBaseIterator& operator++() { ++ElementIt; return *this; }
		FORCEINLINE explicit operator bool() const { return (bool)ElementIt; }
		FORCEINLINE bool operator!() const { return !(bool)ElementIt; }
		FORCEINLINE bool operator==(const TBaseIterator& Other) const { return ElementIt == Other.ElementIt; }
		FORCEINLINE bool operator!=(const TBaseIterator& Other) const { return ElementIt != Other.ElementIt; }
		FORCEINLINE ItKeyType& Key() const { return ElementIt->Key; }
		FORCEINLINE ItValueType& Value() const { return ElementIt->Value; }
		FORCEINLINE ItElementType& operator*() const { return *ElementIt; }
		FORCEINLINE ItElementType* operator->() const { return &*ElementIt; }
		FORCEINLINE FSetElementId GetId() const { return ElementIt.GetId(); }

	protected:
		SetIteratorType ElementIt;
	};

	class TIterator : public TBaseIterator<false>
	{
	public:
		explicit TIterator(TMapBase& Map) : TBaseIterator<false>(Map.Pairs.CreateIterator()) {}
		explicit TIterator(const typename ElementSetType::TIterator& It) : TBaseIterator<false>(It) {}

		// Removes the current pair; ++ continues with the pair after it.
		FORCEINLINE void RemoveCurrent() { this->ElementIt.RemoveCurrent(); }
	};

	class TConstIterator : public TBaseIterator<true>
	{
	public:
		explicit TConstIterator(const TMapBase& Map) : TBaseIterator<true>(Map.Pairs.CreateConstIterator()) {}
		explicit TConstIterator(const typename ElementSetType::TConstIterator& It) : TBaseIterator<true>(It) {}
	};

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	// Range-for yields the pairs: for (TPair<K, V>& Pair : Map) { Pair.Key; Pair.Value; }
	FORCEINLINE auto begin() { return Pairs.begin(); }
	FORCEINLINE auto end() { return Pairs.end(); }
	FORCEINLINE auto begin() const { return Pairs.begin(); }
	FORCEINLINE auto end() const { return Pairs.end(); }

protected:
	TMapBase() = default;

	// The common path for Add, Emplace and FindOrAdd. With unique keys, the new pair replaces both
	// the key and the value of an existing one in its slot; with duplicates allowed it gets a slot
	// of its own.
	template <typename InitKeyType, typename InitValueType>
	ValueType& EmplacePair(InitKeyType&& InKey, InitValueType&& InValue)
	{
		const FSetElementId Id = Pairs.Emplace(ElementType(Forward<InitKeyType>(InKey), Forward<InitValueType>(InValue)));
		return Pairs[Id].Value;
	}

	ElementSetType Pairs;
};

// A map with unique keys. Adding an existing key replaces its value in place.
template <typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator,
	typename KeyFuncs = TDefaultMapHashableKeyFuncs<InKeyType, InValueType, false>>
class TMap : public TMapBase<InKeyType, InValueType, SetAllocator, KeyFuncs>
{
	using Super = TMapBase<InKeyType, InValueType, SetAllocator, KeyFuncs>;

public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;
	using KeyInitType = const KeyType&;

	TMap() = default;

	// Pairs go in from left to right, so the last one with a given key wins: {1, A}, {1, B} leaves
	// one pair, (1, B). Space is reserved for the whole list, repeats counted.
	TMap(std::initializer_list<ElementType> InitList)
	{
		this->Reserve((int32)InitList.size());
		for (const ElementType& Pair : InitList)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	ValueType& Add(const KeyType& InKey, const ValueType& InValue) { return this->EmplacePair(InKey, InValue); }
	ValueType& Add(const KeyType& InKey, ValueType&& InValue) { return this->EmplacePair(InKey, MoveTempIfPossible(InValue)); }
	ValueType& Add(KeyType&& InKey, const ValueType& InValue) { return this->EmplacePair(MoveTempIfPossible(InKey), InValue); }
	ValueType& Add(KeyType&& InKey, ValueType&& InValue) { return this->EmplacePair(MoveTempIfPossible(InKey), MoveTempIfPossible(InValue)); }
	// Stores a default-constructed value even when the key exists, which discards the old value;
	// FindOrAdd keeps it.
	ValueType& Add(const KeyType& InKey) { return this->EmplacePair(InKey, ValueType()); }
	ValueType& Add(KeyType&& InKey) { return this->EmplacePair(MoveTempIfPossible(InKey), ValueType()); }
	ValueType& Add(const ElementType& Pair) { return this->EmplacePair(Pair.Key, Pair.Value); }
	ValueType& Add(ElementType&& Pair) { return this->EmplacePair(MoveTempIfPossible(Pair.Key), MoveTempIfPossible(Pair.Value)); }

	template <typename InitKeyType, typename InitValueType>
	ValueType& Emplace(InitKeyType&& InKey, InitValueType&& InValue)
	{
		return this->EmplacePair(Forward<InitKeyType>(InKey), Forward<InitValueType>(InValue));
	}

	template <typename InitKeyType>
	ValueType& Emplace(InitKeyType&& InKey)
	{
		return this->EmplacePair(Forward<InitKeyType>(InKey), ValueType());
	}

	// The value of the key, adding a default-constructed one first when the key is absent.
	ValueType& FindOrAdd(const KeyType& InKey)
	{
		if (ValueType* Existing = this->Find(InKey))
		{
			return *Existing;
		}
		return this->EmplacePair(InKey, ValueType());
	}

	ValueType& FindOrAdd(KeyType&& InKey)
	{
		if (ValueType* Existing = this->Find(InKey))
		{
			return *Existing;
		}
		return this->EmplacePair(MoveTempIfPossible(InKey), ValueType());
	}

	// InValue is used only when the key is absent. With (K, 1) in the map, FindOrAdd(K, 5) returns
	// the stored 1 and adds nothing.
	template <typename InitValueType>
	ValueType& FindOrAdd(const KeyType& InKey, InitValueType&& InValue)
	{
		if (ValueType* Existing = this->Find(InKey))
		{
			return *Existing;
		}
		return this->EmplacePair(InKey, Forward<InitValueType>(InValue));
	}

	int32 Remove(KeyInitType InKey) { return this->Pairs.Remove(InKey); }

	// When the key is absent, returns false and leaves OutRemovedValue untouched.
	bool RemoveAndCopyValue(KeyInitType InKey, ValueType& OutRemovedValue)
	{
		const FSetElementId Id = this->Pairs.FindId(InKey);
		if (!Id.IsValidId())
		{
			return false;
		}
		OutRemovedValue = MoveTempIfPossible(this->Pairs[Id].Value);
		// Removal by id skips a second hash lookup and does not read InKey again. The value has to
		// be moved out first, since this destroys the pair.
		this->Pairs.Remove(Id);
		return true;
	}

	ValueType FindAndRemoveChecked(KeyInitType InKey)
	{
		const FSetElementId Id = this->Pairs.FindId(InKey);
		check(Id.IsValidId());
		ValueType Result = MoveTempIfPossible(this->Pairs[Id].Value);
		this->Pairs.Remove(Id);
		return Result;
	}

	template <typename OtherSetAllocator>
	void Append(const TMap<KeyType, ValueType, OtherSetAllocator, KeyFuncs>& OtherMap)
	{
		// Makes room for the case that the maps share no key. For a shared key, the value from
		// OtherMap replaces the present one.
		this->Reserve(this->Num() + OtherMap.Num());
		for (const ElementType& Pair : OtherMap)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	// Unlike std::map, indexing does not insert: an absent key fails the check in FindChecked. Use
	// FindOrAdd to create the entry.
	FORCEINLINE ValueType& operator[](KeyInitType Key) { return this->FindChecked(Key); }
	FORCEINLINE const ValueType& operator[](KeyInitType Key) const { return this->FindChecked(Key); }

	// Same pairs in any order.
	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		// Equal counts and unique keys make the one-way search below enough. Without this test {1:
		// A} would equal {1: A, 2: B}, as its one pair is found there.
		if (this->Num() != Other.Num())
		{
			return false;
		}
		for (const ElementType& Pair : *this)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
			{
				return false;
			}
		}
		return true;
	}
};

// A map that may hold several values per key, in the order they were added.
template <typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator,
	typename KeyFuncs = TDefaultMapHashableKeyFuncs<InKeyType, InValueType, true>>
class TMultiMap : public TMapBase<InKeyType, InValueType, SetAllocator, KeyFuncs>
{
public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using KeyInitType = const KeyType&;

	// Stores another pair even if an identical one exists, because the set does not search for
	// equal keys when duplicates are allowed; AddUnique looks first.
	ValueType& Add(const KeyType& InKey, const ValueType& InValue) { return this->EmplacePair(InKey, InValue); }
	ValueType& Add(const KeyType& InKey, ValueType&& InValue) { return this->EmplacePair(InKey, MoveTempIfPossible(InValue)); }

	ValueType& AddUnique(const KeyType& InKey, const ValueType& InValue)
	{
		if (ValueType* Existing = FindPair(InKey, InValue))
		{
			return *Existing;
		}
		return Add(InKey, InValue);
	}

	// Appends the key's values in the map's iteration order, which is the order they were added unless
	// removals left holes; the order flag of the engine's signature is accepted for that reason only.
	template <typename Allocator>
	void MultiFind(KeyInitType Key, TArray<ValueType, Allocator>& OutValues, bool bMaintainOrder = false) const
	{
		// Walks the slots and not the key's bucket chain, because a chain starts with the latest
		// addition and would not give the order of adding.
		for (const auto& Pair : *this)
		{
			if (Pair.Key == Key)
			{
				OutValues.Add(Pair.Value);
			}
		}
	}

	// Scans the pairs in slot order without using the hash, so the cost, for AddUnique too, grows
	// with the size of the whole map. Null when no pair has both this key and this value.
	ValueType* FindPair(KeyInitType Key, const ValueType& Value)
	{
		for (auto& Pair : *this)
		{
			if (Pair.Key == Key && Pair.Value == Value)
			{
				return &Pair.Value;
			}
		}
		return nullptr;
	}

	int32 Num(KeyInitType Key) const
	{
		int32 Count = 0;
		for (const auto& Pair : *this)
		{
			Count += Pair.Key == Key ? 1 : 0;
		}
		return Count;
	}

	using TMapBase<InKeyType, InValueType, SetAllocator, KeyFuncs>::Num;

	// Removes every value of the key.
	int32 Remove(KeyInitType InKey) { return this->Pairs.Remove(InKey); }

	int32 Remove(KeyInitType InKey, const ValueType& InValue)
	{
		int32 NumRemoved = 0;
		// Removing inside the loop works because RemoveCurrent frees the slot without moving the
		// iterator, and ++ then looks for the next used slot after it.
		for (auto It = this->Pairs.CreateIterator(); It; ++It)
		{
			if (It->Key == InKey && It->Value == InValue)
			{
				It.RemoveCurrent();
				++NumRemoved;
			}
		}
		return NumRemoved;
	}

	// Removes the first match in slot order and stops, so of two identical pairs (K, 1) one
	// remains. Returns 1 or 0.
	int32 RemoveSingle(KeyInitType InKey, const ValueType& InValue)
	{
		for (auto It = this->Pairs.CreateIterator(); It; ++It)
		{
			if (It->Key == InKey && It->Value == InValue)
			{
				It.RemoveCurrent();
				return 1;
			}
		}
		return 0;
	}
};
