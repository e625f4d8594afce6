#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"
#include "Misc/AssertionMacros.h"

class UObject;
class UClass;
class UPackage;
class FProperty;
struct FStaticConstructObjectParameters;

// Objects kept alive by CollectGarbage in a game: none beyond the roots.
#define GARBAGE_COLLECTION_KEEPFLAGS RF_NoFlags

// Sees every strong reference an object holds; the collector passes the pointers by reference so that it can
// clear references to objects that are being destroyed.
class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject, const FProperty* ReferencingProperty) = 0;

	template <typename T>
	void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		HandleObjectReference(*reinterpret_cast<UObject**>(&Object), ReferencingObject, ReferencingProperty);
	}

	template <typename T>
	void AddReferencedObjects(TArray<T*>& ObjectArray, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		for (T*& Object : ObjectArray)
		{
			AddReferencedObject(Object, ReferencingObject, ReferencingProperty);
		}
	}

	// Every reference held through the reflected properties of Object's class, and its class's
	// AddReferencedObjects.
	void AddPropertyReferences(UObject* Object);
	// Every reference held through the reflected properties of one struct value.
	void AddStructReferences(const class UStruct* Struct, void* Data, const UObject* ReferencingObject);
};

// Everything NewObject needs to make one object.
class COREUOBJECT_API FObjectInitializer
{
public:
	FObjectInitializer();
	FObjectInitializer(UObject* InObj, UObject* InObjectArchetype, bool bInCopyTransientsFromClassDefaults,
		bool bInShouldInitializeProps);
	~FObjectInitializer();

	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;

	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const;
	UObject* GetArchetype() const { return ObjectArchetype; }

	// Inside a constructor: the initializer of the object being constructed.
	static FObjectInitializer& Get();

	template <class TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, true, bTransient));
	}
	template <class TReturnType, class TClassToConstructByDefault>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, TReturnType::StaticClass(),
			TClassToConstructByDefault::StaticClass(), true, bTransient));
	}
	template <class TReturnType>
	TReturnType* CreateOptionalDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, false, bTransient));
	}
	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault,
		bool bIsRequired, bool bIsTransient) const;

	// Subclasses pass this on to their Super's constructor so that a derived class picks the class of a
	// subobject its base creates.
	template <class T>
	const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName) const
	{
		return SetDefaultSubobjectClass(SubobjectName, T::StaticClass());
	}
	const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName, UClass* Class) const;
	const FObjectInitializer& DoNotCreateDefaultSubobject(FName SubobjectName) const;

private:
	friend class FObjectSystem;
	friend class UObjectBase;
	friend UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

	struct FOverride
	{
		FName Name;
		UClass* Class; // nullptr: do not create
	};

	void PostConstructInit();

	UObject* Obj = nullptr;
	UObject* ObjectArchetype = nullptr;
	bool bCopyTransientsFromClassDefaults = false;
	bool bShouldInitializePropsFromArchetype = true;
	mutable TArray<FOverride> SubobjectOverrides;
	FObjectInitializer* Previous = nullptr;
	// Base fields of the object under construction, read by UObjectBase's constructor.
	UClass* PendingClass = nullptr;
	UObject* PendingOuter = nullptr;
	FName PendingName;
	EObjectFlags PendingFlags = RF_NoFlags;
	int32 PendingIndex = INDEX_NONE;
	bool bIsPending = false;
};

struct FStaticConstructObjectParameters
{
	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	UObject* Template = nullptr;
	bool bCopyTransientsFromClassDefaults = false;

	explicit FStaticConstructObjectParameters(const UClass* InClass) : Class(InClass) {}
};

COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);
COREUOBJECT_API UObject* GetTransientPackageAsObject();

// Makes a new object of Class (or T) in Outer. A null outer means the transient package; NAME_None gives a
// unique name from the class name ("MyObject_0", ...); a name taken in that outer is a fatal error.
template <class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags,
	UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false)
{
	if (Class == nullptr)
	{
		Class = T::StaticClass();
	}
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	Params.bCopyTransientsFromClassDefaults = bCopyTransientsFromClassDefaults;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <class T>
T* NewObject(UObject* Outer = GetTransientPackageAsObject())
{
	FStaticConstructObjectParameters Params(T::StaticClass());
	Params.Outer = Outer;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr,
	bool bCopyTransientsFromClassDefaults = false)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template, bCopyTransientsFromClassDefaults);
}

COREUOBJECT_API UPackage* GetTransientPackage();
// Finds or makes the package with that long name ("/Game/Maps/Test").
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);

// Finds an object by name in Outer, or by full path ("/Script/Module.Name", "/Game/Map.Map:Level.Actor") when
// Outer is null (or ANY_PACKAGE-like: pass nullptr). ExactClass demands the class itself, not a subclass.
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass = false);

template <class T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, ExactClass));
}
template <class T>
T* FindObjectFast(UObject* Outer, FName Name, bool ExactClass = false)
{
	return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, ExactClass));
}
template <class T>
T* FindObjectChecked(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	T* Result = FindObject<T>(Outer, Name, ExactClass);
	check(Result);
	return Result;
}

// "Base_N" with the lowest N not taken in Parent; Base defaults to the class name.
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Parent, const UClass* Class, FName BaseName = NAME_None);

COREUOBJECT_API void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true,
	EObjectFlags ExclusionFlags = RF_NoFlags);
COREUOBJECT_API void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses = true,
	EObjectFlags ExcludeFlags = RF_ClassDefaultObject);

// Copy of SourceObject in Outer: reflected properties copied, objects inside SourceObject duplicated too and
// references to them redirected to the copies.
COREUOBJECT_API UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, const FName DestName = NAME_None,
	EObjectFlags FlagMask = RF_AllFlags, UClass* DestClass = nullptr);
template <class T>
T* DuplicateObject(const T* SourceObject, UObject* Outer, const FName Name = NAME_None)
{
	return SourceObject ? static_cast<T*>(StaticDuplicateObject(SourceObject, Outer, Name)) : nullptr;
}

// Mark and sweep from the roots: rooted objects, class default objects, objects with any of KeepFlags, the
// FGCObject referencers. Reflected references to destroyed or pending-kill objects are cleared.
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = GARBAGE_COLLECTION_KEEPFLAGS, bool bPerformFullPurge = true);
COREUOBJECT_API bool IsGarbageCollecting();
// Number of collections so far.
COREUOBJECT_API int32 GetGarbageCollectionCount();

// Builds every compiled-in class, struct and enum that was not built yet, and the class default objects.
COREUOBJECT_API void ProcessNewlyLoadedUObjects();
// Same; the name the launcher uses at start-up.
COREUOBJECT_API void UObjectInitialize();

// Copies the reflected properties of Src to Dest (both of Class or a subclass).
COREUOBJECT_API void CopyPropertiesForUnrelatedObjects(UObject* Src, UObject* Dest);

template <class T>
const T* GetDefault();
template <class T>
T* GetMutableDefault();
template <class T>
const T* GetDefault(UClass* Class);

// Loading by path (LoadObject, StaticLoadObject) is declared beside the asset registry.
#include "UObject/AssetRegistry.h"
