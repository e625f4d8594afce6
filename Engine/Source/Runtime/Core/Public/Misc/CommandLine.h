#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// The process's command line without the program name, as switches and values ("-Foo -Bar=1 map").
struct CORE_API FCommandLine
{
	static const TCHAR* Get();
	// The line as first set, before anything was appended or replaced.
	static const TCHAR* GetOriginal();
	static bool IsInitialized();
	static bool Set(const TCHAR* NewCommandLine);
	// Appended as given: callers start it with a space.
	static void Append(const TCHAR* AppendString);

	// Builds the line from main()'s UTF-8 arguments, skipping the program name. An argument holding a space is
	// quoted (only its value after the first '=' when it has one), so that FParse reads it back whole.
	static FString BuildFromArgV(const TCHAR* Prefix, int32 ArgC, ANSICHAR* ArgV[], const TCHAR* Suffix);
};
