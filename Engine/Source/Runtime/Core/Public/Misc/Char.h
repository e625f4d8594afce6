#pragma once

#include "CoreTypes.h"

#include <type_traits>

// Character classes and case mapping. The rules cover ASCII plus Latin-1 (U+00A0..U+00FF): that is every letter
// the game's own text and the engine's names use, and it keeps case folding a table-free function, identical on
// every machine and locale. Code units beyond U+00FF are neither letters nor digits and have no case.
template <typename CharType>
struct TChar
{
	static constexpr uint32 Unit(CharType Char) { return static_cast<uint32>(static_cast<std::make_unsigned_t<CharType>>(Char)); }

	static constexpr bool IsUpper(CharType Char)
	{
		const uint32 C = Unit(Char);
		return (C >= 'A' && C <= 'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7);
	}

	static constexpr bool IsLower(CharType Char)
	{
		const uint32 C = Unit(Char);
		return (C >= 'a' && C <= 'z') || (C >= 0xDF && C <= 0xFF && C != 0xF7);
	}

	static constexpr CharType ToUpper(CharType Char)
	{
		const uint32 C = Unit(Char);
		// U+00DF (sharp s) and U+00FF (y diaeresis) have no upper case inside Latin-1.
		const bool bHasUpper = (C >= 'a' && C <= 'z') || (C >= 0xE0 && C <= 0xFE && C != 0xF7);
		return bHasUpper ? static_cast<CharType>(C - 32) : Char;
	}

	static constexpr CharType ToLower(CharType Char) { return IsUpper(Char) ? static_cast<CharType>(Unit(Char) + 32) : Char; }

	static constexpr bool IsAlpha(CharType Char) { return IsUpper(Char) || IsLower(Char) || Unit(Char) == 0xAA || Unit(Char) == 0xBA; }
	static constexpr bool IsDigit(CharType Char) { return Unit(Char) >= '0' && Unit(Char) <= '9'; }
	static constexpr bool IsAlnum(CharType Char) { return IsAlpha(Char) || IsDigit(Char); }
	static constexpr bool IsOctDigit(CharType Char) { return Unit(Char) >= '0' && Unit(Char) <= '7'; }
	static constexpr bool IsUnderscore(CharType Char) { return Unit(Char) == '_'; }
	static constexpr bool IsLinebreak(CharType Char) { return Unit(Char) == '\n' || Unit(Char) == '\r'; }

	static constexpr bool IsHexDigit(CharType Char)
	{
		const uint32 C = Unit(Char);
		return IsDigit(Char) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
	}

	static constexpr bool IsWhitespace(CharType Char)
	{
		const uint32 C = Unit(Char);
		return C == ' ' || (C >= '\t' && C <= '\r') || C == 0x85 || C == 0xA0;
	}

	static constexpr bool IsPunct(CharType Char)
	{
		const uint32 C = Unit(Char);
		return (C >= '!' && C <= '/') || (C >= ':' && C <= '@') || (C >= '[' && C <= '`') || (C >= '{' && C <= '~');
	}

	// Value of a hexadecimal digit, 0 for anything else.
	static constexpr int32 ConvertCharDigitToInt(CharType Char)
	{
		const uint32 C = Unit(Char);
		if (C >= '0' && C <= '9') return int32(C - '0');
		if (C >= 'a' && C <= 'f') return int32(C - 'a' + 10);
		if (C >= 'A' && C <= 'F') return int32(C - 'A' + 10);
		return 0;
	}
};

using FChar = TChar<TCHAR>;
using FCharAnsi = TChar<ANSICHAR>;
