/*
 * Implements C-style string comparison, search, copying and number parsing once for wide and
 * narrow characters. Integer conversions run through one parser that yields a sign, a 64-bit
 * magnitude and an end position, and the public methods then clamp or wrap that to their own type.
 * Floating-point text is copied to a narrow buffer and given to std::from_chars. The comparison
 * methods rest on the two counted ones, and the word searches share a helper that tracks quotes
 * and word starts.
 */
#include "Misc/CString.h"

#include <charconv>
#include <limits>

namespace
{
template <typename CharType>
uint32 Unit(CharType Char)
{
	return TChar<CharType>::Unit(Char);
}

template <typename CharType>
int32 DigitValue(CharType Char)
{
	const uint32 C = Unit(Char);
	if (C >= '0' && C <= '9') return int32(C - '0');
	if (C >= 'a' && C <= 'z') return int32(C - 'a' + 10);
	if (C >= 'A' && C <= 'Z') return int32(C - 'A' + 10);
	// Larger than any permitted base, so the terminator and other non-digits end the digit loop
	// through the same comparison as a digit that is too big.
	return 99;
}

// strtoull-style parse: the magnitude saturates at UINT64_MAX, bOverflow tells so.
template <typename CharType>
struct FParsedInteger
{
	uint64 Magnitude = 0;
	bool bNegative = false;
	bool bOverflow = false;
	// One past the last digit used, or the start of the text when no number was found.
	const CharType* End = nullptr;
};

// Skips white space, takes an optional sign and base prefix, then reads digits. A null Start or a
// base outside 0 and 2 to 36 gives zero with End left at Start.
template <typename CharType>
FParsedInteger<CharType> ParseInteger(const CharType* Start, int32 Base)
{
	FParsedInteger<CharType> Result;
	Result.End = Start;
	if (!Start || Base < 0 || Base == 1 || Base > 36)
	{
		return Result;
	}
	const CharType* Cursor = Start;
	while (TChar<CharType>::IsWhitespace(*Cursor)) ++Cursor;
	if (*Cursor == '-' || *Cursor == '+')
	{
		Result.bNegative = *Cursor == '-';
		++Cursor;
	}
	// The 0x prefix is taken only when a hex digit follows. In "0xg" the number is therefore the
	// single 0, and End points at the x.
	if ((Base == 0 || Base == 16) && Cursor[0] == '0' && (Cursor[1] == 'x' || Cursor[1] == 'X') && DigitValue(Cursor[2]) < 16)
	{
		Cursor += 2;
		Base = 16;
	}
	else if (Base == 0)
	{
		// Base 0 means the text decides: a leading 0 selects octal, so "010" gives 8.
		Base = Cursor[0] == '0' ? 8 : 10;
	}
	const CharType* DigitsStart = Cursor;
	for (; DigitValue(*Cursor) < Base; ++Cursor)
	{
		const uint64 Digit = uint64(DigitValue(*Cursor));
		// Tests before multiplying, because the product itself could wrap. With
		// 1844674407370955161 read so far in base 10, a next digit of 5 just fits and a 6
		// overflows. Once saturated, the magnitude fails this test for every further digit, yet
		// the loop goes on so that End lands behind the whole number.
		if (Result.Magnitude > (std::numeric_limits<uint64>::max() - Digit) / uint64(Base))
		{
			Result.bOverflow = true;
			Result.Magnitude = std::numeric_limits<uint64>::max();
		}
		else if (!Result.bOverflow)
		{
			Result.Magnitude = Result.Magnitude * uint64(Base) + Digit;
		}
	}
	// Without digits nothing counts as consumed, not even the white space or sign already passed.
	Result.End = Cursor == DigitsStart ? Start : Cursor;
	return Result;
}

template <typename IntType, typename CharType>
IntType ClampSigned(const FParsedInteger<CharType>& Parsed)
{
	using Limits = std::numeric_limits<IntType>;
	// For int32 this is 2147483647, while a negative number may have a magnitude one higher. A
	// magnitude saturated by the parser exceeds both limits, so bOverflow needs no separate check
	// here.
	const uint64 MaxPositive = uint64(Limits::max());
	if (Parsed.bNegative)
	{
		// Negate in unsigned arithmetic: the magnitude of the minimum does not fit the signed type.
		return Parsed.Magnitude > MaxPositive + 1 ? Limits::min() : IntType(int64(uint64(0) - Parsed.Magnitude));
	}
	return Parsed.Magnitude > MaxPositive ? Limits::max() : IntType(Parsed.Magnitude);
}

template <typename CharType>
void StoreEnd(const CharType* Position, CharType** End)
{
	if (End)
	{
		*End = const_cast<CharType*>(Position);
	}
}

// Rough decimal exponent of a number text: positive for values of 1 and above, used only to tell an overflow
// from an underflow.
inline int64 DecimalMagnitude(const char* Begin, const char* End)
{
	// Counts digits before the point from the first non-zero one, or subtracts one for each zero
	// directly after the point, then adds the exponent. "1234.5" gives 4, "0.001" gives -2 and
	// "1e400" gives 401.
	int64 Magnitude = 0;
	bool bSeenNonZero = false;
	bool bAfterPoint = false;
	const char* Cursor = Begin;
	for (; Cursor < End && *Cursor != 'e' && *Cursor != 'E'; ++Cursor)
	{
		if (*Cursor == '.')
		{
			bAfterPoint = true;
		}
		else if (!bSeenNonZero && *Cursor == '0')
		{
			Magnitude -= bAfterPoint ? 1 : 0;
		}
		else
		{
			bSeenNonZero = true;
			Magnitude += bAfterPoint ? 0 : 1;
		}
	}
	if (Cursor < End)
	{
		int64 Exponent = 0;
		const bool bNegativeExponent = Cursor + 1 < End && Cursor[1] == '-';
		for (++Cursor; Cursor < End; ++Cursor)
		{
			// Further exponent digits are ignored once the value reaches 100000, which keeps it
			// below a million and the sum far from overflow.
			if (*Cursor >= '0' && *Cursor <= '9' && Exponent < 100000) Exponent = Exponent * 10 + (*Cursor - '0');
		}
		Magnitude += bNegativeExponent ? -Exponent : Exponent;
	}
	return Magnitude;
}

// std::from_chars is locale independent; it takes no '+' and no leading white space, so both are handled here.
template <typename FloatType, typename CharType>
FloatType ParseFloat(const CharType* String)
{
	if (!String)
	{
		return FloatType(0);
	}
	while (TChar<CharType>::IsWhitespace(*String)) ++String;
	char Narrow[128];
	int32 Length = 0;
	bool bNegative = false;
	if (*String == '-' || *String == '+')
	{
		bNegative = *String == '-';
		++String;
	}
	// from_chars reads only char, so the text is narrowed first. Copying stops at the first
	// non-ASCII unit, which cannot belong to a number.
	for (; String[Length] && Length < int32(sizeof(Narrow)) - 1 && Unit(String[Length]) < 0x80; ++Length)
	{
		Narrow[Length] = char(String[Length]);
	}
	FloatType Value = FloatType(0);
	// One sign is already gone. Since from_chars accepts a minus itself, "--5" would otherwise
	// come out as 5 instead of 0.
	if (Length > 0 && (Narrow[0] == '-' || Narrow[0] == '+'))
	{
		return Value;
	}
	// Text that is no number leaves Value at zero, and whatever follows a number is ignored, so
	// "1.5f" gives 1.5.
	const std::from_chars_result Result = std::from_chars(Narrow, Narrow + Length, Value);
	if (Result.ec == std::errc::result_out_of_range)
	{
		// from_chars leaves the value alone on range errors: saturate to infinity or flush to zero.
		Value = DecimalMagnitude(Narrow, Result.ptr) > 0 ? std::numeric_limits<FloatType>::infinity() : FloatType(0);
	}
	return bNegative ? -Value : Value;
}

// Finds a match that does not begin in the middle of a word: "Log" in "NoLog -Log" is found after
// the dash. Only the start is checked, so "LogFile" matches too. With bSkipQuotedChars set, text
// between double quotes is passed over.
template <typename CharType>
const CharType* FindWordStart(const CharType* String, const CharType* Find, bool bSkipQuotedChars, bool bIgnoreCase)
{
	if (!String || !Find)
	{
		return nullptr;
	}
	const SIZE_T FindLength = SIZE_T(TCString<CharType>::Strlen(Find));
	bool bAfterAlnum = false;
	bool bInQuotes = false;
	for (const CharType* Cursor = String; *Cursor; ++Cursor)
	{
		if (bSkipQuotedChars && *Cursor == '"')
		{
			bInQuotes = !bInQuotes;
		}
		else if (!bInQuotes && !bAfterAlnum)
		{
			const int32 Difference = bIgnoreCase ? TCString<CharType>::Strnicmp(Cursor, Find, FindLength)
			                                      : TCString<CharType>::Strncmp(Cursor, Find, FindLength);
			if (Difference == 0)
			{
				return Cursor;
			}
		}
		// Updated inside quotes as well. A closing quote is not alphanumeric, so a word directly
		// behind it can match.
		bAfterAlnum = TChar<CharType>::IsAlnum(*Cursor);
	}
	return nullptr;
}

template <typename CharType>
bool EqualsIgnoreCase(const CharType* A, const char* Ascii)
{
	for (; *A && *Ascii; ++A, ++Ascii)
	{
		// Only A is lowered, so the caller must pass Ascii in lower case.
		if (TChar<CharType>::ToLower(*A) != CharType(*Ascii)) return false;
	}
	return *A == 0 && *Ascii == 0;
}
} // namespace

