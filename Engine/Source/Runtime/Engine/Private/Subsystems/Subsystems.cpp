/*
 * Creates, finds and shuts down the subsystems belonging to one outer object, such as a game
 * instance or world. Initialize gathers the concrete classes of the base type and creates those
 * that agree; a subsystem may pull in another early through InitializeDependency. Deinitialize
 * must run before the collection can be initialized again.
 */
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "Subsystems/WorldSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "UObject/UObjectIterator.h"

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const
{
	return Cast<UGameInstance>(GetOuter());
}

UWorld* UWorldSubsystem::GetWorld() const
{
	return Cast<UWorld>(GetOuter());
}

bool UWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UWorld* World = Cast<UWorld>(Outer);
	return Super::ShouldCreateSubsystem(Outer) && World && DoesSupportWorldType(World->WorldType);
}

bool UWorldSubsystem::DoesSupportWorldType(EWorldType::Type WorldType) const
{
	// Other world types get no world subsystems unless a subclass overrides this.
	return WorldType == EWorldType::Game || WorldType == EWorldType::Editor || WorldType == EWorldType::PIE;
}

FSubsystemCollectionBase::FSubsystemCollectionBase(UClass* InBaseType) : BaseType(InBaseType)
{
}

FSubsystemCollectionBase::~FSubsystemCollectionBase() = default;

void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
	// A second call without Deinitialize in between does nothing.
	if (Outer || !NewOuter)
	{
		return;
	}
	Outer = NewOuter;
	bPopulating = true;
	// Gathered first so that no subsystem is created while the object iterator is running.
	TArray<UClass*> Classes;
	for (TObjectIterator<UClass> It; It; ++It)
	{
		UClass* Class = *It;
		if (Class->IsChildOf(BaseType) && !Class->HasAnyClassFlags(CLASS_Abstract))
		{
			Classes.Add(Class);
		}
	}
	for (UClass* Class : Classes)
	{
		AddAndInitializeSubsystem(Class);
	}
	bPopulating = false;
}

USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
	// The lookup may return a derived subsystem, which must not stop the requested class from
	// being created, hence the exact comparison.
	if (USubsystem* Existing = GetSubsystemInternal(SubsystemClass); Existing && Existing->GetClass() == SubsystemClass)
	{
		return Existing;
	}
	// The class default object decides, so a refusal costs no instance.
	const USubsystem* Defaults = static_cast<const USubsystem*>(SubsystemClass->GetDefaultObject());
	if (!Defaults->ShouldCreateSubsystem(Outer))
	{
		return nullptr;
	}
	USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
	// Added before Initialize, so a dependency that asks for this class in turn finds it instead
	// of creating it again without end.
	Subsystems.Add(Subsystem);
	Subsystem->Initialize(*this);
	return Subsystem;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(TSubclassOf<USubsystem> SubsystemClass)
{
	UClass* Class = SubsystemClass.Get();
	// Dependencies are accepted only while Initialize is populating the collection; later requests
	// give null.
	if (!bPopulating || !Class || !Class->IsChildOf(BaseType) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	return AddAndInitializeSubsystem(Class);
}

void FSubsystemCollectionBase::Deinitialize()
{
	// Goes backwards, so the subsystem added last is shut down first.
	for (int32 Index = Subsystems.Num() - 1; Index >= 0; --Index)
	{
		if (USubsystem* Subsystem = Subsystems[Index])
		{
			Subsystem->Deinitialize();
		}
	}
	Subsystems.Empty();
	Outer = nullptr;
}

// An exact class match wins over a derived one, whatever their order. Only when the first pass
// fails does the second accept a subclass.
USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
	if (!SubsystemClass)
	{
		return nullptr;
	}
	for (USubsystem* Subsystem : Subsystems)
	{
		if (Subsystem && Subsystem->GetClass() == SubsystemClass)
		{
			return Subsystem;
		}
	}
	for (USubsystem* Subsystem : Subsystems)
	{
		if (Subsystem && Subsystem->IsA(SubsystemClass))
		{
			return Subsystem;
		}
	}
	return nullptr;
}

void FSubsystemCollectionBase::AddReferencedObjects(FReferenceCollector& Collector)
{
	// Reports the subsystems to the garbage collector, which would not see this array otherwise.
	Collector.AddReferencedObjects(Subsystems);
}
