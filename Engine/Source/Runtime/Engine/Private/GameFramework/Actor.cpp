/*
 * Takes an actor from spawn to destruction and answers questions about its place through its root
 * component. PostSpawnInitialize sets owner, transform and components, FinishSpawning constructs
 * and initializes, and DispatchBeginPlay starts play; RouteEndPlay later ends play and then
 * uninitializes. These steps share OwnedComponents, RootComponent and the ActorHasBegunPlay state.
 * The loops that start, stop or register components walk a copy of the list, because the calls
 * they make may add or remove components. Overridable code runs between the steps and may destroy
 * the actor, so the pending-kill state is tested again along the way. Owner and roles decide where
 * a networked function runs.
 */
#include "GameFramework/Actor.h"

#include "Camera/CameraComponent.h"
#include "Camera/CameraTypes.h"
#include "Components/ActorComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/NetRemoteFunctionHooks.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"
#include "Net/UnrealNetwork.h"
#include "TimerManager.h"

AActor::AActor()
{
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	// Ticking is opt-in: while this is false RegisterActorTickFunctions does not register the tick
	// and SetActorTickEnabled has no effect. A subclass that ticks must set it before BeginPlay.
	PrimaryActorTick.bCanEverTick = false;
	PrimaryActorTick.bStartWithTickEnabled = true;
}

void AActor::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	AActor* This = static_cast<AActor*>(InThis);
	// Both arrays are reported to the garbage collector, so the components and owned actors in
	// them stay reachable as long as this actor is.
	Collector.AddReferencedObjects(This->OwnedComponents, This);
	Collector.AddReferencedObjects(This->Children, This);
	Super::AddReferencedObjects(InThis, Collector);
}

void AActor::PostInitProperties()
{
	Super::PostInitProperties();
	// Read here and not in the constructor, because the base constructor runs before a subclass
	// has set its own bReplicates.
	RemoteRole = bReplicates ? ROLE_SimulatedProxy : ROLE_None;
}

UWorld* AActor::GetWorld() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		// The class default object belongs to no level. Callers take a null world as a normal
		// answer and fall back on a default.
		return nullptr;
	}
	ULevel* Level = GetLevel();
	return Level ? Level->OwningWorld : nullptr;
}

ULevel* AActor::GetLevel() const
{
	// The level is not stored but found as the nearest outer of that type, so it follows the
	// actor's outer and is null outside any level.
	return GetTypedOuter<ULevel>();
}

void AActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	DOREPLIFETIME(AActor, bReplicateMovement);
	DOREPLIFETIME(AActor, Role);
	DOREPLIFETIME(AActor, RemoteRole);
	DOREPLIFETIME(AActor, Owner);
	DOREPLIFETIME(AActor, bHidden);
	DOREPLIFETIME(AActor, Instigator);
}

// Life cycle.

void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator, bool bDeferConstruction)
{
	UWorld* World = GetWorld();
	CreationTime = World ? World->GetTimeSeconds() : 0.0f;
	// SetOwner, unlike a plain assignment, also enters this actor in the owner's Children and
	// refuses a cycle.
	SetOwner(InOwner);
	Instigator = InInstigator;
	if (RootComponent)
	{
		// The root is placed before the components register, so they register where the actor is
		// to stand. Without a sweep nothing can stop the move short.
		RootComponent->SetWorldTransform(SpawnTransform, false, nullptr, ETeleportType::ResetPhysics);
	}
	// FinishSpawning compares the final transform of a deferred spawn with this one to see whether
	// the caller changed it.
	SpawnTransformAtStart = SpawnTransform;
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		// Components that were told of their creation earlier are passed over, so
		// OnComponentCreated is not repeated for them.
		if (Component && !Component->HasBeenCreated())
		{
			Component->OnComponentCreated();
		}
	}
	RegisterAllComponents();
	PostActorCreated();
	// With bDeferConstruction the caller receives a registered but unconstructed actor, may set
	// its properties, and has to call FinishSpawning itself.
	if (!bDeferConstruction && !IsPendingKillPending())
	{
		FinishSpawning(SpawnTransform, true);
	}
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
	if (bHasFinishedSpawning)
	{
		return;
	}
	// Set before any overridable code runs, so that a call back into this method from
	// OnConstruction returns at once instead of constructing twice.
	bHasFinishedSpawning = true;
	FTransform FinalTransform = RootComponent ? RootComponent->GetComponentTransform() : Transform;
	// An actor spawned at X = 0 and finished at X = 100 is moved to 100, and construction sees
	// 100. Finished at X = 0 again, the root stays wherever it is now, even if PostActorCreated
	// moved it.
	if (RootComponent && !bIsDefaultTransform && !SpawnTransformAtStart.Equals(Transform))
	{
		// The caller of a deferred spawn moved it meanwhile.
		RootComponent->SetWorldTransform(Transform, false, nullptr, ETeleportType::ResetPhysics);
		FinalTransform = Transform;
	}
	OnConstruction(FinalTransform);
	// OnConstruction may have destroyed the actor; going on would initialize and start something
	// already on its way out. The tests below guard the later steps likewise.
	if (IsPendingKillPending())
	{
		return;
	}
	PreInitializeComponents();
	if (IsPendingKillPending())
	{
		return;
	}
	// Components are initialized first, so an override of PostInitializeComponents can already use
	// them.
	InitializeComponents();
	PostInitializeComponents();
	if (IsPendingKillPending())
	{
		return;
	}
	// Covers an override of PostInitializeComponents that did not call the base. RouteEndPlay
	// reads this flag to know that components need uninitializing.
	bActorInitialized = true;
	UWorld* World = GetWorld();
	// In a world that has not started yet, BeginPlay is left to a later DispatchBeginPlay.
	if (World && World->HasBegunPlay())
	{
		DispatchBeginPlay();
	}
}

