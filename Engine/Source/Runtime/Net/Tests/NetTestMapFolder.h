#pragma once

#include <gtest/gtest.h>

#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"

// Maps of the test's own, in a content folder mounted for it and deleted afterwards.
class FNetTestMapFolder : public ::testing::Test
{
protected:
	void SetUp() override
	{
		static int32 Counter = 0;
		++Counter;
		Mount = FString::Printf(TEXT("/NetMaps%d/"), Counter);
		Folder = FPaths::ProjectSavedDir() / FString::Printf(TEXT("NetMaps%d"), Counter);
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(*Folder, true));
		FPackageName::RegisterMountPoint(Mount, Folder);
	}

	void TearDown() override
	{
		FPackageName::UnRegisterMountPoint(Mount, Folder);
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
	}

	// Writes a map and returns its package name.
	FString WriteMap(const FString& Name, const FString& Text)
	{
		EXPECT_TRUE(FFileHelper::SaveStringToFile(Text, *(Folder / Name + FPackageName::GetMapPackageExtension())));
		return Mount + Name;
	}

	FString Mount;
	FString Folder;
};
