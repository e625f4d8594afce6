/*
 * Finds or loads the object that a path names, and serves as the single way in for the load
 * functions at the end. A path is first brought to the "/Package.Object" form, then checked
 * against the loads in progress, then looked up in memory, and only then read from a text asset
 * file. The list of paths being loaded acts as a stack, because loading one asset can ask for
 * others. Failures give null.
 */
#include "UObject/AssetRegistry.h"

#include "MalformedInput.h"
#include "Misc/PackageName.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/TextAssetLoader.h"

namespace
{
	// "Class'/Game/A.A'" -> "/Game/A.A"; "/Game/A" -> "/Game/A.A".
	FString NormalizeObjectPath(const FString& InPath)
	{
		FString Path = InPath.TrimStartAndEnd();
		int32 Quote = INDEX_NONE;
		// The length test makes sure the closing quote is not the opening one. For
		// "Class'/Game/A.A'" the quote is at 5 and the length 16, so Mid(6, 9) gives "/Game/A.A".
		if (Path.FindChar(TEXT('\''), Quote) && Path.EndsWith(TEXT("'")) && Path.Len() > Quote + 1)
		{
			Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
		}
		int32 Dot = INDEX_NONE;
		if (!Path.FindChar(TEXT('.'), Dot) && !Path.Contains(TEXT(":")))
		{
			Path += TEXT(".") + FPackageName::GetShortName(Path);
		}
		return Path;
	}

	// Passes a null object through, and takes a null Class to mean that any class will do.
	UObject* RequireClass(UObject* Object, UClass* Class, const FString& Source)
	{
		if (Object && Class && !Object->IsA(Class))
		{
			ReportMalformed(Source, FString::Printf(TEXT("%s is a %s, not a %s"), *Object->GetPathName(),
				*Object->GetClass()->GetName(), *Class->GetName()));
			return nullptr;
		}
		return Object;
	}
}

FAssetRegistry& FAssetRegistry::Get()
{
	static FAssetRegistry Registry;
	return Registry;
}

bool FAssetRegistry::IsLoading(const FString& ObjectPath) const
{
	for (const FString& Path : ObjectPathsBeingLoaded)
	{
		if (Path.Equals(ObjectPath, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

UObject* FAssetRegistry::LoadObject(UClass* Class, const FString& InObjectPath)
{
	const FString ObjectPath = NormalizeObjectPath(InObjectPath);
	// An empty path has become "." by now and is turned away for lack of a leading slash.
	if (ObjectPath.IsEmpty() || !ObjectPath.StartsWith(TEXT("/")))
	{
		return nullptr;
	}
	// Checked before the lookup in memory, so that an object still being loaded is not handed out
	// half built.
	if (IsLoading(ObjectPath))
	{
		FString Filename;
		FPackageName::DoesPackageExist(FPackageName::ObjectPathToPackageName(ObjectPath), &Filename);
		ReportMalformed(Filename, FString::Printf(TEXT("%s refers back to itself through the assets it loads"), *ObjectPath));
		return nullptr;
	}
	// An object on its way out keeps its name until the collector frees it: nothing new can be loaded there yet.
	if (UObject* Found = StaticFindObject(nullptr, nullptr, *ObjectPath))
	{
		return IsValid(Found) ? RequireClass(Found, Class, ObjectPath) : nullptr;
	}
	// Only the asset named after its file (or a class asset's class) comes from that file.
	const FString PackageName = FPackageName::ObjectPathToPackageName(ObjectPath);
	const FString ObjectName = FPackageName::ObjectPathToObjectName(ObjectPath);
	const FString ShortName = FPackageName::GetShortName(PackageName);
	FString Filename;
	// A package may exist only as a map file, which the extension test refuses. Paths to
	// subobjects are refused as well, so those are found only once their owner is in memory.
	if (ObjectPath.Contains(TEXT(":"))
		|| !(ObjectName.Equals(ShortName, ESearchCase::IgnoreCase)
			|| ObjectName.Equals(ShortName + FTextAssetLoader::GeneratedClassSuffix, ESearchCase::IgnoreCase))
		|| !FPackageName::DoesPackageExist(PackageName, &Filename) || !Filename.EndsWith(FPackageName::GetAssetPackageExtension()))
	{
		return nullptr;
	}
	// Nested loads add and remove their own paths inside Load, so Pop takes off this one. Leaving
	// between the two lines without Pop would make every later load of this path look circular.
	ObjectPathsBeingLoaded.Add(ObjectPath);
	UObject* Object = FTextAssetLoader::Load(Filename, ObjectPath);
	ObjectPathsBeingLoaded.Pop();
	return RequireClass(Object, Class, Filename);
}

UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags,
	UPackageMap* Sandbox, bool bAllowObjectReconciliation)
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	// With an outer, the name is relative to it: outer "/Game/A" and name "B" give "/Game/A.B".
	const FString Path = InOuter ? InOuter->GetPathName() + TEXT(".") + Name : FString(Name);
	return FAssetRegistry::Get().LoadObject(Class, Path);
}

// A package is loaded through the asset named after it, so the result is null when there is no
// such asset, even if a map file exists.
UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags)
{
	UObject* Asset = InLongPackageName ? FAssetRegistry::Get().LoadObject(nullptr, InLongPackageName) : nullptr;
	return Asset ? Asset->GetOutermost() : nullptr;
}
