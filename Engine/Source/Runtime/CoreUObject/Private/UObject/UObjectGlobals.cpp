/*
 * Creates, names and finds objects. StaticConstructObject_Internal settles outer, name and
 * archetype, runs the class constructor while an FObjectInitializer is active, adds the subobjects
 * that come from assets, and then has PostConstructInit bring in archetype and config values.
 * Constructors reach that initializer through FObjectInitializer::Get, and default subobjects go
 * through the same construction function in turn. Lookups find one name within one outer, and
 * longer paths are walked part by part.
 */
#include "UObject/UObjectGlobals.h"

#include <unordered_map>

#include "ObjectSystem.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace
{
	// Redirects references to the archetype's subobjects to the new object's own subobjects of the same name.
	class FSubobjectInstancer final : public FReferenceCollector
	{
	public:
		FSubobjectInstancer(UObject* InObject, UObject* InArchetype) : Object(InObject), Archetype(InArchetype) {}

		virtual void HandleObjectReference(UObject*& Reference, const UObject* ReferencingObject, const FProperty* ReferencingProperty) override
		{
			// Only direct children of the archetype are redirected; references to anything else
			// stay shared.
			if (!Reference || Reference->GetOuter() != Archetype)
			{
				return;
			}
			if (UObject* Own = FObjectSystem::FindFast(Object, Reference->GetFName()); Own && Own->IsA(Reference->GetClass()))
			{
				Reference = Own;
			}
			else if (ReferencingProperty && ReferencingProperty->HasAnyPropertyFlags(CPF_InstancedReference))
			{
				// An instanced property must not share the archetype's subobject, so it gets a
				// copy inside the new object. Other references are left as they are.
				Reference = StaticDuplicateObject(Reference, Object, Reference->GetFName());
			}
		}

	private:
		UObject* Object;
		UObject* Archetype;
	};

	bool IsNameTaken(UObject* Outer, FName Name)
	{
		// Objects being destroyed still count as long as they can be found, although
		// StaticFindObjectFast hides them. A name can therefore be taken while a search for it
		// returns null.
		return FObjectSystem::FindFast(Outer, Name) != nullptr;
	}

	// The subobjects that classes made from assets add, the furthest ancestor's first, as a constructor makes them.
	void CreateAddedSubobjects(const FObjectInitializer& Initializer, const UClass* Class)
	{
		// Stops at the first native class, as the C++ constructor has already made the subobjects
		// of that class and its ancestors.
		if (!Class || Class->IsNative())
		{
			return;
		}
		CreateAddedSubobjects(Initializer, Class->GetSuperClass());
		for (const FClassAddedSubobject& Added : Class->AddedSubobjects)
		{
			Initializer.CreateDefaultSubobject(Initializer.GetObj(), Added.Name, Added.Class, Added.Class, true, false);
		}
	}
}

FObjectInitializer::FObjectInitializer() = default;

FObjectInitializer::FObjectInitializer(UObject* InObj, UObject* InObjectArchetype, bool bInCopyTransientsFromClassDefaults,
	bool bInShouldInitializeProps)
	: Obj(InObj), ObjectArchetype(InObjectArchetype), bCopyTransientsFromClassDefaults(bInCopyTransientsFromClassDefaults),
	  bShouldInitializePropsFromArchetype(bInShouldInitializeProps)
{
}

FObjectInitializer::~FObjectInitializer() = default;

UClass* FObjectInitializer::GetClass() const
{
	return Obj ? Obj->GetClass() : PendingClass;
}

