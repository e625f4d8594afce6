/*
 * Puts flag, name and outer queries on top of the fields of UObjectBase and adds no field of its
 * own. Two flag sets are involved: object flags are a member read and written inline, while
 * internal flags go through out-of-line functions, and pending kill, unreachable, rooted and
 * native are all questions put to HasAnyInternalFlags. The Safe functions at the end are free
 * functions because a member function cannot be called on a null object.
 */
#pragma once

#include "UObject/UObjectBase.h"
#include "Containers/UnrealString.h"

// Flag, name and outer helpers shared by every object.
class COREUOBJECT_API UObjectBaseUtility : public UObjectBase
{
public:
	// ObjectFlags is private to UObjectBase; its friend declaration is what lets this class write
	// it.
	void SetFlags(EObjectFlags NewFlags) { ObjectFlags |= NewFlags; }
	void ClearFlags(EObjectFlags FlagsToClear) { ObjectFlags &= ~FlagsToClear; }
	bool HasAnyFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) != 0; }
	// Demands each bit of the mask: with flags 0101 and mask 0110, HasAnyFlags is true and this is
	// false. An empty mask gives true here and false in HasAnyFlags.
	bool HasAllFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) == FlagsToCheck; }
	EObjectFlags GetMaskedFlags(EObjectFlags Mask = RF_AllFlags) const { return ObjectFlags & Mask; }

	bool HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const;
	void SetInternalFlags(EInternalObjectFlags FlagsToSet) const;
	void ClearInternalFlags(EInternalObjectFlags FlagsToClear) const;

	void MarkPendingKill();
	void ClearPendingKill();
	bool IsPendingKill() const { return HasAnyInternalFlags(EInternalObjectFlags::PendingKill); }
	bool IsUnreachable() const { return HasAnyInternalFlags(EInternalObjectFlags::Unreachable); }
	bool IsPendingKillOrUnreachable() const
	{
		// Either bit is enough, since the query asks for any of the two.
		return HasAnyInternalFlags(EInternalObjectFlags::PendingKill | EInternalObjectFlags::Unreachable);
	}

	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const { return HasAnyInternalFlags(EInternalObjectFlags::RootSet); }

	bool IsTemplate(EObjectFlags TemplateTypes = RF_ArchetypeObject | RF_ClassDefaultObject) const;
	bool IsNative() const { return HasAnyInternalFlags(EInternalObjectFlags::Native); }

	FString GetName() const { return GetFName().ToString(); }
	void GetName(FString& Out) const { GetFName().ToString(Out); }
	// "/Script/Module.Object", "/Game/Map.Map:PersistentLevel.Actor" (the engine's ':' after the first
	// object that is not a package), or "None" for null.
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	void GetPathName(const UObject* StopOuter, FString& Result) const;
	// "<ClassName> <PathName>".
	FString GetFullName(const UObject* StopOuter = nullptr) const;
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }

	bool IsIn(const UObject* SomeOuter) const;
	bool IsA(const UClass* SomeBase) const;
	template <typename OtherClassType>
	bool IsA() const { return IsA(OtherClassType::StaticClass()); }

	UObject* GetTypedOuter(UClass* Target) const;
	template <typename T>
	T* GetTypedOuter() const { return static_cast<T*>(GetTypedOuter(T::StaticClass())); }

	// Internal object index + serial number, the identity a weak pointer keeps.
	bool IsDefaultSubobject() const;
};

// Null-tolerant name helpers: "None" for null.
COREUOBJECT_API FString GetNameSafe(const UObjectBaseUtility* Object);
COREUOBJECT_API FString GetPathNameSafe(const UObjectBaseUtility* Object);
COREUOBJECT_API FString GetFullNameSafe(const UObjectBaseUtility* Object);
