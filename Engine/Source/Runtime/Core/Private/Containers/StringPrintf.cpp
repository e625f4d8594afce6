/*
 * Implements printf-style formatting onto the end of an FString, taking arguments from an array in
 * which each one carries its own kind and size. AppendFormatted copies literal text, parses each
 * directive, fetches the next argument and hands both to AppendConversion. Numbers and pointers
 * are printed by snprintf with a rebuilt narrow format and then widened, while strings and
 * characters are padded here. The argument's kind decides how its value is read, so a mismatched
 * conversion letter still yields a sensible rendering in most cases.
 */
#include "Containers/UnrealString.h"

#include "Containers/StringConv.h"

#include <cstdio>
#include <limits>

namespace
{
// One conversion directive: %[flags][width][.precision][length]conversion.
struct FFormatDirective
{
	// The parser stores at most five flags from the text, which leaves the sixth slot for the '-'
	// that a negative '*' width adds.
	char Flags[6] = {};
	int32 NumFlags = 0;
	// Here and for Precision, -1 means not given, which differs from an explicit 0.
	int32 Width = -1;
	int32 Precision = -1;
	int32 LengthBits = 0; // 8, 16, 32 or 64 when a length modifier was given
	TCHAR Conversion = 0;

	bool HasFlag(char Flag) const
	{
		for (int32 Index = 0; Index < NumFlags; ++Index)
		{
			if (Flags[Index] == Flag) return true;
		}
		return false;
	}
};

class FArgReader
{
public:
	FArgReader(const FPrintfArg* InArgs, int32 InNumArgs) : Args(InArgs), NumArgs(InNumArgs) {}

	// Returns null once the arguments run out, and keeps doing so on later calls.
	const FPrintfArg* Next() { return Index < NumArgs ? &Args[Index++] : nullptr; }