FObjectInitializer& FObjectInitializer::Get()
{
	FObjectInitializer* Top = FObjectSystem::TopInitializer();
	checkf(Top, "FObjectInitializer::Get() can only be used inside of a constructor");
	return *Top;
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* Outer, FName SubobjectFName, UClass* ReturnType,
	UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const
{
	checkf(!IsNameTaken(Outer, SubobjectFName), "Default subobject %s already exists for %s", *SubobjectFName.ToString(),
		*Outer->GetFullName());
	UClass* Class = ClassToCreateByDefault;
	for (const FOverride& Override : SubobjectOverrides)
	{
		if (Override.Name == SubobjectFName)
		{
			if (!Override.Class)
			{
				checkf(!bIsRequired, "Required default subobject %s cannot be skipped", *SubobjectFName.ToString());
				// Callers must expect null for an optional subobject that a derived class has
				// turned off.
				return nullptr;
			}
			checkf(Override.Class->IsChildOf(ReturnType), "Subobject class override of %s is not a %s",
				*SubobjectFName.ToString(), *ReturnType->GetName());
			Class = Override.Class;
		}
	}
	checkf(!Class->HasAnyClassFlags(CLASS_Abstract), "Default subobject %s has abstract class %s", *SubobjectFName.ToString(),
		*Class->GetName());

	UObject* Template = nullptr;
	// Starting from the archetype's subobject of the same name carries over values changed there.
	// If its class does not fit, for example after a class override, Template stays null and the
	// subobject starts from its own class's defaults.
	if (ObjectArchetype)
	{
		UObject* Candidate = ObjectArchetype->GetDefaultSubobjectByName(SubobjectFName);
		if (Candidate && Candidate->IsA(Class))
		{
			Template = Candidate;
		}
	}
	EObjectFlags Flags = Outer->GetMaskedFlags(RF_Public | RF_ArchetypeObject | RF_Transactional | RF_Transient) | RF_DefaultSubObject;
	// The default object flag itself is not passed on; the subobjects of a default object are
	// marked as archetypes instead.
	if (Outer->HasAnyFlags(RF_ClassDefaultObject))
	{
		Flags |= RF_ArchetypeObject;
	}
	if (bIsTransient)
	{
		Flags |= RF_Transient;
	}
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = SubobjectFName;
	Params.SetFlags = Flags;
	Params.Template = Template;
	return StaticConstructObject_Internal(Params);
}

const FObjectInitializer& FObjectInitializer::SetDefaultSubobjectClass(FName SubobjectName, UClass* Class) const
{
	// Has to happen before the subobject is created, so a derived constructor does it in the call
	// to its parent's constructor. Later calls have no effect on a subobject that already exists.
	SubobjectOverrides.Add(FOverride{ SubobjectName, Class });
	return *this;
}

const FObjectInitializer& FObjectInitializer::DoNotCreateDefaultSubobject(FName SubobjectName) const
{
	// A null class is the mark that CreateDefaultSubobject reads as "do not create".
	SubobjectOverrides.Add(FOverride{ SubobjectName, nullptr });
	return *this;
}

// Runs once all constructors are done, and its order matters: archetype values, then references to
// subobjects, then config, so that PostInitProperties sees the final state.
void FObjectInitializer::PostConstructInit()
{
	UClass* Class = Obj->GetClass();
	const bool bIsCDO = Obj->HasAnyFlags(RF_ClassDefaultObject);
	// A class made from an asset has the C++ constructor of its native parent: its default object starts as a copy
	// of the parent's, and its objects copy all of the defaults the asset set.
	const bool bNativeDefaults = Class->HasAnyClassFlags(CLASS_Native);
	// A native class's default object skips the copy, since its own constructor has set its
	// values.
	if (bShouldInitializePropsFromArchetype && ObjectArchetype && (!bIsCDO || !bNativeDefaults))
	{
		// The constructor already set native defaults; from the class default object only what it may have
		// learnt since (config), from an explicit template everything.
		const bool bFromClassDefaults = bNativeDefaults && ObjectArchetype == Class->GetDefaultObject(false);
		UClass* ArchetypeClass = ObjectArchetype->GetClass();
		UObject* ClassDefaults = bCopyTransientsFromClassDefaults ? Class->GetDefaultObject() : nullptr;
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			FProperty* Property = *It;
			// The archetype can be of an ancestor class, as when a default object copies from its
			// parent's. A property declared further down does not exist in the archetype's memory
			// and must not be read from it.
			if (!ArchetypeClass->IsChildOf(Property->GetOwnerStruct()))
			{
				continue;
			}
			if (bFromClassDefaults && !Property->HasAnyPropertyFlags(CPF_Config))
			{
				continue;
			}
			// When transients are to come from the class defaults, a template supplies only the
			// other properties.
			UObject* Source = ClassDefaults && Property->HasAnyPropertyFlags(CPF_Transient) ? ClassDefaults : ObjectArchetype;
			Property->CopyCompleteValue_InContainer(Obj, Source);
		}
		if (!bFromClassDefaults)
		{
			// The copies above brought in pointers to the archetype's own subobjects. This has to
			// follow them, or the new object would go on using and changing the archetype's parts.
			FSubobjectInstancer Instancer(Obj, ObjectArchetype);
			Instancer.AddStructReferences(Class, Obj, Obj);
		}
	}
	// Comes after the copy so that config values win. Ordinary objects do not load config
	// themselves, as they get those values from the default object by the copy above.
	if (Class->HasAnyClassFlags(CLASS_Config) && (bIsCDO || Class->HasAnyClassFlags(CLASS_PerObjectConfig)))
	{
		Obj->LoadConfig();
	}
	Obj->PostInitProperties();
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	UClass* Class = const_cast<UClass*>(Params.Class);
	checkf(Class, "NewObject needs a class");
	// An abstract class still needs a default object, so that one case is let through.
	checkf(!Class->HasAnyClassFlags(CLASS_Abstract) || (Params.SetFlags & RF_ClassDefaultObject),
		"Cannot make an object of abstract class %s", *Class->GetName());

	UObject* Outer = Params.Outer;
	// Only packages may have no outer.
	if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
	{
		Outer = GetTransientPackage();
	}
	FName Name = Params.Name;
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	checkf(!IsNameTaken(Outer, Name), "An object named %s already exists in %s", *Name.ToString(),
		Outer ? *Outer->GetPathName() : TEXT("(no outer)"));

	const bool bIsCDO = (Params.SetFlags & RF_ClassDefaultObject) != 0;
	UObject* Archetype = Params.Template;
	if (!Archetype)
	{
		// A class still being registered at start-up gets its default object later, with its package as outer.
		const bool bCanMakeDefaults = Class->GetOuter() != nullptr;
		UClass* SuperClass = Class->GetSuperClass();
		// A default object takes after its parent class's default object, and the root class has
		// none. If the class cannot make its defaults yet, the archetype may be null, and
		// PostConstructInit then skips the copy.
		Archetype = bIsCDO ? (SuperClass ? SuperClass->GetDefaultObject() : nullptr) : Class->GetDefaultObject(bCanMakeDefaults);
	}

	void* Memory = FObjectSystem::Allocate(Class->GetPropertiesSize());
	FObjectInitializer Initializer(nullptr, Archetype, Params.bCopyTransientsFromClassDefaults, true);
	// RF_MarkAsRootSet is a request to this function, answered below by AddToRoot, so it is kept
	// out of the object's own flags.
	FObjectSystem::BeginConstruction(Initializer, Memory, Class, Outer, Name, Params.SetFlags & ~RF_MarkAsRootSet);
	if (bIsCDO)
	{
		// Registered before the constructor runs, so a constructor that asks for the class's
		// default object gets this one and does not start making another.
		FObjectSystem::SetClassDefaultObject(Class, Initializer.Obj);
	}

	Class->ClassConstructor(Initializer);
	// Added after the C++ constructor, so native subobjects come first, and before
	// PostConstructInit, whose instancer looks up the object's own subobjects by name.
	CreateAddedSubobjects(Initializer, Class);
	UObject* Object = Initializer.Obj;
	if (bIsCDO)
	{
		// Must come before PostConstructInit, which works on the object through these properties.
		// Inherited ones are left out here.
		for (TFieldIterator<FBoolProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			if (It->NeedsBitfieldResolve())
			{
				It->ResolveBitfield(Object, int32(sizeof(void*)));
			}
		}
	}
	if (Params.SetFlags & RF_MarkAsRootSet)
	{
		Object->AddToRoot();
	}
	if (Class->HasAnyClassFlags(CLASS_Native) && (Params.SetFlags & RF_MarkAsNative))
	{
		Object->SetInternalFlags(EInternalObjectFlags::Native);
	}
	Initializer.PostConstructInit();
	// Closes what BeginConstruction opened. An early return between the two would leave this
	// initializer active for whatever is constructed next.
	FObjectSystem::EndConstruction(Initializer);
	return Object;
}

