/*
 * Supplies the base behaviour of UObject: destruction and post-load steps, renaming, template
 * lookup, event dispatch and config forwarding. The Conditional methods test and set object flags,
 * so a repeated call does not run its hook again and finishing requires a begun destruction.
 * Lookups by name or outer go through FObjectSystem, and GetArchetype finds the object whose
 * values Serialize passes on as defaults. Config calls go to a shared table of hooks.
 */
#include "UObject/Object.h"

#include "ObjectSystem.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"

UObject::UObject() = default;

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
}

UObject::~UObject() = default;

void UObject::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
}

void UObject::PostInitProperties()
{
}

void UObject::PostLoad()
{
}

void UObject::BeginDestroy()
{
}

void UObject::FinishDestroy()
{
}

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	// Set before the hook runs, so a BeginDestroy that leads back here gets false instead of
	// recursing.
	SetFlags(RF_BeginDestroyed);
	BeginDestroy();
	// The name is free again once destruction starts.
	FObjectSystem::Unhash(this);
	return true;
}

bool UObject::ConditionalFinishDestroy()
{
	if (!HasAnyFlags(RF_BeginDestroyed) || HasAnyFlags(RF_FinishDestroyed))
	{
		return false;
	}
	SetFlags(RF_FinishDestroyed);
	FinishDestroy();
	return true;
}

void UObject::ConditionalPostLoad()
{
	if (HasAnyFlags(RF_NeedPostLoad))
	{
		// Cleared first, so a PostLoad that reaches this object again does not start a second run.
		ClearFlags(RF_NeedPostLoad);
		PostLoad();
	}
}

void UObject::Serialize(FArchive& Ar)
{
	UObject* Archetype = GetArchetype();
	GetClass()->SerializeTaggedProperties(Ar, reinterpret_cast<uint8*>(this), Archetype ? Archetype->GetClass() : nullptr,
		reinterpret_cast<const uint8*>(Archetype));
}

// A null InName keeps the name and a null NewOuter keeps the outer. If another object holds the
// target name, an explicit name fails with nothing changed, while a kept name is replaced: moving
// Door_3 into an outer that already has a Door_3 asks for a unique name based on Door.
bool UObject::Rename(const TCHAR* InName, UObject* NewOuter, uint32 Flags)
{
	// Both old values are saved here because SetName overwrites them and PostRename still needs
	// them.
	UObject* OldOuter = GetOuter();
	const FName OldName = GetFName();
	UObject* Outer = NewOuter ? NewOuter : OldOuter;
	FName Name = InName ? FName(InName) : OldName;
	if (UObject* Existing = FObjectSystem::FindFast(Outer, Name); Existing && Existing != this)
	{
		if (InName)
		{
			return false;
		}
		Name = MakeUniqueObjectName(Outer, GetClass(), FName(GetFName(), 0));
	}
	FObjectSystem::SetName(this, Name, Outer);
	PostRename(OldOuter, OldName);
	return true;
}

UWorld* UObject::GetWorld() const
{
	if (UObject* Outer = GetOuter())
	{
		return Outer->GetWorld();
	}
	return nullptr;
}

bool UObject::IsNameStableForNetworking() const
{
	return HasAnyFlags(RF_WasLoaded | RF_DefaultSubObject) || IsNative() || IsTemplate();
}

bool UObject::IsFullNameStableForNetworking() const
{
	if (GetOuter() && !GetOuter()->IsNameStableForNetworking())
	{
		return false;
	}
	return IsNameStableForNetworking();
}

int32 UObject::GetFunctionCallspace(UFunction* Function, FFrame* Stack)
{
	return FunctionCallspace::Local;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (!Function || HasAnyFlags(RF_BeginDestroyed))
	{
		return;
	}
	// The callspace is a bit mask: Remote sends the call, Local runs it here, both bits do both,
	// and a value with neither drops it.
	if (Function->HasAnyFunctionFlags(FUNC_Net))
	{
		FFrame Frame(this, Function, Parms);
		const int32 Callspace = GetFunctionCallspace(Function, &Frame);
		if (Callspace & FunctionCallspace::Remote)
		{
			CallRemoteFunction(Function, Parms, nullptr, &Frame);
		}
		if (!(Callspace & FunctionCallspace::Local))
		{
			return;
		}
	}
	// While the call depth is above zero, Release only queues objects. A function that gets its
	// own object collected therefore still has a valid this until it returns.
	FObjectSystem::BeginCall();
	Function->Invoke(this, Parms);
	FObjectSystem::EndCall();
}

UFunction* UObject::FindFunction(FName InName) const
{
	return GetClass()->FindFunctionByName(InName);
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Function = FindFunction(InName);
	checkf(Function, "Failed to find function %s in %s", *InName.ToString(), *GetFullName());
	return Function;
}

