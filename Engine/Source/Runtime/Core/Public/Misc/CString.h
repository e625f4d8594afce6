#pragma once

#include "CoreTypes.h"
#include "Misc/Char.h"

// C-string helpers over null-terminated code units. Case-insensitive functions fold with TChar's rules.
// Number parsing never depends on the process locale; values out of range saturate.
template <typename T>
struct TCString
{
	using CharType = T;

	static int32 Strlen(const CharType* String);
	static int32 Strcmp(const CharType* A, const CharType* B);
	static int32 Strncmp(const CharType* A, const CharType* B, SIZE_T Count);
	static int32 Stricmp(const CharType* A, const CharType* B);
	static int32 Strnicmp(const CharType* A, const CharType* B, SIZE_T Count);

	static const CharType* Strchr(const CharType* String, CharType Char);
	static const CharType* Strrchr(const CharType* String, CharType Char);
	static const CharType* Strstr(const CharType* String, const CharType* Find);
	static const CharType* Stristr(const CharType* String, const CharType* Find);
	static CharType* Strncpy(CharType* Dest, const CharType* Src, int32 MaxLen);

	// Finds Find where it starts a word: a match right after a letter or digit is skipped, so "ResX=" is not
	// found inside "MaxResX=". With bSkipQuotedChars, text between double quotes is not searched.
	static const CharType* Strfind(const CharType* String, const CharType* Find, bool bSkipQuotedChars = false);
	static const CharType* Strifind(const CharType* String, const CharType* Find, bool bSkipQuotedChars = false);

	// Leading white space is skipped and a sign accepted; parsing stops at the first character that does not fit.
	static int32 Atoi(const CharType* String);
	static int64 Atoi64(const CharType* String);
	static float Atof(const CharType* String);
	static double Atod(const CharType* String);
	// Base 0 reads a "0x" prefix as hexadecimal and a leading "0" as octal; End receives the first unread character.
	static int32 Strtoi(const CharType* Start, CharType** End, int32 Base);
	static int64 Strtoi64(const CharType* Start, CharType** End, int32 Base);
	static uint64 Strtoui64(const CharType* Start, CharType** End, int32 Base);

	// "True", "Yes", "On" (any case) are true, "False", "No", "Off" false, anything else is read as a number.
	static bool ToBool(const CharType* String);
	// An optional sign, digits and at most one '.', with at least one digit.
	static bool IsNumeric(const CharType* String);
};

extern template struct TCString<TCHAR>;
extern template struct TCString<ANSICHAR>;

using FCString = TCString<TCHAR>;
using FCStringAnsi = TCString<ANSICHAR>;
