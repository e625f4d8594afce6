/*
 * Takes a component through its life: tied to an owning actor at construction, registered with a
 * world, initialised, begun, and taken down again by DestroyComponent. Flags record the stages
 * reached, and registration and destruction check them so that a stage is neither repeated nor
 * undone without having happened. Activation switches the tick function on and off, while
 * registering that function needs a registered component with a world. Remote function calls are
 * handed to the owner.
 */
#include "Components/ActorComponent.h"

#include "Engine/Level.h"
#include "Engine/NetRemoteFunctionHooks.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Net/UnrealNetwork.h"

UActorComponent::UActorComponent()
{
	OwnerPrivate = GetTypedOuter<AActor>();
	PrimaryComponentTick.TickGroup = TG_DuringPhysics;
	PrimaryComponentTick.bCanEverTick = false;
	// Matters only once bCanEverTick is switched on; such a component then starts out ticking.
	PrimaryComponentTick.bStartWithTickEnabled = true;
}

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	if (OwnerPrivate)
	{
		OwnerPrivate->AddOwnedComponent(this);
	}
}

UWorld* UActorComponent::GetWorld() const
{
	// WorldPrivate is set from registering until unregistering; outside that span the owner's
	// world answers.
	if (WorldPrivate)
	{
		return WorldPrivate;
	}
	return OwnerPrivate ? OwnerPrivate->GetWorld() : nullptr;
}

bool UActorComponent::IsNameStableForNetworking() const
{
	return HasAnyFlags(RF_DefaultSubObject) || Super::IsNameStableForNetworking();
}

void UActorComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(UActorComponent, bIsActive);
	DOREPLIFETIME(UActorComponent, bReplicates);
}

int32 UActorComponent::GetFunctionCallspace(UFunction* Function, FFrame* Stack)
{
	AActor* Owner = GetOwner();
	return Owner ? Owner->GetFunctionCallspace(Function, Stack) : FunctionCallspace::Local;
}

bool UActorComponent::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack)
{
	AActor* Owner = GetOwner();
	// The hook may be unset; then, as without an owner, nothing is sent and the result is false.
	return Owner && FNetRemoteFunctionHooks::CallRemoteFunction
		&& FNetRemoteFunctionHooks::CallRemoteFunction(Owner, Function, Parms, OutParms, Stack, this);
}

ENetRole UActorComponent::GetOwnerRole() const
{
	return OwnerPrivate ? OwnerPrivate->GetLocalRole() : ROLE_None;
}

ENetMode UActorComponent::GetNetMode() const
{
	UWorld* World = GetWorld();
	return World ? World->GetNetMode() : NM_Standalone;
}

// Registration.

void UActorComponent::RegisterComponent()
{
	AActor* Owner = GetOwner();
	UWorld* World = Owner ? Owner->GetWorld() : nullptr;
	if (World)
	{
		RegisterComponentWithWorld(World);
	}
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	if (IsPendingKill() || bRegistered || !InWorld || IsTemplate())
	{
		return;
	}
	AActor* Owner = GetOwner();
	if (Owner && Owner->IsTemplate())
	{
		return;
	}
	// Set before the register events, so that GetWorld already answers with this world inside
	// OnRegister.
	WorldPrivate = InWorld;
	ExecuteRegisterEvents();
	// Components added to an actor that is already up catch up with it.
	if (!Owner || Owner->IsActorInitialized())
	{
		if (bAutoActivate && !bIsActive)
		{
			Activate(true);
		}
		if (bWantsInitializeComponent && !bHasBeenInitialized)
		{
			InitializeComponent();
		}
	}
	if (!Owner || Owner->HasActorBegunPlay() || Owner->IsActorBeginningPlay())
	{
		if (InWorld->HasBegunPlay() && !bHasBegunPlay)
		{
			// Has to follow registration, as RegisterComponentTickFunctions adds nothing while
			// bRegistered is false.
			RegisterAllComponentTickFunctions(true);
			BeginPlay();
		}
	}
}

void UActorComponent::ExecuteRegisterEvents()
{
	// Raised before OnRegister and dropped after OnUnregister, so both hooks run with bRegistered
	// true.
	bRegistered = true;
	OnRegister();
}

void UActorComponent::ExecuteUnregisterEvents()
{
	OnUnregister();
	bRegistered = false;
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	RegisterAllComponentTickFunctions(false);
	ExecuteUnregisterEvents();
	// Cleared last, so OnUnregister can still reach the world.
	WorldPrivate = nullptr;
}

