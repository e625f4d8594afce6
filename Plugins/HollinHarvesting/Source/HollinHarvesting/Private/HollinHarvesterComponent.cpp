/*
 * Lets a player swing at, aim at and gather harvestables. The tick keeps a local player's widget
 * and keys in step with the controller, repeats held swings and refreshes the focused target by a
 * trace. A swing starts the cooldown, tells the other machines, and leads at once or after a delay
 * to a hit that traces again. On the authority the hit is processed directly; a client checks the
 * tool, plays predicted feedback and sends a request. Focus, hits and gathering share one trace,
 * which resolves foliage instances as well as harvestable components and judges them against a
 * briefly cached tool.
 */
#include "HollinHarvesterComponent.h"

#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Components/InputComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HollinHarvestFoliageManager.h"
#include "HollinHarvestLibrary.h"
#include "HollinHarvestSettings.h"
#include "HollinHarvestSubsystem.h"
#include "HollinHarvestTargetWidget.h"
#include "HollinHarvestableComponent.h"
#include "HollinInventoryBridge.h"
#include "Kismet/GameplayStatics.h"
#include "Net/UnrealNetwork.h"
#include "Sound/SoundBase.h"
#include "TimerManager.h"

namespace
{
	const FVector DefaultSwingDirection(1.0f, 0.0f, 0.0f);
	// While aiming, the by-name inventory calls behind the tool run about twice a second at most.
	constexpr double ToolCacheSeconds = 0.5;

	// Halves round up; what is not a number or not above 0 is tier 0.
	int32 StatToTier(float Value)
	{
		// Written as a negated comparison so that NaN, which fails every comparison, also ends up
		// here.
		if (!(Value > 0.0f))
		{
			return 0;
		}
		// 2.4 gives 2, 2.5 gives 3 and 0.3 gives 0. The upper limit is tested before the
		// conversion, since a float beyond the int32 range cannot be converted meaningfully.
		return Value >= (float)MAX_int32 ? MAX_int32 : FMath::Max(FMath::FloorToInt(Value + 0.5f), 0);
	}

	// A falling or regrowing instance is shown by a proxy in its place.
	bool FindProxiedInstance(const AHollinHarvestFoliageManager* Manager, const UPrimitiveComponent* Component,
		UInstancedStaticMeshComponent*& OutInstancedMesh, int32& OutInstanceIndex)
	{
		if (!Manager)
		{
			return false;
		}
		for (const FHollinFoliageProxy& Proxy : Manager->GetProxies())
		{
			// A proxy whose instanced mesh is gone does not count. On failure the outputs stay as
			// the caller set them.
			if (Proxy.ProxyComponent.Get() == Component && Proxy.Mesh.IsValid())
			{
				OutInstancedMesh = Proxy.Mesh.Get();
				OutInstanceIndex = Proxy.InstanceIndex;
				return true;
			}
		}
		return false;
	}

	// Compares identity only. Changes in health, depletion or tool check leave it the same target
	// and so raise no focus event.
	bool IsSameTarget(const FHollinHarvestTargetInfo& A, const FHollinHarvestTargetInfo& B)
	{
		return A.bValid == B.bValid && A.Harvestable == B.Harvestable && A.InstancedMesh == B.InstancedMesh
			&& A.InstanceIndex == B.InstanceIndex;
	}
}

UHollinHarvesterComponent::UHollinHarvesterComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	// Ticking after physics lets the focus trace see where things ended up in this frame.
	PrimaryComponentTick.TickGroup = TG_PostPhysics;
	bReplicates = true;
}

// The manual tool goes only to the owning client, which needs it for its own tool check.
void UHollinHarvesterComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME_CONDITION(UHollinHarvesterComponent, ToolTag, COND_OwnerOnly);
	DOREPLIFETIME_CONDITION(UHollinHarvesterComponent, ToolTier, COND_OwnerOnly);
	DOREPLIFETIME_CONDITION(UHollinHarvesterComponent, ToolDamage, COND_OwnerOnly);
}

