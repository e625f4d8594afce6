#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Containers/StringConv.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

inline std::string Utf8(const FString& String)
{
	return std::string(TCHAR_TO_UTF8(*String));
}

// Objects of Class that are neither pending kill nor unreachable: what a failed load must not add to.
inline int32 CountLiveObjects(const UClass* Class)
{
	TArray<UObject*> Objects;
	GetObjectsOfClass(Class, Objects);
	int32 Live = 0;
	for (UObject* Object : Objects)
	{
		Live += IsValid(Object) ? 1 : 0;
	}
	return Live;
}

// The object system is built by the test program's environment (ObjectTestEnvironment.cpp).
// A content folder of the test's own, mounted as "/<Mount>/", deleted afterwards. Loaded assets stay loaded for the
// rest of the run, so every test gets a mount name no other test uses.
class FAssetTestContent : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const char* Base = std::getenv("TMPDIR");
		std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/AssetTests.XXXXXX";
		ASSERT_NE(mkdtemp(Template.data()), nullptr);
		Folder = UTF8_TO_TCHAR(Template.c_str());
		static int32 Counter = 0;
		Mount = FString::Printf(TEXT("/AssetTests%d/"), ++Counter);
		FPackageName::RegisterMountPoint(Mount, Folder);
	}

	void TearDown() override
	{
		FPackageName::UnRegisterMountPoint(Mount, Folder);
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
	}

	// Writes <Name>.uasset.txt (Name may hold folders) and returns the asset's object path.
	FString WriteAsset(const FString& Name, const FString& Text)
	{
		const FString Filename = AssetFilename(Name);
		EXPECT_TRUE(FFileHelper::SaveStringToFile(Text, *Filename));
		return ObjectPath(Name);
	}

	FString AssetFilename(const FString& Name) const
	{
		return Folder + TEXT("/") + Name + FPackageName::GetAssetPackageExtension();
	}

	FString ObjectPath(const FString& Name) const
	{
		return Mount + Name + TEXT(".") + FPackageName::GetShortName(Name);
	}

	FString Folder;
	FString Mount;
};
