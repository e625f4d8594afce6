/*
 * Reads and writes the small pieces of property text: words, quoted strings and numbers. The
 * readers take a position and return the one just after what they consumed, or null on failure, so
 * calls can be chained through a cursor. AppendQuoted and ReadToken use the same escapes and
 * therefore round-trip. FTempPropertyValue owns an aligned block holding one initialised value,
 * which serves as a parsing target or a default to compare with.
 */
#include "PropertyText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Misc/OutputDevice.h"

namespace PropertyText
{
	namespace
	{
		bool IsSpace(TCHAR Char) { return Char == TEXT(' ') || Char == TEXT('\t') || Char == TEXT('\r') || Char == TEXT('\n'); }
		bool IsDelimiter(TCHAR Char)
		{
			// The terminator counts as a delimiter, which is what stops a bare word at the end of
			// the text.
			return Char == 0 || Char == TEXT(',') || Char == TEXT(')') || Char == TEXT('(') || Char == TEXT('=') || IsSpace(Char);
		}
	}

	const TCHAR* SkipWhitespace(const TCHAR* Buffer)
	{
		// Null passes straight through, so the result of a failed read can be given to this
		// function before it is tested.
		while (Buffer && IsSpace(*Buffer))
		{
			++Buffer;
		}
		return Buffer;
	}