void UHollinHarvesterComponent::BeginPlay()
{
	Super::BeginPlay();
	// The controller may not be there yet at this point; the tick then does the set-up once it
	// appears.
	if (APlayerController* Controller = GetLocalPlayerController())
	{
		SetupLocalPlayer(Controller);
	}
}

void UHollinHarvesterComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (UWorld* World = GetWorld())
	{
		// A delayed hit must not land after play has ended for this component.
		World->GetTimerManager().ClearTimer(HitTimerHandle);
	}
	TeardownLocalPlayer();
	Super::EndPlay(EndPlayReason);
}

void UHollinHarvesterComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);

	APlayerController* Controller = GetLocalPlayerController();
	// Comparing on each tick catches possession, unpossession and a change of controller alike.
	// The old player's widget and keys are removed before the new ones are made.
	if (Controller != LocalController.Get())
	{
		TeardownLocalPlayer();
		if (!Controller)
		{
			return;
		}
		SetupLocalPlayer(Controller);
	}
	else if (!Controller)
	{
		return;
	}
	else if (TargetWidget && !TargetWidget->IsInViewport() && !TargetWidget->GetParent())
	{
		// Something took the widget off the screen, a map change for one.
		TargetWidget->AddToPlayerScreen(WidgetZOrder);
	}

	// The key being held only asks for a swing; the cooldown sets the pace.
	if (bHarvestHeld && bRepeatWhileHeld && CanSwing())
	{
		Harvest();
	}
	FocusTimer += DeltaTime;
	// Time past the interval is dropped, not carried over: with an interval of 0.1 and frames of
	// 0.03 the focus updates every fourth frame, at 0.12.
	if (FocusTimer >= FocusUpdateInterval)
	{
		FocusTimer = 0.0f;
		UpdateFocus();
	}
}

bool UHollinHarvesterComponent::HasOwnerAuthority() const
{
	const AActor* Owner = GetOwner();
	return Owner && Owner->HasAuthority();
}

AHollinHarvestFoliageManager* UHollinHarvesterComponent::FindFoliageManager() const
{
	const UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(this);
	return Subsystem ? Subsystem->GetFoliageManager() : nullptr;
}

double UHollinHarvesterComponent::GetGameTime() const
{
	const UWorld* World = GetWorld();
	return World ? (double)World->GetTimeSeconds() : 0.0;
}

double UHollinHarvesterComponent::GetRealTime() const
{
	const UWorld* World = GetWorld();
	return World ? (double)World->GetRealTimeSeconds() : 0.0;
}

// The component may sit on the pawn itself or on its controller. Null while a controller has no
// pawn.
APawn* UHollinHarvesterComponent::GetHarvesterPawn() const
{
	AActor* Owner = GetOwner();
	if (APawn* Pawn = Cast<APawn>(Owner))
	{
		return Pawn;
	}
	const AController* Controller = Cast<AController>(Owner);
	return Controller ? Controller->GetPawn() : nullptr;
}

APlayerController* UHollinHarvesterComponent::GetLocalPlayerController() const
{
	AActor* Owner = GetOwner();
	APlayerController* Controller = Cast<APlayerController>(Owner);
	if (!Controller)
	{
		if (const APawn* Pawn = Cast<APawn>(Owner))
		{
			Controller = Cast<APlayerController>(Pawn->GetController());
		}
	}
	// Asking for a local player as well leaves out controllers of remote players, so widget, keys
	// and camera shake go only to someone at this machine.
	return Controller && Controller->IsLocalController() && Controller->GetLocalPlayer() ? Controller : nullptr;
}

// Wider than GetLocalPlayerController: a pawn run by a local AI controller counts here as well.
bool UHollinHarvesterComponent::IsOwnerLocallyControlled() const
{
	AActor* Owner = GetOwner();
	if (const APawn* Pawn = Cast<APawn>(Owner))
	{
		return Pawn->IsLocallyControlled();
	}
	const APlayerController* Controller = Cast<APlayerController>(Owner);
	return Controller && Controller->IsLocalController();
}

