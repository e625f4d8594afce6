#pragma once

#include "CoreMinimal.h"

class UObject;
class UClass;
class FArchive;

// The path of an object that may not be loaded: "/Game/Folder/Asset.Asset" (package and object), with an
// optional sub-object path after ':'.
struct COREUOBJECT_API FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path)); }
	FSoftObjectPath(FName InAssetPathName, FString InSubPathString)
		: AssetPathName(InAssetPathName), SubPathString(MoveTemp(InSubPathString))
	{
	}
	FSoftObjectPath(const UObject* Object);

	FString ToString() const;
	FName GetAssetPathName() const { return AssetPathName; }
	FString GetAssetPathString() const { return AssetPathName.ToString(); }
	const FString& GetSubPathString() const { return SubPathString; }
	FString GetLongPackageName() const;
	FString GetAssetName() const;

	void SetPath(const FString& Path);
	void SetPath(FName Path) { SetPath(Path.ToString()); }
	void Reset()
	{
		AssetPathName = NAME_None;
		SubPathString.Empty();
	}

	bool IsValid() const { return !AssetPathName.IsNone(); }
	bool IsNull() const { return AssetPathName.IsNone(); }
	bool IsAsset() const { return IsValid() && SubPathString.IsEmpty(); }

	// The object if it is in memory.
	UObject* ResolveObject() const;
	// The object, loaded through the installed loader if it is not in memory.
	UObject* TryLoad() const;

	bool operator==(const FSoftObjectPath& Other) const
	{
		return AssetPathName == Other.AssetPathName && SubPathString == Other.SubPathString;
	}
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FSoftObjectPath& Path) { return GetTypeHash(Path.AssetPathName); }

	// Text form: the path, quoted inside structs and containers.
	bool ExportTextItem(FString& ValueStr, const FSoftObjectPath& DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, class FOutputDevice* ErrorText);
	bool Serialize(FArchive& Ar);

	friend FArchive& operator<<(FArchive& Ar, FSoftObjectPath& Path);

private:
	FName AssetPathName;
	FString SubPathString;
};

// A soft path known to name a class.
struct COREUOBJECT_API FSoftClassPath : public FSoftObjectPath
{
	using FSoftObjectPath::FSoftObjectPath;
	FSoftClassPath() = default;
	FSoftClassPath(const UClass* InClass);

	UClass* ResolveClass() const;
	// The class, loaded if needed; null unless it derives from T (see SoftObjectPtr.h).
	template <class T>
	UClass* TryLoadClass() const;
	UClass* TryLoadClass() const;
};

// Loading by path is the asset layer's: it installs the loader; without one, only loaded objects are found.
struct COREUOBJECT_API FSoftObjectPathLoader
{
	using FLoadFunction = UObject* (*)(const FSoftObjectPath& Path);
	static void Install(FLoadFunction Load);
	static UObject* Load(const FSoftObjectPath& Path);
};
