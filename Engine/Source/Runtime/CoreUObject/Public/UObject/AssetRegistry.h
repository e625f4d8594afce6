#pragma once

#include "CoreMinimal.h"

class UObject;
class UClass;
class UPackage;
class UPackageMap;

enum ELoadFlags : uint32
{
	LOAD_None = 0x00000000,
	LOAD_NoWarn = 0x00000002,
	LOAD_Quiet = 0x00002000,
};

// Where every load by path goes: StaticLoadObject and LoadObject, soft pointers and soft class paths, object
// references inside property text. An asset is loaded once, from its text asset (see UObject/TextAssetLoader.h),
// and stays in its package, rooted, for the rest of the run, so loading the same path again returns the same
// object. "/Script/..." paths name compiled-in types and are only found, never loaded.
class COREUOBJECT_API FAssetRegistry
{
public:
	static FAssetRegistry& Get();

	// The object at ObjectPath ("/Mount/Folder/Name.Name", or "/Mount/Folder/Name" for the package's own
	// asset), loaded when it is not in memory. Null, quietly, when there is no such asset; null with a message
	// on stderr when its file is malformed, when it is not a Class, or when loading it needs itself.
	UObject* LoadObject(UClass* Class, const FString& ObjectPath);

	// True while the asset at ObjectPath is being loaded (its references are being resolved).
	bool IsLoading(const FString& ObjectPath) const;

private:
	TArray<FString> ObjectPathsBeingLoaded;
};

// Name is an object path, or a name inside InOuter; "Class'Path'" is accepted. Filename and the remaining
// arguments are the engine's and are not used: the path names the file.
COREUOBJECT_API UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr,
	uint32 LoadFlags = LOAD_None, UPackageMap* Sandbox = nullptr, bool bAllowObjectReconciliation = true);

template <class T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
	UPackageMap* Sandbox = nullptr)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox));
}

// The package of an asset, loading the asset when it is not in memory; null when there is none.
COREUOBJECT_API UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags = LOAD_None);
