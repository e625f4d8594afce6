#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "EngineBaseTypes.generated.h"

class ULevel;
class AActor;
class UActorComponent;
class FTickTaskManager;

// The phases of a world tick, run in this order.
UENUM(BlueprintType)
enum ETickingGroup
{
	TG_PrePhysics,
	TG_StartPhysics,
	TG_DuringPhysics,
	TG_EndPhysics,
	TG_PostPhysics,
	TG_PostUpdateWork,
	TG_LastDemotable,
	TG_NewlySpawned,
	TG_MAX,
};

enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};

enum ENetMode
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
	NM_MAX,
};

// One thing that ticks in a world's tick groups. Within a group, functions tick in the order they were
// registered, so an actor ticks before the components it registers after itself.
struct ENGINE_API FTickFunction
{
	TEnumAsByte<ETickingGroup> TickGroup = TG_PrePhysics;
	uint8 bTickEvenWhenPaused : 1;
	uint8 bCanEverTick : 1;
	uint8 bStartWithTickEnabled : 1;
	uint8 bAllowTickOnDedicatedServer : 1;
	// Seconds between ticks; 0 or less ticks every frame.
	float TickInterval = 0.0f;

	FTickFunction();
	// Copies the settings only: a copy is not registered.
	FTickFunction(const FTickFunction& Other);
	FTickFunction& operator=(const FTickFunction& Other);
	virtual ~FTickFunction();

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) = 0;

	void RegisterTickFunction(ULevel* Level);
	void UnRegisterTickFunction();
	bool IsTickFunctionRegistered() const { return Manager != nullptr; }

	void SetTickFunctionEnable(bool bInEnabled);
	bool IsTickFunctionEnabled() const { return bEnabled; }

	// Takes effect from the next tick of this function.
	void UpdateTickIntervalAndCoolDown(float NewTickInterval);

private:
	friend class FTickTaskManager;

	void CopySettings(const FTickFunction& Other);

	FTickTaskManager* Manager = nullptr;
	bool bEnabled = false;
	bool bHasTicked = false;
	float Cooldown = 0.0f;
	float AccumulatedDeltaTime = 0.0f;
};

struct ENGINE_API FActorTickFunction : public FTickFunction
{
	AActor* Target = nullptr;

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
};

struct ENGINE_API FActorComponentTickFunction : public FTickFunction
{
	UActorComponent* Target = nullptr;

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
};
