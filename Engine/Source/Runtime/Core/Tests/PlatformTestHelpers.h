#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "HAL/FileManager.h"

#include <cstdlib>
#include <string>

// UTF-8 copies, so that test failures print readable strings.
inline std::string Utf8(const FString& String)
{
	return std::string(TCHAR_TO_UTF8(*String));
}

inline std::string Utf8(const TArray<FString>& Strings)
{
	std::string Joined;
	for (const FString& String : Strings)
	{
		Joined += (Joined.empty() ? "" : "|") + Utf8(String);
	}
	return Joined;
}

// A fresh folder under the system's temporary folder, deleted with everything in it at the end of the scope.
class FScopedTempDirectory
{
public:
	FScopedTempDirectory()
	{
		const char* Base = std::getenv("TMPDIR");
		FTCHARToUTF8 Template(*(FString(Base && *Base ? Base : "/tmp") + TEXT("/CoreTests.XXXXXX")));
		std::string Buffer = Template.Get();
		if (mkdtemp(Buffer.data()))
		{
			Path = UTF8_TO_TCHAR(Buffer.c_str());
		}
	}

	~FScopedTempDirectory()
	{
		if (!Path.IsEmpty())
		{
			IFileManager::Get().DeleteDirectory(*Path, false, true);
		}
	}

	FScopedTempDirectory(const FScopedTempDirectory&) = delete;
	FScopedTempDirectory& operator=(const FScopedTempDirectory&) = delete;

	const FString& Get() const { return Path; }
	FString operator/(const TCHAR* Name) const { return Path / Name; }

private:
	FString Path;
};