void UActorComponent::ReregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	UWorld* World = GetWorld();
	// Only the register events run again: the tick function stays registered, and play and
	// initialisation are not restarted.
	ExecuteUnregisterEvents();
	WorldPrivate = World;
	ExecuteRegisterEvents();
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	if (bIsBeingDestroyed)
	{
		return;
	}
	// Set before any callback, so a second call from inside EndPlay or OnUnregister returns at
	// once.
	bIsBeingDestroyed = true;
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	if (bHasBeenInitialized)
	{
		UninitializeComponent();
	}
	if (bRegistered)
	{
		UnregisterComponent();
	}
	if (AActor* Owner = GetOwner())
	{
		Owner->RemoveOwnedComponent(this);
		// The actor must not keep a destroyed component as its root.
		if (Owner->GetRootComponent() == static_cast<UObject*>(this))
		{
			Owner->SetRootComponent(nullptr);
		}
	}
	OnComponentDestroyed(false);
	MarkPendingKill();
}

// Life cycle.

void UActorComponent::OnComponentCreated()
{
	bHasBeenCreated = true;
}

void UActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	bHasBeenCreated = false;
}

void UActorComponent::OnRegister()
{
}

void UActorComponent::OnUnregister()
{
}

void UActorComponent::InitializeComponent()
{
	// The flag is set here, so an override has to call this; otherwise DestroyComponent would skip
	// UninitializeComponent.
	bHasBeenInitialized = true;
}

void UActorComponent::UninitializeComponent()
{
	bHasBeenInitialized = false;
}

void UActorComponent::BeginPlay()
{
	bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	bHasBegunPlay = false;
	// Ticking stops with play, although the component may stay registered.
	RegisterAllComponentTickFunctions(false);
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
}

// Ticking.

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
	if (PrimaryComponentTick.bCanEverTick && !IsTemplate())
	{
		PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
	}
}

bool UActorComponent::IsComponentTickEnabled() const
{
	return PrimaryComponentTick.IsTickFunctionEnabled();
}

void UActorComponent::SetComponentTickInterval(float TickInterval)
{
	PrimaryComponentTick.UpdateTickIntervalAndCoolDown(TickInterval);
}

float UActorComponent::GetComponentTickInterval() const
{
	return PrimaryComponentTick.TickInterval;
}

void UActorComponent::RegisterAllComponentTickFunctions(bool bRegister)
{
	RegisterComponentTickFunctions(bRegister);
}

void UActorComponent::RegisterComponentTickFunctions(bool bRegister)
{
	if (!bRegister)
	{
		PrimaryComponentTick.UnRegisterTickFunction();
		return;
	}
	UWorld* World = GetWorld();
	if (!PrimaryComponentTick.bCanEverTick || IsTemplate() || !World || !bRegistered)
	{
		return;
	}
	if (World->IsNetMode(NM_DedicatedServer) && !PrimaryComponentTick.bAllowTickOnDedicatedServer)
	{
		return;
	}
	AActor* Owner = GetOwner();
	// Without an owner to name a level, the tick function goes to the persistent level.
	ULevel* Level = Owner ? Owner->GetLevel() : World->PersistentLevel;
	PrimaryComponentTick.Target = this;
	// An enable made before registration is kept: with bStartWithTickEnabled false, an earlier
	// Activate still leaves the tick on.
	PrimaryComponentTick.SetTickFunctionEnable(PrimaryComponentTick.bStartWithTickEnabled || PrimaryComponentTick.IsTickFunctionEnabled());
	PrimaryComponentTick.RegisterTickFunction(Level);
}

// Activation.

bool UActorComponent::ShouldActivate() const
{
	return !bIsActive;
}

void UActorComponent::Activate(bool bReset)
{
	if (bReset || ShouldActivate())
	{
		// Tick and flag change before the broadcast, so listeners see an active component. With
		// bReset this runs and broadcasts again even when it is already active.
		SetComponentTickEnabled(true);
		bIsActive = true;
		OnComponentActivated.Broadcast(this, bReset);
	}
}

void UActorComponent::Deactivate()
{
	if (bIsActive)
	{
		SetComponentTickEnabled(false);
		bIsActive = false;
		OnComponentDeactivated.Broadcast(this);
	}
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
	// A reset passes even without a change: it activates an active component again, while
	// Deactivate still ignores an inactive one.
	if (bNewActive != bIsActive || bReset)
	{
		if (bNewActive)
		{
			Activate(bReset);
		}
		else
		{
			Deactivate();
		}
	}
}

void UActorComponent::ToggleActive()
{
	SetActive(!bIsActive);
}

void UActorComponent::OnRep_IsActive()
{
	// The replicated bIsActive is already in place, so only ticking has to follow; the activation
	// delegates are not broadcast.
	SetComponentTickEnabled(bIsActive);
}

void UActorComponent::SetIsReplicated(bool ShouldReplicate)
{
	bReplicates = ShouldReplicate;
}

bool UActorComponent::ComponentHasTag(FName Tag) const
{
	// NAME_None never matches, even if the list holds it.
	return Tag != NAME_None && ComponentTags.Contains(Tag);
}
