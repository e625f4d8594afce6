/*
 * Logs a scene component's life-cycle calls to the same event log as its actor, with a
 * "Component." prefix that keeps the two apart.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "EventLog.h"
#include "LifecycleTestComponent.generated.h"

UCLASS()
class ULifecycleTestComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	/* Without this flag the engine does not call InitializeComponent. */
	ULifecycleTestComponent() { bWantsInitializeComponent = true; }

	virtual void OnComponentCreated() override
	{
		Super::OnComponentCreated();
		FEventLog::Add(TEXT("Component.OnComponentCreated"));
	}
	virtual void OnRegister() override
	{
		Super::OnRegister();
		FEventLog::Add(TEXT("Component.OnRegister"));
	}
	virtual void InitializeComponent() override
	{
		Super::InitializeComponent();
		FEventLog::Add(TEXT("Component.InitializeComponent"));
	}
	virtual void BeginPlay() override
	{
		Super::BeginPlay();
		FEventLog::Add(TEXT("Component.BeginPlay"));
	}
	virtual void EndPlay(const EEndPlayReason::Type Reason) override
	{
		/* Logged before Super, unlike the other overrides, which log once the base class is done. */
		FEventLog::Add(TEXT("Component.EndPlay"));
		Super::EndPlay(Reason);
	}
};
