#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Class.h"

class USubsystem;

// The subsystems of one owner: one of every concrete class derived from the collection's base class whose
// class default object agrees to be made for that owner.
class ENGINE_API FSubsystemCollectionBase
{
public:
	virtual ~FSubsystemCollectionBase();

	// Makes and initialises the subsystems, in class registration order; once.
	void Initialize(UObject* NewOuter);
	// Deinitialises them in the reverse order and forgets them.
	void Deinitialize();
	bool IsInitialized() const { return Outer != nullptr; }
	UObject* GetOuter() const { return Outer; }

	// From a subsystem's Initialize: makes sure another is initialised first.
	USubsystem* InitializeDependency(TSubclassOf<USubsystem> SubsystemClass);
	template <typename TSubsystemClass>
	TSubsystemClass* InitializeDependency()
	{
		return static_cast<TSubsystemClass*>(InitializeDependency(TSubsystemClass::StaticClass()));
	}

	void AddReferencedObjects(FReferenceCollector& Collector);

protected:
	explicit FSubsystemCollectionBase(UClass* InBaseType);
	// The subsystem of that class, or else the first of a class derived from it.
	USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;

private:
	USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);

	UClass* BaseType;
	UObject* Outer = nullptr;
	TArray<USubsystem*> Subsystems;
	bool bPopulating = false;
};

template <typename TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
	FSubsystemCollection() : FSubsystemCollectionBase(TBaseType::StaticClass()) {}

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		return static_cast<TSubsystemClass*>(GetSubsystemInternal(SubsystemClass.Get()));
	}
};
