#pragma once

#include "CoreMinimal.h"

// Long package names ("/Game/Maps/Arena", "/TessaryTerrain/Meshes/SM_Tree") and the files behind them.
// Mount points: "/Game/" is <root>/Content/, "/Engine/" is <root>/Engine/Content/, "/<Plugin>/" is
// <root>/Plugins/<Plugin>/Content/ when that folder exists; RegisterMountPoint adds others (and wins over those).
class COREUOBJECT_API FPackageName
{
public:
	// The file extensions of text assets and of maps.
	static const FString& GetAssetPackageExtension();
	static const FString& GetMapPackageExtension();

	// "/Root/Path/Name": a mount root and a name, segments of letters, digits, '_' and '-' (no '.', so a name
	// never climbs out of its content folder).
	static bool IsValidLongPackageName(const FString& InLongPackageName);

	// The file of a long package name with InExtension appended; false for a name that is not valid or has no
	// mount point. The file need not exist.
	static bool TryConvertLongPackageNameToFilename(const FString& InLongPackageName, FString& OutFilename,
		const FString& InExtension = FString());
	// True when the package's asset or map file exists; OutFilename receives it.
	static bool DoesPackageExist(const FString& LongPackageName, FString* OutFilename = nullptr);

	// "/Game/Folder/Name.Name:Sub" -> "/Game/Folder/Name"
	static FString ObjectPathToPackageName(const FString& InObjectPath);
	// "/Game/Folder/Name.Name:Sub" -> "Name"; a path without '.' names the package's own asset ("Name").
	static FString ObjectPathToObjectName(const FString& InObjectPath);
	// "/Game/Folder/Name" -> "Name"
	static FString GetShortName(const FString& InLongPackageName);
	// "/Game/Folder/Name" -> "/Game/Folder"
	static FString GetLongPackagePath(const FString& InLongPackageName);

	// RootPath is "/Name/"; ContentPath a folder.
	static void RegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	static void UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath);
};
