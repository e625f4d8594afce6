/*
 * Turns integers and doubles into decimal text without rounding in binary. Each Format overload
 * splits its value into a sign and an FDecimal of exact digits, then passes them to Compose.
 * Compose rounds the fraction first, since a carry can lengthen the integral part, and only then
 * applies the digit limits, sign and grouping. FText::AsNumber wraps the result in a text and uses
 * the grouped defaults when no options are given.
 */
#include "NumberFormatting.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// A non-negative decimal number as digit strings, exact: every double has a finite decimal expansion.
struct FDecimal
{
	std::string Integral;
	std::string Fractional;
};

// A From at or past the end counts as zero, so callers may ask about an empty tail.
bool IsZero(const std::string& Digits, SIZE_T From = 0)
{
	return Digits.find_first_not_of('0', From) == std::string::npos;
}

// Whether cutting the fraction after Keep digits must raise the kept magnitude by one unit.
bool RoundsAwayFromZero(const FDecimal& Number, SIZE_T Keep, bool bNegative, ERoundingMode Mode)
{
	// When nothing but zeros would be cut the value is already exact, so no mode may raise it, not
	// even FromZero.
	if (Number.Fractional.size() <= Keep || IsZero(Number.Fractional, Keep))
	{
		return false;
	}
	const char First = Number.Fractional[Keep];
	// A half is exact only if no digit but 0 follows the 5. The digits are those of the stored
	// double: 2.675 is held as 2.67499..., so at two digits the first cut digit is 4 and it is no
	// tie.
	const bool bExactHalf = First == '5' && IsZero(Number.Fractional, Keep + 1);
	const bool bAboveHalf = First > '5' || (First == '5' && !bExactHalf);
	switch (Mode)
	{
	case ERoundingMode::HalfToEven:
	{
		// With no fraction kept, the last integral digit decides a tie: 2.5 becomes 2 and 3.5
		// becomes 4.
		const char LastKept = Keep > 0 ? Number.Fractional[Keep - 1] : (Number.Integral.empty() ? '0' : Number.Integral.back());
		return bAboveHalf || (bExactHalf && (LastKept - '0') % 2 == 1);
	}
	case ERoundingMode::HalfFromZero: return bAboveHalf || bExactHalf;
	case ERoundingMode::HalfToZero: return bAboveHalf;
	case ERoundingMode::FromZero: return true;
	case ERoundingMode::ToZero: return false;
	// The digits hold a magnitude, so rounding down raises it only for negative values: -1.2
	// becomes -2, while 1.2 becomes 1.
	case ERoundingMode::ToNegativeInfinity: return bNegative;
	case ERoundingMode::ToPositiveInfinity: return !bNegative;
	}
	return false;
}

void RoundFraction(FDecimal& Number, SIZE_T Keep, bool bNegative, ERoundingMode Mode)
{
	// Decided before the cut below, because the decision looks at the digits that the cut removes.
	const bool bUp = RoundsAwayFromZero(Number, Keep, bNegative, Mode);
	if (Number.Fractional.size() > Keep)
	{
		Number.Fractional.resize(Keep);
	}
	if (!bUp)
	{
		return;
	}
	// Both parts are joined so that a carry can cross the decimal point. For 9.99 with one digit
	// kept, "99" turns to "00", gains a leading 1 and splits again into "10" and "0".
	std::string Digits = Number.Integral + Number.Fractional;
	SSIZE_T Index = SSIZE_T(Digits.size()) - 1;
	for (; Index >= 0 && Digits[SIZE_T(Index)] == '9'; --Index) Digits[SIZE_T(Index)] = '0';
	if (Index < 0)
	{
		Digits.insert(Digits.begin(), '1');
	}
	else
	{
		++Digits[SIZE_T(Index)];
	}
	// Measured from the end, since the carry may have added a digit in front while the fraction
	// keeps its length.
	const SIZE_T IntegralLength = Digits.size() - Number.Fractional.size();
	Number.Integral = Digits.substr(0, IntegralLength);
	Number.Fractional = Digits.substr(IntegralLength);
}