UObject* GetTransientPackageAsObject()
{
	return GetTransientPackage();
}

UPackage* GetTransientPackage()
{
	static UPackage* TransientPackage = nullptr;
	if (!TransientPackage)
	{
		// Packages may go without an outer, so making this one does not ask for the transient
		// package in turn.
		TransientPackage = CreatePackage(TEXT("/Engine/Transient"));
		TransientPackage->SetFlags(RF_Transient);
		TransientPackage->AddToRoot();
	}
	return TransientPackage;
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	return Cast<UPackage>(FObjectSystem::FindFast(InOuter, FName(PackageName)));
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	if (UPackage* Existing = FindPackage(nullptr, PackageName))
	{
		return Existing;
	}
	// Making the package class can itself make this package (during start-up), so look again afterwards.
	UClass* PackageClass = UPackage::StaticClass();
	if (UPackage* Existing = FindPackage(nullptr, PackageName))
	{
		return Existing;
	}
	return NewObject<UPackage>(nullptr, PackageClass, FName(PackageName), RF_Public);
}

UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass)
{
	UObject* Found = FObjectSystem::FindFast(InOuter, InName);
	if (!Found || Found->HasAnyFlags(RF_BeginDestroyed))
	{
		return nullptr;
	}
	if (Class && !(ExactClass ? Found->GetClass() == Class : Found->IsA(Class)))
	{
		return nullptr;
	}
	return Found;
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	FString Path(Name);
	// Class'Path' form.
	int32 Quote = INDEX_NONE;
	if (Path.FindChar(TEXT('\''), Quote) && Path.EndsWith(TEXT("'")) && Path.Len() > Quote + 1)
	{
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	}
	// A single name is looked up directly in InOuter. Without an outer it goes through the loop
	// below, where "/Game/Map" is one part and finds a top-level package.
	if (InOuter && !Path.Contains(TEXT(".")) && !Path.Contains(TEXT(":")))
	{
		return StaticFindObjectFast(Class, InOuter, FName(*Path), ExactClass);
	}
	// A path: the package up to the first '.', then objects separated by '.' or ':'.
	UObject* Current = InOuter;
	int32 Start = 0;
	const int32 Len = Path.Len();
	// "/Game/Map.Map:Level" takes three rounds: "/Game/Map" with no outer, "Map" in that package,
	// "Level" in that object. Both delimiters are treated alike, so the caller need not get ':'
	// and '.' right.
	while (Start < Len)
	{
		int32 End = Start;
		while (End < Len && Path[End] != TEXT('.') && Path[End] != TEXT(':'))
		{
			++End;
		}
		const FString Part = Path.Mid(Start, End - Start);
		// No class is passed for the parts on the way, because Class describes only the last
		// object and is tested after the loop.
		Current = StaticFindObjectFast(nullptr, Current, FName(*Part));
		if (!Current)
		{
			return nullptr;
		}
		// Steps over the delimiter. After the last part this is Len + 1, which ends the loop.
		Start = End + 1;
	}
	if (!Current || (Class && !(ExactClass ? Current->GetClass() == Class : Current->IsA(Class))))
	{
		return nullptr;
	}
	return Current;
}