// A class default object falls back on the default object of the super class, a default subobject
// on its namesake in the outer's archetype, and other objects on their class default. For a
// subobject Mesh of an ordinary AChild instance, the outer's archetype is AChild's default object,
// and the Mesh inside that is the result.
UObject* UObject::GetArchetype() const
{
	UClass* Class = GetClass();
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		UClass* SuperClass = Class->GetSuperClass();
		return SuperClass ? SuperClass->GetDefaultObject() : nullptr;
	}
	if (HasAnyFlags(RF_DefaultSubObject) && GetOuter())
	{
		if (UObject* OuterArchetype = GetOuter()->GetArchetype())
		{
			UObject* Template = OuterArchetype->GetDefaultSubobjectByName(GetFName());
			// A namesake of an unrelated class is refused, since its memory could not be read with
			// this object's properties; the class default is used instead.
			if (Template && Template != this && IsA(Template->GetClass()))
			{
				return Template;
			}
		}
	}
	return Class->GetDefaultObject();
}

// Searches from the most derived class upwards, and an entry for a derived interface also answers
// a query for its base. PointerOffset leads from the start of the object to its interface part, so
// the result must be used as an interface pointer, not as a UObject.
void* UObject::GetInterfaceAddress(UClass* InterfaceClass)
{
	if (!InterfaceClass)
	{
		return nullptr;
	}
	for (UClass* Class = GetClass(); Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			if (Interface.Class && Interface.Class->IsChildOf(InterfaceClass))
			{
				return reinterpret_cast<uint8*>(this) + Interface.PointerOffset;
			}
		}
	}
	return nullptr;
}

UObject* UObject::GetDefaultSubobjectByName(FName ToFind) const
{
	// An ordinary inner object of the same name is not a default subobject and gives null.
	UObject* Found = FObjectSystem::FindFast(this, ToFind);
	return Found && Found->HasAnyFlags(RF_DefaultSubObject) ? Found : nullptr;
}

void UObject::GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects) const
{
	TArray<UObject*> Inners;
	FObjectSystem::GetInners(this, Inners);
	for (UObject* Inner : Inners)
	{
		if (Inner->HasAnyFlags(RF_DefaultSubObject))
		{
			OutDefaultSubobjects.Add(Inner);
		}
	}
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired,
	bool bIsTransient)
{
	// The top initializer names the object this thread is constructing. Comparing it with this
	// catches calls made after the constructor has ended or from within another object's
	// construction.
	FObjectInitializer* Initializer = FObjectSystem::TopInitializer();
	checkf(Initializer && Initializer->GetObj() == this, "CreateDefaultSubobject can only be used inside of a constructor");
	return Initializer->CreateDefaultSubobject(this, SubobjectFName, ReturnType, ClassToCreateByDefault, bIsRequired, bIsTransient);
}

// One table serves all objects, and an entry left unset turns the matching config call into a
// no-op.
FObjectConfigHooks& GetObjectConfigHooks()
{
	static FObjectConfigHooks Hooks;
	return Hooks;
}

void UObject::LoadConfig(UClass* ConfigClass, const TCHAR* Filename, uint32 PropagationFlags, FProperty* PropertyToLoad)
{
	if (GetObjectConfigHooks().LoadConfig)
	{
		GetObjectConfigHooks().LoadConfig(this, ConfigClass, Filename, PropagationFlags, PropertyToLoad);
	}
}

void UObject::SaveConfig(uint64 Flags, const TCHAR* Filename)
{
	if (GetObjectConfigHooks().SaveConfig)
	{
		GetObjectConfigHooks().SaveConfig(this, Flags, Filename);
	}
}

void UObject::UpdateDefaultConfigFile(const FString& SpecificFileLocation)
{
	if (GetObjectConfigHooks().UpdateDefaultConfigFile)
	{
		GetObjectConfigHooks().UpdateDefaultConfigFile(this, SpecificFileLocation);
	}
}

void UObject::ReloadConfig(UClass* ConfigClass, const TCHAR* Filename, uint32 PropagationFlags, FProperty* PropertyToLoad)
{
	LoadConfig(ConfigClass, Filename, PropagationFlags, PropertyToLoad);
}

FString UObject::GetDefaultConfigFilename() const
{
	return GetObjectConfigHooks().GetDefaultConfigFilename ? GetObjectConfigHooks().GetDefaultConfigFilename(this) : FString();
}

bool UObject::MarkPackageDirty() const
{
	if (UPackage* Package = GetOutermost())
	{
		Package->SetDirtyFlag(true);
		return true;
	}
	return false;
}

bool IsValid(const UObject* Test)
{
	// Found by address first, so that a pointer to a destroyed object answers false instead of being read.
	const FUObjectItem* Item = GUObjectArray.ObjectToObjectItem(Test);
	// The unreachable test makes objects condemned by a running collection invalid for the
	// destruction hooks that ask about them.
	return Item && !Item->IsPendingKill() && !Item->IsUnreachable() && !Test->HasAnyFlags(RF_BeginDestroyed);
}
