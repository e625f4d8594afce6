/*
 * Checks the path helpers in FPaths: splitting names, changing extensions, joining, normalising
 * and making paths relative, and then the project folders built on them. Most string helpers are
 * driven by tables of inputs and expected results. The saved-folder test changes the process
 * command line and an environment variable, so a scoped helper sets them for one block and
 * restores them when it ends. Tests that need real folders use temporary directories.
 */
#include "Misc/Paths.h"

#include "Misc/CommandLine.h"
#include "PlatformTestHelpers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace
{
	// Sets the command line and TESSARY_SAVED_DIR for one test, and puts both back afterwards.
	class FScopedSavedDirInputs
	{
	public:
		// A null Environment removes the variable, which is different from setting it to an empty
		// string.
		FScopedSavedDirInputs(const TCHAR* CommandLine, const char* Environment)
			: OldCommandLine(FCommandLine::Get())
		{
			const char* Old = getenv("TESSARY_SAVED_DIR");
			bHadEnvironment = Old != nullptr;
			// The text is copied because a later setenv or unsetenv may invalidate the pointer
			// from getenv.
			OldEnvironment = Old ? Old : "";
			FCommandLine::Set(CommandLine);
			Environment ? setenv("TESSARY_SAVED_DIR", Environment, 1) : unsetenv("TESSARY_SAVED_DIR");
		}

		~FScopedSavedDirInputs()
		{
			FCommandLine::Set(*OldCommandLine);
			bHadEnvironment ? setenv("TESSARY_SAVED_DIR", OldEnvironment.c_str(), 1) : unsetenv("TESSARY_SAVED_DIR");
		}

	private:
		FString OldCommandLine;
		std::string OldEnvironment;
		// Records whether the variable existed, since OldEnvironment is empty both when it was
		// unset and when it was set to nothing.
		bool bHadEnvironment = false;
	};
}

TEST(PathsTest, FilenameHelpers)
{
	struct FCase
	{
		const TCHAR* Path;
		const char* Clean;
		const char* Base;
		const char* BaseWithPath;
		const char* Extension;
		const char* Folder;
	};
	// Only a dot after the last separator starts an extension, so "dir.v2/name" has none, and only
	// the last dot counts, so "c.tar.gz" has the base "c.tar". A trailing slash means an empty
	// file name, and ".hidden" is an extension with an empty base.
	const FCase Cases[] = {
		{TEXT("/a/b/c.txt"), "c.txt", "c", "/a/b/c", "txt", "/a/b"},
		{TEXT("a\\b\\c.tar.gz"), "c.tar.gz", "c.tar", "a\\b\\c.tar", "gz", "a\\b"},
		{TEXT("dir.v2/name"), "name", "name", "dir.v2/name", "", "dir.v2"},
		{TEXT("noext"), "noext", "noext", "noext", "", ""},
		{TEXT("folder/"), "", "", "folder/", "", "folder"},
		{TEXT(".hidden"), ".hidden", "", "", "hidden", ""},
	};
	for (const FCase& Case : Cases)
	{
		// Adds the row's path to each failure message, since the checks below do not name it.
		SCOPED_TRACE(Utf8(Case.Path));
		EXPECT_EQ(Utf8(FPaths::GetCleanFilename(Case.Path)), Case.Clean);
		EXPECT_EQ(Utf8(FPaths::GetBaseFilename(Case.Path)), Case.Base);
		// Passing false keeps the folder part and still removes the extension.
		EXPECT_EQ(Utf8(FPaths::GetBaseFilename(Case.Path, false)), Case.BaseWithPath);
		EXPECT_EQ(Utf8(FPaths::GetExtension(Case.Path)), Case.Extension);
		EXPECT_EQ(Utf8(FPaths::GetPath(Case.Path)), Case.Folder);
	}
	// Passing true includes the dot, but a path without an extension still gives an empty string,
	// not a lone dot.
	EXPECT_EQ(Utf8(FPaths::GetExtension(TEXT("a/b.png"), true)), ".png");
	EXPECT_EQ(Utf8(FPaths::GetExtension(TEXT("a.b/c"), true)), "");
}

