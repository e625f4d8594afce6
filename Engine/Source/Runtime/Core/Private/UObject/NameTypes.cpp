/*
 * Interns name text in one global table, so that a name is just two entry indexes and a number.
 * The constructors pass through Init, which splits off a numeric suffix and has the table find or
 * add the rest. The comparison index is shared by all spellings that differ only in case, while
 * the display index keeps the spelling given; comparing uses the first, printing the second.
 * Entries are only ever added, which is what lets names hold bare indexes.
 */
#include "UObject/NameTypes.h"

#include "Containers/StringConv.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace
{
struct FNameEntry
{
	const TCHAR* Chars;
	int32 Len;
	// Index of the first entry with this text ignoring case, or the entry's own index if it is
	// that one. If "Foo" is entry 700 and "FOO" is added as 900, entry 900 stores 700 here.
	uint32 ComparisonIndex;
};

uint32 HashExact(const TCHAR* Chars, int32 Len)
{
	uint32 Hash = 0x811C9DC5u;
	for (int32 Index = 0; Index < Len; ++Index) Hash = (Hash ^ Chars[Index]) * 0x01000193u;
	return Hash;
}

uint32 HashFolded(const TCHAR* Chars, int32 Len)
{
	uint32 Hash = 0x811C9DC5u;
	// Must fold case the way FoldedSlot's comparison does, or two spellings of a name would start
	// probing at different slots and miss each other.
	for (int32 Index = 0; Index < Len; ++Index) Hash = (Hash ^ FChar::ToLower(Chars[Index])) * 0x01000193u;
	return Hash;
}

// Entries live in fixed blocks that never move, so a held index reads its entry without the lock; the two hash
// indexes (exact spelling, case-folded) are guarded by the lock.
class FNameTable
{
public:
	// Never destroyed: names are still used by destructors of other statics at exit.
	static FNameTable& Get()
	{
		static FNameTable* const Table = new FNameTable();
		return *Table;
	}

	const FNameEntry& Entry(uint32 Index) const
	{
		// The high bits pick the block and the low 14 the place in it: index 16385 is block 1,
		// place 1. The acquire pairs with the release store in Add.
		return Blocks[Index >> BlockBits].load(std::memory_order_acquire)[Index & (BlockSize - 1)];
	}

	// Finds or adds the spelling; false when FindType is FNAME_Find and no name equals it.
	bool Find(const TCHAR* Chars, int32 Len, EFindName FindType, uint32& OutComparison, uint32& OutDisplay)
	{
		{
			std::shared_lock Lock(Mutex);
			if (FindExact(Chars, Len, OutComparison, OutDisplay))
			{
				return true;
			}
			if (FindType == FNAME_Find)
			{
				// Another spelling of an existing name is still that name.
				const uint32* Slot = FoldedSlot(Chars, Len);
				if (*Slot == 0) return false;
				OutComparison = OutDisplay = *Slot - 1;
				return true;
			}
		}
		std::unique_lock Lock(Mutex);
		// Looks again, because another thread may have added the same spelling between the release
		// of the shared lock and this one.
		if (FindExact(Chars, Len, OutComparison, OutDisplay))
		{
			return true;
		}
		uint32* Folded = FoldedSlot(Chars, Len);
		OutDisplay = NumEntries;
		// A new spelling of a known name takes over that name's comparison index; otherwise the
		// new entry becomes its own.
		OutComparison = *Folded ? *Folded - 1 : OutDisplay;
		Add(Chars, Len, OutComparison);
		if (*Folded == 0)
		{
			*Folded = OutDisplay + 1;
		}
		*ExactSlot(Chars, Len) = OutDisplay + 1;
		// Comes last because growing reassigns the buckets and would leave Folded dangling.
		GrowIfNeeded();
		return true;
	}

private:
	static constexpr uint32 BlockBits = 14;
	static constexpr uint32 BlockSize = 1u << BlockBits;
	static constexpr uint32 MaxBlocks = 1u << 12;

	FNameTable()
	{
		ExactBuckets.assign(4096, 0);
		FoldedBuckets.assign(4096, 0);
		uint32 Comparison = 0, Display = 0;
// Calls Find on this object, not through Get, whose static is still being initialized here.
// Indexes are handed out in the order of the list, starting at 0.
#define REGISTER_NAME(Index, Name) Find(TEXT(#Name), int32(sizeof(#Name) - 1), FNAME_Add, Comparison, Display);
#include "UObject/UnrealNames.inl"
#undef REGISTER_NAME
	}

	bool FindExact(const TCHAR* Chars, int32 Len, uint32& OutComparison, uint32& OutDisplay)
	{
		const uint32 Slot = *ExactSlot(Chars, Len);
		if (Slot == 0)
		{
			return false;
		}
		OutDisplay = Slot - 1;
		OutComparison = Entry(OutDisplay).ComparisonIndex;
		return true;
	}

	// Linear probing; a slot holds entry index + 1, 0 when free.
	template <typename EqualsType>
	static uint32* Probe(std::vector<uint32>& Buckets, uint32 Hash, EqualsType Equals)
	{
		// The mask needs a power-of-two size, which doubling from 4096 keeps. The loop ends
		// because GrowIfNeeded leaves free slots in both tables.
		const uint32 Mask = uint32(Buckets.size()) - 1;
		for (uint32 Index = Hash & Mask;; Index = (Index + 1) & Mask)
		{
			if (Buckets[Index] == 0 || Equals(Buckets[Index] - 1)) return &Buckets[Index];
		}
	}

	uint32* ExactSlot(const TCHAR* Chars, int32 Len)
	{
		return Probe(ExactBuckets, HashExact(Chars, Len), [&](uint32 Index) {
			const FNameEntry& Candidate = Entry(Index);
			return Candidate.Len == Len && std::memcmp(Candidate.Chars, Chars, SIZE_T(Len) * sizeof(TCHAR)) == 0;
		});
	}

	uint32* FoldedSlot(const TCHAR* Chars, int32 Len)
	{
		return Probe(FoldedBuckets, HashFolded(Chars, Len), [&](uint32 Index) {
			const FNameEntry& Candidate = Entry(Index);
			return Candidate.Len == Len && FCString::Strnicmp(Candidate.Chars, Chars, SIZE_T(Len)) == 0;
		});
	}

	void Add(const TCHAR* Chars, int32 Len, uint32 Comparison)
	{
		const uint32 Index = NumEntries;
		// The first index of a block, such as 0 or 16384, allocates it.
		if ((Index & (BlockSize - 1)) == 0)
		{
			// Running out of 67 million names is a leak somewhere; stop rather than corrupt.
			if ((Index >> BlockBits) >= MaxBlocks) std::abort();
			Blocks[Index >> BlockBits].store(new FNameEntry[BlockSize], std::memory_order_release);
		}
		TCHAR* Copy = AllocateChars(Len + 1);
		std::memcpy(Copy, Chars, SIZE_T(Len) * sizeof(TCHAR));
		Copy[Len] = 0;
		Blocks[Index >> BlockBits].load(std::memory_order_relaxed)[Index & (BlockSize - 1)] = FNameEntry{ Copy, Len, Comparison };
		++NumEntries;
	}

	// Name text is never freed: it is carved from large pools.
	TCHAR* AllocateChars(int32 Count)
	{
		constexpr int32 PoolSize = 64 * 1024;
		// Text above a quarter of the pool gets its own allocation, so switching pools wastes less
		// than 16384 characters.
		if (Count > PoolSize / 4)
		{
			return new TCHAR[SIZE_T(Count)];
		}
		if (PoolUsed + Count > PoolSize || !Pool)
		{
			Pool = new TCHAR[PoolSize];
			PoolUsed = 0;
		}
		TCHAR* Result = Pool + PoolUsed;
		PoolUsed += Count;
		return Result;
	}

	void GrowIfNeeded()
	{
		// Grows once half the slots are used: entry 2048 takes the 4096 slots to 8192. Entries
		// stay in place, so indexes held by names remain valid.
		if (NumEntries * 2 < ExactBuckets.size())
		{
			return;
		}
		const SIZE_T NewSize = ExactBuckets.size() * 2;
		ExactBuckets.assign(NewSize, 0);
		FoldedBuckets.assign(NewSize, 0);
		for (uint32 Index = 0; Index < NumEntries; ++Index)
		{
			const FNameEntry& Existing = Entry(Index);
			*ExactSlot(Existing.Chars, Existing.Len) = Index + 1;
			// Only the first spelling goes into the folded table, since the slot's value is read
			// as the comparison index.
			if (Existing.ComparisonIndex == Index)
			{
				*FoldedSlot(Existing.Chars, Existing.Len) = Index + 1;
			}
		}
	}

	std::shared_mutex Mutex;
	std::atomic<FNameEntry*> Blocks[MaxBlocks] = {};
	uint32 NumEntries = 0;
	std::vector<uint32> ExactBuckets;
	std::vector<uint32> FoldedBuckets;
	TCHAR* Pool = nullptr;
	int32 PoolUsed = 0;
};

// Splits "Base_12" into "Base" and 12 + 1. Digits with a leading zero ("Tree_01") or too large for int32 stay text.
int32 SplitNumber(const TCHAR* Name, int32& Len)
{
	int32 Digits = 0;
	while (Digits < Len && FChar::IsDigit(Name[Len - 1 - Digits])) ++Digits;
	const int32 UnderscoreIndex = Len - 1 - Digits;
	// Requires text before the underscore, so "_5" stays whole. A single zero is allowed: "Tree_0"
	// splits.
	if (Digits == 0 || Digits > 10 || UnderscoreIndex < 1 || Name[UnderscoreIndex] != '_' || (Digits > 1 && Name[Len - Digits] == '0'))
	{
		return NAME_NO_NUMBER_INTERNAL;
	}
	int64 Value = 0;
	for (int32 Index = Len - Digits; Index < Len; ++Index) Value = Value * 10 + (Name[Index] - '0');
	// The internal form is one higher, so 2147483646 is the largest suffix that still fits.
	if (Value >= 0x7fffffff)
	{
		return NAME_NO_NUMBER_INTERNAL;
	}
	// Shortens the caller's length only; the text itself is untouched.
	Len = UnderscoreIndex;
	return NAME_EXTERNAL_TO_INTERNAL(int32(Value));
}
} // namespace

