/*
 * Subsystems that count how often they are initialized and deinitialized, plus one that declines
 * creation, so tests can observe lifetimes without hooks in the engine.
 */
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/WorldSubsystem.h"
#include "TestSubsystems.generated.h"

UCLASS()
class UTestGameInstanceSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override { ++Initialized; }
	virtual void Deinitialize() override { ++Deinitialized; }

	// Static, so the counts can still be read after the instance is gone. They add up over the
	// whole process; a test must zero them first.
	static inline int32 Initialized = 0;
	static inline int32 Deinitialized = 0;
};

// Refuses to exist: the collection must not make it.
UCLASS()
class URefusingGameInstanceSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	virtual bool ShouldCreateSubsystem(UObject* Outer) const override { return false; }
};

UCLASS()
class UTestWorldSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override { ++Initialized; }
	virtual void Deinitialize() override { ++Deinitialized; }

	static inline int32 Initialized = 0;
	static inline int32 Deinitialized = 0;
};