TEST(PathsTest, ExtensionChanges)
{
	EXPECT_EQ(Utf8(FPaths::ChangeExtension(TEXT("shots/a.bmp"), TEXT("png"))), "shots/a.png");
	EXPECT_EQ(Utf8(FPaths::ChangeExtension(TEXT("shots/a.bmp"), TEXT(".png"))), "shots/a.png");
	// ChangeExtension only replaces an extension that is there, and the dot in the folder name is
	// not one. SetExtension, below, adds it when missing.
	EXPECT_EQ(Utf8(FPaths::ChangeExtension(TEXT("shots.v1/a"), TEXT("png"))), "shots.v1/a");
	EXPECT_EQ(Utf8(FPaths::SetExtension(TEXT("shots.v1/a"), TEXT("png"))), "shots.v1/a.png");
	// An empty extension takes the dot away too.
	EXPECT_EQ(Utf8(FPaths::SetExtension(TEXT("a.sav"), TEXT(""))), "a");
}

TEST(PathsTest, CombineAndNormalise)
{
	EXPECT_EQ(Utf8(FPaths::Combine(TEXT("a"), TEXT("b"), TEXT("c.txt"))), "a/b/c.txt");
	// The slashes on both sides of the join become one.
	EXPECT_EQ(Utf8(FPaths::Combine(FString(TEXT("a/")), TEXT("/b"))), "a/b");
	// An empty first part adds nothing.
	EXPECT_EQ(Utf8(FPaths::Combine(TEXT(""), TEXT("/abs"))), "/abs");

	struct FCase
	{
		const TCHAR* In;
		// False means that a ".." climbs above the start of the path, in which case the path must
		// come back unchanged.
		bool bCollapses;
		const char* Collapsed;
	};
	// In "/a/../../b" the first ".." cancels a and the second has nothing left to cancel, so the
	// call fails without keeping the half-done result. "a/.." cancels completely and succeeds with
	// an empty path.
	const FCase Cases[] = {
		{TEXT("/a/b/../c"), true, "/a/c"},
		{TEXT("a/./b//c/"), true, "a/b/c/"},
		{TEXT("/a/b/../../"), true, "/"},
		{TEXT("a/.."), true, ""},
		{TEXT("../a"), false, "../a"},
		{TEXT("/a/../../b"), false, "/a/../../b"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.In));
		FString Path = Case.In;
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bCollapses);
		EXPECT_EQ(Utf8(Path), Case.Collapsed);
	}

	FString Directory = TEXT("C:\\work\\dir\\");
	FPaths::NormalizeDirectoryName(Directory);
	EXPECT_EQ(Utf8(Directory), "C:/work/dir");
	// The trailing slash is normally removed, but the root consists of nothing else and has to
	// keep it.
	FString Root = TEXT("/");
	FPaths::NormalizeDirectoryName(Root);
	EXPECT_EQ(Utf8(Root), "/");

	EXPECT_TRUE(FPaths::IsRelative(TEXT("a/b")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("/a/b")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("C:/a")));
	// From /base/dir, ".." goes up to /base, then x is entered and "." is ignored.
	EXPECT_EQ(Utf8(FPaths::ConvertRelativePathToFull(TEXT("/base/dir"), TEXT("../x/./y.txt"))), "/base/x/y.txt");
	EXPECT_EQ(Utf8(FPaths::ConvertRelativePathToFull(TEXT("/base"), TEXT("/abs\\file"))), "/abs/file");
}

TEST(PathsTest, RelativePathsAndComparison)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* RelativeTo;
		const char* Expected;
	};
	// The text after the last slash of RelativeTo counts as a file name. From
	// /root/Saved/Shots/x.png the start is therefore Shots, and two steps up reach /root. Case
	// matters: a and A are different folders, hence "../a".
	const FCase Cases[] = {
		{TEXT("/root/Saved/Shots/a.png"), TEXT("/root/Saved/"), "Shots/a.png"},
		{TEXT("/root/Content/Maps/m.map"), TEXT("/root/Saved/Shots/x.png"), "../../Content/Maps/m.map"},
		{TEXT("/root/a"), TEXT("/root/A/"), "../a"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.Path));
		FString Path = Case.Path;
		EXPECT_TRUE(FPaths::MakePathRelativeTo(Path, Case.RelativeTo));
		EXPECT_EQ(Utf8(Path), Case.Expected);
	}

	EXPECT_TRUE(FPaths::IsSamePath(TEXT("/a/b/../c/"), TEXT("/a/c")));
	EXPECT_FALSE(FPaths::IsSamePath(TEXT("/a/c"), TEXT("/a/C")));

	FString Standard = TEXT("/a\\b/./c/../d.txt");
	FPaths::MakeStandardFilename(Standard);
	EXPECT_EQ(Utf8(Standard), "/a/b/d.txt");

	// Without a replacement character the forbidden characters and the tab are removed; with one,
	// as below, each is swapped for it. Spaces stay.
	EXPECT_EQ(Utf8(FPaths::MakeValidFileName(TEXT("a<b>:c\"d/e\\f|g?h*i\tj"))), "abcdefghij");
	EXPECT_EQ(Utf8(FPaths::MakeValidFileName(TEXT("seed 1/2"), TEXT('_'))), "seed 1_2");
}

