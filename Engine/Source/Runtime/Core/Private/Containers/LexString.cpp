/*
 * Converts numbers, booleans and strings to text and back. Reading comes in two strengths:
 * LexFromString takes what the FCString routines make of the text and reports no failure, while
 * LexTryParseString demands that the whole trimmed text be a valid value. When the strict form
 * returns false, the output variable keeps its previous value. The integer and floating-point
 * overloads share templates that work on a trimmed view of the caller's buffer.
 */
#include "Containers/LexString.h"

#include "Containers/UnrealString.h"

#include <charconv>
#include <limits>

namespace
{
// The text between leading and trailing white space.
struct FTrimmed
{
	// Both pointers refer to the caller's buffer, so the view must not outlive it, and the text
	// need not be terminated at End.
	const TCHAR* Begin;
	const TCHAR* End;
};

FTrimmed Trim(const TCHAR* Buffer)
{
	// A null buffer is read as empty text, which the strict number parsers then reject.
	FTrimmed Result{ Buffer ? Buffer : TEXT(""), nullptr };
	while (FChar::IsWhitespace(*Result.Begin)) ++Result.Begin;
	Result.End = Result.Begin + FCString::Strlen(Result.Begin);
	while (Result.End > Result.Begin && FChar::IsWhitespace(Result.End[-1])) --Result.End;
	return Result;
}

// Strict decimal integer: optional sign, then only digits; false on overflow of IntType.
template <typename IntType>
bool TryParseInteger(IntType& OutValue, const TCHAR* Buffer)
{
	const FTrimmed Text = Trim(Buffer);
	const TCHAR* Cursor = Text.Begin;
	const bool bNegative = Cursor < Text.End && *Cursor == '-';
	if (Cursor < Text.End && (*Cursor == '-' || *Cursor == '+')) ++Cursor;
	// Nothing is left after the optional sign, so empty text, blanks and a lone "-" all fail.
	if (Cursor == Text.End)
	{
		return false;
	}
	using Limits = std::numeric_limits<IntType>;
	// The largest magnitude allowed: "-0" is the only negative text an unsigned type takes.
	const uint64 Limit = !bNegative ? uint64(Limits::max()) : (Limits::is_signed ? uint64(0) - uint64(int64(Limits::min())) : 0);
	uint64 Magnitude = 0;
	for (; Cursor < Text.End; ++Cursor)
	{
		if (!FChar::IsDigit(*Cursor)) return false;
		const uint64 Digit = uint64(*Cursor - '0');
		// Both tests come before the multiplication, so Magnitude never wraps. For int8 and
		// "-128", Limit is 128: at Magnitude 12 the digit 8 is not above 128 - 120, so it is
		// accepted, while "-129" fails on 9 > 8. The first test also keeps the subtraction in the
		// second from going below zero.
		if (Magnitude > Limit / 10 || Digit > Limit - Magnitude * 10) return false;
		Magnitude = Magnitude * 10 + Digit;
	}
	// Negating as unsigned avoids signed overflow for the lowest value: magnitude 128 becomes 2^64
	// - 128, which narrows to -128 in an int8.
	OutValue = bNegative ? IntType(uint64(0) - Magnitude) : IntType(Magnitude);
	return true;
}

template <typename FloatType>
bool TryParseFloat(FloatType& OutValue, const TCHAR* Buffer)
{
	const FTrimmed Text = Trim(Buffer);
	const TCHAR* Cursor = Text.Begin;
	// std::from_chars does not accept a leading plus sign, so it is skipped here.
	if (Cursor < Text.End && *Cursor == '+') ++Cursor;
	char Narrow[128];
	const int32 Length = int32(Text.End - Cursor);
	// At most 127 characters are parsed; longer text is rejected, even if it is a well-formed
	// number.
	if (Length <= 0 || Length >= int32(sizeof(Narrow)))
	{
		return false;
	}
	for (int32 Index = 0; Index < Length; ++Index)
	{
		// Without this test, narrowing could turn a foreign character into a digit: U+0131 would
		// become 0x31, which is '1'.
		if (Cursor[Index] >= 0x80) return false;
		Narrow[Index] = char(Cursor[Index]);
	}
	// Parsed into a local so that a failure leaves OutValue alone.
	FloatType Value = 0;
	const std::from_chars_result Result = std::from_chars(Narrow, Narrow + Length, Value);
	// The parse must end exactly at the end of the text, so "1.5x" fails. Out of range is let
	// through because the text is still a well-formed number.
	if (Result.ptr != Narrow + Length || (Result.ec != std::errc() && Result.ec != std::errc::result_out_of_range))
	{
		return false;
	}
	// std::from_chars leaves Value unmodified when the result is out of range, so the number has
	// to be read again another way.
	if (Result.ec == std::errc::result_out_of_range)
	{
		// Reads as Atof does: infinity or zero.
		Value = sizeof(FloatType) == sizeof(float) ? FloatType(FCString::Atof(Buffer)) : FloatType(FCString::Atod(Buffer));
	}
	OutValue = Value;
	return true;
}

// Reads through int64 and clamps to the range of IntType instead of wrapping: "300" gives 127 for
// int8, and "-5" gives 0 for uint8.
template <typename IntType>
void FromStringInteger(IntType& OutValue, const TCHAR* Buffer)
{
	using Limits = std::numeric_limits<IntType>;
	if constexpr (Limits::is_signed)
	{
		const int64 Value = FCString::Atoi64(Buffer);
		OutValue = Value < int64(Limits::min()) ? Limits::min() : (Value > int64(Limits::max()) ? Limits::max() : IntType(Value));
	}
	else
	{
		const int64 Value = FCString::Atoi64(Buffer);
		// Negative values are cut to 0 before the cast, which would otherwise turn them into huge
		// unsigned numbers and clamp to the maximum.
		const uint64 Unsigned = Value < 0 ? 0 : uint64(Value);
		OutValue = Unsigned > uint64(Limits::max()) ? Limits::max() : IntType(Unsigned);
	}
}
} // namespace

