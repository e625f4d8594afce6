/*
 * Checks the file manager against a real disk by creating, listing, measuring, moving, copying and
 * deleting files and folders. Each test works inside its own FScopedTempDirectory, so the two
 * share no files. Steps within a test depend on their order, because later checks use what earlier
 * calls left behind, such as the folder tree that is listed, then linked to, then deleted.
 */
#include "HAL/FileManager.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PlatformTestHelpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
	// ASSERT_TRUE in a helper returns from the helper alone, so after a failed write the test is
	// marked failed but carries on.
	void WriteText(const FString& Filename, const TCHAR* Text)
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Filename));
	}
}

TEST(FileManagerTest, FoldersFilesAndListings)
{
	FScopedTempDirectory Dir;
	IFileManager& FileManager = IFileManager::Get();
	const FString Deep = Dir / TEXT("a/b/c");
	// The parents a and a/b do not exist yet, so the plain call fails. With the tree flag they are
	// created too, and repeating the call on an existing folder still succeeds.
	EXPECT_FALSE(FileManager.MakeDirectory(*Deep));
	ASSERT_TRUE(FileManager.MakeDirectory(*Deep, true));
	EXPECT_TRUE(FileManager.MakeDirectory(*Deep, true));
	EXPECT_TRUE(FileManager.DirectoryExists(*Deep));
	EXPECT_FALSE(FileManager.FileExists(*Deep));

	WriteText(Dir / TEXT("a/shot2.png"), TEXT("22"));
	WriteText(Dir / TEXT("a/shot1.PNG"), TEXT("1"));
	WriteText(Dir / TEXT("a/notes.txt"), TEXT("notes"));
	WriteText(Dir / TEXT("a/b/c/deep.png"), TEXT("deep"));
	EXPECT_EQ(FileManager.FileSize(*(Dir / TEXT("a/shot2.png"))), 2);
	EXPECT_EQ(FileManager.FileSize(*(Dir / TEXT("a/missing.png"))), -1);
	EXPECT_EQ(FileManager.FileSize(*(Dir / TEXT("a/b"))), -1);

	// Listings come in name order, extensions match without regard to case.
	TArray<FString> Found;
	FileManager.FindFiles(Found, *(Dir / TEXT("a")), TEXT("png"));
	EXPECT_EQ(Utf8(Found), "shot1.PNG|shot2.png");
	Found.Reset();
	FileManager.FindFiles(Found, *(Dir / TEXT("a")), TEXT(".txt"));
	EXPECT_EQ(Utf8(Found), "notes.txt");
	Found.Reset();
	FileManager.FindFiles(Found, *(Dir / TEXT("a")));
	EXPECT_EQ(Utf8(Found), "notes.txt|shot1.PNG|shot2.png");
	Found.Reset();
	FileManager.FindFiles(Found, *(Dir / TEXT("a/*")), false, true);
	EXPECT_EQ(Utf8(Found), "b");
	Found.Reset();
	FileManager.FindFiles(Found, *(Dir / TEXT("a/shot?.*")), true, false);
	EXPECT_EQ(Utf8(Found), "shot1.PNG|shot2.png");

	// Found still holds two names from the last listing, yet only three full paths are expected,
	// so the recursive search has to empty the array itself.
	FileManager.FindFilesRecursive(Found, *Dir.Get(), TEXT("*.png"), true, false);
	EXPECT_EQ(Utf8(Found), Utf8(TArray<FString>{Dir / TEXT("a/b/c/deep.png"), Dir / TEXT("a/shot1.PNG"), Dir / TEXT("a/shot2.png")}));

	// Deleting a link to a folder, even as a tree, leaves the folder and its files alone.
	const FString Link = Dir / TEXT("link");
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*(Dir / TEXT("a"))), TCHAR_TO_UTF8(*Link)), 0);
	EXPECT_TRUE(FileManager.DeleteDirectory(*Link, true, true));
	EXPECT_FALSE(FileManager.DirectoryExists(*Link));
	EXPECT_TRUE(FileManager.FileExists(*(Dir / TEXT("a/notes.txt"))));

	// A folder with content needs the tree flag. Once it is gone, deleting it again succeeds
	// unless the second argument demands that it exists.
	EXPECT_FALSE(FileManager.DeleteDirectory(*(Dir / TEXT("a"))));
	EXPECT_TRUE(FileManager.DeleteDirectory(*(Dir / TEXT("a")), true, true));
	EXPECT_FALSE(FileManager.DirectoryExists(*(Dir / TEXT("a"))));
	EXPECT_TRUE(FileManager.DeleteDirectory(*(Dir / TEXT("a"))));
	EXPECT_FALSE(FileManager.DeleteDirectory(*(Dir / TEXT("a")), true));
}

TEST(FileManagerTest, MoveCopyDeleteAndTimeStamps)
{
	FScopedTempDirectory Dir;
	IFileManager& FileManager = IFileManager::Get();
	const FString Source = Dir / TEXT("source.txt");
	const FString Other = Dir / TEXT("other.txt");
	WriteText(Source, TEXT("payload"));
	WriteText(Other, TEXT("other"));

	const FDateTime Stamp = FileManager.GetTimeStamp(*Source);
	const FDateTime Now = FDateTime::UtcNow();
	EXPECT_LE(Stamp.GetTicks(), Now.GetTicks());
	// The one-hour window catches a stamp given in local time wherever the local clock is behind
	// UTC by an hour or more.
	EXPECT_GT(Stamp.GetTicks(), Now.GetTicks() - 3600 * FDateTime::TicksPerSecond);
	EXPECT_EQ(FileManager.GetTimeStamp(*(Dir / TEXT("missing"))), FDateTime::MinValue());

	// Copy and Move take the destination first. The missing folder "copies" is created on the way.
	EXPECT_EQ(FileManager.Copy(*(Dir / TEXT("copies/copy.txt")), *Source), uint32(COPY_OK));
	EXPECT_EQ(FileManager.Copy(*Other, *Source, false), uint32(COPY_Fail));
	EXPECT_EQ(FileManager.Copy(*(Dir / TEXT("x")), *(Dir / TEXT("missing"))), uint32(COPY_Fail));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *(Dir / TEXT("copies/copy.txt"))));
	EXPECT_EQ(Utf8(Text), "payload");

	// The refused move must leave the source in place, because the next line moves it.
	EXPECT_FALSE(FileManager.Move(*Other, *Source, false));
	EXPECT_TRUE(FileManager.Move(*(Dir / TEXT("moved/here.txt")), *Source));
	EXPECT_FALSE(FileManager.FileExists(*Source));
	EXPECT_TRUE(FileManager.Move(*Other, *(Dir / TEXT("moved/here.txt"))));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Other));
	EXPECT_EQ(Utf8(Text), "payload");

	EXPECT_TRUE(FileManager.Delete(*Other));
	EXPECT_TRUE(FileManager.Delete(*Other));
	EXPECT_FALSE(FileManager.Delete(*Other, true));
	// A missing path would pass here, as the second Delete above shows, so the failure comes from
	// the path being a folder.
	EXPECT_FALSE(FileManager.Delete(*(Dir / TEXT("moved"))));
}
