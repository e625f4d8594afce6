#pragma once

#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/UObjectGlobals.h"

namespace ScatterTestAssets
{
	/**
	 * Loads a text asset written for the test into a content folder of its own, mounted while it loads. Name is the
	 * asset's name; ObjectName what to load inside it (the asset itself, or "<Name>_C" for a class asset).
	 */
	template <class T>
	T* LoadWritten(const FString& Name, const FString& Text, const FString& ObjectName)
	{
		static int32 Counter = 0;
		const FString MountName = FString::Printf(TEXT("ScatterTestAssets%d"), ++Counter);
		const FString Mount = TEXT("/") + MountName + TEXT("/");
		const FString Folder = FPaths::ProjectSavedDir() / MountName;
		IFileManager::Get().MakeDirectory(*Folder, true);
		FFileHelper::SaveStringToFile(Text, *(Folder / Name + FPackageName::GetAssetPackageExtension()));
		FPackageName::RegisterMountPoint(Mount, Folder);
		T* Loaded = LoadObject<T>(nullptr, *(Mount + Name + TEXT(".") + ObjectName));
		FPackageName::UnRegisterMountPoint(Mount, Folder);
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
		return Loaded;
	}
}
