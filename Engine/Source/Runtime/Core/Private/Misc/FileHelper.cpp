/*
 * Loads and saves whole files as bytes, strings or lines. Loading reads the bytes, picks a decoder
 * from the byte order mark and optionally splits the text into lines. The save calls funnel the
 * other way: lines are joined, the string is encoded, and the bytes go to a temporary file that is
 * then moved onto the target. The file manager passed to a save must not be null.
 */
#include "Misc/FileHelper.h"

#include "Containers/StringConv.h"
#include "HAL/NativeFile.h"
#include "Misc/Paths.h"

namespace
{
	using EEncodingOptions = FFileHelper::EEncodingOptions;

	// An empty string counts as pure ANSI, so automatic encoding writes no bytes for it.
	bool IsPureAnsi(const FString& String)
	{
		for (int32 Index = 0; Index < String.Len(); ++Index)
		{
			if (uint32(String[Index]) >= 128)
			{
				return false;
			}
		}
		return true;
	}

	void AppendBytes(TArray<uint8>& Out, const void* Data, int32 Size)
	{
		const uint8* Bytes = static_cast<const uint8*>(Data);
		for (int32 Index = 0; Index < Size; ++Index)
		{
			Out.Add(Bytes[Index]);
		}
	}

	TArray<uint8> EncodeString(const FString& String, EEncodingOptions Encoding)
	{
		// Resolved before the switch: text below 128 stays one byte per character, and anything
		// else becomes UTF-16 with a mark that BufferToString recognizes.
		if (Encoding == EEncodingOptions::AutoDetect)
		{
			Encoding = IsPureAnsi(String) ? EEncodingOptions::ForceAnsi : EEncodingOptions::ForceUnicode;
		}
		TArray<uint8> Bytes;
		switch (Encoding)
		{
		case EEncodingOptions::ForceAnsi:
		{
			const FTCHARToANSI Converted(*String, String.Len());
			AppendBytes(Bytes, Converted.Get(), Converted.Length());
			break;
		}
		case EEncodingOptions::ForceUnicode:
		{
			Bytes.Reserve(2 + String.Len() * 2);
			// Little-endian byte order mark; the low byte of each unit must therefore come first.
			// The string "A" becomes FF FE 41 00.
			AppendBytes(Bytes, "\xFF\xFE", 2);
			for (int32 Index = 0; Index < String.Len(); ++Index)
			{
				const uint16 Unit = uint16(String[Index]);
				Bytes.Add(uint8(Unit & 0xFF));
				Bytes.Add(uint8(Unit >> 8));
			}
			break;
		}
		case EEncodingOptions::ForceUTF8:
		case EEncodingOptions::ForceUTF8WithoutBOM:
		{
			if (Encoding == EEncodingOptions::ForceUTF8)
			{
				AppendBytes(Bytes, "\xEF\xBB\xBF", 3);
			}
			const FTCHARToUTF8 Converted(*String, String.Len());
			AppendBytes(Bytes, Converted.Get(), Converted.Length());
			break;
		}
		case EEncodingOptions::AutoDetect:
			break;
		}
		return Bytes;
	}

	// Writes to a temporary name first, so a failed write does not leave partial data under
	// Filename. Missing parent directories are created, and a bare file name skips that step.
	bool WriteFileAtomically(const uint8* Data, int64 Size, const TCHAR* Filename, IFileManager& FileManager)
	{
		const FString Directory = FPaths::GetPath(Filename);
		if (!Directory.IsEmpty() && !FileManager.MakeDirectory(*Directory, true))
		{
			return false;
		}
		const FString Prefix = FPaths::GetCleanFilename(Filename) + TEXT(".");
		// The temporary file sits in the target's own directory, so the move does not have to
		// cross file systems. For save.json the name starts with save.json. and ends in .tmp.
		const FString TempFilename = FPaths::CreateTempFilename(*Directory, *Prefix, TEXT(".tmp"));
		if (NativeFile::WriteAll(*TempFilename, Data, Size) && FileManager.Move(Filename, *TempFilename))
		{
			return true;
		}
		// Reached when either the write or the move fails, so the temporary file is not left
		// behind.
		FileManager.Delete(*TempFilename);
		return false;
	}
}

// Without a UTF-16 mark the bytes are decoded as UTF-8, which also covers plain ASCII. The size
// tests come first, so short or empty buffers are not read past their end.
void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	const bool bLittleEndian = Size >= 2 && Buffer[0] == 0xFF && Buffer[1] == 0xFE;
	const bool bBigEndian = Size >= 2 && Buffer[0] == 0xFE && Buffer[1] == 0xFF;
	if (bLittleEndian || bBigEndian)
	{
		// Rounds down, so an odd trailing byte is ignored.
		const int32 NumUnits = (Size - 2) / 2;
		TArray<TCHAR> Units;
		Units.Reserve(NumUnits);
		for (int32 Index = 0; Index < NumUnits; ++Index)
		{
			const uint8 First = Buffer[2 + Index * 2];
			const uint8 Second = Buffer[3 + Index * 2];
			Units.Add(bLittleEndian ? TCHAR(First | (Second << 8)) : TCHAR((First << 8) | Second));
		}
		Result = FString(Units.Num(), Units.GetData());
		return;
	}
	const bool bUtf8Bom = Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF;
	const int32 Skip = bUtf8Bom ? 3 : 0;
	const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Buffer + Skip), Size - Skip);
	Result = FString(Converted.Length(), Converted.Get());
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename)
{
	return NativeFile::ReadAll(Filename, Result);
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename)
{
	TArray<uint8> Bytes;
	if (!LoadFileToArray(Bytes, Filename))
	{
		return false;
	}
	BufferToString(Result, Bytes.GetData(), Bytes.Num());
	return true;
}

// Accepts LF, CR and CRLF endings and keeps blank lines. Result is left alone if loading fails.
bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
	FString Text;
	if (!LoadFileToString(Text, Filename))
	{
		return false;
	}
	Result.Reset();
	int32 LineStart = 0;
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		if (Text[Index] != TEXT('\n') && Text[Index] != TEXT('\r'))
		{
			continue;
		}
		Result.Add(Text.Mid(LineStart, Index - LineStart));
		// Treats CRLF as one ending; otherwise the LF would add an empty line.
		if (Text[Index] == TEXT('\r') && Index + 1 < Text.Len() && Text[Index + 1] == TEXT('\n'))
		{
			++Index;
		}
		LineStart = Index + 1;
	}
	// Only unterminated text is left here, so "a\r\nb\n" gives a and b with no empty third line.
	if (LineStart < Text.Len())
	{
		Result.Add(Text.Mid(LineStart));
	}
	return true;
}

bool FFileHelper::SaveArrayToFile(TArrayView<const uint8> Array, const TCHAR* Filename, IFileManager* FileManager)
{
	return WriteFileAtomically(Array.GetData(), Array.Num(), Filename, *FileManager);
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager)
{
	// The encoded array is a temporary that lives until the call returns, which keeps the view
	// onto it valid.
	return SaveArrayToFile(EncodeString(String, EncodingOptions), Filename, FileManager);
}

// Each line gets a newline, including the last, so LoadFileToStringArray restores the same lines
// as long as none contains a line break.
bool FFileHelper::SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager)
{
	FString Joined;
	for (const FString& Line : Lines)
	{
		Joined += Line;
		Joined += TEXT('\n');
	}
	return SaveStringToFile(Joined, Filename, EncodingOptions, FileManager);
}
