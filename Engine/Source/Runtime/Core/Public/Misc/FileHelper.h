#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/UnrealString.h"
#include "HAL/FileManager.h"

// Whole-file loads and saves. Every save writes a temporary file beside the target and renames it into place,
// so a crash leaves either the old file or the new one, never half of one; missing folders are created.
struct CORE_API FFileHelper
{
	enum class EEncodingOptions
	{
		// Plain bytes when every code unit is below 128, else UTF-16 little endian with a byte-order mark.
		AutoDetect,
		// Latin-1: code units above U+00FF become '?'.
		ForceAnsi,
		// UTF-16 little endian with a byte-order mark.
		ForceUnicode,
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	// Decodes by the byte-order mark (UTF-8, UTF-16 LE or BE); without one the bytes are read as UTF-8.
	static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename);
	static bool LoadFileToString(FString& Result, const TCHAR* Filename);
	// One entry per line, empty lines kept; "\n", "\r\n" and "\r" all end a line.
	static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);

	static bool SaveArrayToFile(TArrayView<const uint8> Array, const TCHAR* Filename, IFileManager* FileManager = &IFileManager::Get());
	static bool SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect, IFileManager* FileManager = &IFileManager::Get());
	// Each line followed by "\n".
	static bool SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename, EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect, IFileManager* FileManager = &IFileManager::Get());
};
