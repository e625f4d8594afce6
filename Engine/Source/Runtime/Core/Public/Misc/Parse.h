#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

// Reading switches and values out of a command line or any "Key=Value" text. A Match is found only where a word
// starts (see FCString::Strifind) and never inside double quotes; case is ignored throughout.
struct CORE_API FParse
{
	// True when Param stands as a whole switch: "-Param" or "/Param" followed by white space or the end.
	static bool Param(const TCHAR* Stream, const TCHAR* Param);

	// The text after Match (e.g. TEXT("ResX=")): a double-quoted value is read up to the closing quote; otherwise up
	// to white space and, with bShouldStopOnSeparator, to ',' or ')'. False, with Value untouched, when Match
	// is not there.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
	// Numbers read as Atoi/Atof do: a value that is not a number reads as 0.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint8& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, bool& Value) { return Bool(Stream, Match, Value); }
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FName& Name);
	// "True"/"Yes"/"On", "False"/"No"/"Off" or a number.
	static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);

	// Skips white space, then reads one token: a double-quoted run (quotes removed; with UseEscape a backslash
	// before '"' or another backslash keeps that character) or a run up to the next white space. False when
	// nothing is left.
	static bool Token(const TCHAR*& Str, FString& Arg, bool UseEscape);
	// Reads to the end of the line and steps past it. Unless Exact, '|' also ends a line and "//" starts a comment
	// (both ignored inside quotes), and every line break after it is consumed.
	static bool Line(const TCHAR** Stream, FString& Result, bool Exact = false);
};