	const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out, bool bAllowEmpty)
	{
		Out.Empty();
		if (*Buffer == TEXT('"'))
		{
			++Buffer;
			while (*Buffer && *Buffer != TEXT('"'))
			{
				// A backslash right before the terminator is kept as a plain character. Treating
				// it as an escape would step over the terminator and read past the text.
				if (*Buffer == TEXT('\\') && Buffer[1])
				{
					++Buffer;
					switch (*Buffer)
					{
						case TEXT('n'): Out.AppendChar(TEXT('\n')); break;
						case TEXT('r'): Out.AppendChar(TEXT('\r')); break;
						case TEXT('t'): Out.AppendChar(TEXT('\t')); break;
						default: Out.AppendChar(*Buffer); break;
					}
				}
				else
				{
					Out.AppendChar(*Buffer);
				}
				++Buffer;
			}
			if (*Buffer != TEXT('"'))
			{
				return nullptr;
			}
			return Buffer + 1;
		}
		const TCHAR* Start = Buffer;
		while (!IsDelimiter(*Buffer))
		{
			++Buffer;
		}
		// A quoted empty string has already returned above, so this rejects just a missing bare
		// word.
		if (Buffer == Start && !bAllowEmpty)
		{
			return nullptr;
		}
		Out = FString(int32(Buffer - Start), Start);
		return Buffer;
	}

	const TCHAR* ReadValueText(const TCHAR* Buffer, FString& Out)
	{
		if (*Buffer == TEXT('"'))
		{
			return ReadToken(Buffer, Out);
		}
		const TCHAR* Start = Buffer;
		// Spaces, '=' and '(' do not end the word: "a b=c ,d" gives "a b=c" and returns the
		// position of the comma. An empty result is not a failure here, and leading spaces stay in
		// Out.
		while (*Buffer && *Buffer != TEXT(',') && *Buffer != TEXT(')'))
		{
			++Buffer;
		}
		Out = FString(int32(Buffer - Start), Start);
		Out.TrimEndInline();
		return Buffer;
	}

	void AppendQuoted(FString& Out, const FString& Value)
	{
		Out.AppendChar(TEXT('"'));
		for (TCHAR Char : Value)
		{
			switch (Char)
			{
				case TEXT('"'): Out += TEXT("\\\""); break;
				case TEXT('\\'): Out += TEXT("\\\\"); break;
				case TEXT('\n'): Out += TEXT("\\n"); break;
				case TEXT('\r'): Out += TEXT("\\r"); break;
				case TEXT('\t'): Out += TEXT("\\t"); break;
				default: Out.AppendChar(Char); break;
			}
		}
		Out.AppendChar(TEXT('"'));
	}

	FString FormatFloat(double Value, bool bSinglePrecision)
	{
		char Text[64];
		// "%f" of 1e300 needs over 300 characters and is cut to 63. The cut number reads back as a
		// different value, so the exponent form below replaces it.
		std::snprintf(Text, sizeof(Text), "%f", Value);
		const double Back = std::strtod(Text, nullptr);
		// Single precision compares as float: 0.1f prints as "0.100000", which reads back as the
		// same float. 0.0000001 prints as "0.000000" and fails the test.
		const bool bExact = bSinglePrecision ? float(Back) == float(Value) : Back == Value;
		// NaN never equals itself, so the finite test is what keeps its text from being formatted
		// again. Nine significant digits restore any float and seventeen any double.
		if (!bExact && std::isfinite(Value))
		{
			std::snprintf(Text, sizeof(Text), bSinglePrecision ? "%.9g" : "%.17g", Value);
		}
		return FString(Text);
	}

	template <typename T>
	const TCHAR* ParseNumber(const TCHAR* Buffer, T& Out)
	{
		char Text[80];
		int32 Length = 0;
		const TCHAR* Cursor = Buffer;
		// Gathers characters that could belong to a decimal, hexadecimal or exponent number and
		// leaves the real decision to the strto functions. One byte is kept for the terminator.
		while (Length < int32(sizeof(Text)) - 1)
		{
			const TCHAR Char = *Cursor;
			const bool bNumberChar = (Char >= TEXT('0') && Char <= TEXT('9')) || Char == TEXT('-') || Char == TEXT('+')
				|| Char == TEXT('.') || Char == TEXT('e') || Char == TEXT('E') || Char == TEXT('x') || Char == TEXT('X')
				|| (Char >= TEXT('a') && Char <= TEXT('f')) || (Char >= TEXT('A') && Char <= TEXT('F'));
			if (!bNumberChar)
			{
				break;
			}
			Text[Length++] = char(Char);
			++Cursor;
		}
		Text[Length] = 0;
		if (Length == 0)
		{
			return nullptr;
		}
		char* End = nullptr;
		// The strto functions set errno on overflow but do not clear it on success, so an old
		// ERANGE would reject a good number.
		errno = 0;
		if constexpr (std::is_floating_point_v<T>)
		{
			const double Value = std::strtod(Text, &End);
			if (End == Text)
			{
				return nullptr;
			}
			Out = T(Value);
		}
		else if constexpr (std::is_signed_v<T>)
		{
			// Base 0 follows the prefix: "0x1F" is 31 and "010" is octal 8. The value must then
			// fit T, so "200" fails for int8.
			const long long Value = std::strtoll(Text, &End, 0);
			if (End == Text || errno == ERANGE || Value < (long long)std::numeric_limits<T>::min()
				|| Value > (long long)std::numeric_limits<T>::max())
			{
				return nullptr;
			}
			Out = T(Value);
		}
		else
		{
			// strtoull accepts a minus sign and wraps, turning "-1" into the largest value, so the
			// sign is refused first.
			if (Text[0] == '-')
			{
				return nullptr;
			}
			const unsigned long long Value = std::strtoull(Text, &End, 0);
			if (End == Text || errno == ERANGE || Value > (unsigned long long)std::numeric_limits<T>::max())
			{
				return nullptr;
			}
			Out = T(Value);
		}
		// Text mirrors Buffer character for character, so End's offset applies to both. For
		// "12abc" read as an integer, five characters are gathered but two are used, and the
		// result points at 'a'.
		return Buffer + (End - Text);
	}

	// The template body is visible in this source file alone, so a number type used elsewhere
	// needs its instantiation listed here.
	template const TCHAR* ParseNumber<int8>(const TCHAR*, int8&);
	template const TCHAR* ParseNumber<int16>(const TCHAR*, int16&);
	template const TCHAR* ParseNumber<int32>(const TCHAR*, int32&);
	template const TCHAR* ParseNumber<int64>(const TCHAR*, int64&);
	template const TCHAR* ParseNumber<uint8>(const TCHAR*, uint8&);
	template const TCHAR* ParseNumber<uint16>(const TCHAR*, uint16&);
	template const TCHAR* ParseNumber<uint32>(const TCHAR*, uint32&);
	template const TCHAR* ParseNumber<uint64>(const TCHAR*, uint64&);
	template const TCHAR* ParseNumber<float>(const TCHAR*, float&);
	template const TCHAR* ParseNumber<double>(const TCHAR*, double&);

	void Error(FOutputDevice* ErrorText, const FString& Message)
	{
		// Without an output device the message is dropped; callers still report failure through
		// their null result.
		if (ErrorText)
		{
			ErrorText->Log(Message);
		}
	}
}

#include "UObject/UnrealType.h"

FTempPropertyValue::FTempPropertyValue(const FProperty* InProperty) : Property(InProperty)
{
	const size_t Alignment = size_t(Property->GetMinAlignment() < 16 ? 16 : Property->GetMinAlignment());
	// aligned_alloc wants a size that is a multiple of the alignment. With alignment 16, size 20
	// becomes (20 + 15) & ~15 = 32. The mask works for powers of two.
	const size_t Size = (size_t(Property->GetSize()) + Alignment - 1) & ~(Alignment - 1);
	Value = std::aligned_alloc(Alignment, Size ? Size : Alignment);
	// Zeroed first, so bytes that InitializeValue leaves alone have a known value.
	std::memset(Value, 0, Size ? Size : Alignment);
	Property->InitializeValue(Value);
}

FTempPropertyValue::~FTempPropertyValue()
{
	// The value must be destroyed while its memory still exists, and Property is used again here,
	// so it has to outlive this object.
	Property->DestroyValue(Value);
	std::free(Value);
}
