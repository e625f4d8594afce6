/*
 * Reads and writes whole files through POSIX calls and reports success as a bool. Both functions
 * keep the descriptor in an FScopedDescriptor, so each return path closes it. Both loop because
 * read and write may move fewer bytes than asked, and both retry when a signal interrupts the
 * call.
 */
#include "HAL/NativeFile.h"

#include "Containers/StringConv.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	struct FScopedDescriptor
	{
		int Descriptor;
		~FScopedDescriptor()
		{
			if (Descriptor >= 0)
			{
				close(Descriptor);
			}
		}
	};
}

bool NativeFile::ReadAll(const TCHAR* Filename, TArray<uint8>& OutBytes)
{
	const FScopedDescriptor File{open(TCHAR_TO_UTF8(Filename), O_RDONLY | O_CLOEXEC)};
	struct stat Info;
	// Only regular files of at most INT32_MAX bytes pass, because the size becomes the array's
	// int32 length.
	if (File.Descriptor < 0 || fstat(File.Descriptor, &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_size > INT32_MAX)
	{
		return false;
	}
	// Filled aside, so that a failed read leaves OutBytes as it was.
	TArray<uint8> Bytes;
	Bytes.SetNumUninitialized(int32(Info.st_size));
	int64 Done = 0;
	while (Done < Info.st_size)
	{
		const ssize_t Count = read(File.Descriptor, Bytes.GetData() + Done, size_t(Info.st_size - Done));
		if (Count < 0 && errno == EINTR)
		{
			continue;
		}
		// Zero here means the file ended before the size fstat gave.
		if (Count <= 0)
		{
			return false;
		}
		Done += Count;
	}
	OutBytes = MoveTemp(Bytes);
	return true;
}

bool NativeFile::WriteAll(const TCHAR* Filename, const uint8* Data, int64 Size)
{
	const FScopedDescriptor File{open(TCHAR_TO_UTF8(Filename), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
	if (File.Descriptor < 0)
	{
		return false;
	}
	int64 Done = 0;
	while (Done < Size)
	{
		const ssize_t Count = write(File.Descriptor, Data + Done, size_t(Size - Done));
		if (Count < 0 && errno == EINTR)
		{
			continue;
		}
		if (Count <= 0)
		{
			return false;
		}
		Done += Count;
	}
	// A write that succeeded may still sit in the page cache, so the result depends on the flush
	// too.
	return fsync(File.Descriptor) == 0;
}