FName::FName(const TCHAR* Name, EFindName FindType)
{
	Init(Name, FCString::Strlen(Name), NAME_NO_NUMBER_INTERNAL, FindType, true);
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
{
	const FUTF8ToTCHAR Converted(Name);
	// The converted buffer lives only until the constructor returns, which is enough because the
	// table copies the text.
	Init(Converted.Get(), Converted.Length(), NAME_NO_NUMBER_INTERNAL, FindType, true);
}

FName::FName(int32 Len, const TCHAR* Name, EFindName FindType)
{
	Init(Name, Name ? Len : 0, NAME_NO_NUMBER_INTERNAL, FindType, true);
}

FName::FName(const FString& Name, EFindName FindType)
{
	Init(*Name, Name.Len(), NAME_NO_NUMBER_INTERNAL, FindType, true);
}

FName::FName(const TCHAR* Name, int32 InNumber, EFindName FindType)
{
	// The number is taken in its internal form and the text is not split, so digits at its end
	// remain text.
	Init(Name, FCString::Strlen(Name), InNumber, FindType, false);
}

void FName::Init(const TCHAR* Name, int32 Len, int32 InNumber, EFindName FindType, bool bSplitNumber)
{
	if (Len <= 0)
	{
		return; // NAME_None
	}
	// Has to run before Find, since it may cut Len down to the base text.
	const int32 SplitNumberValue = bSplitNumber ? SplitNumber(Name, Len) : InNumber;
	// When nothing is found, Find leaves both indexes unwritten and the name keeps its default
	// value.
	if (FNameTable::Get().Find(Name, Len, FindType, ComparisonIndex, DisplayIndex))
	{
		Number = SplitNumberValue;
	}
}

bool FName::operator==(const TCHAR* Other) const
{
	// Searches without adding, so comparing against arbitrary text does not grow the table.
	const FName Found(Other ? Other : TEXT(""), FNAME_Find);
	if (Found.IsNone() && Other && *Other)
	{
		// Either a text no name was made from, or a spelling of "None".
		return IsNone() && FCString::Stricmp(Other, TEXT("None")) == 0;
	}
	return Found == *this;
}

void FName::AppendString(FString& Out) const
{
	const FNameEntry& Entry = FNameTable::Get().Entry(DisplayIndex);
	Out.Append(Entry.Chars, Entry.Len);
	// A stored number of 13 prints as "_12".
	if (Number != NAME_NO_NUMBER_INTERNAL)
	{
		Out.Appendf(TEXT("_%d"), NAME_INTERNAL_TO_EXTERNAL(Number));
	}
}

void FName::ToString(FString& Out) const
{
	Out.Reset();
	AppendString(Out);
}

FString FName::ToString() const
{
	FString Out;
	AppendString(Out);
	return Out;
}

FString FName::GetPlainNameString() const
{
	const FNameEntry& Entry = FNameTable::Get().Entry(DisplayIndex);
	return FString(Entry.Len, Entry.Chars);
}

int32 FName::Compare(const FName& Other) const
{
	if (ComparisonIndex != Other.ComparisonIndex)
	{
		const FNameEntry& Mine = FNameTable::Get().Entry(ComparisonIndex);
		const FNameEntry& Theirs = FNameTable::Get().Entry(Other.ComparisonIndex);
		const int32 Difference = FCString::Stricmp(Mine.Chars, Theirs.Chars);
		if (Difference != 0)
		{
			return Difference;
		}
	}
	// Equal text is ordered by number, not by digits, so "A_2" comes before "A_10".
	return Number < Other.Number ? -1 : (Number > Other.Number ? 1 : 0);
}
