/*
 * Finds files and folders by wildcard on top of the directory walks. Each search wraps the
 * caller's array and a pattern in a FMatchingVisitor and hands it to IterateDirectory or
 * IterateDirectoryRecursively, which calls Visit for the entries. The pattern is compared with the
 * bare name, not the folder part. Results are added to what the array already holds, unless the
 * recursive search is told to clear it.
 */
#include "HAL/FileManager.h"

#include "Misc/Char.h"
#include "Misc/Paths.h"

namespace
{
	// '*' matches any run of characters, '?' any one; letters match either case.
	bool MatchesWildcard(const TCHAR* Name, const TCHAR* Pattern)
	{
		const TCHAR* StarPattern = nullptr;
		const TCHAR* StarName = nullptr;
		while (*Name)
		{
			if (*Pattern == TEXT('*'))
			{
				StarPattern = ++Pattern;
				StarName = Name;
			}
			else if (*Pattern == TEXT('?') || FChar::ToLower(*Pattern) == FChar::ToLower(*Name))
			{
				++Pattern;
				++Name;
			}
			else if (StarPattern)
			{
				// Goes back to the last star and lets it take one more character. With "aab"
				// against "*ab", 'b' fails on the second 'a', so matching starts again there with
				// the star covering the first.
				Pattern = StarPattern;
				Name = ++StarName;
			}
			else
			{
				return false;
			}
		}
		while (*Pattern == TEXT('*'))
		{
			++Pattern;
		}
		return *Pattern == 0;
	}

	// "*.*" keeps its old meaning of every entry, names without a dot included.
	FString EffectivePattern(const FString& Pattern)
	{
		return Pattern == TEXT("*.*") ? FString(TEXT("*")) : Pattern;
	}

	class FMatchingVisitor : public FDirectoryVisitor
	{
	public:
		FMatchingVisitor(TArray<FString>& InResult, const FString& InPattern, bool bInFiles, bool bInDirectories, bool bInFullPaths)
			: Result(InResult), Pattern(EffectivePattern(InPattern)), bFiles(bInFiles), bDirectories(bInDirectories), bFullPaths(bInFullPaths)
		{
		}

		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
		{
			const FString Name = FPaths::GetCleanFilename(FilenameOrDirectory);
			if ((bIsDirectory ? bDirectories : bFiles) && MatchesWildcard(*Name, *Pattern))
			{
				Result.Add(bFullPaths ? FString(FilenameOrDirectory) : Name);
			}
			// An entry that does not match must not end the walk, as false would.
			return true;
		}

	private:
		TArray<FString>& Result;
		FString Pattern;
		bool bFiles;
		bool bDirectories;
		bool bFullPaths;
	};
}

void IFileManager::FindFiles(TArray<FString>& FileNames, const TCHAR* Wildcard, bool Files, bool Directories)
{
	const FString Path = Wildcard;
	FMatchingVisitor Visitor(FileNames, FPaths::GetCleanFilename(Path), Files, Directories, false);
	const FString Directory = FPaths::GetPath(Path);
	IterateDirectory(Directory.IsEmpty() ? TEXT(".") : *Directory, Visitor);
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	if (!Directory || !*Directory)
	{
		return;
	}
	FString Pattern = FileExtension ? FileExtension : TEXT("");
	if (Pattern.IsEmpty())
	{
		Pattern = TEXT("*");
	}
	else if (!Pattern.Contains(TEXT("*")))
	{
		// Both "txt" and ".txt" become "*.txt"; an extension that contains a star is used as
		// given.
		Pattern = (Pattern[0] == TEXT('.') ? TEXT("*") : TEXT("*.")) + Pattern;
	}
	FMatchingVisitor Visitor(FoundFiles, Pattern, true, false, false);
	IterateDirectory(Directory, Visitor);
}

void IFileManager::FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Wildcard, bool Files, bool Directories, bool bClearFileNames)
{
	if (bClearFileNames)
	{
		FileNames.Reset();
	}
	FMatchingVisitor Visitor(FileNames, Wildcard, Files, Directories, true);
	IterateDirectoryRecursively(StartDirectory, Visitor);
}
