#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Misc/Optional.h"
#include "UObject/NameTypes.h"

#include <memory>
#include <type_traits>

// Text shown to the player. A localisable text carries its namespace, key and source string; there is one culture
// (English) and no translation, so the source string is what is displayed. Copies share one immutable body.

enum class ERoundingMode : uint8
{
	HalfToEven,
	HalfFromZero,
	HalfToZero,
	FromZero,
	ToZero,
	ToNegativeInfinity,
	ToPositiveInfinity,
};

struct CORE_API FNumberFormattingOptions
{
	bool AlwaysSign = false;
	bool UseGrouping = true;
	ERoundingMode RoundingMode = ERoundingMode::HalfToEven;
	int32 MinimumIntegralDigits = 1;
	int32 MaximumIntegralDigits = 324;
	int32 MinimumFractionalDigits = 0;
	int32 MaximumFractionalDigits = 3;

	FNumberFormattingOptions& SetAlwaysSign(bool bValue) { AlwaysSign = bValue; return *this; }
	FNumberFormattingOptions& SetUseGrouping(bool bValue) { UseGrouping = bValue; return *this; }
	FNumberFormattingOptions& SetRoundingMode(ERoundingMode Value) { RoundingMode = Value; return *this; }
	FNumberFormattingOptions& SetMinimumIntegralDigits(int32 Value) { MinimumIntegralDigits = Value; return *this; }
	FNumberFormattingOptions& SetMaximumIntegralDigits(int32 Value) { MaximumIntegralDigits = Value; return *this; }
	FNumberFormattingOptions& SetMinimumFractionalDigits(int32 Value) { MinimumFractionalDigits = Value; return *this; }
	FNumberFormattingOptions& SetMaximumFractionalDigits(int32 Value) { MaximumFractionalDigits = Value; return *this; }

	static const FNumberFormattingOptions& DefaultWithGrouping();
	static const FNumberFormattingOptions& DefaultNoGrouping();
};

namespace ETextComparisonLevel
{
enum Type
{
	Default,
	Primary,    // base letters only: case is ignored
	Secondary,
	Tertiary,
	Quaternary,
	Quinary,
};
}

enum class ETextIdenticalModeFlags : uint8
{
	None = 0,
	// Also identical when both have the same namespace, key and source.
	DeepCompare = 1 << 0,
	// Also identical when both are culture invariant with equal strings.
	LexicalCompareInvariants = 1 << 1,
};

inline ETextIdenticalModeFlags operator|(ETextIdenticalModeFlags A, ETextIdenticalModeFlags B)
{
	return ETextIdenticalModeFlags(uint8(A) | uint8(B));
}

class FFormatArgumentValue;
class FTextFormat;
using FFormatOrderedArguments = TArray<FFormatArgumentValue>;
using FFormatNamedArguments = TMap<FString, FFormatArgumentValue>;

class CORE_API FText
{
public:
	FText();

	static const FText& GetEmpty();
	// Not localisable: no namespace or key.
	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromName(const FName& Name);
	static FText AsCultureInvariant(const FString& String);
	static FText AsCultureInvariant(FString&& String);
	static FText AsCultureInvariant(FText Text);