// The inventory is recognised by the name of a function found through the owner, so this code
// needs no inventory type.
bool UHollinHarvesterComponent::HasInventory() const
{
	UFunction* Function = nullptr;
	return HollinInventoryBridge::FindFunctionOwner(GetOwner(), FName(TEXT("AddItemById")), Function) != nullptr;
}

// The presence of the function is the signal; it is not called here.
bool UHollinHarvesterComponent::IsInteractionHandledElsewhere() const
{
	UFunction* Function = nullptr;
	return HollinInventoryBridge::FindFunctionOwner(GetOwner(), FName(TEXT("HollinHandlesInteraction")), Function) != nullptr;
}

bool UHollinHarvesterComponent::CanSwing() const
{
	return GetSwingCooldownRemaining() <= 0.0f;
}

float UHollinHarvesterComponent::GetSwingCooldownRemaining() const
{
	if (!GetWorld())
	{
		return 0.0f;
	}
	// With an interval of 0.8, a last swing at 10.0 and the time now 10.5, 0.3 seconds remain.
	// Game time is used, so the cooldown stands still while the game is paused.
	return (float)FMath::Max((double)SwingInterval + LastSwingTime - GetGameTime(), 0.0);
}

// True means that a swing has started, not that anything was hit. The target is looked for only
// when the hit falls due.
bool UHollinHarvesterComponent::Harvest()
{
	UWorld* World = GetWorld();
	if (!World || !GetOwner() || !CanSwing())
	{
		return false;
	}
	// Set before the broadcast, so that a listener calling Harvest again runs into the cooldown.
	LastSwingTime = GetGameTime();
	OnSwing.Broadcast();
	if (HasOwnerAuthority())
	{
		MulticastSwing();
	}
	else
	{
		ServerSwing();
	}
	if (HitDelay > 0.0f)
	{
		// Reusing the handle replaces a hit that is still pending. HitDelay must stay shorter than
		// SwingInterval for each swing to land: with a delay of 1.0 and an interval of 0.8,
		// continuous swinging would keep pushing the hit away.
		World->GetTimerManager().SetTimer(HitTimerHandle, this, &UHollinHarvesterComponent::PerformHit, HitDelay, false);
	}
	else
	{
		PerformHit();
	}
	return true;
}

void UHollinHarvesterComponent::StartHarvesting()
{
	bHarvestHeld = true;
	Harvest();
}

void UHollinHarvesterComponent::StopHarvesting()
{
	bHarvestHeld = false;
}

void UHollinHarvesterComponent::ServerSwing_Implementation()
{
	MulticastSwing();
}

void UHollinHarvesterComponent::MulticastSwing_Implementation()
{
	// The swinging player heard its own swing when it started.
	if (!IsOwnerLocallyControlled())
	{
		OnSwing.Broadcast();
	}
}

// The active inventory item wins over the manual tool. The manual fields are used when inventory
// tools are switched off or the tags of an active item cannot be read.
FHollinHarvestTool UHollinHarvesterComponent::GetCurrentTool() const
{
	FHollinHarvestTool Tool;
	AActor* Owner = GetOwner();
	TArray<FName> Tags;
	if (bUseInventoryTool && HollinInventoryBridge::GetActiveItemTags(Owner, Tags))
	{
		Tool.Tags = MoveTemp(Tags);
		float Tier = 0.0f;
		if (!HollinInventoryBridge::GetActiveItemStat(Owner, FName(TEXT("ToolTier")), Tier))
		{
			Tier = 0.0f;
		}
		Tool.Tier = StatToTier(Tier);
		float Damage = 0.0f;
		if (!HollinInventoryBridge::GetActiveItemStat(Owner, FName(TEXT("ToolDamage")), Damage))
		{
			Damage = 0.0f;
		}
		// An item without a damage stat above 0 still hits with the bare-hands damage.
		Tool.Damage = Damage > 0.0f ? Damage : BareHandsDamage;
		return Tool;
	}
	if (!ToolTag.IsNone())
	{
		Tool.Tags.Add(ToolTag);
	}
	Tool.Tier = ToolTier;
	Tool.Damage = ToolDamage;
	return Tool;
}

