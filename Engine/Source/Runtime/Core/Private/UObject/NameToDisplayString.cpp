#include "UObject/NameTypes.h"

namespace
{
// Short words that stay lower case inside a display name ("Show in Game"), unless they start it.
const TCHAR* const LowerCaseWords[] = {
	TEXT("In"), TEXT("As"), TEXT("To"), TEXT("Or"), TEXT("At"), TEXT("On"), TEXT("If"), TEXT("Be"),
	TEXT("By"), TEXT("The"), TEXT("For"), TEXT("And"), TEXT("With"), TEXT("When"), TEXT("From"),
};

// True when a lower-case word starts at Index as a word of its own: followed by something that is not a
// lower-case letter ("In" in "InGame", not in "Instance"), and not at the very end.
bool StartsLowerCaseWord(const FString& Name, int32 Index)
{
	for (const TCHAR* Word : LowerCaseWords)
	{
		const int32 WordLen = FCString::Strlen(Word);
		if (Index + WordLen < Name.Len() && !FChar::IsLower(Name[Index + WordLen]) &&
			FCString::Strncmp(*Name + Index, Word, SIZE_T(WordLen)) == 0)
		{
			return true;
		}
	}
	return false;
}
} // namespace

FString FName::NameToDisplayString(const FString& InDisplayName, const bool bIsBool)
{
	FString Out;
	Out.Reserve(InDisplayName.Len() + 8);

	// A run of capitals and digits stays one word ("3D", "HUD"); a lower-case letter ends it.
	bool bInARun = false;
	bool bWasSpace = false;
	bool bWasOpenParen = false;
	// Digits, and '-' or '.' right after them, read as one number: "-1.5" is not split.
	bool bWasNumber = false;
	bool bWasMinusSign = false;

	for (int32 Index = 0; Index < InDisplayName.Len(); ++Index)
	{
		TCHAR Char = InDisplayName[Index];
		const bool bIsDigit = FChar::IsDigit(Char);

		// Booleans are named bSomething; a lone 'b' or "bad" is kept.
		if (Index == 0 && bIsBool && Char == 'b' && InDisplayName.Len() > 1 && FChar::IsUpper(InDisplayName[1]))
		{
			continue;
		}

		if ((FChar::IsUpper(Char) || (bIsDigit && !bWasMinusSign)) && !bInARun && !bWasOpenParen && !bWasNumber)
		{
			if (!bWasSpace && !Out.IsEmpty())
			{
				Out.AppendChar(' ');
				bWasSpace = true;
			}
			bInARun = true;
		}
		if (FChar::IsLower(Char))
		{
			bInARun = false;
		}
		if (Char == '_')
		{
			Char = ' ';
			bInARun = true;
		}

		if (Out.IsEmpty())
		{
			Char = FChar::ToUpper(Char);
		}
		else if (!bIsDigit && (bWasSpace || bWasOpenParen))
		{
			Char = StartsLowerCaseWord(InDisplayName, Index) ? FChar::ToLower(Char) : FChar::ToUpper(Char);
		}

		bWasSpace = Char == ' ';
		bWasOpenParen = Char == '(';
		bWasMinusSign = Char == '-';
		bWasNumber = bIsDigit || (bWasNumber && (bWasMinusSign || Char == '.'));
		Out.AppendChar(Char);
	}
	return Out;
}
