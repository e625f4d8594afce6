/*
 * Checks the array, set, map, view, optional and function templates by making small scripted edits
 * and comparing contents, order and capacity with results worked out by hand. The last two tests
 * feed a fixed-seed random stream of edits to the containers and to a plain standard-library
 * model, and stop at the first difference. Tests that store FTracked elements also check
 * lifetimes: the type counts its instances in one static counter shared by those tests, so each of
 * them must bring it back to zero. Iteration order of sets and maps is treated as a promise, not
 * an accident of hashing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ArrayPrinter.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Misc/Optional.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Templates/Tuple.h"
#include "Templates/UniquePtr.h"

namespace
{
	// Counts live instances and refuses to be relocated with memcpy: it keeps a pointer to itself.
	struct FTracked
	{
		// Outlives the single test, so an element leaked in one test also upsets the count in the
		// tests that run after it.
		static inline int32 Live = 0;
		int32 Value = 0;
		// The initialiser runs in the copy and move constructors too, so a properly constructed
		// element points at itself. A bytewise move would carry the old address along and fail the
		// check in the destructor.
		FTracked* Self = this;

		FTracked(int32 InValue = 0) : Value(InValue) { ++Live; }
		FTracked(const FTracked& Other) : Value(Other.Value) { ++Live; }
		// The source is marked with -1 but stays live until its own destructor runs, so a
		// container must still destroy elements it has moved from.
		FTracked(FTracked&& Other) : Value(Other.Value) { Other.Value = -1; ++Live; }
		FTracked& operator=(const FTracked& Other) { Value = Other.Value; return *this; }
		// Assignment leaves Live and Self alone, because no object begins or ends its life here.
		FTracked& operator=(FTracked&& Other) { Value = Other.Value; Other.Value = -1; return *this; }
		~FTracked() { EXPECT_EQ(Self, this); --Live; }
		bool operator==(const FTracked& Other) const { return Value == Other.Value; }
	};

	// Copies the values into a plain integer array, so that arrays with different allocators can
	// be compared with one expected list.
	template <typename ArrayType>
	TArray<int32> Values(const ArrayType& Array)
	{
		TArray<int32> Result;
		for (const auto& Item : Array)
		{
			Result.Add(Item.Value);
		}
		return Result;
	}
}

TEST(ContainersTests, ArrayEditing)
{
	TArray<int32> A = { 5, 1, 4, 1, 3 };
	// A value already present gives back its existing index, here 2; a new one is appended and
	// gives its new index, 5.
	EXPECT_EQ(A.AddUnique(4), 2);
	EXPECT_EQ(A.AddUnique(9), 5);
	A.Insert(7, 0);
	EXPECT_EQ(A, (TArray<int32>{ 7, 5, 1, 4, 1, 3, 9 }));
	EXPECT_EQ(A.Remove(1), 2);
	EXPECT_EQ(A, (TArray<int32>{ 7, 5, 4, 3, 9 }));
	// The last element, 9, fills the hole instead of the rest shifting down, so the order changes.
	A.RemoveAtSwap(0);
	EXPECT_EQ(A, (TArray<int32>{ 9, 5, 4, 3 }));
	A.Sort();
	EXPECT_EQ(A, (TArray<int32>{ 3, 4, 5, 9 }));
	A.Sort([](int32 L, int32 R) { return L > R; });
	EXPECT_EQ(A.Last(), 3);
	EXPECT_EQ(A.Pop(), 3);
	// The array is now { 9, 5, 4 }, and 5 at index 1 is the first value below 6.
	EXPECT_EQ(A.IndexOfByPredicate([](int32 V) { return V < 6; }), 1);
	EXPECT_EQ(A.FilterByPredicate([](int32 V) { return V % 2 == 1; }), (TArray<int32>{ 9, 5 }));
	EXPECT_EQ(A.RemoveAll([](int32 V) { return V > 4; }), 2);
	EXPECT_EQ(A, (TArray<int32>{ 4 }));
	A.SetNumZeroed(3);
	EXPECT_EQ(A, (TArray<int32>{ 4, 0, 0 }));
	A.Append({ 8, 8 });
	// The array is { 4, 0, 0, 8, 8 }, so the search from the end stops at index 4. RemoveSingle
	// then takes out just one of the two eights.
	EXPECT_EQ(A.FindLast(8), 4);
	EXPECT_EQ(A.RemoveSingle(8), 1);
	EXPECT_EQ(A.Num(), 4);
	A.Empty();
	EXPECT_TRUE(A.IsEmpty());
	EXPECT_EQ(A.Max(), 0);
}

// The argument is a reference into the array's own storage, which growth releases. The new element
// must be built from it before the old block goes, or it would read freed memory or a moved-from
// -1.
TEST(ContainersTests, ArrayAddOfOwnElementSurvivesGrowth)
{
	TArray<FTracked> A;
	A.Emplace(1);
	// Without spare capacity the first Add has to reallocate, which is the case under test.
	A.Shrink();
	for (int32 Round = 0; Round < 40; ++Round)
	{
		A.Add(A[0]);
		A.Append(A.GetData(), 1);
	}
	for (const FTracked& Item : A)
	{
		EXPECT_EQ(Item.Value, 1);
	}
	// The value to compare with is itself among the elements removed, so it must stay readable
	// during the whole pass. All 81 elements are equal and have to go.
	A.Remove(A[0]);
	EXPECT_TRUE(A.IsEmpty());
	EXPECT_EQ(FTracked::Live, 0);
}

TEST(ContainersTests, NonTrivialElementsSurviveEveryReshuffle)
{
	{
		TArray<FTracked> A;
		for (int32 Index = 0; Index < 100; ++Index)
		{
			A.Emplace(Index);
		}
		// Takes out 10 to 29, which leaves 80 elements. The insertion makes 81, and the swap
		// removal drops 0 and 1 and fills their places from the end.
		A.RemoveAt(10, 20);
		A.Insert(FTracked(-5), 3);
		A.RemoveAtSwap(0, 2);
		A.RemoveAll([](const FTracked& T) { return T.Value % 3 == 0; });
		A.StableSort([](const FTracked& L, const FTracked& R) { return L.Value < R.Value; });
		TArray<FTracked> Moved = MoveTemp(A);
		EXPECT_EQ(A.Num(), 0);
		// Counts real objects rather than the reported size, so elements left behind in the
		// emptied source would show up.
		EXPECT_EQ(FTracked::Live, Moved.Num());
		A = Moved;
		EXPECT_EQ(Values(A), Values(Moved));
	}
	EXPECT_EQ(FTracked::Live, 0);
}

TEST(ContainersTests, InlineAllocatorStaysInlineUpToN)
{
	TArray<FTracked, TInlineAllocator<4>> A;
	// Taken while the array is empty, when its data pointer already refers to the buffer inside
	// the array object.
	const void* Inline = A.GetData();
	for (int32 Index = 0; Index < 4; ++Index)
	{
		A.Emplace(Index);
		EXPECT_EQ(A.GetData(), Inline);
		EXPECT_EQ(A.GetAllocatedSize(), 0u);
	}
	EXPECT_EQ(A.Max(), 4);
	// The fifth element exceeds the inline capacity of four, so all elements move to a heap block.
	A.Emplace(4);
	EXPECT_NE(A.GetData(), Inline);
	EXPECT_GT(A.GetAllocatedSize(), 0u);
	EXPECT_EQ(Values(A), (TArray<int32>{ 0, 1, 2, 3, 4 }));

	// Three elements are left, few enough for Shrink to move them back inline and give up the heap
	// block.
	A.RemoveAt(0, 2);
	A.Shrink();
	EXPECT_EQ(A.GetData(), Inline);
	EXPECT_EQ(Values(A), (TArray<int32>{ 2, 3, 4 }));

	// Inline elements live inside A itself, so no block can be handed over and B has to receive
	// them one by one.
	TArray<FTracked, TInlineAllocator<4>> B = MoveTemp(A);
	EXPECT_EQ(Values(B), (TArray<int32>{ 2, 3, 4 }));
	EXPECT_TRUE(A.IsEmpty());
	B.Empty();
	// The inline buffer is part of the object, so capacity does not fall below four even when
	// empty.
	EXPECT_EQ(B.Max(), 4);
	EXPECT_EQ(FTracked::Live, 0);
}

TEST(ContainersTests, SetOrderIsInsertionOrderWithHolesReused)
{
	TSet<int32> Set;
	for (int32 Value : { 50, 10, 40, 20, 30 })
	{
		Set.Add(Value);
	}
	EXPECT_EQ(Set.Array(), (TArray<int32>{ 50, 10, 40, 20, 30 }));

	// Freed slots are reused most recently freed first.
	Set.Remove(10);
	Set.Remove(20);
	Set.Add(60);
	Set.Add(70);
	Set.Add(80);
	EXPECT_EQ(Set.Array(), (TArray<int32>{ 50, 70, 40, 60, 30, 80 }));

	bool bAlreadyIn = false;
	Set.Add(40, &bAlreadyIn);
	EXPECT_TRUE(bAlreadyIn);
	EXPECT_EQ(Set.Num(), 6);

	// Removing through the iterator leaves a hole and keeps the iterator usable, so the walk can
	// go on. It drops 40, 60 and 80.
	for (auto It = Set.CreateIterator(); It; ++It)
	{
		if (*It % 20 == 0)
		{
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Set.Array(), (TArray<int32>{ 50, 70, 30 }));
	// Closes the holes without changing the order. Elements change slots, so the lookups that
	// follow show that the hash links were updated as well.
	Set.Compact();
	EXPECT_EQ(Set.Array(), (TArray<int32>{ 50, 70, 30 }));
	EXPECT_TRUE(Set.Contains(70));
	EXPECT_FALSE(Set.Contains(40));

	const TSet<int32> Other = { 30, 90 };
	// The left set's order comes first, followed by the elements found only in the right one.
	EXPECT_EQ(Set.Union(Other).Array(), (TArray<int32>{ 50, 70, 30, 90 }));
	EXPECT_EQ(Set.Intersect(Other).Array(), (TArray<int32>{ 30 }));
	EXPECT_EQ(Set.Difference(Other).Array(), (TArray<int32>{ 50, 70 }));
}

// Grows the set through many table sizes, then removes half the keys. Those left must still be
// found and those removed must not, whichever bucket they share.
TEST(ContainersTests, SetFindsEveryKeyAcrossRehashes)
{
	TSet<int64> Set;
	for (int64 Value = 0; Value < 5000; ++Value)
	{
		Set.Add(Value * 7919);
	}
	for (int64 Value = 0; Value < 5000; Value += 2)
	{
		EXPECT_EQ(Set.Remove(Value * 7919), 1);
	}
	EXPECT_EQ(Set.Num(), 2500);
	for (int64 Value = 0; Value < 5000; ++Value)
	{
		EXPECT_EQ(Set.Contains(Value * 7919), Value % 2 == 1) << Value;
	}
}

TEST(ContainersTests, MapKeepsOrderAndReplacesInPlace)
{
	TMap<int32, std::string> Map;
	Map.Add(3, "c");
	Map.Add(1, "a");
	Map.Add(2, "b");
	// The key exists, so its value is replaced in the same slot and key 1 stays second in the
	// order.
	Map.Add(1, "A");
	TArray<int32> Keys;
	Map.GenerateKeyArray(Keys);
	EXPECT_EQ(Keys, (TArray<int32>{ 3, 1, 2 }));
	EXPECT_EQ(Map.FindRef(1), "A");
	EXPECT_EQ(Map.FindRef(9), "");
	EXPECT_EQ(Map.Find(9), nullptr);
	// Looks up by value, the reverse of the usual direction.
	EXPECT_EQ(*Map.FindKey("b"), 2);

	Map.FindOrAdd(4) = "d";
	std::string Removed;
	EXPECT_TRUE(Map.RemoveAndCopyValue(3, Removed));
	EXPECT_EQ(Removed, "c");
	EXPECT_FALSE(Map.RemoveAndCopyValue(3, Removed));
	// Removing key 3 freed the first slot, and key 5 now takes it, which is why "e" leads the
	// values.
	Map.Emplace(5, "e");
	TArray<std::string> ValuesInOrder;
	Map.GenerateValueArray(ValuesInOrder);
	EXPECT_EQ(ValuesInOrder, (TArray<std::string>{ "e", "A", "b", "d" }));

	for (auto It = Map.CreateIterator(); It; ++It)
	{
		if (It.Key() % 2 == 0)
		{
			It.RemoveCurrent();
		}
	}
	std::string Visited;
	for (const TPair<int32, std::string>& Pair : Map)
	{
		Visited += std::to_string(Pair.Key) + Pair.Value;
	}
	EXPECT_EQ(Visited, "5e1A");

	Map.Add(0, "z");
	Map.KeySort(TLess<int32>());
	Visited.clear();
	for (const auto& [Key, Value] : Map)
	{
		Visited += std::to_string(Key) + Value;
	}
	EXPECT_EQ(Visited, "0z1A5e");
	// Sorts descending by character code, where lower-case letters come after upper-case ones:
	// "z", "e", "A".
	Map.ValueSort([](const std::string& A, const std::string& B) { return A > B; });
	EXPECT_EQ(Map.Array()[0].Value, "z");
}

namespace
{
	struct FGridKey
	{
		int32 X = 0;
		int32 Y = 0;
		bool operator==(const FGridKey& Other) const { return X == Other.X && Y == Other.Y; }
		// Being a friend defined inside the class, it is found only through its argument type,
		// which is how the map reaches it. It must use the same fields as operator==, or equal
		// keys could land in different buckets.
		friend uint32 GetTypeHash(const FGridKey& Key) { return HashCombine(GetTypeHash(Key.X), GetTypeHash(Key.Y)); }
	};
}

TEST(ContainersTests, CustomKeysHashThroughArgumentDependentLookup)
{
	TMap<FGridKey, TUniquePtr<int32>> Map;
	for (int32 X = -20; X < 20; ++X)
	{
		// The values cannot be copied, so the map has to move them in and move them again when it
		// grows.
		Map.Add(FGridKey{ X, -X }, MakeUnique<int32>(X));
	}
	// The first star follows the pointer that Find returns, the second the unique pointer stored
	// in the map.
	EXPECT_EQ(**Map.Find(FGridKey{ 7, -7 }), 7);
	EXPECT_FALSE(Map.Contains(FGridKey{ 7, 7 }));
	EXPECT_EQ(Map.Remove(FGridKey{ 7, -7 }), 1);
	EXPECT_EQ(Map.Num(), 39);
}

TEST(ContainersTests, MultiMapKeepsEveryValue)
{
	TMultiMap<int32, int32> Map;
	Map.Add(1, 10);
	Map.Add(2, 20);
	Map.Add(1, 11);
	TArray<int32> Found;
	Map.MultiFind(1, Found);
	EXPECT_EQ(Found, (TArray<int32>{ 10, 11 }));
	EXPECT_EQ(Map.Num(1), 2);
	EXPECT_EQ(Map.RemoveSingle(1, 10), 1);
	// Only the pair with 11 is left under key 1 by now, so one removal is reported and key 2
	// remains.
	EXPECT_EQ(Map.Remove(1), 1);
	EXPECT_EQ(Map.Num(), 1);
}

TEST(ContainersTests, ArrayViewAndOptional)
{
	TArray<int32> A = { 1, 2, 3, 4 };
	TArrayView<const int32> View = A;
	// The slice covers { 2, 3 }, and its index 1 counts from the start of the slice.
	EXPECT_EQ(View.Slice(1, 2)[1], 3);
	EXPECT_TRUE(View.Contains(4));

	TOptional<FTracked> Maybe;
	EXPECT_FALSE(Maybe.IsSet());
	EXPECT_EQ(Maybe.Get(FTracked(3)).Value, 3);
	Maybe.Emplace(5);
	EXPECT_EQ(Maybe->Value, 5);
	Maybe.Reset();
	// Maybe is still in scope, so the count shows that Reset itself destroyed the value.
	EXPECT_EQ(FTracked::Live, 0);
}

TEST(ContainersTests, FunctionsOwnTheirCallables)
{
	TSharedPtr<int32> Counter = MakeShared<int32>(0);
	TFunction<int32(int32)> Add = [Counter](int32 Amount) { return *Counter += Amount; };
	TFunction<int32(int32)> Copy = Add;
	// One reference is held by Counter and one by the capture in each of the two functions. Both
	// captures share the same integer, so 2 and 3 add up to 5.
	EXPECT_EQ(Counter.GetSharedReferenceCount(), 3);
	Add(2);
	Copy(3);
	EXPECT_EQ(*Counter, 5);
	Add.Reset();
	Copy = nullptr;
	EXPECT_TRUE(Counter.IsUnique());

	// The capture cannot be copied, which a copyable TFunction would not accept.
	TUniqueFunction<int32()> Unique = [Owned = MakeUnique<int32>(8)]() { return *Owned; };
	TUniqueFunction<int32()> Moved = MoveTemp(Unique);
	EXPECT_FALSE(Unique.IsSet());
	EXPECT_EQ(Moved(), 8);

	auto Twice = [](TFunctionRef<int32(int32)> Function) { return Function(Function(1)); };
	EXPECT_EQ(Twice([](int32 V) { return V * 3; }), 9);

	// A void signature accepts callables that return something, and drops it.
	int32 Calls = 0;
	TFunction<void(int32)> Discarding = [&Calls](int32 Value) { return Calls += Value; };
	Discarding(2);
	// Named because a TFunctionRef does not own what it calls; a temporary lambda would be gone
	// before the call below.
	auto Body = [&Calls](int32 Value) { return Calls += Value; };
	TFunctionRef<void(int32)> Reference = Body;
	Reference(3);
	EXPECT_EQ(Calls, 5);
}

namespace
{
	// The order a set must iterate in: slots in index order, a removal frees its slot, and an addition takes
	// the most recently freed slot, else a new one at the end.
	struct FSlotOrderModel
	{
		std::vector<std::optional<int32>> Slots;
		// Used as a stack holding the indices of the empty entries in Slots; the two must change
		// together.
		std::vector<int32> FreeSlots;

		void Add(int32 Value)
		{
			for (const std::optional<int32>& Slot : Slots)
			{
				// An empty optional never equals a value, so holes are passed over.
				if (Slot == Value)
				{
					return;
				}
			}
			if (FreeSlots.empty())
			{
				Slots.push_back(Value);
			}
			else
			{
				Slots[FreeSlots.back()] = Value;
				FreeSlots.pop_back();
			}
		}

		void Remove(int32 Value)
		{
			for (int32 Index = 0; Index < (int32)Slots.size(); ++Index)
			{
				if (Slots[Index] == Value)
				{
					Slots[Index].reset();
					FreeSlots.push_back(Index);
				}
			}
		}

		void Compact()
		{
			std::vector<std::optional<int32>> Kept;
			for (const std::optional<int32>& Slot : Slots)
			{
				if (Slot)
				{
					Kept.push_back(Slot);
				}
			}
			Slots = Kept;
			// The old indices mean nothing once the holes are closed.
			FreeSlots.clear();
		}

		TArray<int32> Order() const
		{
			TArray<int32> Result;
			for (const std::optional<int32>& Slot : Slots)
			{
				if (Slot)
				{
					Result.Add(*Slot);
				}
			}
			return Result;
		}
	};
}

TEST(ContainersTests, RandomSetAndMapEditsFollowTheSlotOrder)
{
	std::mt19937 Random(1234);
	TSet<int32> Set;
	TMap<int32, int32> Map;
	FSlotOrderModel Model;
	for (int32 Step = 0; Step < 20000; ++Step)
	{
		// The small range makes duplicate additions and removals of absent values common.
		const int32 Value = (int32)(Random() % 300);
		const uint32 Action = Random() % 100;
		if (Action < 55)
		{
			Set.Add(Value);
			Map.Add(Value, Value * 2);
			Model.Add(Value);
		}
		else if (Action < 98)
		{
			Set.Remove(Value);
			Map.Remove(Value);
			Model.Remove(Value);
		}
		else if (Action < 99)
		{
			Set.Compact();
			Map.Compact();
			Model.Compact();
		}
		else
		{
			Set.Reset();
			Map.Empty();
			Model = FSlotOrderModel();
		}
		// The full comparison is costly, so it runs on every 97th step, starting with step 0.
		if (Step % 97 == 0)
		{
			const TArray<int32> Expected = Model.Order();
			ASSERT_EQ(Set.Array(), Expected) << "step " << Step;
			TArray<int32> Keys;
			Map.GenerateKeyArray(Keys);
			ASSERT_EQ(Keys, Expected) << "step " << Step;
			for (int32 Probe = 0; Probe < 300; ++Probe)
			{
				ASSERT_EQ(Set.Contains(Probe), Expected.Contains(Probe));
				const int32* Found = Map.Find(Probe);
				ASSERT_EQ(Found != nullptr, Expected.Contains(Probe));
				ASSERT_TRUE(!Found || *Found == Probe * 2);
			}
		}
	}
}

TEST(ContainersTests, RandomArrayEditsMatchAReferenceVector)
{
	std::mt19937 Random(99);
	TArray<FTracked> Tracked;
	TArray<int32, TInlineAllocator<8>> Inline;
	std::vector<int32> Reference;
	for (int32 Step = 0; Step < 5000; ++Step)
	{
		const int32 Num = (int32)Reference.size();
		const uint32 Action = Random() % 6;
		// Guards against a remainder by zero when the array is empty. In that case the branch
		// below inserts, whatever the action.
		const int32 Index = Num ? (int32)(Random() % Num) : 0;
		const int32 Value = (int32)(Random() % 1000);
		if (Action <= 1 || Num == 0)
		{
			// The extra one allows insertion at the very end.
			const int32 At = (int32)(Random() % (Num + 1));
			Tracked.Insert(FTracked(Value), At);
			Inline.Insert(Value, At);
			Reference.insert(Reference.begin() + At, Value);
		}
		else if (Action == 2)
		{
			// Keeps the range inside the array: with ten elements and index 7, the count is 1 to
			// 3.
			const int32 Count = 1 + (int32)(Random() % (Num - Index));
			Tracked.RemoveAt(Index, Count);
			Inline.RemoveAt(Index, Count);
			Reference.erase(Reference.begin() + Index, Reference.begin() + Index + Count);
		}
		else if (Action == 3)
		{
			Tracked.RemoveAtSwap(Index);
			Inline.RemoveAtSwap(Index);
			// For the last index this assigns the element to itself and then drops it, which is
			// the right result.
			Reference[Index] = Reference.back();
			Reference.pop_back();
		}
		else if (Action == 4)
		{
			Tracked.Add(FTracked(Value));
			Inline.Add(Value);
			Reference.push_back(Value);
		}
		else
		{
			// Changes capacity only, so the reference has no matching step. Inline may cross
			// between its eight built-in places and the heap here.
			Tracked.Shrink();
			Inline.Shrink();
		}
		ASSERT_EQ(Tracked.Num(), (int32)Reference.size());
		ASSERT_EQ(Inline.Num(), (int32)Reference.size());
		for (int32 Check = 0; Check < Tracked.Num(); ++Check)
		{
			ASSERT_EQ(Tracked[Check].Value, Reference[Check]) << "step " << Step;
			ASSERT_EQ(Inline[Check], Reference[Check]) << "step " << Step;
		}
	}
	Tracked.Empty();
	EXPECT_EQ(FTracked::Live, 0);
}
