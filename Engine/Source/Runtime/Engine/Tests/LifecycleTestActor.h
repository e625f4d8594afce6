/*
 * Writes its life-cycle calls to the global event log, so that tests can check their order and
 * number. Its root is a component that logs to the same place, which interleaves the events of
 * both in one sequence. Where an entry is written before or after the Super call decides how it is
 * ordered against events raised inside that call.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "EventLog.h"
#include "LifecycleTestComponent.h"
#include "LifecycleTestActor.generated.h"

// Records every life-cycle event of itself and of its component.
UCLASS()
class ALifecycleTestActor : public AActor
{
	GENERATED_BODY()

public:
	ALifecycleTestActor()
	{
		Root = CreateDefaultSubobject<ULifecycleTestComponent>(TEXT("Root"));
		RootComponent = Root;
		// The class default object runs this constructor as well; skipping it keeps the log to
		// real instances.
		if (!HasAnyFlags(RF_ClassDefaultObject))
		{
			FEventLog::Add(TEXT("Constructor"));
		}
	}

	virtual void OnConstruction(const FTransform& Transform) override
	{
		// Logging Value and X shows whether they were already set when construction ran.
		FEventLog::Add(FString::Printf(TEXT("OnConstruction X=%d Value=%d"), int32(Transform.GetLocation().X), Value));
	}
	virtual void PreInitializeComponents() override
	{
		Super::PreInitializeComponents();
		FEventLog::Add(TEXT("PreInitializeComponents"));
	}
	virtual void PostInitializeComponents() override
	{
		Super::PostInitializeComponents();
		FEventLog::Add(TEXT("PostInitializeComponents"));
	}
	virtual void BeginPlay() override
	{
		// Written before Super so that it shows the flag on entry; the second entry below shows it
		// after Super.
		FEventLog::Add(HasActorBegunPlay() ? TEXT("BeginPlay (already begun)") : TEXT("BeginPlay"));
		Super::BeginPlay();
		FEventLog::Add(HasActorBegunPlay() ? TEXT("HasActorBegunPlay") : TEXT("not begun after Super::BeginPlay"));
	}
	virtual void EndPlay(const EEndPlayReason::Type Reason) override
	{
		FEventLog::Add(FString::Printf(TEXT("EndPlay %d"), int32(Reason)));
		Super::EndPlay(Reason);
	}
	virtual void Destroyed() override
	{
		// The pair of entries brackets whatever Super::Destroyed logs in between.
		FEventLog::Add(TEXT("Destroyed"));
		Super::Destroyed();
		FEventLog::Add(TEXT("Destroyed done"));
	}

	UFUNCTION()
	void HandleDestroyed(AActor* DestroyedActor)
	{
		FEventLog::Add(DestroyedActor == this ? TEXT("OnDestroyed") : TEXT("OnDestroyed for another actor"));
	}

	UPROPERTY()
	ULifecycleTestComponent* Root = nullptr;

	// Being a property lets a map file set it by name, as in "Value=3".
	UPROPERTY()
	int32 Value = 0;
};