// Stores the tool locally first, so a client sees the effect without waiting, then sends the
// cleaned values. The server runs them through the same cleaning.
void UHollinHarvesterComponent::SetManualTool(FName NewToolTag, int32 NewToolTier, float NewToolDamage)
{
	StoreManualTool(NewToolTag, NewToolTier, NewToolDamage);
	if (GetOwner() && !HasOwnerAuthority())
	{
		ServerSetManualTool(ToolTag, ToolTier, ToolDamage);
	}
}

void UHollinHarvesterComponent::ServerSetManualTool_Implementation(FName NewToolTag, int32 NewToolTier, float NewToolDamage)
{
	StoreManualTool(NewToolTag, NewToolTier, NewToolDamage);
}

void UHollinHarvesterComponent::StoreManualTool(FName NewToolTag, int32 NewToolTier, float NewToolDamage)
{
	ToolTag = NewToolTag;
	ToolTier = FMath::Max(NewToolTier, 0);
	// The damage may come from a client: what is not a finite number does none.
	ToolDamage = FMath::IsFinite(NewToolDamage) ? FMath::Max(NewToolDamage, 0.0f) : 0.0f;
	// A negative time marks the cache as empty, so the next target check reads the new tool.
	CachedToolTime = -1.0;
}

// Uses the camera for a locally controlled pawn and the pawn's eyes otherwise. An owner without a
// pawn has a view only if it is a local player controller. With a HarvestRange of 300 and a camera
// 400 from the eyes, the trace is 700 long.
bool UHollinHarvesterComponent::GetViewPoint(FVector& OutLocation, FVector& OutDirection, float& OutRange) const
{
	FRotator Rotation = FRotator::ZeroRotator;
	const APawn* Pawn = GetHarvesterPawn();
	if (Pawn)
	{
		const APlayerController* Controller = Cast<APlayerController>(Pawn->GetController());
		if (Controller && Controller->IsLocalController())
		{
			Controller->GetPlayerViewPoint(OutLocation, Rotation);
		}
		else
		{
			Pawn->GetActorEyesViewPoint(OutLocation, Rotation);
		}
	}
	else
	{
		const APlayerController* Controller = Cast<APlayerController>(GetOwner());
		if (!Controller || !Controller->IsLocalController())
		{
			return false;
		}
		Controller->GetPlayerViewPoint(OutLocation, Rotation);
	}
	OutDirection = Rotation.Vector();
	// Reach counts from the pawn's eyes, however far behind them the camera sits.
	OutRange = HarvestRange + (Pawn ? FVector::Dist(OutLocation, Pawn->GetPawnViewLocation()) : 0.0f);
	return true;
}

bool UHollinHarvesterComponent::TraceForTarget(FHollinHarvestTargetInfo& OutTarget, FHitResult& OutHit)
{
	// Cleared before any early return, so a failed trace leaves an invalid target and not a stale
	// one.
	OutTarget = FHollinHarvestTargetInfo();
	OutHit = FHitResult();
	const UWorld* World = GetWorld();
	FVector Start = FVector::ZeroVector;
	FVector Direction = FVector::ZeroVector;
	float Range = 0.0f;
	if (!World || !GetViewPoint(Start, Direction, Range))
	{
		return false;
	}
	static const FName TraceTag(TEXT("HollinHarvestTrace"));
	FCollisionQueryParams Params(TraceTag, false, GetOwner());
	// The owner is already ignored, but it may be a controller, in which case the pawn has to be
	// added or the trace could hit it.
	if (const APawn* Pawn = GetHarvesterPawn())
	{
		Params.AddIgnoredActor(Pawn);
	}
	const FVector End = Start + Direction * Range;
	// A radius above 0 sweeps a sphere, which forgives slightly inaccurate aim; otherwise a thin
	// line is traced.
	const bool bHit = TraceRadius > 0.0f
		? World->SweepSingleByChannel(OutHit, Start, End, FQuat::Identity, TraceChannel, FCollisionShape::MakeSphere(TraceRadius), Params)
		: World->LineTraceSingleByChannel(OutHit, Start, End, TraceChannel, Params);
	return bHit && FillTargetInfo(OutHit, OutTarget);
}

