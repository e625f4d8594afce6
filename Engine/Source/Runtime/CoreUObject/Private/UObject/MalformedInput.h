#pragma once

#include "CoreMinimal.h"

// The one message a malformed file gets on stderr: "<file>:<line>: <problem>" or "<file>: byte <n>: <problem>".
void ReportMalformedLine(const FString& Source, int32 Line, const FString& Problem);
void ReportMalformedBytes(const FString& Source, int64 ByteOffset, const FString& Problem);
void ReportMalformed(const FString& Source, const FString& Problem);
