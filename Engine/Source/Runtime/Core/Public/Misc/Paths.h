#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Where the engine, the project and its saved files live, and the path-string helpers everyone shares.
// Folder functions return absolute paths that end in '/'. The project shares its root with the engine:
// <root>/Engine, <root>/Content, <root>/Config, <root>/Plugins.
class CORE_API FPaths
{
public:
	// TESSARY_ROOT when set; else the nearest folder above the executable that holds Engine/ and Config/
	// (or Engine/ beside a CMakeLists.txt); else the source tree the binary was built from.
	static FString RootDir();
	static FString EngineDir();
	static FString EngineContentDir();
	static FString EngineConfigDir();
	static FString ProjectDir();
	static FString ProjectContentDir();
	static FString ProjectConfigDir();
	static FString SourceConfigDir();
	static FString ProjectPluginsDir();
	// -SavedDir=<path> on the command line, else TESSARY_SAVED_DIR, else <root>/Saved/. Read on every call, so
	// a test that changes either sees its own folder.
	static FString ProjectSavedDir();
	static FString ProjectLogDir();
	static FString ScreenShotDir();

	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);

	// "a/b/c.txt" -> "c.txt"
	static FString GetCleanFilename(const FString& InPath);
	// "a/b/c.txt" -> "c", or "a/b/c" without bRemovePath
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	// "a/b/c.txt" -> "txt", or ".txt" with bIncludeDot; "" when the file name has no dot
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	// "a/b/c.txt" -> "a/b"
	static FString GetPath(const FString& InPath);
	// Replaces an existing extension; a path without one is returned unchanged.
	static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
	// Replaces the extension, or adds it when there is none.
	static FString SetExtension(const FString& InPath, const FString& InNewExtension);

	static bool IsRelative(const FString& InPath);
	// Backslashes become slashes.
	static void NormalizeFilename(FString& InPath);
	// As NormalizeFilename, and drops one trailing slash (but keeps "/" itself).
	static void NormalizeDirectoryName(FString& InPath);
	// Resolves "." and ".." segments and doubled slashes; false, leaving InPath alone, when a ".." would climb
	// above the start of the path.
	static bool CollapseRelativeDirectories(FString& InPath);
	// Relative paths are taken from the current working directory, as the operating system opens them.
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);
	// The absolute, normalised, collapsed form, so that two spellings of one file compare equal.
	static void MakeStandardFilename(FString& InPath);
	// Rewrites InPath relative to InRelativeTo, which names a file or, ending in '/', a folder.
	static bool MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo);
	// Case-sensitive, as the file system is.
	static bool IsSamePath(const FString& PathA, const FString& PathB);
	// Drops (or replaces with InReplacementChar) the characters a file name cannot hold: control characters
	// and <>:"/\|?*
	static FString MakeValidFileName(const FString& InString, TCHAR InReplacementChar = 0);
	// A file name in Path that does not exist yet: Path/<Prefix><unique><Extension>.
	static FString CreateTempFilename(const TCHAR* Path, const TCHAR* Prefix = TEXT(""), const TCHAR* Extension = TEXT(".tmp"));

	// Joins with single slashes: Combine(TEXT("a"), Name, TEXT("b.txt")) -> "a/<Name>/b.txt".
	template <typename... PathTypes>
	static FString Combine(const PathTypes&... InPaths)
	{
		const TCHAR* Parts[] = {ToTCharPtr(InPaths)...};
		return CombineInternal(Parts, int32(sizeof...(InPaths)));
	}

private:
	static const TCHAR* ToTCharPtr(const TCHAR* Part) { return Part; }
	static const TCHAR* ToTCharPtr(const FString& Part) { return *Part; }
	static FString CombineInternal(const TCHAR** Parts, int32 NumParts);
};