	// English digits: "12,345.678" by default (grouping on, up to three fractional digits, half to even).
	static FText AsNumber(int8 Value, const FNumberFormattingOptions* Options = nullptr) { return AsNumber(int64(Value), Options); }
	static FText AsNumber(int16 Value, const FNumberFormattingOptions* Options = nullptr) { return AsNumber(int64(Value), Options); }
	static FText AsNumber(int32 Value, const FNumberFormattingOptions* Options = nullptr) { return AsNumber(int64(Value), Options); }
	static FText AsNumber(int64 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(long long Value, const FNumberFormattingOptions* Options = nullptr) { return AsNumber(int64(Value), Options); }
	static FText AsNumber(uint8 Value, const FNumberFormattingOptions* Options = nullptr) { return AsNumber(uint64(Value), Options); }
	static FText AsNumber(uint16 Value, const FNumberFormattingOptions* Options = nullptr) { return AsNumber(uint64(Value), Options); }
	static FText AsNumber(uint32 Value, const FNumberFormattingOptions* Options = nullptr) { return AsNumber(uint64(Value), Options); }
	static FText AsNumber(uint64 Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(unsigned long long Value, const FNumberFormattingOptions* Options = nullptr) { return AsNumber(uint64(Value), Options); }
	static FText AsNumber(float Value, const FNumberFormattingOptions* Options = nullptr) { return AsNumber(double(Value), Options); }
	static FText AsNumber(double Value, const FNumberFormattingOptions* Options = nullptr);

	// "{0}" takes the ordered argument 0, "{Name}" the named argument Name; a backtick makes the next character
	// literal ("`{"). An argument that is not given stays in the output as written.
	static FText Format(FTextFormat Pattern, const FFormatOrderedArguments& Arguments);
	static FText Format(FTextFormat Pattern, const FFormatNamedArguments& Arguments);
	template <typename... ArgTypes>
		requires(std::is_constructible_v<FFormatArgumentValue, ArgTypes&&> && ...)
	static FText Format(FTextFormat Pattern, ArgTypes&&... Args);
	template <typename... ArgTypes>
	static FText FormatOrdered(FTextFormat Pattern, ArgTypes&&... Args);
	// FormatNamed(Pattern, TEXT("Name"), Value, ...).
	template <typename... ArgTypes>
	static FText FormatNamed(FTextFormat Pattern, ArgTypes&&... Args);

	static FText Join(const FText& Delimiter, const TArray<FText>& Texts);

	const FString& ToString() const;
	bool IsEmpty() const { return ToString().IsEmpty(); }
	bool IsEmptyOrWhitespace() const;
	bool IsCultureInvariant() const;
	// Made by FromString/FromName: displayable but never localisable.
	bool IsFromString() const;

	bool EqualTo(const FText& Other, ETextComparisonLevel::Type ComparisonLevel = ETextComparisonLevel::Default) const;
	bool EqualToCaseIgnored(const FText& Other) const { return EqualTo(Other, ETextComparisonLevel::Primary); }
	// Same body (a copy of the same text), or as the flags allow.
	bool IdenticalTo(const FText& Other, ETextIdenticalModeFlags CompareModeFlags = ETextIdenticalModeFlags::None) const;

	FText ToUpper() const;
	FText ToLower() const;

	// For the localisation macros and the property-text reader: a localisable literal.
	static FText FromLocalized(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* Source);

private:
	friend class FTextInspector;
	struct FData;

	explicit FText(std::shared_ptr<const FData> InData) : Data(MoveTemp(InData)) {}
	static FText Make(FString Display, uint8 Flags);

	std::shared_ptr<const FData> Data;
};

// What was written in code or in an asset for a text.
class CORE_API FTextInspector
{
public:
	static TOptional<FString> GetNamespace(const FText& Text);
	static TOptional<FString> GetKey(const FText& Text);
	// The source string of a localisable text, the string of any other.
	static const FString* GetSourceString(const FText& Text);
	static const FString& GetDisplayString(const FText& Text);
};

// The pattern of FText::Format.
class CORE_API FTextFormat
{
public:
	FTextFormat() = default;
	FTextFormat(const FText& InPattern) : Pattern(InPattern) {}
	static FTextFormat FromString(const FString& InPattern) { return FTextFormat(FText::FromString(InPattern)); }

	const FText& GetSourceText() const { return Pattern; }

private:
	FText Pattern;
};

enum class EFormatArgumentType : uint8
{
	Int,
	UInt,
	Float,
	Double,
	Text,
};

// One argument of FText::Format: a number (inserted as AsNumber would write it) or a text.
class CORE_API FFormatArgumentValue
{
public:
	FFormatArgumentValue() : Type(EFormatArgumentType::Text), IntValue(0) {}
	FFormatArgumentValue(int8 Value) : Type(EFormatArgumentType::Int), IntValue(Value) {}
	FFormatArgumentValue(int16 Value) : Type(EFormatArgumentType::Int), IntValue(Value) {}
	FFormatArgumentValue(int32 Value) : Type(EFormatArgumentType::Int), IntValue(Value) {}
	FFormatArgumentValue(int64 Value) : Type(EFormatArgumentType::Int), IntValue(Value) {}
	FFormatArgumentValue(long long Value) : Type(EFormatArgumentType::Int), IntValue(int64(Value)) {}
	FFormatArgumentValue(uint8 Value) : Type(EFormatArgumentType::UInt), UIntValue(Value) {}
	FFormatArgumentValue(uint16 Value) : Type(EFormatArgumentType::UInt), UIntValue(Value) {}
	FFormatArgumentValue(uint32 Value) : Type(EFormatArgumentType::UInt), UIntValue(Value) {}
	FFormatArgumentValue(uint64 Value) : Type(EFormatArgumentType::UInt), UIntValue(Value) {}
	FFormatArgumentValue(unsigned long long Value) : Type(EFormatArgumentType::UInt), UIntValue(uint64(Value)) {}
	FFormatArgumentValue(float Value) : Type(EFormatArgumentType::Float), FloatValue(Value) {}
	FFormatArgumentValue(double Value) : Type(EFormatArgumentType::Double), DoubleValue(Value) {}
	FFormatArgumentValue(const FText& Value) : Type(EFormatArgumentType::Text), IntValue(0), TextValue(Value) {}
	FFormatArgumentValue(FText&& Value) : Type(EFormatArgumentType::Text), IntValue(0), TextValue(MoveTemp(Value)) {}
	// The stand-in also takes a plain string, as FText::FromString of it.
	FFormatArgumentValue(const FString& Value) : Type(EFormatArgumentType::Text), IntValue(0), TextValue(FText::FromString(Value)) {}

	EFormatArgumentType GetType() const { return Type; }
	int64 GetIntValue() const { return IntValue; }
	uint64 GetUIntValue() const { return UIntValue; }
	float GetFloatValue() const { return FloatValue; }
	double GetDoubleValue() const { return DoubleValue; }
	const FText& GetTextValue() const { return TextValue; }

	// The text this argument puts into a formatted result.
	FString ToFormattedString() const;

private:
	EFormatArgumentType Type;
	union
	{
		int64 IntValue;
		uint64 UIntValue;
		float FloatValue;
		double DoubleValue;
	};
	FText TextValue;
};

namespace TextFormat::Private
{
inline void AddNamed(FFormatNamedArguments&) {}

template <typename NameType, typename ValueType, typename... RestTypes>
void AddNamed(FFormatNamedArguments& Arguments, NameType&& Name, ValueType&& Value, RestTypes&&... Rest)
{
	Arguments.Add(FString(Name), FFormatArgumentValue(Forward<ValueType>(Value)));
	AddNamed(Arguments, Forward<RestTypes>(Rest)...);
}
} // namespace TextFormat::Private

template <typename... ArgTypes>
	requires(std::is_constructible_v<FFormatArgumentValue, ArgTypes&&> && ...)
FText FText::Format(FTextFormat Pattern, ArgTypes&&... Args)
{
	return FormatOrdered(MoveTemp(Pattern), Forward<ArgTypes>(Args)...);
}

template <typename... ArgTypes>
FText FText::FormatOrdered(FTextFormat Pattern, ArgTypes&&... Args)
{
	FFormatOrderedArguments Arguments;
	Arguments.Reserve(int32(sizeof...(ArgTypes)));
	(Arguments.Add(FFormatArgumentValue(Forward<ArgTypes>(Args))), ...);
	return Format(MoveTemp(Pattern), Arguments);
}

template <typename... ArgTypes>
FText FText::FormatNamed(FTextFormat Pattern, ArgTypes&&... Args)
{
	static_assert(sizeof...(ArgTypes) % 2 == 0, "FormatNamed takes name and value pairs");
	FFormatNamedArguments Arguments;
	TextFormat::Private::AddNamed(Arguments, Forward<ArgTypes>(Args)...);
	return Format(MoveTemp(Pattern), Arguments);
}

#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FText::FromLocalized(TEXT(InNamespace), TEXT(InKey), TEXT(InTextLiteral))
// Needs LOCTEXT_NAMESPACE defined as a narrow string literal where it is used.
#define LOCTEXT(InKey, InTextLiteral) FText::FromLocalized(TEXT(LOCTEXT_NAMESPACE), TEXT(InKey), TEXT(InTextLiteral))
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(FString(TEXT(InTextLiteral)))
