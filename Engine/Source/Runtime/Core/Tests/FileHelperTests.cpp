/*
 * Checks how files are saved and loaded: the exact bytes each text encoding leaves on disk, how
 * loaded bytes turn back into text and lines, and that a failed save leaves the old file
 * untouched. Each test that writes works in its own temporary directory. Failed renames are
 * provoked by passing in a file manager whose Move refuses.
 */
#include "Misc/FileHelper.h"

#include "HAL/FileManagerGeneric.h"
#include "Misc/Paths.h"
#include "PlatformTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	using EEncodingOptions = FFileHelper::EEncodingOptions;

	std::vector<uint8> ReadBytes(const FString& Filename)
	{
		TArray<uint8> Bytes;
		// A fatal assertion needs a function returning void, so this one only records the failure
		// and goes on.
		EXPECT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Filename));
		return std::vector<uint8>(Bytes.GetData(), Bytes.GetData() + Bytes.Num());
	}

	TArray<FString> FilesIn(const FString& Directory)
	{
		TArray<FString> Names;
		IFileManager::Get().FindFiles(Names, *Directory);
		return Names;
	}

	// A file system whose renames fail, as a full disk or a crash between write and rename would leave them.
	class FFailingMoveFileManager : public FFileManagerGeneric
	{
	public:
		bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes, bool bDoNotRetryOrError) override
		{
			return false;
		}
	};
}

TEST(FileHelperTest, EncodingsRoundTrip)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Text;
		EEncodingOptions Encoding;
		// The exact content expected on disk, including any byte order mark.
		std::vector<uint8> Bytes;
	};
	// "é" is U+00E9, "☃" U+2603, and U+1F600 a surrogate pair.
	const FCase Cases[] = {
		{"ascii stays plain", TEXT("Hi\n"), EEncodingOptions::AutoDetect, {'H', 'i', '\n'}},
		{"non-ascii becomes UTF-16", TEXT("\u00E9\u2603"), EEncodingOptions::AutoDetect, {0xFF, 0xFE, 0xE9, 0x00, 0x03, 0x26}},
		{"forced UTF-16", TEXT("A"), EEncodingOptions::ForceUnicode, {0xFF, 0xFE, 'A', 0x00}},
		{"UTF-8 with mark", TEXT("\u00E9"), EEncodingOptions::ForceUTF8, {0xEF, 0xBB, 0xBF, 0xC3, 0xA9}},
		{"UTF-8 without mark", TEXT("\U0001F600"), EEncodingOptions::ForceUTF8WithoutBOM, {0xF0, 0x9F, 0x98, 0x80}},
		{"Latin-1", TEXT("\u00E9"), EEncodingOptions::ForceAnsi, {0xE9}},
	};
	FScopedTempDirectory Dir;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The same name serves all cases, so each save must also fully replace the file before it.
		const FString Filename = Dir / TEXT("text.txt");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *Filename, Case.Encoding));
		EXPECT_EQ(ReadBytes(Filename), Case.Bytes);
		// The Latin-1 file carries no mark, and unmarked bytes are read as UTF-8, so its text
		// would not come back the same.
		if (Case.Encoding != EEncodingOptions::ForceAnsi)
		{
			FString Loaded;
			ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Filename));
			EXPECT_EQ(Utf8(Loaded), Utf8(Case.Text));
		}
	}
}

TEST(FileHelperTest, BufferToStringReadsByteOrderMarks)
{
	struct FCase
	{
		const char* Name;
		std::vector<uint8> Bytes;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{"UTF-16 big endian", {0xFE, 0xFF, 0x00, 'o', 0x26, 0x03}, TEXT("o\u2603")},
		{"UTF-16 little endian, odd byte dropped", {0xFF, 0xFE, 'o', 0x00, 0x41}, TEXT("o")},
		{"UTF-8 mark skipped", {0xEF, 0xBB, 0xBF, 'o', 'k'}, TEXT("ok")},
		{"no mark means UTF-8", {0xC3, 0xA9}, TEXT("\u00E9")},
		{"a bad byte is replaced", {'a', 0xFF, 'b'}, TEXT("a\uFFFDb")},
		{"empty", {}, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Starts with old text to show that the result is replaced, not appended to, even when the
		// input has no bytes.
		FString Result = TEXT("old");
		// For the empty case the vector's pointer may be null, so the size of zero must be enough
		// to prevent a read.
		FFileHelper::BufferToString(Result, Case.Bytes.data(), int32(Case.Bytes.size()));
		EXPECT_EQ(Utf8(Result), Utf8(Case.Expected));
	}
}

TEST(FileHelperTest, StringArraysKeepEmptyLinesAndAnyLineEnd)
{
	FScopedTempDirectory Dir;
	const FString Filename = Dir / TEXT("lines.txt");
	// Mixes the three line ends: a carriage return with line feed counts as one break, two line
	// feeds in a row leave an empty line between them, and a lone carriage return also ends a
	// line.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("one\r\ntwo\n\nfour\rfive"), *Filename));
	TArray<FString> Lines;
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *Filename));
	EXPECT_EQ(Utf8(Lines), "one|two||four|five");

	ASSERT_TRUE(FFileHelper::SaveStringArrayToFile({TEXT("PASS a"), TEXT(""), TEXT("FAIL b")}, *Filename));
	// Every line gets a line feed, the last one included. Loading must not turn that final one
	// into an extra empty line.
	EXPECT_EQ(ReadBytes(Filename), (std::vector<uint8>{'P', 'A', 'S', 'S', ' ', 'a', '\n', '\n', 'F', 'A', 'I', 'L', ' ', 'b', '\n'}));
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *Filename));
	EXPECT_EQ(Utf8(Lines), "PASS a||FAIL b");

	EXPECT_FALSE(FFileHelper::LoadFileToStringArray(Lines, *(Dir / TEXT("missing.txt"))));
	FString Text;
	// A directory exists but cannot be read as a file, so this has to fail as well.
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Dir.Get()));
}

TEST(FileHelperTest, SavesAreAtomic)
{
	FScopedTempDirectory Dir;
	const FString Folder = Dir / TEXT("SaveGames/Deep");
	const FString Filename = Folder / TEXT("slot.sav");

	// Missing folders are made, and nothing but the file is left beside it.
	const TArray<uint8> First = {1, 2, 3};
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(First, *Filename));
	EXPECT_EQ(ReadBytes(Filename), (std::vector<uint8>{1, 2, 3}));
	EXPECT_EQ(Utf8(FilesIn(Folder)), "slot.sav");

	// A save whose rename fails reports it, keeps the old file whole and removes its temporary file.
	FFailingMoveFileManager FailingFileManager;
	// Longer than the first content and with different values, so even a partial overwrite would
	// show in the bytes read back.
	const TArray<uint8> Second = {9, 9, 9, 9};
	EXPECT_FALSE(FFileHelper::SaveArrayToFile(Second, *Filename, &FailingFileManager));
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("text"), *Filename, EEncodingOptions::AutoDetect, &FailingFileManager));
	EXPECT_EQ(ReadBytes(Filename), (std::vector<uint8>{1, 2, 3}));
	EXPECT_EQ(Utf8(FilesIn(Folder)), "slot.sav");

	// A save into a path that is a folder fails the same clean way.
	EXPECT_FALSE(FFileHelper::SaveArrayToFile(Second, *Folder));
	// The parent folder is listed because a leftover temporary file would lie beside the target
	// path.
	EXPECT_EQ(Utf8(FilesIn(Dir / TEXT("SaveGames"))), "");
}