// Resolves a hit in a fixed order: foliage proxy, instanced mesh, then a harvestable component on
// the actor. It also refreshes the cached tool, on real time so that the cache ages during a pause
// too.
bool UHollinHarvesterComponent::FillTargetInfo(const FHitResult& Hit, FHollinHarvestTargetInfo& OutTarget)
{
	OutTarget = FHollinHarvestTargetInfo();
	UPrimitiveComponent* Component = Hit.GetComponent();
	if (!IsValid(Component))
	{
		return false;
	}
	const double Now = GetRealTime();
	if (CachedToolTime < 0.0 || !GetWorld() || Now - CachedToolTime > ToolCacheSeconds)
	{
		CachedTool = GetCurrentTool();
		CachedToolTime = Now;
	}
	UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(this);
	AHollinHarvestFoliageManager* Manager = Subsystem ? Subsystem->GetFoliageManager() : nullptr;
	UInstancedStaticMeshComponent* InstancedMesh = nullptr;
	int32 InstanceIndex = -1;
	// Proxies are looked up first, because a proxy component does not itself reveal the mesh and
	// index of the instance it stands for.
	if (!FindProxiedInstance(Manager, Component, InstancedMesh, InstanceIndex))
	{
		InstancedMesh = Cast<UInstancedStaticMeshComponent>(Component);
		InstanceIndex = Hit.Item;
	}
	if (InstancedMesh)
	{
		return FillInstanceTargetInfo(Subsystem, Manager, InstancedMesh, InstanceIndex, OutTarget);
	}
	UHollinHarvestableComponent* Harvestable = FindHarvestableForComponent(Component);
	if (!Harvestable)
	{
		return false;
	}
	const FHollinHarvestDefinition& Definition = Harvestable->GetDefinitionInForce();
	OutTarget.bValid = true;
	OutTarget.DisplayName = Definition.DisplayName;
	OutTarget.RequiredToolTag = Definition.RequiredToolTag;
	OutTarget.MinToolTier = Definition.MinToolTier;
	OutTarget.MaxHealth = Definition.GetMaxHealth();
	OutTarget.Health = Harvestable->GetHealth();
	OutTarget.bDepleted = Harvestable->IsDepleted();
	OutTarget.ToolCheck = UHollinHarvestLibrary::CheckTool(Definition, CachedTool);
	OutTarget.Actor = Harvestable->GetOwner();
	OutTarget.Harvestable = Harvestable;
	return true;
}

bool UHollinHarvesterComponent::FillInstanceTargetInfo(UHollinHarvestSubsystem* Subsystem, AHollinHarvestFoliageManager* Manager,
	UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, FHollinHarvestTargetInfo& OutTarget) const
{
	// An instance is a target only through a foliage definition of its mesh, never through the actor that holds it.
	const FHollinHarvestDefinition* Definition = Subsystem ? Subsystem->FindFoliageDefinition(InstancedMesh) : nullptr;
	// A hit item can be -1, and instances may have been removed, so the index is checked against
	// the current count before use.
	if (!Definition || InstanceIndex < 0 || InstanceIndex >= InstancedMesh->GetInstanceCount())
	{
		return false;
	}
	OutTarget.bValid = true;
	OutTarget.DisplayName = Definition->DisplayName;
	OutTarget.RequiredToolTag = Definition->RequiredToolTag;
	OutTarget.MinToolTier = Definition->MinToolTier;
	OutTarget.MaxHealth = Definition->GetMaxHealth();
	// Without a manager no instance state is kept, so the instance counts as undepleted and at
	// full health.
	OutTarget.Health = Manager ? Manager->GetInstanceHealth(InstancedMesh, InstanceIndex) : OutTarget.MaxHealth;
	OutTarget.bDepleted = Manager && Manager->IsInstanceDepleted(InstancedMesh, InstanceIndex);
	OutTarget.ToolCheck = UHollinHarvestLibrary::CheckTool(*Definition, CachedTool);
	OutTarget.Actor = InstancedMesh->GetOwner();
	OutTarget.InstancedMesh = InstancedMesh;
	OutTarget.InstanceIndex = InstanceIndex;
	return true;
}

