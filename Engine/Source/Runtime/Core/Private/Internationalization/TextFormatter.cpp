/*
 * Fills the "{Argument}" places of a pattern for FText::Format. One scanner, FormatPattern, serves
 * both overloads, which differ only in the resolver that maps a name to a value: by position or by
 * key. Found values are written by ToFormattedString, with numbers in the grouped default style.
 */
#include "Internationalization/Text.h"

#include "NumberFormatting.h"

namespace
{
// Writes Pattern with each "{Argument}" replaced by what Resolve gives for the name; a name Resolve does not know
// stays as written, braces included.
template <typename ResolverType>
FString FormatPattern(const FString& Pattern, ResolverType Resolve)
{
	FString Result;
	Result.Reserve(Pattern.Len() + 16);
	for (int32 Index = 0; Index < Pattern.Len(); ++Index)
	{
		const TCHAR Char = Pattern[Index];
		// The zero stands for the end of the pattern, so a backtick there is copied as an ordinary
		// character.
		const TCHAR Next = Index + 1 < Pattern.Len() ? Pattern[Index + 1] : TCHAR(0);
		if (Char == '`' && (Next == '{' || Next == '}' || Next == '`'))
		{
			// A backtick makes the next brace or backtick literal: "`{0`}" gives "{0}".
			Result.AppendChar(Next);
			++Index;
			continue;
		}
		int32 Close = INDEX_NONE;
		if (Char == '{')
		{
			// Another opening brace ends the search, so "{a{0}" keeps "{a" as text and still
			// replaces "{0}".
			for (int32 Search = Index + 1; Search < Pattern.Len() && Pattern[Search] != '{'; ++Search)
			{
				if (Pattern[Search] == '}')
				{
					Close = Search;
					break;
				}
			}
		}
		if (Close == INDEX_NONE)
		{
			Result.AppendChar(Char);
			continue;
		}
		const FString Name = Pattern.Mid(Index + 1, Close - Index - 1);
		if (const FFormatArgumentValue* Value = Resolve(Name))
		{
			Result += Value->ToFormattedString();
		}
		else
		{
			Result.Append(*Pattern + Index, Close - Index + 1);
		}
		// Continues after the closing brace in the pattern. Inserted text is not scanned, so
		// braces inside an argument stay as they are.
		Index = Close;
	}
	return Result;
}
} // namespace

FString FFormatArgumentValue::ToFormattedString() const
{
	const FNumberFormattingOptions& Options = FNumberFormattingOptions::DefaultWithGrouping();
	switch (Type)
	{
	case EFormatArgumentType::Int: return NumberFormatting::Format(IntValue, Options);
	case EFormatArgumentType::UInt: return NumberFormatting::Format(UIntValue, Options);
	case EFormatArgumentType::Float: return NumberFormatting::Format(double(FloatValue), Options);
	case EFormatArgumentType::Double: return NumberFormatting::Format(DoubleValue, Options);
	case EFormatArgumentType::Text: return TextValue.ToString();
	}
	return FString();
}

FText FText::Format(FTextFormat Pattern, const FFormatOrderedArguments& Arguments)
{
	return Make(FormatPattern(Pattern.GetSourceText().ToString(), [&](const FString& Name) -> const FFormatArgumentValue* {
		int32 Index = 0;
		// The name must parse as a number, start with a digit, which rules out signs, and lie
		// within the array. With the single argument 5, "{0} of {1}" gives "5 of {1}".
		return LexTryParseString(Index, *Name) && FChar::IsDigit(Name[0]) && Arguments.IsValidIndex(Index) ? &Arguments[Index] : nullptr;
	}), 0);
}

FText FText::Format(FTextFormat Pattern, const FFormatNamedArguments& Arguments)
{
	// Find gives null for an unknown name, which leaves the placeholder in the result.
	return Make(FormatPattern(Pattern.GetSourceText().ToString(), [&](const FString& Name) { return Arguments.Find(Name); }), 0);
}