template <typename T>
int32 TCString<T>::Strlen(const CharType* String)
{
	// A null string counts as empty.
	int32 Length = 0;
	while (String && String[Length]) ++Length;
	return Length;
}

template <typename T>
int32 TCString<T>::Strncmp(const CharType* A, const CharType* B, SIZE_T Count)
{
	for (; Count > 0; ++A, ++B, --Count)
	{
		// The terminator takes part in the comparison, so a string that ends first differs here
		// and sorts before the longer one. Neither string is read past its end, however large
		// Count is.
		if (*A != *B) return Unit(*A) < Unit(*B) ? -1 : 1;
		if (*A == 0) return 0;
	}
	return 0;
}

template <typename T>
int32 TCString<T>::Strnicmp(const CharType* A, const CharType* B, SIZE_T Count)
{
	for (; Count > 0; ++A, ++B, --Count)
	{
		const uint32 LowerA = Unit(TChar<CharType>::ToLower(*A));
		const uint32 LowerB = Unit(TChar<CharType>::ToLower(*B));
		if (LowerA != LowerB) return LowerA < LowerB ? -1 : 1;
		if (LowerA == 0) return 0;
	}
	return 0;
}

template <typename T>
int32 TCString<T>::Strcmp(const CharType* A, const CharType* B)
{
	// The largest possible count leaves the terminator as the effective end.
	return Strncmp(A, B, SIZE_T(-1));
}