// A single harvestable answers for its whole actor, whichever part was hit. With several, the
// first whose target mesh is the hit component or one of its ancestors is chosen; failing that,
// the first in the list.
UHollinHarvestableComponent* UHollinHarvesterComponent::FindHarvestableForComponent(const UPrimitiveComponent* Component) const
{
	const AActor* Actor = Component ? Component->GetOwner() : nullptr;
	if (!Actor)
	{
		return nullptr;
	}
	TArray<UHollinHarvestableComponent*, TInlineAllocator<24>> Harvestables;
	Actor->GetComponents(Harvestables);
	if (Harvestables.Num() <= 1)
	{
		return Harvestables.Num() == 1 ? Harvestables[0] : nullptr;
	}
	for (UHollinHarvestableComponent* Harvestable : Harvestables)
	{
		const USceneComponent* Mesh = Harvestable->GetTargetMesh();
		if (Mesh && (Mesh == Component || Component->IsAttachedTo(Mesh)))
		{
			return Harvestable;
		}
	}
	return Harvestables[0];
}

// The result points to a definition owned elsewhere, so use it at once and do not store it. Null
// when the hit component belongs to nothing harvestable.
const FHollinHarvestDefinition* UHollinHarvesterComponent::FindRequestDefinition(const FHollinHarvestRequest& Request) const
{
	// Instances are defined by the foliage definition of their mesh, whatever the index.
	if (const UInstancedStaticMeshComponent* InstancedMesh = Cast<UInstancedStaticMeshComponent>(Request.HitComponent))
	{
		UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(this);
		return Subsystem ? Subsystem->FindFoliageDefinition(InstancedMesh) : nullptr;
	}
	const UHollinHarvestableComponent* Harvestable = FindHarvestableForComponent(Request.HitComponent);
	return Harvestable ? &Harvestable->GetDefinitionInForce() : nullptr;
}

void UHollinHarvesterComponent::UpdateFocus()
{
	FHollinHarvestTargetInfo Target;
	FHitResult Hit;
	// The return value is not needed: a miss leaves an empty target, which compares as different
	// from a real one and so announces the loss of focus.
	TraceForTarget(Target, Hit);
	const bool bSame = IsSameTarget(Target, FocusedTarget);
	// Replaced even when it is the same target, so that health and tool check stay current.
	FocusedTarget = Target;
	if (!bSame)
	{
		OnFocusChanged.Broadcast(FocusedTarget);
	}
}

// Runs when the blow lands, possibly some time after the swing, so it traces anew instead of
// trusting the focused target. A miss or a depleted target ends it silently.
void UHollinHarvesterComponent::PerformHit()
{
	AActor* Owner = GetOwner();
	if (!Owner)
	{
		return;
	}
	// Forces the tool to be read again, since a switch within the cache time would otherwise be
	// judged by the old tool.
	CachedToolTime = -1.0;
	FHollinHarvestTargetInfo Target;
	FHitResult Hit;
	if (!TraceForTarget(Target, Hit) || Target.bDepleted)
	{
		return;
	}
	FHollinHarvestRequest Request;
	// For a hit on a proxy the request names the instanced mesh and index behind it, not the proxy
	// component.
	Request.HitComponent = Target.InstancedMesh ? Target.InstancedMesh : Hit.GetComponent();
	Request.InstanceIndex = Target.InstanceIndex;
	Request.HitLocation = Hit.ImpactPoint;
	FVector ViewLocation = FVector::ZeroVector;
	FVector ViewDirection = FVector::ZeroVector;
	float Range = 0.0f;
	Request.Direction = GetViewPoint(ViewLocation, ViewDirection, Range) ? ViewDirection : DefaultSwingDirection;

	if (HasOwnerAuthority())
	{
		// The authority hands the request on before the client-side tool check and prediction
		// below.
		ProcessHarvestRequest(Request);
		return;
	}
	// A refusal is certain here already: the server is not asked.
	if (Target.ToolCheck != EHollinHarvestToolCheck::Ok)
	{
		PlayWrongToolFeedback(Request, Target.RequiredToolTag, Target.MinToolTier);
		return;
	}
	if (Target.Harvestable)
	{
		// Marked as predicted, so the harvestable notes who struck and when. Only the look is
		// predicted; health is not changed here.
		Target.Harvestable->PlayHitFeedback(Hit.ImpactPoint, Request.Direction, Owner, true);
	}
	else if (AHollinHarvestFoliageManager* Manager = FindFoliageManager())
	{
		Manager->PlayInstanceHitFeedback(Target.InstancedMesh, Target.InstanceIndex, Hit.ImpactPoint, Request.Direction, Owner, true);
	}
	PlayHitCameraShake(FindRequestDefinition(Request));
	ServerHarvest(Request);
}