void AActor::PreInitializeComponents()
{
}

void AActor::InitializeComponents()
{
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (!Component || !Component->IsRegistered())
		{
			continue;
		}
		// Activation comes before InitializeComponent, so Activate must not count on anything that
		// InitializeComponent sets up.
		if (Component->bAutoActivate && !Component->IsActive())
		{
			Component->Activate(true);
		}
		if (Component->bWantsInitializeComponent && !Component->HasBeenInitialized())
		{
			Component->InitializeComponent();
		}
	}
}

void AActor::UninitializeComponents()
{
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		// Registration is not asked for here: a component that was initialized and then
		// unregistered still gets its matching uninitialize.
		if (Component && Component->HasBeenInitialized())
		{
			Component->UninitializeComponent();
		}
	}
}

void AActor::PostInitializeComponents()
{
	if (!IsPendingKillPending())
	{
		bActorInitialized = true;
	}
}

void AActor::DispatchBeginPlay()
{
	UWorld* World = GetWorld();
	// Play begins only from HasNotBegunPlay, so a repeated or nested call returns. EndPlay
	// restores that state, after which the actor may begin again.
	if (!World || ActorHasBegunPlay != EActorBeginPlayState::HasNotBegunPlay || IsPendingKillPending())
	{
		return;
	}
	ActorHasBegunPlay = EActorBeginPlayState::BeginningPlay;
	BeginPlay();
	// Tested instead of simply set: if play was ended again during the call, the state is
	// HasNotBegunPlay and has to stay so.
	if (ActorHasBegunPlay == EActorBeginPlayState::BeginningPlay)
	{
		// An override that did not call the base class still counts as begun.
		ActorHasBegunPlay = EActorBeginPlayState::HasBegunPlay;
	}
}

void AActor::BeginPlay()
{
	SetLifeSpan(InitialLifeSpan);
	// Components are left out here because the loop below registers each one's ticks just before
	// its own BeginPlay.
	RegisterAllActorTickFunctions(true, false);
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (Component && Component->IsRegistered() && !Component->HasBegunPlay())
		{
			Component->RegisterAllComponentTickFunctions(true);
			Component->BeginPlay();
		}
	}
	ActorHasBegunPlay = EActorBeginPlayState::HasBegunPlay;
}

void AActor::Tick(float DeltaSeconds)
{
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	// An editor viewport without a running game ticks just the actors that opt in through
	// ShouldTickIfViewportsOnly.
	if ((TickType != LEVELTICK_ViewportsOnly || ShouldTickIfViewportsOnly()) && !IsPendingKillPending() && GetWorld())
	{
		Tick(DeltaTime);
	}
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// An actor can be initialized in a world that never started play. It then skips EndPlay, but
	// its components are still uninitialized.
	if (bActorInitialized || HasActorBegunPlay())
	{
		if (HasActorBegunPlay())
		{
			EndPlay(EndPlayReason);
		}
		UninitializeComponents();
	}
	bActorInitialized = false;
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (ActorHasBegunPlay == EActorBeginPlayState::HasNotBegunPlay)
	{
		return;
	}
	// The state is reset before anyone is told, so a listener that ends play again is stopped by
	// the check above and nothing is broadcast twice.
	ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
	OnEndPlay.Broadcast(this, EndPlayReason);
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (Component && Component->HasBegunPlay())
		{
			Component->EndPlay(EndPlayReason);
		}
	}
	// Done after the components have ended, which also catches timers that they or the listeners
	// set on this actor in the meantime.
	ClearTimersAndLifeSpan();
	RegisterAllActorTickFunctions(false, true);
}