	// Used for '*'. The argument is consumed even when it is not an integer, and then counts as 0.
	int32 NextInt()
	{
		const FPrintfArg* Arg = Next();
		return Arg && Arg->Kind == FPrintfArg::EKind::Integer ? int32(Arg->Bits) : 0;
	}

private:
	const FPrintfArg* Args;
	int32 NumArgs;
	int32 Index = 0;
};

int32 ReadNumber(const TCHAR*& Cursor)
{
	int32 Value = 0;
	while (FChar::IsDigit(*Cursor))
	{
		// Digits stop counting once the value reaches 100000, so it cannot overflow: "1234567"
		// reads as 123456. The cursor still moves past all the digits.
		Value = Value < 100000 ? Value * 10 + int32(*Cursor - '0') : Value;
		++Cursor;
	}
	return Value;
}

// Parses the directive after '%'; Cursor ends past the conversion character.
FFormatDirective ParseDirective(const TCHAR*& Cursor, FArgReader& Reader)
{
	FFormatDirective Directive;
	for (; *Cursor == '-' || *Cursor == '+' || *Cursor == ' ' || *Cursor == '#' || *Cursor == '0'; ++Cursor)
	{
		if (Directive.NumFlags < int32(sizeof(Directive.Flags)) - 1) Directive.Flags[Directive.NumFlags++] = char(*Cursor);
	}
	if (*Cursor == '*')
	{
		++Cursor;
		Directive.Width = Reader.NextInt();
		if (Directive.Width < 0)
		{
			Directive.Flags[Directive.NumFlags++] = '-';
			// A negative width means left alignment with its absolute value; the lowest int32 has
			// no positive counterpart and becomes 0.
			Directive.Width = Directive.Width == std::numeric_limits<int32>::min() ? 0 : -Directive.Width;
		}
	}
	else if (FChar::IsDigit(*Cursor))
	{
		Directive.Width = ReadNumber(Cursor);
	}
	if (*Cursor == '.')
	{
		++Cursor;
		if (*Cursor == '*')
		{
			++Cursor;
			// A negative value given through '*' acts as no precision, since later code tests only
			// its sign.
			Directive.Precision = Reader.NextInt();
		}
		else
		{
			// A dot with no digits after it reads as precision 0.
			Directive.Precision = ReadNumber(Cursor);
		}
	}
	for (bool bLength = true; bLength;)
	{
		switch (*Cursor)
		{
		// The first 'h' selects 16 bits and a second one 8.
		case 'h': Directive.LengthBits = Directive.LengthBits == 16 ? 8 : 16; ++Cursor; break;
		case 'l': // a lone 'l' keeps the argument's own width, which is what both 32- and 64-bit longs mean here
			if (Cursor[1] == 'l') { Directive.LengthBits = 64; ++Cursor; }
			++Cursor;
			break;
		case 'j': case 'z': case 't': case 'q': case 'L': Directive.LengthBits = 64; ++Cursor; break;
		case 'I':
			// Cursor[2] is looked at only after Cursor[1] has matched, so the reads never go past
			// the terminator.
			if (Cursor[1] == '6' && Cursor[2] == '4') { Directive.LengthBits = 64; Cursor += 3; }
			else if (Cursor[1] == '3' && Cursor[2] == '2') { Directive.LengthBits = 32; Cursor += 3; }
			else { Directive.LengthBits = 64; ++Cursor; }
			break;
		default: bLength = false; break;
		}
	}
	Directive.Conversion = *Cursor;
	// At the end of the format the cursor stays on the terminator, and the zero Conversion tells
	// the caller to stop.
	if (*Cursor)
	{
		++Cursor;
	}
	return Directive;
}

// The printf format for one directive, with the C length modifier chosen for the value it will be given.
void BuildNarrowFormat(const FFormatDirective& Directive, const char* Length, char Conversion, char* Out)
{
	// The longest result fits the callers' 48 bytes: '%', six flags, ten width digits, a dot and
	// ten precision digits, "ll", the conversion and the terminator make 32.
	int32 Pos = 0;
	Out[Pos++] = '%';
	for (int32 Index = 0; Index < Directive.NumFlags; ++Index) Out[Pos++] = Directive.Flags[Index];
	if (Directive.Width >= 0) Pos += std::snprintf(Out + Pos, 16, "%d", Directive.Width);
	if (Directive.Precision >= 0) Pos += std::snprintf(Out + Pos, 16, ".%d", Directive.Precision);
	while (*Length) Out[Pos++] = *Length++;
	Out[Pos++] = Conversion;
	Out[Pos] = 0;
}

void AppendWidened(FString& Out, const char* Text, int32 Length)
{
	TCHAR Wide[128];
	while (Length > 0)
	{
		const int32 Chunk = Length < 128 ? Length : 128;
		for (int32 Index = 0; Index < Chunk; ++Index) Wide[Index] = TCHAR(uint8(Text[Index]));
		Out.Append(Wide, Chunk);
		Text += Chunk;
		Length -= Chunk;
	}
}

template <typename ValueType>
void AppendNarrow(FString& Out, const char* Format, ValueType Value)
{
	char Small[128];
	const int32 Needed = std::snprintf(Small, sizeof(Small), Format, Value);
	// Needed excludes the terminator, so 127 is the longest text that fits Small. A negative
	// result, meaning snprintf failed, also lands here and appends nothing.
	if (Needed < int32(sizeof(Small)))
	{
		AppendWidened(Out, Small, Needed);
		return;
	}
	TArray<char> Large;
	Large.AddUninitialized(Needed + 1);
	std::snprintf(Large.GetData(), SIZE_T(Needed) + 1, Format, Value);
	AppendWidened(Out, Large.GetData(), Needed);
}

// Pads Text to the directive's width with spaces, on the left unless '-' was given.
void AppendPadded(FString& Out, const FFormatDirective& Directive, const TCHAR* Text, int32 Length)
{
	// An absent width is -1, which is never above Length, so it gives no padding.
	const int32 Padding = Directive.Width > Length ? Directive.Width - Length : 0;
	const bool bLeftAlign = Directive.HasFlag('-');
	if (!bLeftAlign) Out += FString::ChrN(Padding, ' ');
	Out.Append(Text, Length);
	if (bLeftAlign) Out += FString::ChrN(Padding, ' ');
}

// The integer as C would read it for this conversion: the argument's bits cut to the length modifier (or to the
// argument's own width), then sign- or zero-extended.
uint64 IntegerBits(const FPrintfArg& Arg, const FFormatDirective& Directive, bool bSignedConversion)
{
	if (Arg.Kind == FPrintfArg::EKind::Float)
	{
		// A float given for an integer conversion is truncated, saturating; NaN reads as 0.
		const double Value = Arg.Float;
		// This is 2^63. Casting a double outside the int64 range is undefined, so both ends are
		// clamped before the cast.
		constexpr double Limit = 9.2233720368547758e18;
		const int64 Truncated = Value != Value ? 0 : (Value <= -Limit ? std::numeric_limits<int64>::min()
			: (Value >= Limit ? std::numeric_limits<int64>::max() : int64(Value)));
		return uint64(Truncated);
	}
	const int32 WidthBits = Directive.LengthBits ? Directive.LengthBits : Arg.Size * 8;
	// Full-width values return early because shifting a 64-bit value by 64 would be undefined.
	if (WidthBits >= 64)
	{
		return Arg.Bits;
	}
	const uint64 Mask = (uint64(1) << WidthBits) - 1;
	const uint64 Bits = Arg.Bits & Mask;
	const uint64 SignBit = uint64(1) << (WidthBits - 1);
	// For "%hhd" and 200, Bits is 0xC8 and the sign bit 0x80 is set, so the upper bits are filled
	// and the result is -56. Under "%hhu" it stays 200.
	return bSignedConversion && (Bits & SignBit) ? Bits | ~Mask : Bits;
}

void AppendString(FString& Out, const FFormatDirective& Directive, const FPrintfArg& Arg)
{
	if (Arg.Kind == FPrintfArg::EKind::WideString || Arg.Kind == FPrintfArg::EKind::AnsiString)
	{
		const bool bWide = Arg.Kind == FPrintfArg::EKind::WideString;
		if ((bWide && !Arg.WideString) || (!bWide && !Arg.AnsiString))
		{
			AppendPadded(Out, Directive, TEXT("(null)"), 6);
			return;
		}
		// Narrow strings are read as UTF-8. Converted is a named local because Text may point into
		// it until the padding call is done.
		const FUTF8ToTCHAR Converted(bWide ? "" : Arg.AnsiString);
		const TCHAR* Text = bWide ? Arg.WideString : Converted.Get();
		// Precision limits the length in TCHAR units: "%.3s" with "hello" gives "hel".
		int32 Length = 0;
		while (Text[Length] && (Directive.Precision < 0 || Length < Directive.Precision)) ++Length;
		AppendPadded(Out, Directive, Text, Length);
		return;
	}
	// A number given for %s prints as a number.
	FFormatDirective NumberDirective = Directive;
	// For a string, precision is a maximum length; passed on to a number it would mean digits
	// instead.
	NumberDirective.Precision = -1;
	char Format[48];
	if (Arg.Kind == FPrintfArg::EKind::Float)
	{
		BuildNarrowFormat(NumberDirective, "", 'g', Format);
		AppendNarrow(Out, Format, Arg.Float);
	}
	else if (Arg.Kind == FPrintfArg::EKind::Pointer)
	{
		BuildNarrowFormat(NumberDirective, "", 'p', Format);
		AppendNarrow(Out, Format, Arg.Pointer);
	}
	else
	{
		BuildNarrowFormat(NumberDirective, "ll", Arg.bSigned ? 'd' : 'u', Format);
		AppendNarrow(Out, Format, (long long)IntegerBits(Arg, NumberDirective, Arg.bSigned));
	}
}

void AppendCharacter(FString& Out, const FFormatDirective& Directive, const FPrintfArg& Arg)
{
	uint32 CodePoint = 0;
	if (Arg.Kind == FPrintfArg::EKind::Integer)
	{
		CodePoint = uint32(Arg.Bits);
	}
	else if (Arg.Kind == FPrintfArg::EKind::WideString && Arg.WideString)
	{
		CodePoint = Arg.WideString[0];
	}
	TCHAR Units[2] = { TCHAR(CodePoint), 0 };
	int32 Count = 1;
	// Code points above 0xFFFF need a surrogate pair, and both units count towards the field
	// width.
	if (CodePoint > 0xFFFF && CodePoint <= 0x10FFFF)
	{
		Units[0] = TCHAR(0xD800 + ((CodePoint - 0x10000) >> 10));
		Units[1] = TCHAR(0xDC00 + ((CodePoint - 0x10000) & 0x3FF));
		Count = 2;
	}
	else if (CodePoint > 0xFFFF)
	{
		// Values beyond U+10FFFF are not code points and print as the replacement character.
		Units[0] = 0xFFFD;
	}
	AppendPadded(Out, Directive, Units, Count);
}

void AppendConversion(FString& Out, const FFormatDirective& Directive, const FPrintfArg& Arg)
{
	char Format[48];
	switch (Directive.Conversion)
	{
	case 'd': case 'i':
		// A string given to a numeric conversion is printed as text.
		if (Arg.Kind == FPrintfArg::EKind::WideString || Arg.Kind == FPrintfArg::EKind::AnsiString) { AppendString(Out, Directive, Arg); break; }
		// The length modifier is always "ll", because IntegerBits has already applied the
		// requested width and extended the value to 64 bits.
		BuildNarrowFormat(Directive, "ll", 'd', Format);
		AppendNarrow(Out, Format, (long long)IntegerBits(Arg, Directive, true));
		break;
	case 'u': case 'x': case 'X': case 'o':
		if (Arg.Kind == FPrintfArg::EKind::WideString || Arg.Kind == FPrintfArg::EKind::AnsiString) { AppendString(Out, Directive, Arg); break; }
		BuildNarrowFormat(Directive, "ll", char(Directive.Conversion), Format);
		AppendNarrow(Out, Format, (unsigned long long)IntegerBits(Arg, Directive, false));
		break;
	case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
	{
		if (Arg.Kind == FPrintfArg::EKind::WideString || Arg.Kind == FPrintfArg::EKind::AnsiString) { AppendString(Out, Directive, Arg); break; }
		// An argument that is not a float is converted by value according to its own signedness,
		// so the integer 3 under "%f" prints as "3.000000".
		const double Value = Arg.Kind == FPrintfArg::EKind::Float ? Arg.Float
			: (Arg.bSigned ? double(int64(IntegerBits(Arg, Directive, true))) : double(IntegerBits(Arg, Directive, false)));
		BuildNarrowFormat(Directive, "", char(Directive.Conversion), Format);
		AppendNarrow(Out, Format, Value);
		break;
	}
	case 'p':
		BuildNarrowFormat(Directive, "", 'p', Format);
		AppendNarrow(Out, Format, Arg.Kind == FPrintfArg::EKind::Float ? nullptr : Arg.Pointer);
		break;
	case 'c': case 'C':
		AppendCharacter(Out, Directive, Arg);
		break;
	default: // 's', 'S' and anything unknown
		AppendString(Out, Directive, Arg);
		break;
	}
}
} // namespace

void FString::AppendFormatted(const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs)
{
	if (!Format)
	{
		return;
	}
	FArgReader Reader(Args, NumArgs);
	const TCHAR* Cursor = Format;
	while (*Cursor)
	{
		const TCHAR* Literal = Cursor;
		while (*Cursor && *Cursor != '%') ++Cursor;
		// Appends the whole run up to the next '%' at once; the run may be empty.
		Append(Literal, int32(Cursor - Literal));
		if (!*Cursor)
		{
			break;
		}
		++Cursor;
		if (*Cursor == '%')
		{
			AppendChar('%');
			++Cursor;
			continue;
		}
		// Must run before the value is fetched, because '*' takes its arguments first: "%*d" with
		// 5 and 42 uses 5 as the width and prints 42 after three spaces.
		const FFormatDirective Directive = ParseDirective(Cursor, Reader);
		// The format ended inside a directive, so the unfinished part is dropped: "50%" prints
		// "50".
		if (Directive.Conversion == 0)
		{
			break;
		}
		// A conversion without an argument prints nothing.
		if (const FPrintfArg* Arg = Reader.Next())
		{
			AppendConversion(*this, Directive, *Arg);
		}
	}
}
