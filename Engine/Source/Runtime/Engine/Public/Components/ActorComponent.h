/*
 * Gives a component three separate kinds of state, each with its own flags: registration with a
 * world, the life cycle from creation through play to destruction, and activation. OnRegister,
 * InitializeComponent, BeginPlay and their counterparts are the virtual hooks through which
 * subclasses join in, while the register and unregister calls themselves are not virtual. AActor
 * is a friend and can reach the private owner pointer and life cycle flags directly. Replication
 * is a further layer: bReplicates and bIsActive are the properties marked here to travel to
 * clients.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "ActorComponent.generated.h"

class AActor;
class UWorld;

// Dynamic delegates bind by function name, so a handler for either of these events must be a
// UFUNCTION.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorComponentActivatedSignature, UActorComponent*, Component, bool, bReset);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorComponentDeactivateSignature, UActorComponent*, Component);

// A piece of behaviour owned by an actor: registered with the owner's world, optionally ticking, with its own
// share of the owner's play.
UCLASS(DefaultToInstanced, BlueprintType, Abstract)
class ENGINE_API UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	UActorComponent();

	virtual void PostInitProperties() override;
	virtual UWorld* GetWorld() const override;
	// Says only that references to the component may travel over the network; whether the
	// component itself replicates is the separate bReplicates flag.
	virtual bool IsSupportedForNetworking() const override { return true; }
	virtual bool IsNameStableForNetworking() const override;
	// Properties marked Replicated, here bReplicates and bIsActive, are sent only if they are
	// listed by this function. An override has to call the parent version, or the inherited ones
	// are left out.
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	// Net functions of a component run where its owner's would and travel over the owner's connection.
	virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

	FActorComponentTickFunction PrimaryComponentTick;

	UFUNCTION(BlueprintPure, Category = "Components")
	AActor* GetOwner() const { return OwnerPrivate; }
	// Null both when there is no owner and when the owner is not a T, so the result needs a check.
	template <class T>
	T* GetOwner() const { return Cast<T>(OwnerPrivate); }
	ENetRole GetOwnerRole() const;
	ENetMode GetNetMode() const;
	bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }

	// Registration with the owner's world: what makes the component exist there (ticks, bounds, collision).
	void RegisterComponent();
	void RegisterComponentWithWorld(UWorld* InWorld);
	void UnregisterComponent();
	void ReregisterComponent();
	bool IsRegistered() const { return bRegistered; }
	UFUNCTION(BlueprintCallable, Category = "Components")
	virtual void DestroyComponent(bool bPromoteChildren = false);
	bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

	// Life cycle. OnComponentCreated runs once for components an actor spawns with; InitializeComponent only
	// with bWantsInitializeComponent, before the owner's PostInitializeComponents.
	virtual void OnComponentCreated();
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy);
	virtual void OnRegister();
	virtual void OnUnregister();
	virtual void InitializeComponent();
	virtual void UninitializeComponent();
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	bool HasBeenCreated() const { return bHasBeenCreated; }
	bool HasBeenInitialized() const { return bHasBeenInitialized; }
	bool HasBegunPlay() const { return bHasBegunPlay; }

	// Ticking.
	UFUNCTION(BlueprintCallable, Category = "Components|Tick")
	virtual void SetComponentTickEnabled(bool bEnabled);
	UFUNCTION(BlueprintPure, Category = "Components|Tick")
	bool IsComponentTickEnabled() const;
	UFUNCTION(BlueprintCallable, Category = "Components|Tick")
	void SetComponentTickInterval(float TickInterval);
	UFUNCTION(BlueprintPure, Category = "Components|Tick")
	float GetComponentTickInterval() const;
	void RegisterAllComponentTickFunctions(bool bRegister);
	// Virtual so that a subclass with further tick functions can add them when bRegister is true
	// and take them away when it is false.
	virtual void RegisterComponentTickFunctions(bool bRegister);

	// Activation.
	UFUNCTION(BlueprintCallable, Category = "Components|Activation")
	virtual void Activate(bool bReset = false);
	UFUNCTION(BlueprintCallable, Category = "Components|Activation")
	virtual void Deactivate();
	UFUNCTION(BlueprintCallable, Category = "Components|Activation")
	virtual void SetActive(bool bNewActive, bool bReset = false);
	UFUNCTION(BlueprintCallable, Category = "Components|Activation")
	virtual void ToggleActive();
	UFUNCTION(BlueprintPure, Category = "Components|Activation")
	bool IsActive() const { return bIsActive; }
	// Only stores the flag: a component that already exists keeps its current bIsActive.
	UFUNCTION(BlueprintCallable, Category = "Components|Activation")
	void SetAutoActivate(bool bNewAutoActivate) { bAutoActivate = bNewAutoActivate; }

	UPROPERTY(BlueprintAssignable, Category = "Components|Activation")
	FActorComponentActivatedSignature OnComponentActivated;
	UPROPERTY(BlueprintAssignable, Category = "Components|Activation")
	FActorComponentDeactivateSignature OnComponentDeactivated;

	// Replication flag the net driver reads.
	UFUNCTION(BlueprintCallable, Category = "Components")
	void SetIsReplicated(bool ShouldReplicate);
	bool GetIsReplicated() const { return bReplicates; }

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tags")
	TArray<FName> ComponentTags;
	UFUNCTION(BlueprintPure, Category = "Components")
	bool ComponentHasTag(FName Tag) const;

	UPROPERTY(EditAnywhere, Category = "Activation")
	bool bAutoActivate = false;

	// Whether InitializeComponent runs.
	bool bWantsInitializeComponent = false;

protected:
	UPROPERTY(Replicated)
	bool bReplicates = false;

	// On a client the engine calls OnRep_IsActive after writing a replicated change, so the flag
	// already holds the new value inside that function.
	UPROPERTY(Transient, ReplicatedUsing = OnRep_IsActive)
	bool bIsActive = false;

	// Must stay a UFUNCTION, since the engine finds it by the name given in ReplicatedUsing.
	UFUNCTION()
	void OnRep_IsActive();

	bool ShouldActivate() const;

	// A plain pointer without UPROPERTY, so it does not by itself keep the world alive.
	UWorld* WorldPrivate = nullptr;

private:
	void ExecuteRegisterEvents();
	void ExecuteUnregisterEvents();

	AActor* OwnerPrivate = nullptr;
	bool bRegistered = false;
	bool bHasBeenCreated = false;
	bool bHasBeenInitialized = false;
	bool bHasBegunPlay = false;
	bool bIsBeingDestroyed = false;

	friend class AActor;
};