void UHollinHarvesterComponent::PlayWrongToolFeedback(const FHollinHarvestRequest& Request, FName RequiredTag, int32 RequiredTier)
{
	const FHollinHarvestDefinition* Definition = FindRequestDefinition(Request);
	USoundBase* Sound = Definition ? Definition->Feedback.ResolveWrongToolSound() : nullptr;
	const UWorld* World = GetWorld();
	if (Sound && World && World->GetNetMode() != NM_DedicatedServer)
	{
		UGameplayStatics::PlaySoundAtLocation(this, Sound, Request.HitLocation, FRotator::ZeroRotator, 1.0f, 1.0f, 0.0f);
	}
	// Sent even when no sound is set or none can be played.
	OnWrongTool.Broadcast(RequiredTag, RequiredTier);
}

void UHollinHarvesterComponent::PlayHitCameraShake(const FHollinHarvestDefinition* Definition)
{
	APlayerController* Controller = GetLocalPlayerController();
	if (!Controller || !Definition)
	{
		return;
	}
	if (UClass* Shake = Definition->Feedback.ResolveHitCameraShake())
	{
		Controller->ClientStartCameraShake(Shake, Definition->Feedback.CameraShakeScale);
	}
}

void UHollinHarvesterComponent::HandleGatherKey()
{
	// Another interaction system owns the key.
	if (!IsInteractionHandledElsewhere())
	{
		GatherFocused();
	}
}

void UHollinHarvesterComponent::GatherFocused()
{
	FHollinHarvestTargetInfo Target;
	FHitResult Hit;
	// Traces again, because the focused target may be as old as the update interval. Foliage
	// instances leave Harvestable unset and so are not gathered this way.
	if (TraceForTarget(Target, Hit) && Target.Harvestable && Target.ToolCheck == EHollinHarvestToolCheck::Gather && !Target.bDepleted)
	{
		// Runs at once on the authority.
		ServerGather(Target.Harvestable);
	}
}

void UHollinHarvesterComponent::ServerGather_Implementation(UHollinHarvestableComponent* Target)
{
	AActor* Owner = GetOwner();
	AActor* TargetOwner = IsValid(Target) ? Target->GetOwner() : nullptr;
	if (!Owner || !TargetOwner)
	{
		return;
	}
	// The distance runs between the two actors' locations, while the client's trace goes from the
	// view to a surface, so some slack is added: a HarvestRange of 250 allows 550.
	const float MaxDistance = HarvestRange + 300.0f;
	// Squares are compared to spare a root, and the negated form also refuses a distance that is
	// NaN.
	if (!(FVector::DistSquared(Owner->GetActorLocation(), TargetOwner->GetActorLocation()) <= MaxDistance * MaxDistance))
	{
		return;
	}
	Target->Gather(Owner);
}

// Widget and key component are made only if they do not exist yet, so calling this again does not
// double them.
void UHollinHarvesterComponent::SetupLocalPlayer(APlayerController* Controller)
{
	LocalController = Controller;
	if (bCreateTargetWidget && UHollinHarvestSettings::Get()->Features.bTargetWidget && !TargetWidget)
	{
		CreateTargetWidget(Controller);
	}
	if (bBindDefaultKeys && !KeyInputComponent)
	{
		BindDefaultKeys(Controller);
	}
}

