#pragma once

#include "Internationalization/Text.h"

// Numbers written the English way ("-12,345.5"), shared by FText::AsNumber and FText::Format arguments.
namespace NumberFormatting
{
FString Format(int64 Value, const FNumberFormattingOptions& Options);
FString Format(uint64 Value, const FNumberFormattingOptions& Options);
FString Format(double Value, const FNumberFormattingOptions& Options);
} // namespace NumberFormatting