template <typename T>
int32 TCString<T>::Stricmp(const CharType* A, const CharType* B)
{
	return Strnicmp(A, B, SIZE_T(-1));
}

template <typename T>
const T* TCString<T>::Strchr(const CharType* String, CharType Char)
{
	for (; *String; ++String)
	{
		if (*String == Char) return String;
	}
	// Searching for the terminator itself returns its position, as strchr does.
	return Char == 0 ? String : nullptr;
}

template <typename T>
const T* TCString<T>::Strrchr(const CharType* String, CharType Char)
{
	const CharType* Last = nullptr;
	for (; *String; ++String)
	{
		if (*String == Char) Last = String;
	}
	return Char == 0 ? String : Last;
}

template <typename T>
const T* TCString<T>::Strstr(const CharType* String, const CharType* Find)
{
	const SIZE_T FindLength = SIZE_T(Strlen(Find));
	for (; *String; ++String)
	{
		if (Strncmp(String, Find, FindLength) == 0) return String;
	}
	// Reached for an empty String, or when nothing matched. An empty Find still succeeds, as in
	// strstr.
	return FindLength == 0 ? String : nullptr;
}

template <typename T>
const T* TCString<T>::Stristr(const CharType* String, const CharType* Find)
{
	const SIZE_T FindLength = SIZE_T(Strlen(Find));
	for (; *String; ++String)
	{
		if (Strnicmp(String, Find, FindLength) == 0) return String;
	}
	return FindLength == 0 ? String : nullptr;
}