void AActor::Destroyed()
{
	// Play ends before the broadcast, so OnDestroyed listeners meet an actor that has finished its
	// EndPlay.
	RouteEndPlay(EEndPlayReason::Destroyed);
	OnDestroyed.Broadcast(this);
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	if (IsPendingKillPending())
	{
		// An actor already being destroyed counts as success.
		return true;
	}
	UWorld* World = GetWorld();
	return World ? World->DestroyActor(this, bNetForce, bShouldModifyLevel) : false;
}

void AActor::ClearTimersAndLifeSpan()
{
	if (UWorld* World = GetWorld())
	{
		World->GetTimerManager().ClearAllTimersForObject(this);
	}
	TimerHandle_LifeSpanExpired.Invalidate();
}

void AActor::SetLifeSpan(float InLifespan)
{
	// Remembered even without a world, since BeginPlay starts the timer from it. A span set before
	// play therefore starts over in full when play begins.
	InitialLifeSpan = InLifespan;
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	if (InLifespan > 0.0f)
	{
		// Reusing the handle replaces a running timer, so the span counts from this call: setting
		// 5 when 3 of 10 seconds have passed leaves 5.
		World->GetTimerManager().SetTimer(TimerHandle_LifeSpanExpired, this, &AActor::LifeSpanExpired, InLifespan);
	}
	else
	{
		World->GetTimerManager().ClearTimer(TimerHandle_LifeSpanExpired);
	}
}

float AActor::GetLifeSpan() const
{
	UWorld* World = GetWorld();
	const float Remaining = World ? World->GetTimerManager().GetTimerRemaining(TimerHandle_LifeSpanExpired) : 0.0f;
	// The timer manager answers -1 for a handle without a timer; callers see 0 instead, which thus
	// also stands for no lifespan at all.
	return Remaining < 0.0f ? 0.0f : Remaining;
}

void AActor::LifeSpanExpired()
{
	Destroy();
}

FTimerManager& AActor::GetWorldTimerManager() const
{
	UWorld* World = GetWorld();
	// A reference cannot express a missing world, so the caller must know that the actor is in
	// one.
	check(World);
	return World->GetTimerManager();
}

float AActor::GetGameTimeSinceCreation() const
{
	UWorld* World = GetWorld();
	return World ? World->GetTimeSeconds() - CreationTime : 0.0f;
}

UGameInstance* AActor::GetGameInstance() const
{
	UWorld* World = GetWorld();
	return World ? World->GetGameInstance() : nullptr;
}

// Ticking.

void AActor::SetActorTickEnabled(bool bEnabled)
{
	if (PrimaryActorTick.bCanEverTick && !IsTemplate())
	{
		PrimaryActorTick.SetTickFunctionEnable(bEnabled);
	}
}

bool AActor::IsActorTickEnabled() const
{
	return PrimaryActorTick.IsTickFunctionEnabled();
}

void AActor::SetActorTickInterval(float TickInterval)
{
	// This also overwrites the cooldown now running, where assigning TickInterval alone would let
	// the old interval run out first.
	PrimaryActorTick.UpdateTickIntervalAndCoolDown(TickInterval);
}

float AActor::GetActorTickInterval() const
{
	return PrimaryActorTick.TickInterval;
}

void AActor::RegisterAllActorTickFunctions(bool bRegister, bool bDoComponents)
{
	if (IsTemplate())
	{
		return;
	}
	RegisterActorTickFunctions(bRegister);
	if (bDoComponents)
	{
		for (UActorComponent* Component : OwnedComponents)
		{
			if (Component)
			{
				Component->RegisterAllComponentTickFunctions(bRegister);
			}
		}
	}
}

