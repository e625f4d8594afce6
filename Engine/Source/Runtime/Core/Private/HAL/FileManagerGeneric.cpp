/*
 * Implements the file manager with POSIX calls, converting paths to UTF-8 for them. Existence
 * checks follow symbolic links through stat, while IsRealDirectory uses lstat, which lets deletion
 * and the recursive walk tell a linked folder from a real one. Move and Copy create the parent
 * folders of the target through MakeDirectory. The walks read a folder's full list of names before
 * they call the visitor, so no directory handle stays open during the calls.
 */
#include "HAL/FileManagerGeneric.h"

#include "Containers/StringConv.h"
#include "HAL/NativeFile.h"
#include "Misc/Paths.h"

#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	bool StatPath(const TCHAR* Path, struct stat& OutInfo)
	{
		// A null or empty path and any failure of stat count as not existing.
		return Path && *Path && stat(TCHAR_TO_UTF8(Path), &OutInfo) == 0;
	}

	// The entries of one folder without "." and "..", sorted by name.
	bool ListDirectory(const FString& Directory, TArray<FString>& OutNames)
	{
		DIR* Handle = opendir(TCHAR_TO_UTF8(*Directory));
		if (!Handle)
		{
			return false;
		}
		while (const dirent* Entry = readdir(Handle))
		{
			const ANSICHAR* Name = Entry->d_name;
			if ((Name[0] == '.' && Name[1] == 0) || (Name[0] == '.' && Name[1] == '.' && Name[2] == 0))
			{
				continue;
			}
			OutNames.Add(FString(UTF8_TO_TCHAR(Name)));
		}
		closedir(Handle);
		// readdir promises no order, so sorting makes walks repeatable.
		OutNames.Sort([](const FString& A, const FString& B) { return FCString::Strcmp(*A, *B) < 0; });
		return true;
	}

	FString JoinEntry(const TCHAR* Directory, const FString& Name)
	{
		return FPaths::Combine(Directory, Name);
	}

	bool IsRealDirectory(const TCHAR* Path)
	{
		struct stat Info;
		return lstat(TCHAR_TO_UTF8(Path), &Info) == 0 && S_ISDIR(Info.st_mode);
	}
}

IFileManager& IFileManager::Get()
{
	static FFileManagerGeneric Instance;
	return Instance;
}

bool FFileManagerGeneric::FileExists(const TCHAR* Filename)
{
	struct stat Info;
	return StatPath(Filename, Info) && S_ISREG(Info.st_mode);
}

bool FFileManagerGeneric::DirectoryExists(const TCHAR* Directory)
{
	struct stat Info;
	return StatPath(Directory, Info) && S_ISDIR(Info.st_mode);
}

bool FFileManagerGeneric::MakeDirectory(const TCHAR* Path, bool Tree)
{
	if (!Path || !*Path)
	{
		return false;
	}
	if (DirectoryExists(Path))
	{
		return true;
	}
	FString Directory = Path;
	FPaths::NormalizeDirectoryName(Directory);
	if (Tree)
	{
		// The recursion ends at a folder that exists or at an empty parent, so "a/b/c" makes "a",
		// then "a/b", then the last one.
		const FString Parent = FPaths::GetPath(Directory);
		if (!Parent.IsEmpty() && !MakeDirectory(*Parent, true))
		{
			return false;
		}
	}
	// Another process may create the folder between the check and mkdir.
	return mkdir(TCHAR_TO_UTF8(*Directory), 0755) == 0 || (errno == EEXIST && DirectoryExists(*Directory));
}

bool FFileManagerGeneric::Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool Quiet)
{
	if (!FileExists(Filename))
	{
		// A missing file is a success unless RequireExists is set, but a folder of that name is a
		// failure.
		return !RequireExists && !DirectoryExists(Filename);
	}
	return unlink(TCHAR_TO_UTF8(Filename)) == 0;
}