FString Compose(FDecimal Number, bool bNegative, const FNumberFormattingOptions& Options)
{
	// Contradictory limits are settled in favour of the minimum: a minimum of 3 with a maximum of
	// 2 gives 3 for both.
	const int32 MinFractional = Options.MinimumFractionalDigits < 0 ? 0 : Options.MinimumFractionalDigits;
	const int32 MaxFractional = Options.MaximumFractionalDigits < MinFractional ? MinFractional : Options.MaximumFractionalDigits;
	RoundFraction(Number, SIZE_T(MaxFractional), bNegative, Options.RoundingMode);

	while (Number.Fractional.size() > SIZE_T(MinFractional) && Number.Fractional.back() == '0') Number.Fractional.pop_back();
	while (Number.Fractional.size() < SIZE_T(MinFractional)) Number.Fractional.push_back('0');

	// Leading zeros go, so a value below one has an empty integral part here. The minimum digit
	// count then decides between ".5" (0) and "0.5" (1).
	const SIZE_T FirstSignificant = Number.Integral.find_first_not_of('0');
	Number.Integral.erase(0, FirstSignificant == std::string::npos ? Number.Integral.size() : FirstSignificant);
	const SIZE_T MaxIntegral = SIZE_T(Options.MaximumIntegralDigits < 1 ? 1 : Options.MaximumIntegralDigits);
	if (Number.Integral.size() > MaxIntegral)
	{
		Number.Integral.erase(0, Number.Integral.size() - MaxIntegral); // keeps the lowest digits, as the engine does
	}
	const SIZE_T MinIntegral = SIZE_T(Options.MinimumIntegralDigits < 0 ? 0 : Options.MinimumIntegralDigits);
	if (Number.Integral.size() < MinIntegral)
	{
		Number.Integral.insert(0, MinIntegral - Number.Integral.size(), '0');
	}

	// A value that rounds to zero has no sign.
	const bool bShowNegative = bNegative && !(IsZero(Number.Integral) && IsZero(Number.Fractional));
	FString Result;
	// The sign is settled after rounding: -0.4 rounded to no decimals prints "0", or "+0" with
	// AlwaysSign.
	if (bShowNegative) Result.AppendChar('-');
	else if (Options.AlwaysSign) Result.AppendChar('+');
	for (SIZE_T Index = 0; Index < Number.Integral.size(); ++Index)
	{
		// Counts the digits left including this one. In "12345" a comma falls at index 2, where 3
		// remain, giving "12,345". Padding zeros are grouped as well.
		const SIZE_T Remaining = Number.Integral.size() - Index;
		if (Options.UseGrouping && Index > 0 && Remaining % 3 == 0)
		{
			Result.AppendChar(',');
		}
		Result.AppendChar(TCHAR(Number.Integral[Index]));
	}
	// Zero with no minimum digits has lost all its digits by now and would print as nothing.
	if (Number.Integral.empty() && Number.Fractional.empty())
	{
		Result.AppendChar('0');
	}
	if (!Number.Fractional.empty())
	{
		Result.AppendChar('.');
		for (const char Digit : Number.Fractional) Result.AppendChar(TCHAR(Digit));
	}
	return Result;
}

FDecimal FromUnsigned(uint64 Magnitude)
{
	return FDecimal{ std::to_string(Magnitude), std::string() };
}
} // namespace

FString NumberFormatting::Format(int64 Value, const FNumberFormattingOptions& Options)
{
	// Negated as unsigned, because the lowest int64 has no positive counterpart; it gives
	// 9223372036854775808.
	const uint64 Magnitude = Value < 0 ? uint64(0) - uint64(Value) : uint64(Value);
	return Compose(FromUnsigned(Magnitude), Value < 0, Options);
}

FString NumberFormatting::Format(uint64 Value, const FNumberFormattingOptions& Options)
{
	return Compose(FromUnsigned(Value), false, Options);
}

FString NumberFormatting::Format(double Value, const FNumberFormattingOptions& Options)
{
	if (std::isnan(Value))
	{
		return FString(TEXT("NaN"));
	}
	// signbit also reports -0.0 as negative; Compose drops that sign again.
	const bool bNegative = std::signbit(Value);
	if (std::isinf(Value))
	{
		return FString(bNegative ? TEXT("-\u221E") : TEXT("\u221E"));
	}
	// 1074 fractional digits print any double exactly (the smallest subnormal is 2^-1074).
	char Buffer[1500];
	// The largest double has 309 integral digits, so with the point, 1074 decimals and the
	// terminator the text takes 1385 bytes and fits.
	const int32 Length = std::snprintf(Buffer, sizeof(Buffer), "%.1074f", std::fabs(Value));
	const std::string Text(Buffer, SIZE_T(Length > 0 ? Length : 0));
	const SIZE_T Point = Text.find('.');
	FDecimal Number{ Text.substr(0, Point), Point == std::string::npos ? std::string() : Text.substr(Point + 1) };
	const SIZE_T LastNonZero = Number.Fractional.find_last_not_of('0');
	// Drops the zeros that padded the fraction to 1074 digits, so that whole numbers have an empty
	// one.
	Number.Fractional.resize(LastNonZero == std::string::npos ? 0 : LastNonZero + 1);
	return Compose(MoveTemp(Number), bNegative, Options);
}

FText FText::AsNumber(int64 Value, const FNumberFormattingOptions* Options)
{
	return Make(NumberFormatting::Format(Value, Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping()), 0);
}

FText FText::AsNumber(uint64 Value, const FNumberFormattingOptions* Options)
{
	return Make(NumberFormatting::Format(Value, Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping()), 0);
}

FText FText::AsNumber(double Value, const FNumberFormattingOptions* Options)
{
	return Make(NumberFormatting::Format(Value, Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping()), 0);
}