void AActor::RegisterActorTickFunctions(bool bRegister)
{
	if (bRegister)
	{
		UWorld* World = GetWorld();
		const bool bDedicatedServerRefuses = World && World->IsNetMode(NM_DedicatedServer) && !PrimaryActorTick.bAllowTickOnDedicatedServer;
		if (PrimaryActorTick.bCanEverTick && !bDedicatedServerRefuses)
		{
			PrimaryActorTick.Target = this;
			// A tick switched on before registration stays on. One switched off before it comes
			// back on if bStartWithTickEnabled is set.
			PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bStartWithTickEnabled || PrimaryActorTick.IsTickFunctionEnabled());
			PrimaryActorTick.RegisterTickFunction(GetLevel());
		}
	}
	else
	{
		PrimaryActorTick.UnRegisterTickFunction();
	}
}

// Components.

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// A foreign component as root would make this actor's moves shift another actor. Null is
	// accepted and leaves the actor without a place.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	// One entry per component is what lets the loops call each of them once.
	OwnedComponents.AddUnique(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
}

void AActor::RegisterAllComponents()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	// The root first, so that its children see its transform.
	if (RootComponent && !RootComponent->IsRegistered())
	{
		RootComponent->RegisterComponentWithWorld(World);
	}
	// The root is registered by now and is skipped. Components created while this runs are not in
	// the copy and are not visited.
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (Component && !Component->IsRegistered() && !Component->IsPendingKill())
		{
			Component->RegisterComponentWithWorld(World);
		}
	}
}

void AActor::UnregisterAllComponents(bool bForReregister)
{
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (Component && Component->IsRegistered())
		{
			Component->UnregisterComponent();
		}
	}
}

UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
	UClass* Class = ComponentClass.Get();
	if (!Class)
	{
		return nullptr;
	}
	for (UActorComponent* Component : OwnedComponents)
	{
		// Subclasses match too, and the first match in list order wins.
		if (Component && Component->IsA(Class))
		{
			return Component;
		}
	}
	return nullptr;
}

UActorComponent* AActor::GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const
{
	return FindComponentByClass(ComponentClass);
}

TArray<UActorComponent*> AActor::GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const
{
	TArray<UActorComponent*> Result;
	UClass* Class = ComponentClass.Get();
	for (UActorComponent* Component : OwnedComponents)
	{
		// A null class means any class here, whereas FindComponentByClass finds nothing for it.
		if (Component && (!Class || Component->IsA(Class)) && Component->ComponentHasTag(Tag))
		{
			Result.Add(Component);
		}
	}
	return Result;
}

// Transform.

FVector AActor::GetActorLocation() const
{
	// Without a root these getters give neutral values: the origin, no rotation, a scale of one.
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
	return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent ? RootComponent->GetComponentScale() : FVector(1.0f, 1.0f, 1.0f);
}

const FTransform& AActor::GetActorTransform() const
{
	// The result refers to the root's live transform and changes as the root moves; copy it to
	// keep an earlier value.
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorForwardVector() const
{
	return RootComponent ? RootComponent->GetForwardVector() : FVector(1.0f, 0.0f, 0.0f);
}

FVector AActor::GetActorRightVector() const
{
	return RootComponent ? RootComponent->GetRightVector() : FVector(0.0f, 1.0f, 0.0f);
}

FVector AActor::GetActorUpVector() const
{
	return RootComponent ? RootComponent->GetUpVector() : FVector(0.0f, 0.0f, 1.0f);
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		// The caller may read the hit even after a failure, so it is emptied instead of left with
		// old contents.
		if (OutSweepHitResult)
		{
			*OutSweepHitResult = FHitResult();
		}
		return false;
	}
	// MoveComponent takes a distance, not a place: from X = 100 to X = 150 the delta is 50.
	// Passing the current rotation keeps the facing, and a swept move may stop at the first
	// blocking hit.
	const FVector Delta = NewLocation - GetActorLocation();
	return RootComponent->MoveComponent(Delta, GetActorQuat(), bSweep, OutSweepHitResult, Teleport);
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	return RootComponent ? RootComponent->MoveComponent(FVector::ZeroVector, NewRotation, false, nullptr, Teleport) : false;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	return RootComponent ? RootComponent->MoveComponent(FVector::ZeroVector, NewRotation, false, nullptr, Teleport) : false;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	return RootComponent->MoveComponent(NewLocation - GetActorLocation(), NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent)
	{
		RootComponent->SetWorldScale3D(NewScale3D);
	}
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	// True says only that there was a root. Whether a sweep cut the move short is told by the hit
	// result alone.
	return true;
}

void AActor::SetActorRelativeLocation(FVector NewRelativeLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		// Relative to the component the root is attached to; for an unattached root this is the
		// same as world space.
		RootComponent->SetRelativeLocation(NewRelativeLocation, bSweep, OutSweepHitResult, Teleport);
	}
}

