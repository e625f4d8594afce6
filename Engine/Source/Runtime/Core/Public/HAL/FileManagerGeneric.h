/*
 * Declares the concrete class that implements the abstract file interface, so callers holding an
 * IFileManager reach these overrides through virtual dispatch. It adds no fields of its own.
 */
#pragma once

#include "HAL/FileManager.h"

// The file manager over the operating system's POSIX calls; the one IFileManager::Get() returns.
class CORE_API FFileManagerGeneric : public IFileManager
{
public:
	bool FileExists(const TCHAR* Filename) override;
	bool DirectoryExists(const TCHAR* Directory) override;
	bool MakeDirectory(const TCHAR* Path, bool Tree = false) override;
	// Default arguments come from the static type at the call, not from the override that runs, so
	// keep them equal to those in IFileManager.
	bool Delete(const TCHAR* Filename, bool RequireExists = false, bool EvenReadOnly = false, bool Quiet = false) override;
	bool DeleteDirectory(const TCHAR* Path, bool RequireExists = false, bool Tree = false) override;
	bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false, bool Attributes = false, bool bDoNotRetryOrError = false) override;
	uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace = true, bool EvenIfReadOnly = false, bool Attributes = false) override;
	int64 FileSize(const TCHAR* Filename) override;
	FDateTime GetTimeStamp(const TCHAR* Path) override;
	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override;
	bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor) override;
};
