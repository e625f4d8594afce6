#pragma once

#include "UObject/Object.h"

// The outermost object of everything that lives in one file or one module: "/Script/<Module>" holds the
// reflected types of a module, "/Game/..." an asset, "/Engine/Transient" the objects of no file.
class COREUOBJECT_API UPackage : public UObject
{
	DECLARE_CLASS(UPackage, UObject)

public:
	UPackage() = default;
	explicit UPackage(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

	// A package is named by its path on every machine.
	virtual bool IsNameStableForNetworking() const override { return true; }

	void SetDirtyFlag(bool bInIsDirty) { bDirty = bInIsDirty; }
	bool IsDirty() const { return bDirty; }
	void MarkAsFullyLoaded() { bHasBeenFullyLoaded = true; }
	bool IsFullyLoaded() const { return bHasBeenFullyLoaded; }
	void FullyLoad() { MarkAsFullyLoaded(); }

	uint32 GetPackageFlags() const { return PackageFlags; }
	void SetPackageFlags(uint32 NewFlags) { PackageFlags |= NewFlags; }
	void ClearPackageFlags(uint32 NewFlags) { PackageFlags &= ~NewFlags; }
	bool HasAnyPackageFlags(uint32 FlagsToCheck) const { return (PackageFlags & FlagsToCheck) != 0; }

	// The file this package was loaded from, when it was.
	FString FileName;

private:
	uint32 PackageFlags = 0;
	bool bDirty = false;
	bool bHasBeenFullyLoaded = false;
};

enum EPackageFlags : uint32
{
	PKG_None = 0x00000000,
	PKG_CompiledIn = 0x00000010,
	PKG_ContainsMap = 0x00020000,
	PKG_ContainsScript = 0x00200000,
};
