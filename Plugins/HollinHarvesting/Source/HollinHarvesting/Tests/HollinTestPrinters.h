#pragma once

#include "Containers/StringConv.h"
#include "CoreMinimal.h"

#include <ostream>

// Readable failure messages for the engine's strings.
inline void PrintTo(const FString& String, std::ostream* Out)
{
	*Out << '"' << TCHAR_TO_UTF8(*String) << '"';
}

inline void PrintTo(const FName& Name, std::ostream* Out)
{
	PrintTo(Name.ToString(), Out);
}
