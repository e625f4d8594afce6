/*
 * Reads switches, key-value pairs, tokens and lines out of null-terminated text. The typed value
 * readers go through the string overload, which finds the key and cuts out its text, and then
 * convert that text. When a key is missing they return false and leave the output as it was, so
 * callers can preset a default. Token and line reading instead advance the caller's pointer and
 * are meant to be called repeatedly.
 */
#include "Misc/Parse.h"

namespace
{
bool IsValueEnd(TCHAR Char, bool bShouldStopOnSeparator)
{
	return Char == 0 || FChar::IsWhitespace(Char) || (bShouldStopOnSeparator && (Char == ',' || Char == ')'));
}

// True means only that the key was found; it does not show that the text was a valid number.
template <typename NumberType, typename ReaderType>
bool ReadNumber(const TCHAR* Stream, const TCHAR* Match, NumberType& Value, ReaderType Reader)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Value = NumberType(Reader(*Text));
	return true;
}
} // namespace

// Matches a whole switch without regard to case: for Param "log", both -log and /LOG match, but
// -logfile does not. Text inside quotes is skipped.
bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	if (!Stream || !Param || !*Param)
	{
		return false;
	}
	const int32 ParamLength = FCString::Strlen(Param);
	bool bInQuotes = false;
	for (const TCHAR* Cursor = Stream; *Cursor; ++Cursor)
	{
		if (*Cursor == '"')
		{
			bInQuotes = !bInQuotes;
			continue;
		}
		const bool bTokenStart = Cursor == Stream || FChar::IsWhitespace(Cursor[-1]);
		if (!bInQuotes && bTokenStart && (*Cursor == '-' || *Cursor == '/') &&
			FCString::Strnicmp(Cursor + 1, Param, SIZE_T(ParamLength)) == 0)
		{
			// In bounds, because the matched characters before it contain no terminator.
			const TCHAR After = Cursor[1 + ParamLength];
			if (After == 0 || FChar::IsWhitespace(After))
			{
				return true;
			}
		}
	}
	return false;
}

// Match includes its own delimiter, such as "X=". For "X=4,Y=7" this gives 4 when stopping on
// separators and 4,Y=7 otherwise. A quoted value may hold spaces and separators; an unclosed quote
// runs to the end.
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	const TCHAR* Found = Stream && Match && *Match ? FCString::Strifind(Stream, Match, true) : nullptr;
	if (!Found)
	{
		return false;
	}
	const TCHAR* Start = Found + FCString::Strlen(Match);
	if (*Start == '"')
	{
		++Start;
		const TCHAR* End = Start;
		while (*End && *End != '"') ++End;
		Value = FString(int32(End - Start), Start);
		return true;
	}
	const TCHAR* End = Start;
	while (!IsValueEnd(*End, bShouldStopOnSeparator)) ++End;
	Value = FString(int32(End - Start), Start);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
	return ReadNumber(Stream, Match, Value, FCString::Atoi);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
	// Negative text wraps, as strtoul would read it.
	return ReadNumber(Stream, Match, Value, [](const TCHAR* Text) { return FCString::Strtoui64(Text, nullptr, 10); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value)
{
	return ReadNumber(Stream, Match, Value, FCString::Atoi64);
}

// The parsed integer is narrowed to eight bits, so 300 is stored as 44.
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint8& Value)
{
	return ReadNumber(Stream, Match, Value, FCString::Atoi);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	return ReadNumber(Stream, Match, Value, FCString::Atof);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
	return ReadNumber(Stream, Match, Value, FCString::Atod);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FName& Name)
{
	FString Text;
	if (!Value(Stream, Match, Text))
	{
		return false;
	}
	Name = FName(*Text);
	return true;
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
	FString Text;
	if (!Value(Stream, Match, Text))
	{
		return false;
	}
	OnOff = FCString::ToBool(*Text);
	return true;
}

// Leaves Str just past the token, ready for the next call. Returns false once only whitespace
// remains. Quotes group words only at the start of a token; later ones are ordinary characters.
bool FParse::Token(const TCHAR*& Str, FString& Arg, bool UseEscape)
{
	Arg.Reset();
	while (FChar::IsWhitespace(*Str)) ++Str;
	if (*Str == '"')
	{
		++Str;
		while (*Str && *Str != '"')
		{
			if (UseEscape && *Str == '\\' && (Str[1] == '"' || Str[1] == '\\'))
			{
				// Steps over the backslash so that the escaped quote is copied below instead of
				// ending the token.
				++Str;
			}
			Arg.AppendChar(*Str++);
		}
		if (*Str == '"')
		{
			++Str;
		}
		// An empty quoted token ("") is still a token.
		return true;
	}
	while (*Str && !FChar::IsWhitespace(*Str))
	{
		Arg.AppendChar(*Str++);
	}
	return !Arg.IsEmpty();
}

// Exact splits at line breaks alone. Otherwise // drops the rest of the line and | also ends one,
// unless quoted.
bool FParse::Line(const TCHAR** Stream, FString& Result, bool Exact)
{
	Result.Reset();
	bool bGotStream = false;
	bool bInQuotes = false;
	bool bInComment = false;
	// A reference to the caller's pointer, so each step here advances the caller's position.
	const TCHAR*& Cursor = *Stream;
	while (*Cursor && *Cursor != '\n' && *Cursor != '\r')
	{
		if (!bInQuotes && !Exact && Cursor[0] == '/' && Cursor[1] == '/')
		{
			bInComment = true;
		}
		if (!bInQuotes && !Exact && *Cursor == '|')
		{
			break;
		}
		bInQuotes ^= *Cursor == '"';
		bGotStream = true;
		if (!bInComment)
		{
			Result.AppendChar(*Cursor);
		}
		++Cursor;
	}
	if (Exact)
	{
		// Consumes a single line ending, so blank lines are still returned; the other branch
		// swallows a whole run of endings and bars.
		if (*Cursor == '\r') ++Cursor;
		if (*Cursor == '\n') ++Cursor;
	}
	else
	{
		while (*Cursor == '\n' || *Cursor == '\r' || *Cursor == '|') ++Cursor;
	}
	// A comment-only line returns true with an empty Result, so loops must test the return value,
	// not the text.
	return *Cursor != 0 || bGotStream;
}