// The component's own class comes first, then the project setting, then the built-in widget. A
// project class that fails to load or is not a target widget is passed over.
UClass* UHollinHarvesterComponent::ResolveTargetWidgetClass() const
{
	if (UClass* Own = TargetWidgetClass.Get())
	{
		return Own;
	}
	const FSoftClassPath& ProjectClass = UHollinHarvestSettings::Get()->TargetWidgetClass;
	if (ProjectClass.IsValid())
	{
		UClass* Loaded = ProjectClass.TryLoadClass();
		if (Loaded && Loaded->IsChildOf(UHollinHarvestTargetWidget::StaticClass()))
		{
			return Loaded;
		}
	}
	return UHollinHarvestTargetWidget::StaticClass();
}

void UHollinHarvesterComponent::CreateTargetWidget(APlayerController* Controller)
{
	TargetWidget = Cast<UHollinHarvestTargetWidget>(CreateWidget<UUserWidget>(Controller, ResolveTargetWidgetClass()));
	if (!TargetWidget)
	{
		return;
	}
	TargetWidget->SetHarvester(this);
	TargetWidget->SetCrosshairVisible(bShowCrosshair);
	TargetWidget->AddToPlayerScreen(WidgetZOrder);
}

void UHollinHarvesterComponent::BindDefaultKeys(APlayerController* Controller)
{
	const UHollinHarvestSettings* Settings = UHollinHarvestSettings::Get();
	// A valid key on the component overrides the project setting, separately for keyboard and
	// gamepad. Invalid keys are skipped when binding.
	const FKey HarvestKeys[] = {
		HarvestKey.IsValid() ? HarvestKey : Settings->HarvestKey,
		HarvestGamepadKey.IsValid() ? HarvestGamepadKey : Settings->HarvestGamepadKey,
	};
	const FKey GatherKeys[] = { Settings->GatherKey, Settings->GatherGamepadKey };

	// A controller that had this set-up before may still hold the old component until it is collected.
	const FName Name = MakeUniqueObjectName(Controller, UInputComponent::StaticClass(), FName(TEXT("HollinHarvestKeys")));
	KeyInputComponent = NewObject<UInputComponent>(Controller, Name);
	// Below the default priority of 0, so input components at that priority see the keys first.
	// Neither the component nor its bindings consume input, so other bindings on the same keys
	// keep working.
	KeyInputComponent->Priority = -10;
	KeyInputComponent->bBlockInput = false;
	for (const FKey& Key : HarvestKeys)
	{
		if (Key.IsValid())
		{
			// Both harvest keys drive the same held flag, so releasing either one ends the repeat.
			KeyInputComponent->BindKey(Key, IE_Pressed, this, &UHollinHarvesterComponent::StartHarvesting).bConsumeInput = false;
			KeyInputComponent->BindKey(Key, IE_Released, this, &UHollinHarvesterComponent::StopHarvesting).bConsumeInput = false;
		}
	}
	for (const FKey& Key : GatherKeys)
	{
		if (Key.IsValid())
		{
			KeyInputComponent->BindKey(Key, IE_Pressed, this, &UHollinHarvesterComponent::HandleGatherKey).bConsumeInput = false;
		}
	}
	Controller->PushInputComponent(KeyInputComponent);
}

// Takes back what SetupLocalPlayer did and may be called when nothing was set up. LocalController
// still names the former controller here and is cleared only after the key component has been
// popped from it.
void UHollinHarvesterComponent::TeardownLocalPlayer()
{
	if (TargetWidget)
	{
		TargetWidget->SetHarvester(nullptr);
		TargetWidget->RemoveFromParent();
		TargetWidget = nullptr;
	}
	if (KeyInputComponent)
	{
		if (APlayerController* Controller = LocalController.Get())
		{
			Controller->PopInputComponent(KeyInputComponent);
		}
		KeyInputComponent = nullptr;
	}
	LocalController.Reset();
	// Once the keys are unbound no release event arrives, and a flag left set would keep swinging
	// for the next controller.
	bHarvestHeld = false;
	// Cleared without a focus event; the next UpdateFocus compares its target with this empty one.
	FocusedTarget = FHollinHarvestTargetInfo();
}