FName MakeUniqueObjectName(UObject* Parent, const UClass* Class, FName BaseName)
{
	checkf(Class, "MakeUniqueObjectName needs a class");
	// The 0 drops any number from the base name, so "Foo_3" and "Foo" share one counter.
	const FName Base(BaseName.IsNone() ? Class->GetFName() : BaseName, 0);
	// As the engine's: a counter per base name that only goes up, so a name is not reused after its object died.
	static std::unordered_map<uint32, int32> NextNumbers;
	int32& Next = NextNumbers[Base.GetComparisonIndex()];
	for (;;)
	{
		// Internal numbers are one higher than the ones shown, as 0 means no number. The first
		// candidate for "Foo" is "Foo_0", and a taken one just moves on to the next. The counter
		// is shared by all outers, so numbers within one outer can have gaps.
		const FName Candidate(Base, NAME_EXTERNAL_TO_INTERNAL(Next++));
		if (!IsNameTaken(Parent, Candidate))
		{
			return Candidate;
		}
	}
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags)
{
	TArray<UObject*> Inners;
	FObjectSystem::GetInners(Outer, Inners);
	for (UObject* Inner : Inners)
	{
		if (Inner->HasAnyFlags(ExclusionFlags | RF_BeginDestroyed))
		{
			// Leaving out an object also leaves out everything nested in it, even inners that do
			// not have the excluded flags.
			continue;
		}
		Results.Add(Inner);
		if (bIncludeNestedObjects)
		{
			GetObjectsWithOuter(Inner, Results, true, ExclusionFlags);
		}
	}
}

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags)
{
	// The callback captures nothing and receives its inputs through a raw pointer to this struct,
	// which lives on the stack for the length of the call.
	struct FContext
	{
		const UClass* Class;
		TArray<UObject*>* Results;
		bool bDerived;
		EObjectFlags Exclude;
	} Context{ ClassToLookFor, &Results, bIncludeDerivedClasses, ExcludeFlags | RF_BeginDestroyed };
	FObjectSystem::ForEachObject(
		[](void* Raw, UObject* Object)
		{
			FContext& C = *static_cast<FContext*>(Raw);
			UClass* Class = Object->GetClass();
			if (!Class || Object->HasAnyFlags(C.Exclude))
			{
				return;
			}
			if (C.bDerived ? Class->IsChildOf(C.Class) : Class == C.Class)
			{
				C.Results->Add(Object);
			}
		},
		&Context);
}

void CopyPropertiesForUnrelatedObjects(UObject* Src, UObject* Dest)
{
	for (TFieldIterator<FProperty> It(Dest->GetClass()); It; ++It)
	{
		// Copies only properties declared in a class that both objects share, so two siblings
		// exchange just their common ancestors' values. Object references are copied as they are:
		// one to a subobject of Src still points into Src afterwards.
		if (Src->GetClass()->IsChildOf(It->GetOwnerStruct()))
		{
			It->CopyCompleteValue_InContainer(Dest, Src);
		}
	}
}
