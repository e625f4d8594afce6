#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/UnrealNames.h"

enum EFindName
{
	// Gives NAME_None when no name equals the text; a new spelling of an existing name gives that name as first
	// spelt.
	FNAME_Find,
	FNAME_Add,
};

// A name interned in one process-wide table: copying and comparing cost an integer compare. Names compare and hash
// without regard to case ("Tree" == "tree"), yet each FName prints the spelling it was made from. A trailing
// "_<digits>" (without a leading zero) is kept apart as the number, so "Actor_7" shares its entry with "Actor".
// The table is safe to use from any thread; finding an existing name takes a shared lock and allocates nothing.
class CORE_API FName
{
public:
	constexpr FName() = default;
	constexpr FName(EName Name) : ComparisonIndex(uint32(Name)), DisplayIndex(uint32(Name)) {}
	constexpr FName(EName Name, int32 InNumber) : ComparisonIndex(uint32(Name)), DisplayIndex(uint32(Name)), Number(InNumber) {}

	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	// UTF-8.
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	FName(int32 Len, const TCHAR* Name, EFindName FindType = FNAME_Add);
	explicit FName(const FString& Name, EFindName FindType = FNAME_Add);
	// InNumber is the internal number: NAME_EXTERNAL_TO_INTERNAL(3) prints as "Name_3"; the text is not split.
	FName(const TCHAR* Name, int32 InNumber, EFindName FindType = FNAME_Add);
	FName(FName Other, int32 InNumber) : ComparisonIndex(Other.ComparisonIndex), DisplayIndex(Other.DisplayIndex), Number(InNumber) {}

	bool IsNone() const { return ComparisonIndex == 0 && Number == NAME_NO_NUMBER_INTERNAL; }
	bool IsValid() const { return true; }

	FString ToString() const;
	void ToString(FString& Out) const;
	void AppendString(FString& Out) const;
	// The name without its number.
	FString GetPlainNameString() const;

	uint32 GetComparisonIndex() const { return ComparisonIndex; }
	uint32 GetDisplayIndex() const { return DisplayIndex; }
	int32 GetNumber() const { return Number; }
	void SetNumber(int32 NewNumber) { Number = NewNumber; }

	bool operator==(FName Other) const { return ComparisonIndex == Other.ComparisonIndex && Number == Other.Number; }
	bool operator!=(FName Other) const { return !(*this == Other); }
	bool operator==(EName Other) const { return *this == FName(Other); }
	bool operator!=(EName Other) const { return !(*this == FName(Other)); }
	// Ignores case, as FName equality does; an unknown or empty text equals only what it would make.
	bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }

	// Alphabetical without regard to case, then by number: for sorted displays.
	int32 Compare(const FName& Other) const;
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	// Table order: cheap and stable within a run, meaningless across runs.
	bool FastLess(const FName& Other) const
	{
		return ComparisonIndex != Other.ComparisonIndex ? ComparisonIndex < Other.ComparisonIndex : Number < Other.Number;
	}
	bool operator<(const FName& Other) const { return LexicalLess(Other); }

	// Words for display: "bShowInGame" (a bool) reads "Show in Game", "DesertCanyons" reads "Desert Canyons",
	// "DrawScale3D" reads "Draw Scale 3D".
	static FString NameToDisplayString(const FString& InDisplayName, const bool bIsBool);

	friend uint32 GetTypeHash(FName Name) { return Name.ComparisonIndex * 0x9E3779B1u + uint32(Name.Number); }

private:
	void Init(const TCHAR* Name, int32 Len, int32 InNumber, EFindName FindType, bool bSplitNumber);

	uint32 ComparisonIndex = 0;
	uint32 DisplayIndex = 0;
	int32 Number = NAME_NO_NUMBER_INTERNAL;
};

struct FNameLexicalLess
{
	bool operator()(const FName& A, const FName& B) const { return A.LexicalLess(B); }
};

struct FNameFastLess
{
	bool operator()(const FName& A, const FName& B) const { return A.FastLess(B); }
};

inline FString LexToString(const FName& Name)
{
	return Name.ToString();
}

inline void LexFromString(FName& Name, const TCHAR* Buffer)
{
	Name = FName(Buffer);
}
