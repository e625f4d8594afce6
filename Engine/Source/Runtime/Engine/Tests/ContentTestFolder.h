#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Containers/StringConv.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/UObjectGlobals.h"

inline std::string Utf8(const FString& String)
{
	return std::string(TCHAR_TO_UTF8(*String));
}

// A content folder of the test's own inside the saved folder, mounted as "/ContentTestN/", deleted afterwards.
// Loaded assets stay loaded for the run, so every test gets a mount name of its own.
class FContentTestFolder : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ProcessNewlyLoadedUObjects();
		static int32 Counter = 0;
		++Counter;
		Mount = FString::Printf(TEXT("/ContentTest%d/"), Counter);
		Folder = FPaths::ProjectSavedDir() / FString::Printf(TEXT("ContentTest%d"), Counter);
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(*Folder, true));
		FPackageName::RegisterMountPoint(Mount, Folder);
	}

	void TearDown() override
	{
		FPackageName::UnRegisterMountPoint(Mount, Folder);
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
	}

	void WriteFile(const FString& RelativeName, const FString& Text)
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *(Folder / RelativeName)));
	}

	// Writes <Name>.uasset.txt and returns the object path.
	FString WriteAsset(const FString& Name, const FString& Text)
	{
		WriteFile(Name + FPackageName::GetAssetPackageExtension(), Text);
		return Mount + Name + TEXT(".") + FPaths::GetCleanFilename(Name);
	}

	FString Mount;
	FString Folder;
};
