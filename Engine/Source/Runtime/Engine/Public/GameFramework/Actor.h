/*
 * Declares the base class that ties components, ticking, play state, input and replication into
 * one object a world can own. A spawn enters through PostSpawnInitialize and FinishSpawning, then
 * component initialisation and DispatchBeginPlay; leaving goes through RouteEndPlay and Destroyed,
 * while private flags record how far the actor has come. Placement and attachment are kept by the
 * root component, so those calls depend on one being set. Ownership links actors separately from
 * attachment: it decides the net connection, not the position.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "Components/SceneComponent.h"
#include "Engine/TimerHandle.h"
#include "UObject/Class.h"
#include "Actor.generated.h"

// Declared rather than included to keep this widely used header light. A caller of a template such
// as GetComponents must include the full type it asks for, because the cast needs it.
class UWorld;
class ULevel;
class APawn;
class AController;
class APlayerController;
class UInputComponent;
class UActorComponent;
class UPrimitiveComponent;
class FTimerManager;
struct FMinimalViewInfo;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorDestroyedSignature, AActor*, DestroyedActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorEndPlaySignature, AActor*, Actor, EEndPlayReason::Type, EndPlayReason);

// An object that can be placed or spawned in a world: a root component with the components under it, a tick,
// a life cycle (construction, initialisation, play, end of play, destruction) and the network facts the net
// driver reads.
UCLASS(BlueprintType, Blueprintable, Config = Engine)
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()

public:
	AActor();

	// OwnedComponents and Children are plain arrays without UPROPERTY, so the garbage collector
	// cannot find their contents by reflection; references held that way have to be reported here.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
	virtual void PostInitProperties() override;
	virtual UWorld* GetWorld() const override;
	// Each property marked Replicated further down needs an entry here. An override must call the
	// parent version first, or the inherited entries such as Owner and Role are lost.
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual bool IsSupportedForNetworking() const override { return true; }
	// Where a net function called on this actor runs: here, over the actor's connection, or nowhere.
	virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	// Counterpart of GetFunctionCallspace: that one decides where a call goes, this one sends it
	// when the answer is the connection. FNetRemoteFunctionHooks holds the handler the net driver
	// installs for it.
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

	FActorTickFunction PrimaryActorTick;

	// Life cycle, in the order a spawn runs them. OnConstruction runs when spawning finishes.
	virtual void PostActorCreated() {}
	// Empty here, so a direct subclass loses nothing by not calling the parent version. For a
	// deferred spawn it waits until FinishSpawning, which lets the caller set properties it reads.
	virtual void OnConstruction(const FTransform& Transform) {}
	virtual void PreInitializeComponents();
	virtual void PostInitializeComponents();
	virtual void BeginPlay();
	virtual void Tick(float DeltaSeconds);
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	// Runs the end of play first, then the OnDestroyed listeners.
	virtual void Destroyed();

	// Entry points the engine calls; they run the virtuals above.
	void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator, bool bDeferConstruction);
	// Must be called by whoever spawned with bDeferConstruction, as UWorld::SpawnActorDeferred
	// does; until then the actor exists but has not been constructed.
	void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
	void DispatchBeginPlay();
	// End of play should be started here rather than by calling EndPlay directly, so that the
	// virtual runs as part of the whole shutdown step. The reason tells listeners whether the
	// actor was destroyed or, for instance, its level was removed.
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);
	void InitializeComponents();
	void UninitializeComponents();
	virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
	virtual bool ShouldTickIfViewportsOnly() const { return false; }

	UFUNCTION(BlueprintCallable, Category = "Actor")
	virtual bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);

	UFUNCTION(BlueprintCallable, Category = "Actor")
	virtual void SetLifeSpan(float InLifespan);
	UFUNCTION(BlueprintCallable, Category = "Actor")
	virtual float GetLifeSpan() const;
	UFUNCTION()
	void LifeSpanExpired();

	// Still false while BeginPlay itself is running, because the state is then BeginningPlay. Code
	// that may be called from inside BeginPlay should test IsActorBeginningPlay as well.
	bool HasActorBegunPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::HasBegunPlay; }
	bool IsActorBeginningPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::BeginningPlay; }
	bool IsActorInitialized() const { return bActorInitialized; }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
	// Covers two stages: the flag marks an actor whose destruction has started, IsPendingKill one
	// already marked for collection. Testing only the second would miss an actor that is in the
	// middle of Destroyed.
	bool IsPendingKillPending() const { return bActorIsBeingDestroyed || IsPendingKill(); }

	UPROPERTY(BlueprintAssignable, Category = "Game")
	FActorDestroyedSignature OnDestroyed;
	UPROPERTY(BlueprintAssignable, Category = "Game")
	FActorEndPlaySignature OnEndPlay;

	ULevel* GetLevel() const;
	FTimerManager& GetWorldTimerManager() const;
	UFUNCTION(BlueprintPure, Category = "Actor")
	float GetGameTimeSinceCreation() const;
	class UGameInstance* GetGameInstance() const;

	// Ticking.
	UFUNCTION(BlueprintCallable, Category = "Tick")
	void SetActorTickEnabled(bool bEnabled);
	UFUNCTION(BlueprintPure, Category = "Tick")
	bool IsActorTickEnabled() const;
	UFUNCTION(BlueprintCallable, Category = "Tick")
	void SetActorTickInterval(float TickInterval);
	UFUNCTION(BlueprintPure, Category = "Tick")
	float GetActorTickInterval() const;
	// With bDoComponents the components' tick functions follow the actor's own; otherwise only the
	// actor's are changed.
	void RegisterAllActorTickFunctions(bool bRegister, bool bDoComponents);
	virtual void RegisterActorTickFunctions(bool bRegister);

	// Scales time for this actor alone: at 0.5, a frame of 0.02 seconds counts as 0.01. The
	// default of 1 leaves the frame's delta unchanged.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Actor")
	float CustomTimeDilation = 1.0f;

	// Components.
	UFUNCTION(BlueprintPure, Category = "Actor")
	USceneComponent* K2_GetRootComponent() const { return RootComponent; }
	USceneComponent* GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);
	// Returns the live array, not a copy. Code that adds or destroys components while walking it
	// should walk its own copy instead.
	const TArray<UActorComponent*>& GetOwnedComponents() const { return OwnedComponents; }
	void RegisterAllComponents();
	void UnregisterAllComponents(bool bForReregister = false);
	// Components in creation order, of ComponentClass or a subclass.
	template <class T, class AllocatorType>
	void GetComponents(TArray<T*, AllocatorType>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		// Drops whatever the caller's array held, so results of several calls do not add up in one
		// array.
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			// Cast gives null for a component of another class, and for a null entry, so neither
			// reaches the output.
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	UFUNCTION(BlueprintCallable, Category = "Actor")
	UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const;
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
	template <class T>
	T* FindComponentByClass() const
	{
		// The unchecked cast relies on the class lookup returning either null or a component that
		// is a T; null passes through unchanged.
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}
	UFUNCTION(BlueprintCallable, Category = "Actor")
	TArray<UActorComponent*> GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const;

	// Transform, through the root component; an actor without one is at the origin.
	UFUNCTION(BlueprintPure, Category = "Transformation", meta = (DisplayName = "GetActorLocation"))
	FVector K2_GetActorLocation() const { return GetActorLocation(); }
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FVector GetActorScale() const { return GetActorScale3D(); }
	// Comes back by reference, so copy it if the old value is still needed after moving the actor.
	const FTransform& GetActorTransform() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	// With bSweep the move can stop early at a blocking hit, which OutSweepHitResult receives when
	// it is not null. Without it the actor goes straight to the new place.
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetActorRelativeLocation(FVector NewRelativeLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetActorRelativeRotation(FRotator NewRelativeRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	// World offsets are added along the world's axes, while the Local variants below use the
	// actor's own. For an actor yawed 90 degrees, a local offset of X=100 moves it 100 along world
	// Y.
	bool AddActorWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddActorWorldRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddActorLocalOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddActorLocalRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	// Blueprint form of SetActorLocation: the hit result is a reference and the teleport choice a
	// bool, because reflected functions cannot take a pointer to a struct.
	UFUNCTION(BlueprintCallable, Category = "Transformation", meta = (DisplayName = "SetActorLocation"))
	bool K2_SetActorLocation(FVector NewLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport);
	// Box around every registered primitive component.
	virtual void GetActorBounds(bool bOnlyCollidingComponents, FVector& Origin, FVector& BoxExtent,
		bool bIncludeFromChildActors = false) const;
	// The flag has the opposite sense to bOnlyCollidingComponents in GetActorBounds: false here
	// leaves out components without collision.
	FBox GetComponentsBoundingBox(bool bNonColliding = false, bool bIncludeFromChildActors = false) const;

	// Attachment, through the root components.
	void AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
	AActor* GetAttachParentActor() const;
	// Pass false for bResetArray to append to an array that already holds actors, for example when
	// collecting from several parents.
	void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true) const;

	// Viewing: the camera of this actor when it is a view target.
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
	virtual void CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult);
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Actor")
	bool bFindCameraComponentWhenViewTarget = true;

	// Owner and instigator.
	UFUNCTION(BlueprintCallable, Category = "Actor")
	virtual void SetOwner(AActor* NewOwner);
	UFUNCTION(BlueprintPure, Category = "Actor")
	AActor* GetOwner() const { return Owner; }
	// Null both when there is no owner and when the owner is not a T.
	template <class T>
	T* GetOwner() const { return Cast<T>(Owner); }
	UFUNCTION(BlueprintPure, Category = "Game")
	APawn* GetInstigator() const { return Instigator; }
	AController* GetInstigatorController() const;
	// A bare assignment: nothing is notified and no other state changes.
	void SetInstigator(APawn* InInstigator) { Instigator = InInstigator; }
	const TArray<AActor*>& GetChildren() const { return Children; }

	// Input: EnableInput puts this actor's input component (made on first use) on the controller's input stack.
	UFUNCTION(BlueprintCallable, Category = "Input")
	virtual void EnableInput(APlayerController* PlayerController);
	// Without a controller, takes the component off every player controller's stack.
	UFUNCTION(BlueprintCallable, Category = "Input")
	virtual void DisableInput(APlayerController* PlayerController);
	UPROPERTY(Transient)
	UInputComponent* InputComponent = nullptr;
	UPROPERTY(EditAnywhere, Category = "Input")
	int32 InputPriority = 0;
	UPROPERTY(EditAnywhere, Category = "Input")
	bool bBlockInput = false;

	// Network facts. The net driver reads and sets them; standalone and servers have the authority.
	ENetRole GetLocalRole() const { return Role; }
	ENetRole GetRemoteRole() const { return RemoteRole; }
	// Writes the field directly without touching RemoteRole, so a caller that needs a consistent
	// pair must set both.
	void SetRole(ENetRole InRole) { Role = InRole; }
	void SetRemoteRoleForBackwardsCompat(ENetRole InRemoteRole) { RemoteRole = InRemoteRole; }
	// A client's copy of a replicated actor swaps the two roles.
	void ExchangeNetRoles(bool bRemoteOwned);
	// Role starts as ROLE_Authority, so an actor that a client spawns for itself also answers
	// true. This tells who controls the actor, not whether the machine is a server.
	UFUNCTION(BlueprintPure, Category = "Networking")
	bool HasAuthority() const { return Role == ROLE_Authority; }
	ENetMode GetNetMode() const;
	bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }
	UFUNCTION(BlueprintCallable, Category = "Networking")
	void SetReplicates(bool bInReplicates);
	bool GetIsReplicated() const { return bReplicates; }
	virtual void SetReplicateMovement(bool bInReplicateMovement);
	bool IsReplicatingMovement() const { return bReplicateMovement; }
	UFUNCTION(BlueprintCallable, Category = "Networking")
	void ForceNetUpdate();
	// Counts ForceNetUpdate requests; the net driver sends the actor at its next update when this changed.
	int32 GetForceNetUpdateCount() const { return ForceNetUpdateCount; }
	// The net connection that owns this actor goes through the owner chain; a player controller ends it.
	virtual const AActor* GetNetOwner() const;
	// Remote calls and owner-only relevancy depend on this connection; an actor whose owner chain
	// reaches no player has none.
	virtual class UNetConnection* GetNetConnection() const;
	virtual bool IsNameStableForNetworking() const override;
	// One-way: the class offers no call to clear the flag again.
	void SetNetAddressable() { bNetAddressable = true; }

	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	bool bReplicates = false;
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	bool bAlwaysRelevant = false;
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	bool bOnlyRelevantToOwner = false;
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	bool bNetLoadOnClient = true;
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	bool bNetUseOwnerRelevancy = false;
	// Updates considered per second: 100 means at most one every 0.01 seconds.
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	float NetUpdateFrequency = 100.0f;
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	float MinNetUpdateFrequency = 2.0f;
	// Compared with squared distances, which avoids a square root. The default is 15000 squared,
	// so 15000 units or 150 metres; doubling the range means multiplying this by four.
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	float NetCullDistanceSquared = 225000000.0f;
	UPROPERTY(EditDefaultsOnly, Category = "Replication")
	float NetPriority = 1.0f;

	// Appearance and collision.
	UFUNCTION(BlueprintCallable, Category = "Rendering")
	virtual void SetActorHiddenInGame(bool bNewHidden);
	bool IsHidden() const { return bHidden; }
	UFUNCTION(BlueprintCallable, Category = "Collision")
	void SetActorEnableCollision(bool bNewActorEnableCollision);
	bool GetActorEnableCollision() const { return bActorEnableCollision; }

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Actor")
	TArray<FName> Tags;
	UFUNCTION(BlueprintPure, Category = "Actor")
	bool ActorHasTag(FName Tag) const;

	// Seconds until the actor destroys itself; zero, the default, means no limit.
	UPROPERTY(EditAnywhere, Category = "Actor")
	float InitialLifeSpan = 0.0f;

	// The time of the world when this actor was spawned.
	float CreationTime = 0.0f;

protected:
	// Should be one of this actor's own components; change it through SetRootComponent.
	UPROPERTY()
	USceneComponent* RootComponent = nullptr;

	UPROPERTY(Replicated)
	AActor* Owner = nullptr;

	UPROPERTY(BlueprintReadWrite, Replicated, Category = "Actor")
	APawn* Instigator = nullptr;

	UPROPERTY(Replicated)
	bool bHidden = false;

	UPROPERTY(Replicated)
	bool bReplicateMovement = false;

	UPROPERTY(Replicated)
	TEnumAsByte<ENetRole> RemoteRole = ROLE_None;

	UPROPERTY(Replicated)
	TEnumAsByte<ENetRole> Role = ROLE_Authority;

	UPROPERTY()
	bool bActorEnableCollision = true;

private:
	// Three states rather than a bool, so that code running inside BeginPlay can be told apart
	// from code before and after it.
	enum class EActorBeginPlayState : uint8
	{
		HasNotBegunPlay,
		BeginningPlay,
		HasBegunPlay,
	};

	void ClearTimersAndLifeSpan();

	TArray<UActorComponent*> OwnedComponents;
	TArray<AActor*> Children;
	// Kept so that a later SetLifeSpan or the actor's end can find and cancel the pending timer.
	FTimerHandle TimerHandle_LifeSpanExpired;
	FTransform SpawnTransformAtStart;
	bool bHasFinishedSpawning = false;
	EActorBeginPlayState ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
	bool bActorInitialized = false;
	bool bActorIsBeingDestroyed = false;
	bool bNetAddressable = false;
	// A counter rather than a flag, so the reader needs only to remember the last value it saw and
	// never has to reset it. Going from 3 to 5 between two updates still counts as one change.
	int32 ForceNetUpdateCount = 0;

	friend class UWorld;
};