TEST(PathsTest, ProjectFoldersHangOffTheRoot)
{
	const FString Root = FPaths::RootDir();
	// Asserted because the checks below build their expected paths from Root.
	ASSERT_FALSE(FPaths::IsRelative(Root));
	EXPECT_EQ(Root[Root.Len() - 1], TEXT('/'));
	// The engine folder must exist on disk; the folders below are only compared as text.
	EXPECT_TRUE(FPaths::DirectoryExists(FPaths::EngineDir()));
	EXPECT_EQ(Utf8(FPaths::EngineConfigDir()), Utf8(Root + TEXT("Engine/Config/")));
	EXPECT_EQ(Utf8(FPaths::ProjectConfigDir()), Utf8(Root + TEXT("Config/")));
	EXPECT_EQ(Utf8(FPaths::ProjectContentDir()), Utf8(Root + TEXT("Content/")));
	EXPECT_EQ(Utf8(FPaths::ProjectPluginsDir()), Utf8(Root + TEXT("Plugins/")));
}

TEST(PathsTest, SavedFolderOverrides)
{
	// Two different folders make it visible which source supplied the result.
	FScopedTempDirectory CommandLineDir;
	FScopedTempDirectory EnvironmentDir;
	const FString FromCommandLine = CommandLineDir.Get() + TEXT("/");
	const FString FromEnvironment = EnvironmentDir.Get() + TEXT("/");
	const std::string EnvironmentValue = Utf8(EnvironmentDir.Get());
	// The quotes keep the value whole if the temporary path contains a space.
	const FString SwitchLine = TEXT("-game -SavedDir=\"") + CommandLineDir.Get() + TEXT("\" -log");
	{
		// Each block ends the life of its Inputs, so the old values are back before the next block
		// sets its own.
		FScopedSavedDirInputs Inputs(TEXT("-game"), nullptr);
		EXPECT_EQ(Utf8(FPaths::ProjectSavedDir()), Utf8(FPaths::RootDir() + TEXT("Saved/")));
	}
	{
		// An empty switch is no override.
		FScopedSavedDirInputs Inputs(TEXT("-game -SavedDir="), EnvironmentValue.c_str());
		EXPECT_EQ(Utf8(FPaths::ProjectSavedDir()), Utf8(FromEnvironment));
	}
	{
		// With both sources set, the command line wins over the environment, and the screenshot
		// and log folders follow it.
		FScopedSavedDirInputs Inputs(*SwitchLine, EnvironmentValue.c_str());
		EXPECT_EQ(Utf8(FPaths::ProjectSavedDir()), Utf8(FromCommandLine));
		EXPECT_EQ(Utf8(FPaths::ScreenShotDir()), Utf8(FromCommandLine + TEXT("Screenshots/")));
		EXPECT_EQ(Utf8(FPaths::ProjectLogDir()), Utf8(FromCommandLine + TEXT("Logs/")));
	}
	{
		// A relative override is taken from the working directory, and ends up absolute.
		FScopedSavedDirInputs Inputs(TEXT("-SavedDir=rel/../Saved2"), nullptr);
		// "rel/.." cancels out and leaves Saved2 under the working directory; the closing slash is
		// added.
		EXPECT_EQ(Utf8(FPaths::ProjectSavedDir()), Utf8(FPaths::ConvertRelativePathToFull(TEXT("Saved2")) + TEXT("/")));
	}
}

TEST(PathsTest, TempFilenamesAreFreshAndInTheFolder)
{
	FScopedTempDirectory Dir;
	const FString First = FPaths::CreateTempFilename(*Dir.Get(), TEXT("save."), TEXT(".tmp"));
	const FString Second = FPaths::CreateTempFilename(*Dir.Get(), TEXT("save."), TEXT(".tmp"));
	// Both calls had the same arguments, so the difference has to come from the generated part of
	// the name.
	EXPECT_NE(Utf8(First), Utf8(Second));
	EXPECT_EQ(Utf8(FPaths::GetPath(First)), Utf8(Dir.Get()));
	EXPECT_TRUE(FPaths::GetCleanFilename(First).StartsWith(TEXT("save."), ESearchCase::CaseSensitive));
	EXPECT_EQ(Utf8(FPaths::GetExtension(First, true)), ".tmp");
	// Only a name is produced; creating the file is left to the caller.
	EXPECT_FALSE(FPaths::FileExists(First));
}