FString LexToString(int8 Value) { return FString::Printf(TEXT("%d"), Value); }
FString LexToString(uint8 Value) { return FString::Printf(TEXT("%u"), Value); }
FString LexToString(int16 Value) { return FString::Printf(TEXT("%d"), Value); }
FString LexToString(uint16 Value) { return FString::Printf(TEXT("%u"), Value); }
FString LexToString(int32 Value) { return FString::Printf(TEXT("%d"), Value); }
FString LexToString(uint32 Value) { return FString::Printf(TEXT("%u"), Value); }
FString LexToString(int64 Value) { return FString::Printf(TEXT("%lld"), Value); }
FString LexToString(uint64 Value) { return FString::Printf(TEXT("%llu"), Value); }
// The long long overloads exist beside the int64 ones because the two are distinct types here; if
// they were the same, these would be duplicate definitions.
FString LexToString(long long Value) { return FString::Printf(TEXT("%lld"), Value); }
FString LexToString(unsigned long long Value) { return FString::Printf(TEXT("%llu"), Value); }
// "%f" prints six decimals, so small values lose their digits: 0.0000001 becomes "0.000000".
FString LexToString(float Value) { return FString::Printf(TEXT("%f"), Value); }
FString LexToString(double Value) { return FString::Printf(TEXT("%f"), Value); }
FString LexToString(bool Value) { return Value ? FString(TEXT("true")) : FString(TEXT("false")); }
FString LexToString(const TCHAR* Value) { return FString(Value); }
FString LexToString(const FString& Value) { return Value; }
FString LexToSanitizedString(float Value) { return FString::SanitizeFloat(Value); }
FString LexToSanitizedString(double Value) { return FString::SanitizeFloat(Value); }

void LexFromString(int8& OutValue, const TCHAR* Buffer) { FromStringInteger(OutValue, Buffer); }
void LexFromString(uint8& OutValue, const TCHAR* Buffer) { FromStringInteger(OutValue, Buffer); }
void LexFromString(int16& OutValue, const TCHAR* Buffer) { FromStringInteger(OutValue, Buffer); }
void LexFromString(uint16& OutValue, const TCHAR* Buffer) { FromStringInteger(OutValue, Buffer); }
void LexFromString(int32& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atoi(Buffer); }
void LexFromString(uint32& OutValue, const TCHAR* Buffer) { FromStringInteger(OutValue, Buffer); }
void LexFromString(int64& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atoi64(Buffer); }
// Does not use FromStringInteger, whose int64 intermediate cannot hold the upper half of the
// uint64 range.
void LexFromString(uint64& OutValue, const TCHAR* Buffer) { OutValue = FCString::Strtoui64(Buffer, nullptr, 10); }
void LexFromString(float& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atof(Buffer); }
void LexFromString(double& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atod(Buffer); }
void LexFromString(bool& OutValue, const TCHAR* Buffer) { OutValue = FCString::ToBool(Buffer); }
void LexFromString(FString& OutValue, const TCHAR* Buffer) { OutValue = Buffer; }

bool LexTryParseString(int8& OutValue, const TCHAR* Buffer) { return TryParseInteger(OutValue, Buffer); }
bool LexTryParseString(uint8& OutValue, const TCHAR* Buffer) { return TryParseInteger(OutValue, Buffer); }
bool LexTryParseString(int16& OutValue, const TCHAR* Buffer) { return TryParseInteger(OutValue, Buffer); }
bool LexTryParseString(uint16& OutValue, const TCHAR* Buffer) { return TryParseInteger(OutValue, Buffer); }
bool LexTryParseString(int32& OutValue, const TCHAR* Buffer) { return TryParseInteger(OutValue, Buffer); }
bool LexTryParseString(uint32& OutValue, const TCHAR* Buffer) { return TryParseInteger(OutValue, Buffer); }
bool LexTryParseString(int64& OutValue, const TCHAR* Buffer) { return TryParseInteger(OutValue, Buffer); }
bool LexTryParseString(uint64& OutValue, const TCHAR* Buffer) { return TryParseInteger(OutValue, Buffer); }
bool LexTryParseString(float& OutValue, const TCHAR* Buffer) { return TryParseFloat(OutValue, Buffer); }
bool LexTryParseString(double& OutValue, const TCHAR* Buffer) { return TryParseFloat(OutValue, Buffer); }

// Accepts eight whole words after trimming; any other text, such as "2", fails and leaves OutValue
// unchanged.
bool LexTryParseString(bool& OutValue, const TCHAR* Buffer)
{
	const FString Text = FString(Buffer).TrimStartAndEnd();
	const TCHAR* const TrueWords[] = { TEXT("true"), TEXT("yes"), TEXT("on"), TEXT("1") };
	const TCHAR* const FalseWords[] = { TEXT("false"), TEXT("no"), TEXT("off"), TEXT("0") };
	for (int32 Index = 0; Index < 4; ++Index)
	{
		if (Text == TrueWords[Index]) { OutValue = true; return true; }
		if (Text == FalseWords[Index]) { OutValue = false; return true; }
	}
	return false;
}