void AActor::SetActorRelativeRotation(FRotator NewRelativeRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->SetRelativeRotation(NewRelativeRotation, bSweep, OutSweepHitResult, Teleport);
	}
}

bool AActor::AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

void AActor::AddActorWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->AddWorldRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
	}
}

void AActor::AddActorLocalOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		// The offset follows the actor's own axes: for an unattached actor with a yaw of 90
		// degrees, a local X of 100 moves it 100 along world Y.
		RootComponent->AddLocalOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
	}
}

void AActor::AddActorLocalRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->AddLocalRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
	}
}

bool AActor::K2_SetActorLocation(FVector NewLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport)
{
	return SetActorLocation(NewLocation, bSweep, &SweepHitResult, bTeleport ? ETeleportType::TeleportPhysics : ETeleportType::None);
}

FBox AActor::GetComponentsBoundingBox(bool bNonColliding, bool bIncludeFromChildActors) const
{
	// Starts out invalid, and the first bounds added replace it. If no component qualifies it is
	// returned invalid, so callers should check IsValid.
	FBox Box(ForceInit);
	for (UActorComponent* Component : OwnedComponents)
	{
		UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
		if (Primitive && Primitive->IsRegistered() && (bNonColliding || Primitive->IsCollisionEnabled()))
		{
			Box += Primitive->Bounds.GetBox();
		}
	}
	return Box;
}

void AActor::GetActorBounds(bool bOnlyCollidingComponents, FVector& Origin, FVector& BoxExtent, bool bIncludeFromChildActors) const
{
	const FBox Bounds = GetComponentsBoundingBox(!bOnlyCollidingComponents, bIncludeFromChildActors);
	// The extent is half the size: a side from 0 to 100 gives a centre of 50 and an extent of 50.
	Bounds.GetCenterAndExtents(Origin, BoxExtent);
}

// Attachment.

void AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (ParentActor && ParentActor->RootComponent)
	{
		AttachToComponent(ParentActor->RootComponent, AttachmentRules, SocketName);
	}
}

void AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (RootComponent && Parent)
	{
		RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
	}
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

AActor* AActor::GetAttachParentActor() const
{
	// Attachment is read from the component tree and is independent of Owner.
	return (RootComponent && RootComponent->GetAttachParent()) ? RootComponent->GetAttachParent()->GetOwner() : nullptr;
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray) const
{
	if (bResetArray)
	{
		OutActors.Reset();
	}
	if (!RootComponent)
	{
		return;
	}
	TArray<USceneComponent*> Descendants;
	// All descendants are fetched, so actors attached to attached actors are reported too.
	RootComponent->GetChildrenComponents(true, Descendants);
	for (USceneComponent* Child : Descendants)
	{
		AActor* ChildOwner = Child ? Child->GetOwner() : nullptr;
		// The tree also holds this actor's own components, which are left out; another actor may
		// appear through several components but is listed once.
		if (ChildOwner && ChildOwner != this)
		{
			OutActors.AddUnique(ChildOwner);
		}
	}
}

// Viewing.

void AActor::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetActorLocation();
	OutRotation = GetActorRotation();
}

void AActor::CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult)
{
	if (bFindCameraComponentWhenViewTarget)
	{
		TArray<UCameraComponent*> Cameras;
		GetComponents(Cameras);
		for (UCameraComponent* Camera : Cameras)
		{
			if (Camera->IsActive())
			{
				Camera->GetCameraView(DeltaTime, OutResult);
				return;
			}
		}
	}
	// Only location and rotation are written here; the rest of the view, such as its field of
	// view, keeps what the caller put in.
	GetActorEyesViewPoint(OutResult.Location, OutResult.Rotation);
}

// Owner and network.

void AActor::SetOwner(AActor* NewOwner)
{
	if (Owner == NewOwner)
	{
		return;
	}
	// No cycles of ownership.
	for (AActor* Check = NewOwner; Check; Check = Check->Owner)
	{
		// If A owns B, making B the owner of A climbs from B to A and is refused. A cycle would
		// make the climb in GetNetConnection endless.
		if (Check == this)
		{
			return;
		}
	}
	if (Owner)
	{
		Owner->Children.Remove(this);
	}
	Owner = NewOwner;
	if (Owner)
	{
		Owner->Children.AddUnique(this);
	}
}

AController* AActor::GetInstigatorController() const
{
	return Instigator ? Instigator->GetController() : nullptr;
}

