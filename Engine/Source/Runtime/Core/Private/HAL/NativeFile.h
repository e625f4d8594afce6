#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

// Whole-file reads and writes straight on the operating system, shared by the file manager and the file helper.
namespace NativeFile
{
	bool ReadAll(const TCHAR* Filename, TArray<uint8>& OutBytes);
	// Creates or truncates the file and flushes it to the disk before returning.
	bool WriteAll(const TCHAR* Filename, const uint8* Data, int64 Size);
}
