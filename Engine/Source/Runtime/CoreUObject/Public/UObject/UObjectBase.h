#pragma once

#include "CoreTypes.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectArray.h"

class UObject;
class UClass;
class UPackage;

// The part of every object that the object system itself owns: name, outer, class, flags and the slot in the
// global object table. The fields are filled from the FObjectInitializer that is constructing the object.
class COREUOBJECT_API UObjectBase
{
	friend class FObjectSystem;
	friend class UObjectBaseUtility;

protected:
	UObjectBase();

public:
	virtual ~UObjectBase();

	UObjectBase(const UObjectBase&) = delete;
	UObjectBase& operator=(const UObjectBase&) = delete;

	UClass* GetClass() const { return ClassPrivate; }
	UObject* GetOuter() const { return OuterPrivate; }
	FName GetFName() const { return NamePrivate; }
	int32 GetUniqueID() const { return InternalIndex; }
	EObjectFlags GetFlags() const { return ObjectFlags; }

	bool IsValidLowLevel() const;

private:
	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = INDEX_NONE;
	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
};