bool FFileManagerGeneric::DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree)
{
	if (!DirectoryExists(Path))
	{
		return !RequireExists && !FileExists(Path);
	}
	// A link to a folder goes, never what it points at.
	if (!IsRealDirectory(Path))
	{
		return unlink(TCHAR_TO_UTF8(Path)) == 0;
	}
	if (Tree)
	{
		TArray<FString> Names;
		ListDirectory(Path, Names);
		for (const FString& Name : Names)
		{
			const FString Entry = JoinEntry(Path, Name);
			// A link to a folder is removed, never followed.
			const bool bDeleted = IsRealDirectory(*Entry) ? DeleteDirectory(*Entry, false, true) : unlink(TCHAR_TO_UTF8(*Entry)) == 0;
			// Stops at the first failure; entries removed before it stay removed.
			if (!bDeleted)
			{
				return false;
			}
		}
	}
	// rmdir only takes an empty folder, so without Tree a folder with contents is left alone and
	// false is returned.
	return rmdir(TCHAR_TO_UTF8(Path)) == 0;
}

bool FFileManagerGeneric::Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes, bool bDoNotRetryOrError)
{
	if (!FileExists(Src) && !DirectoryExists(Src))
	{
		return false;
	}
	if (!Replace && (FileExists(Dest) || DirectoryExists(Dest)))
	{
		return false;
	}
	const FString DestDirectory = FPaths::GetPath(Dest);
	if (!DestDirectory.IsEmpty() && !MakeDirectory(*DestDirectory, true))
	{
		return false;
	}
	if (rename(TCHAR_TO_UTF8(Src), TCHAR_TO_UTF8(Dest)) == 0)
	{
		return true;
	}
	// Across file systems a rename cannot work: copy, then remove the source.
	return errno == EXDEV && Copy(Dest, Src, Replace) == COPY_OK && Delete(Src);
}

uint32 FFileManagerGeneric::Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool Attributes)
{
	if (!Replace && FileExists(Dest))
	{
		return COPY_Fail;
	}
	TArray<uint8> Bytes;
	// The whole source is read into memory before the target is touched, so a source that cannot
	// be read leaves Dest as it was.
	if (!NativeFile::ReadAll(Src, Bytes))
	{
		return COPY_Fail;
	}
	const FString DestDirectory = FPaths::GetPath(Dest);
	if (!DestDirectory.IsEmpty() && !MakeDirectory(*DestDirectory, true))
	{
		return COPY_Fail;
	}
	return NativeFile::WriteAll(Dest, Bytes.GetData(), Bytes.Num()) ? COPY_OK : COPY_Fail;
}

int64 FFileManagerGeneric::FileSize(const TCHAR* Filename)
{
	struct stat Info;
	// Folders give -1 just like missing files.
	return StatPath(Filename, Info) && S_ISREG(Info.st_mode) ? int64(Info.st_size) : -1;
}

FDateTime FFileManagerGeneric::GetTimeStamp(const TCHAR* Path)
{
	struct stat Info;
	if (!StatPath(Path, Info))
	{
		return FDateTime::MinValue();
	}
	// A tick is 100 nanoseconds, so 1500 ns past the second add 15 ticks.
	return FDateTime(FDateTime::FromUnixTimestamp(Info.st_mtim.tv_sec).GetTicks() + Info.st_mtim.tv_nsec / 100);
}

bool FFileManagerGeneric::IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
	TArray<FString> Names;
	if (!ListDirectory(Directory, Names))
	{
		return false;
	}
	for (const FString& Name : Names)
	{
		const FString Entry = JoinEntry(Directory, Name);
		// DirectoryExists follows links, so a link to a folder is reported as a folder. A visitor
		// that returns false ends the walk, and the caller gets the same false as for a folder
		// that cannot be opened.
		if (!Visitor.Visit(*Entry, DirectoryExists(*Entry)))
		{
			return false;
		}
	}
	return true;
}

bool FFileManagerGeneric::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
	// Links to folders are reported but not entered, so a link cycle cannot trap the walk.
	struct FRecursiveVisitor : FDirectoryVisitor
	{
		FFileManagerGeneric& Manager;
		FDirectoryVisitor& Inner;
		FRecursiveVisitor(FFileManagerGeneric& InManager, FDirectoryVisitor& InInner) : Manager(InManager), Inner(InInner) {}
		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
		{
			// A folder is reported before its contents. Passing this same visitor down applies the
			// rule at every depth, and false from any level ends the whole walk.
			return Inner.Visit(FilenameOrDirectory, bIsDirectory)
				&& (!IsRealDirectory(FilenameOrDirectory) || Manager.IterateDirectory(FilenameOrDirectory, *this));
		}
	};
	FRecursiveVisitor Recursive(*this, Visitor);
	return IterateDirectory(Directory, Recursive);
}