void AActor::ExchangeNetRoles(bool bRemoteOwned)
{
	// The sender's roles are seen from its side: authority here and simulated proxy there become
	// simulated proxy here and authority there.
	if (bRemoteOwned)
	{
		const TEnumAsByte<ENetRole> Temp = Role;
		Role = RemoteRole;
		RemoteRole = Temp;
	}
}

ENetMode AActor::GetNetMode() const
{
	UWorld* World = GetWorld();
	return World ? World->GetNetMode() : NM_Standalone;
}

void AActor::SetReplicates(bool bInReplicates)
{
	if (Role == ROLE_Authority)
	{
		// Only an empty remote role is filled in, so one chosen earlier, such as an autonomous
		// proxy, is kept.
		if (!bReplicates && bInReplicates && RemoteRole == ROLE_None)
		{
			RemoteRole = ROLE_SimulatedProxy;
		}
		else if (!bInReplicates)
		{
			RemoteRole = ROLE_None;
		}
		bReplicates = bInReplicates;
	}
}

void AActor::SetReplicateMovement(bool bInReplicateMovement)
{
	bReplicateMovement = bInReplicateMovement;
}

void AActor::ForceNetUpdate()
{
	++ForceNetUpdateCount;
}

const AActor* AActor::GetNetOwner() const
{
	return Owner;
}

UNetConnection* AActor::GetNetConnection() const
{
	// The question climbs the chain of owners until a class with a connection of its own answers,
	// or the chain ends in null.
	return Owner ? Owner->GetNetConnection() : nullptr;
}

bool AActor::IsNameStableForNetworking() const
{
	// A loaded actor has the same name on both sides because both read it from the same package.
	return bNetAddressable || HasAnyFlags(RF_WasLoaded) || Super::IsNameStableForNetworking();
}

int32 AActor::GetFunctionCallspace(UFunction* Function, FFrame* Stack)
{
	// Functions without a network flag, and static ones, which have no actor to route by, run
	// where they are called.
	if (!Function || Function->HasAnyFunctionFlags(FUNC_Static) || !Function->HasAnyFunctionFlags(FUNC_Net))
	{
		return FunctionCallspace::Local;
	}
	const UWorld* World = GetWorld();
	if (!World)
	{
		return FunctionCallspace::Absorbed;
	}
	const ENetMode NetMode = World->GetNetMode();
	if (NetMode == NM_Standalone)
	{
		// A copy that is not the authority has no server to ask.
		return (Role < ROLE_Authority && Function->HasAnyFunctionFlags(FUNC_NetServer)) ? FunctionCallspace::Absorbed
																						 : FunctionCallspace::Local;
	}
	if (NetMode == NM_DedicatedServer && Function->HasAllFunctionFlags(FUNC_BlueprintCosmetic))
	{
		return FunctionCallspace::Absorbed;
	}
	const bool bIsServer = NetMode == NM_ListenServer || NetMode == NM_DedicatedServer;
	if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
	{
		// Called on a client, a multicast stays there; only the server spreads it.
		return bIsServer ? (FunctionCallspace::Local | FunctionCallspace::Remote) : FunctionCallspace::Local;
	}
	const bool bHasConnection = GetNetConnection() != nullptr;
	if (Role == ROLE_Authority)
	{
		// A client function goes to the owning client; without one (a listen server's own player) it runs here.
		if (Function->HasAnyFunctionFlags(FUNC_NetClient))
		{
			return bHasConnection ? FunctionCallspace::Remote : FunctionCallspace::Local;
		}
		// A server function called with authority is already where it belongs.
		return FunctionCallspace::Local;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetServer))
	{
		// Only the owning client may call the server.
		return bHasConnection ? FunctionCallspace::Remote : FunctionCallspace::Absorbed;
	}
	return FunctionCallspace::Local;
}

bool AActor::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack)
{
	// The hook may be unset, and then the call counts as not sent.
	return FNetRemoteFunctionHooks::CallRemoteFunction
		&& FNetRemoteFunctionHooks::CallRemoteFunction(this, Function, Parms, OutParms, Stack, nullptr);
}

// Appearance and collision.

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
	bHidden = bNewHidden;
}

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision)
{
	bActorEnableCollision = bNewActorEnableCollision;
}

bool AActor::ActorHasTag(FName Tag) const
{
	// NAME_None does not match, even when Tags holds such an entry.
	return Tag != NAME_None && Tags.Contains(Tag);
}
