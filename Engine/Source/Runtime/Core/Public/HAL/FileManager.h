#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"

enum ECopyResult
{
	COPY_OK = 0,
	COPY_Fail = 1,
};

// Receives each entry of a folder walk; returning false stops the walk.
class CORE_API FDirectoryVisitor
{
public:
	virtual ~FDirectoryVisitor() = default;
	virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) = 0;
};

// The file system as the engine sees it. Paths are TCHAR strings, UTF-8 only at the operating-system boundary;
// relative paths are relative to the current working directory. Every function fails quietly.
class CORE_API IFileManager
{
public:
	virtual ~IFileManager() = default;

	static IFileManager& Get();

	virtual bool FileExists(const TCHAR* Filename) = 0;
	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	// True when the folder exists afterwards; Tree creates missing parents too.
	virtual bool MakeDirectory(const TCHAR* Path, bool Tree = false) = 0;
	// True when the file is gone afterwards (false for a missing file only with RequireExists).
	virtual bool Delete(const TCHAR* Filename, bool RequireExists = false, bool EvenReadOnly = false, bool Quiet = false) = 0;
	// Tree deletes everything inside; without it only an empty folder goes.
	virtual bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false) = 0;
	// Renames Src to Dest (atomically on one file system), creating Dest's folder.
	virtual bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false, bool Attributes = false, bool bDoNotRetryOrError = false) = 0;
	// Returns an ECopyResult.
	virtual uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false, bool Attributes = false) = 0;
	// -1 when there is no such file.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	// The last modification time in UTC, FDateTime::MinValue() when there is no such file or folder.
	virtual FDateTime GetTimeStamp(const TCHAR* Path) = 0;
	// Visits the folder's entries by full path, in name order so that every machine sees the same sequence.
	virtual bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) = 0;
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor) = 0;

	// Appends the clean names of the entries that match Wildcard ("Folder/*.png"; '*' and '?', ignoring case).
	void FindFiles(TArray<FString>& FileNames, const TCHAR* Wildcard, bool Files, bool Directories);
	// Appends the clean names of the files in Directory with the extension ("png", ".png" or a pattern such as
	// "*.p?g"); all files when it is null or empty.
	void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension = nullptr);
	// Full paths of the matching entries below StartDirectory, at any depth.
	void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Wildcard, bool Files, bool Directories, bool bClearFileNames = true);
};
