#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/PrintfArg.h"
#include "Templates/UnrealTemplate.h"
#include "Misc/CString.h"

namespace ESearchCase
{
enum Type
{
	CaseSensitive,
	IgnoreCase,
};
}

namespace ESearchDir
{
enum Type
{
	FromStart,
	FromEnd,
};
}

// A string of UTF-16 code units. The array holds the characters plus a terminating zero, or nothing at all when
// the string is empty. Comparison operators and hashing ignore case, as the engine's do; Equals and Compare
// take the case rule explicitly.
class CORE_API FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	FString(const TCHAR* Str);
	// UTF-8 (ASCII included); malformed sequences become U+FFFD.
	FString(const ANSICHAR* Str);
	FString(const UTF8CHAR* Str);
	explicit FString(int32 InCount, const TCHAR* InSrc);
	FString& operator=(const TCHAR* Str);

	TCHAR& operator[](int32 Index) { return Data[Index]; }
	const TCHAR& operator[](int32 Index) const { return Data[Index]; }
	// Never null: an empty string gives "".
	const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : TEXT(""); }

	TArray<TCHAR>& GetCharArray() { return Data; }
	const TArray<TCHAR>& GetCharArray() const { return Data; }

	int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
	bool IsEmpty() const { return Data.Num() <= 1; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	TCHAR* begin() { return Data.GetData(); }
	TCHAR* end() { return Data.GetData() + Len(); }
	const TCHAR* begin() const { return Data.GetData(); }
	const TCHAR* end() const { return Data.GetData() + Len(); }

	void Empty(int32 Slack = 0);
	void Reset(int32 NewReservedSize = 0);
	void Reserve(int32 CharacterCount);
	void Shrink();

	FString& Append(const TCHAR* Text, int32 Count);
	FString& Append(const TCHAR* Text);
	FString& Append(const FString& Text);
	void AppendChars(const TCHAR* Text, int32 Count) { Append(Text, Count); }
	FString& AppendChar(TCHAR Char);
	void AppendInt(int32 Number);

	FString& operator+=(TCHAR Char) { return AppendChar(Char); }
	FString& operator+=(const TCHAR* Text) { return Append(Text); }
	FString& operator+=(const FString& Text) { return Append(Text); }

	// Joins path parts with exactly one '/' between them.
	void PathAppend(const TCHAR* Text, int32 Count);
	FString& operator/=(const TCHAR* Text);
	FString& operator/=(const FString& Text) { return *this /= *Text; }

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
	void LeftInline(int32 Count, bool bAllowShrinking = true);
	void LeftChopInline(int32 Count, bool bAllowShrinking = true);
	void RightInline(int32 Count, bool bAllowShrinking = true);
	void RightChopInline(int32 Count, bool bAllowShrinking = true);
	void MidInline(int32 Start, int32 Count = 0x7fffffff, bool bAllowShrinking = true);

	// FromEnd finds the last match that ends at or before StartPosition (the end by default).
	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Char, int32& Index) const;
	bool FindLastChar(TCHAR Char, int32& Index) const;

	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	// Returns the number of replacements.
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	void ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	// Splits around the first (or last) InS; false, with the outputs untouched, when InS is not there.
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;
	// Splits at any of the delimiters, the longest matching one first.
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims, bool bCullEmpty = true) const;
	int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim = nullptr, bool bCullEmpty = true) const;
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

	FString TrimStart() const&;
	FString TrimEnd() const&;
	FString TrimStartAndEnd() const&;
	void TrimStartInline();
	void TrimEndInline();
	void TrimStartAndEndInline();

	// Drops one double quote at the start and one at the end, where there is one.
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
	void TrimQuotesInline(bool* bQuotesRemoved = nullptr);

	// Backslash escapes for \\, \n, \r, \t, \' and \" (all of them unless Chars picks some), as the property
	// text form writes strings; ReplaceEscapedCharWithChar reads them back.
	FString ReplaceCharWithEscapedChar(const TArray<TCHAR>* Chars = nullptr) const;
	FString ReplaceEscapedCharWithChar(const TArray<TCHAR>* Chars = nullptr) const;

	FString ToUpper() const&;
	FString ToLower() const&;
	void ToUpperInline();
	void ToLowerInline();

	bool IsNumeric() const { return FCString::IsNumeric(**this); }
	bool ToBool() const { return FCString::ToBool(**this); }

	void InsertAt(int32 Index, TCHAR Character);
	void InsertAt(int32 Index, const FString& Characters);
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true);

	// Pads with spaces on the left (right) up to ChCount characters.
	FString LeftPad(int32 ChCount) const;
	FString RightPad(int32 ChCount) const;
	FString Reverse() const;
	void ReverseString();

	static FString Chr(TCHAR Char);
	static FString ChrN(int32 NumCharacters, TCHAR Char);
	static FString FromInt(int32 Number);
	// "%f" without the trailing zeros, keeping at least InMinFractionalDigits; -0 prints as 0.
	static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);

	template <typename RangeType>
	static FString Join(const RangeType& Range, const TCHAR* Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			Result += Element;
			bFirst = false;
		}
		return Result;
	}

	// C printf formats (%s %d %i %u %x %X %o %c %p %f %e %g %a %%, flags, width, precision, '*'), read by each
	// argument's own type; %s takes TCHAR* (pass an FString as *String) or a UTF-8 char*.
	template <typename... Types>
	static FString Printf(const TCHAR* Format, Types... Args)
	{
		FString Result;
		Result.Appendf(Format, Args...);
		return Result;
	}

	template <typename... Types>
	FString& Appendf(const TCHAR* Format, Types... Args)
	{
		const FPrintfArg Packed[sizeof...(Types) + 1] = { FPrintfArg::From(Args)... };
		AppendFormatted(Format, Packed, int32(sizeof...(Types)));
		return *this;
	}

	void AppendFormatted(const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs);

	friend FString operator+(const FString& Lhs, const FString& Rhs) { return Concat(*Lhs, Lhs.Len(), *Rhs, Rhs.Len()); }
	friend FString operator+(FString&& Lhs, const FString& Rhs) { return MoveTemp(Lhs.Append(Rhs)); }
	friend FString operator+(const FString& Lhs, const TCHAR* Rhs) { return Concat(*Lhs, Lhs.Len(), Rhs, FCString::Strlen(Rhs)); }
	friend FString operator+(FString&& Lhs, const TCHAR* Rhs) { return MoveTemp(Lhs.Append(Rhs)); }
	friend FString operator+(const TCHAR* Lhs, const FString& Rhs) { return Concat(Lhs, FCString::Strlen(Lhs), *Rhs, Rhs.Len()); }
	friend FString operator/(const FString& Lhs, const TCHAR* Rhs) { FString Result(Lhs); Result /= Rhs; return Result; }
	friend FString operator/(const FString& Lhs, const FString& Rhs) { return Lhs / *Rhs; }

	friend bool operator==(const FString& Lhs, const FString& Rhs) { return Lhs.Len() == Rhs.Len() && FCString::Stricmp(*Lhs, *Rhs) == 0; }
	friend bool operator==(const FString& Lhs, const TCHAR* Rhs) { return FCString::Stricmp(*Lhs, Rhs ? Rhs : TEXT("")) == 0; }
	friend bool operator<(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) < 0; }
	friend bool operator<(const FString& Lhs, const TCHAR* Rhs) { return FCString::Stricmp(*Lhs, Rhs ? Rhs : TEXT("")) < 0; }
	friend bool operator<(const TCHAR* Lhs, const FString& Rhs) { return FCString::Stricmp(Lhs ? Lhs : TEXT(""), *Rhs) < 0; }
	friend bool operator>(const FString& Lhs, const FString& Rhs) { return Rhs < Lhs; }
	friend bool operator<=(const FString& Lhs, const FString& Rhs) { return !(Rhs < Lhs); }
	friend bool operator>=(const FString& Lhs, const FString& Rhs) { return !(Lhs < Rhs); }

	// Case-insensitive, so that strings equal under operator== hash alike.
	friend CORE_API uint32 GetTypeHash(const FString& String);

private:
	static FString Concat(const TCHAR* Lhs, int32 LhsLen, const TCHAR* Rhs, int32 RhsLen);
	bool Aliases(const TCHAR* Text) const { return Text && Data.Num() && Text >= Data.GetData() && Text < Data.GetData() + Data.Num(); }
	// Sets the length to NewLen characters, keeping the terminator in place.
	void SetLength(int32 NewLen, bool bAllowShrinking);

	TArray<TCHAR> Data;
};

#include "Containers/LexString.h"