// MaxLen includes the terminator: "Hello" with MaxLen 4 gives "Hel". Unlike C's strncpy the result
// is terminated for any positive MaxLen and the rest of Dest is not filled with zeros; at zero or
// below Dest is untouched.
template <typename T>
T* TCString<T>::Strncpy(CharType* Dest, const CharType* Src, int32 MaxLen)
{
	if (MaxLen <= 0) return Dest;
	int32 Index = 0;
	for (; Index < MaxLen - 1 && Src[Index]; ++Index)
	{
		Dest[Index] = Src[Index];
	}
	Dest[Index] = 0;
	return Dest;
}

template <typename T>
const T* TCString<T>::Strfind(const CharType* String, const CharType* Find, bool bSkipQuotedChars)
{
	return FindWordStart(String, Find, bSkipQuotedChars, false);
}

template <typename T>
const T* TCString<T>::Strifind(const CharType* String, const CharType* Find, bool bSkipQuotedChars)
{
	return FindWordStart(String, Find, bSkipQuotedChars, true);
}

template <typename T>
int32 TCString<T>::Strtoi(const CharType* Start, CharType** End, int32 Base)
{
	const FParsedInteger<CharType> Parsed = ParseInteger(Start, Base);
	StoreEnd(Parsed.End, End);
	return ClampSigned<int32>(Parsed);
}

template <typename T>
int64 TCString<T>::Strtoi64(const CharType* Start, CharType** End, int32 Base)
{
	const FParsedInteger<CharType> Parsed = ParseInteger(Start, Base);
	StoreEnd(Parsed.End, End);
	return ClampSigned<int64>(Parsed);
}

template <typename T>
uint64 TCString<T>::Strtoui64(const CharType* Start, CharType** End, int32 Base)
{
	const FParsedInteger<CharType> Parsed = ParseInteger(Start, Base);
	StoreEnd(Parsed.End, End);
	// As strtoull: a negative number wraps, an overflowing one saturates.
	return Parsed.bNegative && !Parsed.bOverflow ? uint64(0) - Parsed.Magnitude : Parsed.Magnitude;
}

template <typename T>
int32 TCString<T>::Atoi(const CharType* String)
{
	return Strtoi(String, nullptr, 10);
}

template <typename T>
int64 TCString<T>::Atoi64(const CharType* String)
{
	return Strtoi64(String, nullptr, 10);
}

template <typename T>
float TCString<T>::Atof(const CharType* String)
{
	return ParseFloat<float>(String);
}

template <typename T>
double TCString<T>::Atod(const CharType* String)
{
	return ParseFloat<double>(String);
}

template <typename T>
bool TCString<T>::ToBool(const CharType* String)
{
	if (!String) return false;
	if (EqualsIgnoreCase(String, "true") || EqualsIgnoreCase(String, "yes") || EqualsIgnoreCase(String, "on")) return true;
	if (EqualsIgnoreCase(String, "false") || EqualsIgnoreCase(String, "no") || EqualsIgnoreCase(String, "off")) return false;
	// Other text counts as a number: "2" and "-1" are true, while "maybe" and "0.5" parse to 0 and
	// are false.
	return Atoi(String) != 0;
}

// Accepts one leading sign, digits and at most one dot, so "-3." and ".5" pass. White space,
// exponents and texts without a digit, such as "-" or "", do not.
template <typename T>
bool TCString<T>::IsNumeric(const CharType* String)
{
	if (!String) return false;
	if (*String == '-' || *String == '+') ++String;
	bool bHasDot = false;
	bool bHasDigit = false;
	for (; *String; ++String)
	{
		if (*String == '.')
		{
			if (bHasDot) return false;
			bHasDot = true;
		}
		else if (TChar<CharType>::IsDigit(*String))
		{
			bHasDigit = true;
		}
		else
		{
			return false;
		}
	}
	return bHasDigit;
}

// The member bodies are defined here and not in the header, so these instantiations supply the
// code that other translation units link to.
template struct TCString<TCHAR>;
template struct TCString<ANSICHAR>;
