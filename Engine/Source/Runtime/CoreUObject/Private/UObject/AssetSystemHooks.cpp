#include "ConfigImport.h"
#include "Serialization/TaggedPropertySerialization.h"
#include "UObject/AssetRegistry.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/UnrealType.h"

// The property system calls up into the asset layer through these hooks; they are set when the module loads,
// before any object exists.
namespace
{
	// Paths from a mount root load; other names are looked up relative to the owner and its outers, as the
	// property system does without a resolver.
	UObject* ResolveObjectText(UClass* ExpectedClass, const FString& Path, UObject* OwnerObject)
	{
		if (Path.StartsWith(TEXT("/")))
		{
			return FAssetRegistry::Get().LoadObject(ExpectedClass, Path);
		}
		for (UObject* Outer = OwnerObject; Outer; Outer = Outer->GetOuter())
		{
			if (UObject* Found = StaticFindObject(ExpectedClass, Outer, *Path))
			{
				return Found;
			}
		}
		return nullptr;
	}

	UObject* LoadSoftObjectPath(const FSoftObjectPath& Path)
	{
		return FAssetRegistry::Get().LoadObject(nullptr, Path.ToString());
	}

	void SerializeTagged(const UStruct* Struct, FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct, const uint8* Defaults)
	{
		SerializeTaggedProperties(Struct, Ar, Data, DefaultsStruct, Defaults);
	}

	bool InstallAssetSystemHooks()
	{
		FObjectTextResolver::Install(&ResolveObjectText);
		FSoftObjectPathLoader::Install(&LoadSoftObjectPath);
		UStruct::SetTaggedPropertySerializer(&SerializeTagged);
		FObjectConfigHooks& ConfigHooks = GetObjectConfigHooks();
		ConfigHooks.LoadConfig = &LoadObjectConfig;
		ConfigHooks.GetDefaultConfigFilename = &GetObjectDefaultConfigFilename;
		return true;
	}

	const bool bAssetSystemHooksInstalled = InstallAssetSystemHooks();
}
