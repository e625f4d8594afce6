/*
 * Implements FText as a handle to shared FData, so the identity of that data can be compared as
 * well as its letters. Make builds texts from a finished string and a set of flags, while
 * FromLocalized also records a namespace and key. Nothing here changes an FData once a text holds
 * it; operations such as ToUpper or Join build a new one. The flags remember where a text came
 * from, and IdenticalTo and FTextInspector depend on them.
 */
#include "Internationalization/Text.h"

namespace
{
// Separate bits, tested by masking. Numbers, formatted and joined texts and case changes carry
// none of them.
enum ETextFlags : uint8
{
	TextFlag_CultureInvariant = 1 << 0,
	TextFlag_FromString = 1 << 1,
	TextFlag_Localized = 1 << 2,
};
} // namespace

struct FText::FData
{
	// Namespace and Key are filled by FromLocalized alone and mean something only with
	// TextFlag_Localized.
	FString Namespace;
	FString Key;
	// The displayed string; for a localisable text also its source.
	FString Display;
	uint8 Flags = 0;
};

// Shares the one empty FData, so default texts need no allocation and are identical to each other.
FText::FText() : Data(GetEmpty().Data)
{
}

// Builds its text from explicit data, because the default constructor would call back into this
// function while the static is still being initialised.
const FText& FText::GetEmpty()
{
	// Never destroyed, so that texts made by other statics' destructors at exit still find it.
	static const FText* const Empty = new FText(std::make_shared<const FData>());
	return *Empty;
}

FText FText::Make(FString Display, uint8 Flags)
{
	auto NewData = std::make_shared<FData>();
	NewData->Display = MoveTemp(Display);
	NewData->Flags = Flags;
	return FText(MoveTemp(NewData));
}

FText FText::FromString(const FString& String)
{
	return Make(String, TextFlag_FromString);
}

FText FText::FromString(FString&& String)
{
	return Make(MoveTemp(String), TextFlag_FromString);
}

FText FText::FromName(const FName& Name)
{
	return Make(Name.ToString(), TextFlag_FromString);
}

FText FText::AsCultureInvariant(const FString& String)
{
	return Make(String, TextFlag_CultureInvariant);
}

FText FText::AsCultureInvariant(FString&& String)
{
	return Make(MoveTemp(String), TextFlag_CultureInvariant);
}

// Keeps only the string shown now; a localised text loses its namespace and key.
FText FText::AsCultureInvariant(FText Text)
{
	return Make(Text.ToString(), TextFlag_CultureInvariant);
}

// The source is taken as the display string directly, with no lookup of a translation here.
FText FText::FromLocalized(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* Source)
{
	auto NewData = std::make_shared<FData>();
	NewData->Namespace = Namespace;
	NewData->Key = Key;
	NewData->Display = Source;
	NewData->Flags = TextFlag_Localized;
	return FText(MoveTemp(NewData));
}

FText FText::Join(const FText& Delimiter, const TArray<FText>& Texts)
{
	FString Joined;
	for (int32 Index = 0; Index < Texts.Num(); ++Index)
	{
		if (Index > 0) Joined += Delimiter.ToString();
		Joined += Texts[Index].ToString();
	}
	return Make(MoveTemp(Joined), 0);
}

const FString& FText::ToString() const
{
	return Data->Display;
}

bool FText::IsEmptyOrWhitespace() const
{
	for (const TCHAR Char : ToString())
	{
		if (!FChar::IsWhitespace(Char)) return false;
	}
	// An empty text gets here without entering the loop and counts as whitespace.
	return true;
}

bool FText::IsCultureInvariant() const
{
	return (Data->Flags & TextFlag_CultureInvariant) != 0;
}

bool FText::IsFromString() const
{
	return (Data->Flags & TextFlag_FromString) != 0;
}

bool FText::EqualTo(const FText& Other, ETextComparisonLevel::Type ComparisonLevel) const
{
	// Primary and secondary strength ignore case; the others tell it apart.
	const bool bIgnoreCase = ComparisonLevel == ETextComparisonLevel::Primary || ComparisonLevel == ETextComparisonLevel::Secondary;
	return ToString().Equals(Other.ToString(), bIgnoreCase ? ESearchCase::IgnoreCase : ESearchCase::CaseSensitive);
}

// Compares identity rather than letters. Shared data is enough in any mode; otherwise the flags
// must allow a deep comparison of two localised texts or a lexical one of two culture-invariant
// texts. Two separate FromString texts reading "A" are therefore not identical, though EqualTo
// finds them equal.
bool FText::IdenticalTo(const FText& Other, ETextIdenticalModeFlags CompareModeFlags) const
{
	if (Data == Other.Data)
	{
		return true;
	}
	const bool bDeep = (uint8(CompareModeFlags) & uint8(ETextIdenticalModeFlags::DeepCompare)) != 0;
	const bool bInvariants = (uint8(CompareModeFlags) & uint8(ETextIdenticalModeFlags::LexicalCompareInvariants)) != 0;
	// The bit survives this mask only if both texts have it.
	const bool bBothLocalized = (Data->Flags & Other.Data->Flags & TextFlag_Localized) != 0;
	if (bDeep && bBothLocalized)
	{
		return Data->Namespace.Equals(Other.Data->Namespace) && Data->Key.Equals(Other.Data->Key) &&
			Data->Display.Equals(Other.Data->Display);
	}
	if (bInvariants && IsCultureInvariant() && Other.IsCultureInvariant())
	{
		return Data->Display.Equals(Other.Data->Display);
	}
	return false;
}

FText FText::ToUpper() const
{
	// The result is a plain text: flags, namespace and key are not carried over.
	return Make(ToString().ToUpper(), 0);
}

FText FText::ToLower() const
{
	return Make(ToString().ToLower(), 0);
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
	static const FNumberFormattingOptions Options;
	return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
	static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
	return Options;
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
	// An unset optional tells "not localised" apart from a localised text whose namespace is
	// empty.
	return (Text.Data->Flags & TextFlag_Localized) ? TOptional<FString>(Text.Data->Namespace) : TOptional<FString>();
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
	return (Text.Data->Flags & TextFlag_Localized) ? TOptional<FString>(Text.Data->Key) : TOptional<FString>();
}

const FString* FTextInspector::GetSourceString(const FText& Text)
{
	// Points into the text's shared data, so it is valid only while some FText still holds that
	// data.
	return &Text.Data->Display;
}

const FString& FTextInspector::GetDisplayString(const FText& Text)
{
	return Text.Data->Display;
}
