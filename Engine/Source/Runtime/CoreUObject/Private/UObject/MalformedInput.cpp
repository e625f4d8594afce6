/*
 * Writes problems found in input to stderr, led by the source name and, where there is one, a line
 * number or byte offset.
 */
#include "MalformedInput.h"

#include <cstdio>

#include "Containers/StringConv.h"

namespace
{
	void Print(const FString& Message)
	{
		std::fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*Message));
		// Flushed at once, so the message is out even if the process stops right afterwards.
		std::fflush(stderr);
	}
}

void ReportMalformedLine(const FString& Source, int32 Line, const FString& Problem)
{
	Print(FString::Printf(TEXT("%s:%d: %s"), *Source, Line, *Problem));
}

void ReportMalformedBytes(const FString& Source, int64 ByteOffset, const FString& Problem)
{
	Print(FString::Printf(TEXT("%s: byte %d: %s"), *Source, int32(ByteOffset), *Problem));
}

void ReportMalformed(const FString& Source, const FString& Problem)
{
	Print(FString::Printf(TEXT("%s: %s"), *Source, *Problem));
}
