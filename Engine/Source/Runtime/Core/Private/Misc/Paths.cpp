/*
 * Locates the project's directories and edits path strings. The root is found once and cached, and
 * the directory getters build on it, with a trailing slash so that names can be appended directly.
 * The saved directory can be redirected and is worked out again on each call. Path editing is
 * purely textual: relative paths are joined to a base, slashes are unified and dot segments are
 * collapsed, without resolving symbolic links. Comparison and relative-path building first convert
 * both sides to this full form.
 */
#include "Misc/Paths.h"

#include "Containers/Array.h"
#include "Containers/StringConv.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <atomic>
#include <cstdlib>
#include <limits.h>
#include <unistd.h>

namespace
{
	bool IsSlash(TCHAR Char)
	{
		return Char == TEXT('/') || Char == TEXT('\\');
	}

	int32 FindLastSlash(const FString& Path)
	{
		for (int32 Index = Path.Len() - 1; Index >= 0; --Index)
		{
			if (IsSlash(Path[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// The dot that starts the file name's extension, or INDEX_NONE.
	int32 FindExtensionDot(const FString& Path)
	{
		for (int32 Index = Path.Len() - 1; Index >= 0 && !IsSlash(Path[Index]); --Index)
		{
			if (Path[Index] == TEXT('.'))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// An empty path becomes "/".
	FString WithTrailingSlash(FString Path)
	{
		if (Path.IsEmpty() || !IsSlash(Path[Path.Len() - 1]))
		{
			Path += TEXT('/');
		}
		return Path;
	}

	// A variable set to an empty string counts as unset, and OutValue then stays unchanged.
	bool ReadEnvironment(const char* Name, FString& OutValue)
	{
		const char* Value = std::getenv(Name);
		if (!Value || !*Value)
		{
			return false;
		}
		OutValue = UTF8_TO_TCHAR(Value);
		return true;
	}

	FString CurrentWorkingDirectory()
	{
		char Buffer[PATH_MAX];
		// Falls back to the file system root, so relative paths still resolve to absolute ones.
		return getcwd(Buffer, sizeof(Buffer)) ? FString(UTF8_TO_TCHAR(Buffer)) : FString(TEXT("/"));
	}

	FString ExecutableDirectory()
	{
		char Buffer[PATH_MAX];
		// readlink does not add a terminator, so one byte is held back for it. On failure the
		// empty result makes FindRootDir skip its upward search.
		const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
		if (Length <= 0)
		{
			return FString();
		}
		Buffer[Length] = 0;
		return FPaths::GetPath(FString(UTF8_TO_TCHAR(Buffer)));
	}

	// An Engine directory alone is not enough; a Config directory or CMakeLists.txt must sit
	// beside it.
	bool IsProjectRoot(const FString& Directory)
	{
		IFileManager& FileManager = IFileManager::Get();
		if (!FileManager.DirectoryExists(*FPaths::Combine(Directory, TEXT("Engine"))))
		{
			return false;
		}
		return FileManager.DirectoryExists(*FPaths::Combine(Directory, TEXT("Config")))
			|| FileManager.FileExists(*FPaths::Combine(Directory, TEXT("CMakeLists.txt")));
	}

	// Tries the environment variable, then the executable's parent directories, then the source
	// directory fixed at build time.
	FString FindRootDir()
	{
		FString Root;
		if (ReadEnvironment("TESSARY_ROOT", Root))
		{
			return WithTrailingSlash(FPaths::ConvertRelativePathToFull(Root));
		}
		// GetPath drops one component per step and returns empty after the last one, which ends
		// the loop: /a/b, then /a, then empty.
		for (FString Directory = ExecutableDirectory(); !Directory.IsEmpty(); Directory = FPaths::GetPath(Directory))
		{
			if (IsProjectRoot(Directory))
			{
				return WithTrailingSlash(Directory);
			}
		}
		return WithTrailingSlash(FString(UTF8_TO_TCHAR(TESSARY_SOURCE_DIR)));
	}
}

FString FPaths::RootDir()
{
	// Initialized on the first call only, so later changes to the environment or working directory
	// have no effect.
	static const FString Root = FindRootDir();
	return Root;
}

FString FPaths::EngineDir()
{
	return RootDir() + TEXT("Engine/");
}

FString FPaths::EngineContentDir()
{
	return EngineDir() + TEXT("Content/");
}

FString FPaths::EngineConfigDir()
{
	return EngineDir() + TEXT("Config/");
}

FString FPaths::ProjectDir()
{
	return RootDir();
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + TEXT("Content/");
}

FString FPaths::ProjectConfigDir()
{
	return ProjectDir() + TEXT("Config/");
}

FString FPaths::SourceConfigDir()
{
	return ProjectConfigDir();
}

FString FPaths::ProjectPluginsDir()
{
	return ProjectDir() + TEXT("Plugins/");
}

FString FPaths::ProjectSavedDir()
{
	FString Override;
	// The command line wins over the environment, but an empty SavedDir= does not count and falls
	// through to it.
	const bool bFromCommandLine = FParse::Value(FCommandLine::Get(), TEXT("SavedDir="), Override) && !Override.IsEmpty();
	if (bFromCommandLine || ReadEnvironment("TESSARY_SAVED_DIR", Override))
	{
		// A relative override is resolved against the working directory, not the project
		// directory.
		return WithTrailingSlash(ConvertRelativePathToFull(Override));
	}
	return ProjectDir() + TEXT("Saved/");
}

FString FPaths::ProjectLogDir()
{
	return ProjectSavedDir() + TEXT("Logs/");
}

FString FPaths::ScreenShotDir()
{
	return ProjectSavedDir() + TEXT("Screenshots/");
}

bool FPaths::FileExists(const FString& InPath)
{
	return IFileManager::Get().FileExists(*InPath);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	return IFileManager::Get().DirectoryExists(*InPath);
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	// INDEX_NONE is -1, so a path without a slash starts at 0 and is returned whole.
	return InPath.Mid(FindLastSlash(InPath) + 1);
}

// Only the last extension goes: Map.tar.gz gives Map.tar. With bRemovePath false the directory
// part is kept.
FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	const FString Path = bRemovePath ? GetCleanFilename(InPath) : InPath;
	const int32 Dot = FindExtensionDot(Path);
	return Dot == INDEX_NONE ? Path : Path.Left(Dot);
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const int32 Dot = FindExtensionDot(InPath);
	return Dot == INDEX_NONE ? FString() : InPath.Mid(bIncludeDot ? Dot : Dot + 1);
}

// The result has no trailing slash, so both "file" and "/file" give an empty string.
FString FPaths::GetPath(const FString& InPath)
{
	const int32 Slash = FindLastSlash(InPath);
	return Slash == INDEX_NONE ? FString() : InPath.Left(Slash);
}

// Unlike SetExtension, leaves a path that has no extension as it is.
FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
	return FindExtensionDot(InPath) == INDEX_NONE ? InPath : SetExtension(InPath, InNewExtension);
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
	const int32 Dot = FindExtensionDot(InPath);
	FString Result = Dot == INDEX_NONE ? InPath : InPath.Left(Dot);
	// The new extension may come with or without its dot. An empty one just removes the old
	// extension.
	if (!InNewExtension.IsEmpty() && InNewExtension[0] != TEXT('.'))
	{
		Result += TEXT('.');
	}
	Result += InNewExtension;
	return Result;
}

// A leading slash of either kind or a drive letter with a colon makes a path rooted.
bool FPaths::IsRelative(const FString& InPath)
{
	const bool bRooted = (!InPath.IsEmpty() && IsSlash(InPath[0]))
		|| (InPath.Len() >= 2 && InPath[1] == TEXT(':') && FChar::IsAlpha(InPath[0]));
	return !bRooted;
}

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceCharInline(TEXT('\\'), TEXT('/'));
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
	NormalizeFilename(InPath);
	// Keeps "/" and "C:/" intact, since removing their slash would change what they name.
	if (InPath.Len() > 1 && InPath[InPath.Len() - 1] == TEXT('/') && InPath[InPath.Len() - 2] != TEXT(':'))
	{
		InPath.LeftChopInline(1);
	}
}

// Expects forward slashes, so normalize first. "/a/./b/../c/" becomes "/a/c/", and repeated
// slashes merge. Returns false and leaves InPath untouched if .. climbs above the first segment.
bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	const bool bAbsolute = !InPath.IsEmpty() && InPath[0] == TEXT('/');
	const bool bTrailingSlash = InPath.Len() > 1 && InPath[InPath.Len() - 1] == TEXT('/');

	TArray<FString> Segments;
	int32 SegmentStart = 0;
	// Runs one past the end so that the last segment is handled like one followed by a slash.
	for (int32 Index = 0; Index <= InPath.Len(); ++Index)
	{
		if (Index < InPath.Len() && InPath[Index] != TEXT('/'))
		{
			continue;
		}
		const FString Segment = InPath.Mid(SegmentStart, Index - SegmentStart);
		SegmentStart = Index + 1;
		if (Segment.IsEmpty() || Segment == TEXT("."))
		{
			continue;
		}
		if (Segment == TEXT(".."))
		{
			if (Segments.Num() == 0)
			{
				return false;
			}
			Segments.Pop();
			continue;
		}
		Segments.Add(Segment);
	}

	FString Result = bAbsolute ? TEXT("/") : TEXT("");
	for (int32 Index = 0; Index < Segments.Num(); ++Index)
	{
		Result += Segments[Index];
		if (Index + 1 < Segments.Num() || bTrailingSlash)
		{
			Result += TEXT('/');
		}
	}
	InPath = Result;
	return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	return ConvertRelativePathToFull(CurrentWorkingDirectory(), InPath);
}

// With base /a/b, "../c.txt" gives /a/c.txt, while a rooted InPath ignores the base. If the
// collapse fails, the path keeps its dot segments with slashes unified. BasePath should be
// absolute, or the result will not be.
FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString FullPath = IsRelative(InPath) ? Combine(BasePath, InPath) : InPath;
	NormalizeFilename(FullPath);
	CollapseRelativeDirectories(FullPath);
	return FullPath.IsEmpty() ? FString(TEXT("/")) : FullPath;
}

void FPaths::MakeStandardFilename(FString& InPath)
{
	InPath = ConvertRelativePathToFull(InPath);
}

// InRelativeTo is taken as a file, and its last component is dropped; end it with a slash to name
// a directory. From /a/d/e.txt to /a/b/c.txt only "a" is shared, so the result is ../b/c.txt.
bool FPaths::MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo)
{
	TArray<FString> Target;
	TArray<FString> Source;
	ConvertRelativePathToFull(InPath).ParseIntoArray(Target, TEXT("/"), true);
	GetPath(ConvertRelativePathToFull(FString(InRelativeTo))).ParseIntoArray(Source, TEXT("/"), true);

	int32 Common = 0;
	while (Common < Target.Num() && Common < Source.Num() && Target[Common].Equals(Source[Common], ESearchCase::CaseSensitive))
	{
		++Common;
	}
	FString Result;
	// One step up for each source directory that is not shared.
	for (int32 Index = Common; Index < Source.Num(); ++Index)
	{
		Result += TEXT("../");
	}
	for (int32 Index = Common; Index < Target.Num(); ++Index)
	{
		Result += Target[Index];
		if (Index + 1 < Target.Num())
		{
			Result += TEXT('/');
		}
	}
	InPath = Result;
	return true;
}

bool FPaths::IsSamePath(const FString& PathA, const FString& PathB)
{
	// Compares full spellings with case, so a trailing slash does not matter but two links to one
	// file differ.
	FString FullA = ConvertRelativePathToFull(PathA);
	FString FullB = ConvertRelativePathToFull(PathB);
	NormalizeDirectoryName(FullA);
	NormalizeDirectoryName(FullB);
	return FullA.Equals(FullB, ESearchCase::CaseSensitive);
}

FString FPaths::MakeValidFileName(const FString& InString, TCHAR InReplacementChar)
{
	static const TCHAR Invalid[] = TEXT("<>:\"/\\|?*");
	FString Result;
	for (int32 Index = 0; Index < InString.Len(); ++Index)
	{
		const TCHAR Char = InString[Index];
		// The control-character test comes first and also rejects zero, which Strchr would
		// otherwise match at the list's terminator.
		const bool bValid = Char >= 32 && !FCString::Strchr(Invalid, Char);
		if (bValid)
		{
			Result += Char;
		}
		else if (InReplacementChar != 0)
		{
			Result += InReplacementChar;
		}
	}
	return Result;
}

// Returns an unused name but creates nothing; the caller makes the file.
FString FPaths::CreateTempFilename(const TCHAR* Path, const TCHAR* Prefix, const TCHAR* Extension)
{
	static std::atomic<uint32> Counter{0};
	const FString Directory = Path;
	FString Filename;
	do
	{
		// The process id separates processes running at once, and the atomic counter separates
		// calls from different threads.
		const FString Name = FString::Printf(TEXT("%s%x%x%x%s"), Prefix, uint32(getpid()), Counter.fetch_add(1), FPlatformTime::Cycles(), Extension);
		Filename = Directory.IsEmpty() ? Name : Combine(Directory, Name);
	} while (IFileManager::Get().FileExists(*Filename) || IFileManager::Get().DirectoryExists(*Filename));
	return Filename;
}

FString FPaths::CombineInternal(const TCHAR** Parts, int32 NumParts)
{
	FString Result;
	for (int32 Index = 0; Index < NumParts; ++Index)
	{
		Result /= Parts[Index];
	}
	return Result;
}
