/*
 * Looks up an enum's entries by index, value or name. Names and DisplayNames are parallel arrays,
 * so one index serves both. Lookups by value or name first find an index and then read that entry;
 * a failed search gives INDEX_NONE, which the index methods treat as invalid and answer with an
 * empty result or -1. Searches are linear and the first match wins.
 */
#include "UObject/Class.h"

namespace
{
	// "EMyEnum::Value" -> "Value"; names without a prefix stay as they are.
	FString ShortName(FName Name)
	{
		FString Text = Name.ToString();
		int32 Colon = Text.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		return Colon == INDEX_NONE ? Text : Text.Mid(Colon + 2);
	}
}

// Replaces all entries, while display names already set stay at their index.
void UEnum::SetEnums(TArray<TPair<FName, int64>>&& InNames, ECppForm InCppForm)
{
	Names = MoveTemp(InNames);
	CppForm = InCppForm;
	DisplayNames.SetNum(Names.Num());
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : NAME_None;
}

// An entry whose value is -1 looks the same as a missing one here; test the index to tell them
// apart.
int64 UEnum::GetValueByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Value : int64(INDEX_NONE);
}

FName UEnum::GetNameByValue(int64 InValue) const
{
	return GetNameByIndex(GetIndexByValue(InValue));
}

FString UEnum::GetNameStringByValue(int64 InValue) const
{
	return GetNameStringByIndex(GetIndexByValue(InValue));
}

FString UEnum::GetNameStringByIndex(int32 InIndex) const
{
	return Names.IsValidIndex(InIndex) ? ShortName(Names[InIndex].Key) : FString();
}

// Tries the name as given, then with the enum's name in front, so "Red" finds "EColor::Red" in an
// enum class EColor.
int32 UEnum::GetIndexByName(FName InName) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Key == InName)
		{
			return Index;
		}
	}
	// The short name of a prefixed enum.
	if (CppForm != ECppForm::Regular && !InName.IsNone())
	{
		const FString Prefixed = GetName() + TEXT("::") + InName.ToString();
		// FNAME_Find adds nothing to the name table. If the name is not there, no entry can carry
		// it and the second search is skipped.
		const FName PrefixedName(*Prefixed, FNAME_Find);
		if (!PrefixedName.IsNone())
		{
			for (int32 Index = 0; Index < Names.Num(); ++Index)
			{
				if (Names[Index].Key == PrefixedName)
				{
					return Index;
				}
			}
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByNameString(const FString& SearchString) const
{
	const FName Name(*SearchString, FNAME_Find);
	if (!Name.IsNone())
	{
		if (const int32 Index = GetIndexByName(Name); Index != INDEX_NONE)
		{
			return Index;
		}
	}
	// Reached when the lookup by FName fails; compares the text after the last "::" of each entry.
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (ShortName(Names[Index].Key) == SearchString)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Where several entries share a value, the one declared first is returned.
int32 UEnum::GetIndexByValue(int64 InValue) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Value == InValue)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int64 UEnum::GetValueByName(FName InName) const
{
	return GetValueByIndex(GetIndexByName(InName));
}

int64 UEnum::GetValueByNameString(const FString& SearchString) const
{
	const int32 Index = GetIndexByNameString(SearchString);
	return Index == INDEX_NONE ? int64(INDEX_NONE) : GetValueByIndex(Index);
}

// Starts from 0, so an empty enum or one with only negative values yields 0.
int64 UEnum::GetMaxEnumValue() const
{
	int64 Max = 0;
	for (const TPair<FName, int64>& Entry : Names)
	{
		Max = Entry.Value > Max ? Entry.Value : Max;
	}
	return Max;
}

FText UEnum::GetDisplayNameTextByValue(int64 InValue) const
{
	return GetDisplayNameTextByIndex(GetIndexByValue(InValue));
}

FText UEnum::GetDisplayNameTextByIndex(int32 InIndex) const
{
	// Also catches the INDEX_NONE that an unknown value produces.
	if (!Names.IsValidIndex(InIndex))
	{
		return FText::GetEmpty();
	}
	const FString& DisplayName = DisplayNames[InIndex];
	return FText::FromString(DisplayName.IsEmpty() ? GetNameStringByIndex(InIndex) : DisplayName);
}

void UEnum::SetDisplayName(int32 Index, const FString& DisplayName)
{
	if (DisplayNames.IsValidIndex(Index))
	{
		DisplayNames[Index] = DisplayName;
	}
}

// Shortens the first name to what all names have in common, then cuts at the last underscore.
// ET_Red and ET_Rose share "ET_R", which becomes "ET". Without an underscore the common text stays
// as it is, and it is empty for Apple and Pear.
FString UEnum::GenerateEnumPrefix() const
{
	if (CppForm != ECppForm::Regular || Names.Num() == 0)
	{
		return GetName();
	}
	FString Prefix = Names[0].Key.ToString();
	for (const TPair<FName, int64>& Entry : Names)
	{
		const FString Name = Entry.Key.ToString();
		int32 Common = 0;
		while (Common < Prefix.Len() && Common < Name.Len() && Prefix[Common] == Name[Common])
		{
			++Common;
		}
		Prefix.LeftInline(Common);
	}
	int32 Underscore = INDEX_NONE;
	if (Prefix.FindLastChar(TEXT('_'), Underscore))
	{
		Prefix.LeftInline(Underscore);
	}
	return Prefix;
}
