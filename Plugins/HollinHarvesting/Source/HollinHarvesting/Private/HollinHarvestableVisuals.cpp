// How a harvestable looks while it is hit, depleted and respawned: wobble, hiding, mesh swap, fall and stump,
// regrow, with their sounds and effects.
#include "HollinHarvestableComponent.h"

#include "Components/PrimitiveComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "HollinHarvestFeedbackPlayer.h"
#include "HollinHarvestSettings.h"

namespace
{
	const FName StumpBaseName(TEXT("HollinStump"));
	const FName FallbackStumpProfile(TEXT("BlockAll"));

	// The component followed by all its descendants.
	TArray<USceneComponent*> WithDescendants(USceneComponent* Component)
	{
		// The recursive child list lacks the component itself, so it is put in front. Callers that
		// walk the array thus meet a parent before its children. Component must not be null.
		TArray<USceneComponent*> Descendants;
		Component->GetChildrenComponents(true, Descendants);
		Descendants.Insert(Component, 0);
		return Descendants;
	}
}

// False on a dedicated server and where there is no engine or world. Callers may use the world
// without a further null check once this has returned true.
bool UHollinHarvestableComponent::CanShowEffects() const
{
	const UWorld* World = GetWorld();
	return GEngine && World && World->GetNetMode() != NM_DedicatedServer;
}

// Takes the rest pose, pivot and sink depth that later motion is built on. It must run while the
// target stands at rest, since whatever pose it finds is the one that gets restored. Without a
// target nothing is cached, and the next caller tries again.
void UHollinHarvestableComponent::CacheOriginalTransform()
{
	USceneComponent* Target = GetTargetMesh();
	if (!Target)
	{
		return;
	}
	RestRelativeTransform = Target->GetRelativeTransform();
	// ForceInit leaves the box invalid until something is added, so a target without a registered
	// primitive ends in the else branch with its own origin as pivot.
	FBox Box(ForceInit);
	for (USceneComponent* Component : WithDescendants(Target))
	{
		const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
		if (Primitive && Primitive != StumpComponent && Primitive->IsRegistered())
		{
			Box += FBox(Primitive->Bounds.Origin - Primitive->Bounds.BoxExtent, Primitive->Bounds.Origin + Primitive->Bounds.BoxExtent);
		}
	}
	if (Box.IsValid)
	{
		const FVector Size = Box.GetSize();
		// Half of the larger horizontal half-extent: a box 200 wide and 120 deep gives 0.5 *
		// max(100, 60) = 50.
		SinkDepth = 0.5f * FMath::Max(Size.X / 2.0f, Size.Y / 2.0f);
		const FVector Center = Box.GetCenter();
		// The bottom centre is stored in the target's local space, so it stays right when the
		// parent moves or turns.
		MotionPivot = Target->GetComponentTransform().InverseTransformPosition(FVector(Center.X, Center.Y, Box.Min.Z));
	}
	else
	{
		MotionPivot = FVector::ZeroVector;
	}
	bTransformCached = true;
}

// Rebuilds the rest pose in world space from the parent's present socket transform, so a target on
// a moving parent wobbles or falls in the right place. Without a parent the relative transform
// already is the world transform.
FTransform UHollinHarvestableComponent::GetMotionBaseTransform() const
{
	const USceneComponent* Target = GetTargetMesh();
	const USceneComponent* Parent = Target ? Target->GetAttachParent() : nullptr;
	return Parent ? RestRelativeTransform * Parent->GetSocketTransform(Target->GetAttachSocketName()) : RestRelativeTransform;
}

void UHollinHarvestableComponent::RestoreOriginalTransform()
{
	USceneComponent* Target = GetTargetMesh();
	// Without a cached pose, RestRelativeTransform holds nothing taken from the target, so the
	// target is left alone.
	if (Target && bTransformCached)
	{
		Target->SetRelativeTransform(RestRelativeTransform, false, nullptr, ETeleportType::TeleportPhysics);
	}
}

// Gets the target ready to be moved and starts the tick. Callers start a phase in MotionState
// first, because the tick switches itself off as soon as it finds nothing moving.
void UHollinHarvestableComponent::EnableMotion()
{
	if (!bTransformCached)
	{
		CacheOriginalTransform();
	}
	if (!bTransformCached || !TargetComponent)
	{
		return;
	}
	// A static component cannot be moved at run time. The flag makes this a one-time check, and
	// the target is not set back afterwards.
	if (!bMadeMovable && !TargetComponent->IsMovable())
	{
		TargetComponent->SetMobility(EComponentMobility::Movable);
	}
	bMadeMovable = true;
	SetComponentTickEnabled(true);
}

void UHollinHarvestableComponent::StopMotion()
{
	MotionState.Reset();
	RestoreOriginalTransform();
}

// Records each component's visibility and collision and turns collision off, but leaves everything
// visible; HideRecordedComponents does the actual hiding. The split lets a falling target be seen
// while it no longer blocks. A second call must do nothing, or it would record the switched-off
// collision as the state to restore.
void UHollinHarvestableComponent::HideTargetComponents()
{
	USceneComponent* Target = GetTargetMesh();
	if (bTargetHidden || !Target)
	{
		return;
	}
	HiddenComponents.Reset();
	for (USceneComponent* Component : WithDescendants(Target))
	{
		if (Component == StumpComponent)
		{
			continue;
		}
		FHollinHiddenComponentRecord& Record = HiddenComponents.AddDefaulted_GetRef();
		Record.Component = Component;
		Record.bWasVisible = Component->IsVisible();
		if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
		{
			Record.Collision = Primitive->GetCollisionEnabled();
			Primitive->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		}
	}
	bTargetHidden = true;
}

void UHollinHarvestableComponent::HideRecordedComponents()
{
	for (const FHollinHiddenComponentRecord& Record : HiddenComponents)
	{
		if (USceneComponent* Component = Record.Component.Get())
		{
			Component->SetVisibility(false, true);
		}
	}
}

// Does nothing unless HideTargetComponents ran, so the respawn code can call it after a mesh swap
// too.
void UHollinHarvestableComponent::RestoreHiddenComponents()
{
	if (!bTargetHidden)
	{
		return;
	}
	// In record order, the target before its descendants, so each ends with its own visibility.
	for (const FHollinHiddenComponentRecord& Record : HiddenComponents)
	{
		USceneComponent* Component = Record.Component.Get();
		if (!Component)
		{
			continue;
		}
		Component->SetVisibility(Record.bWasVisible, true);
		if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
		{
			Primitive->SetCollisionEnabled(Record.Collision);
		}
	}
	HiddenComponents.Reset();
	bTargetHidden = false;
}

// The stump component is created on first show, then only hidden and reused. Showing needs a
// depleted mesh, a target and an owner; if one is missing, no stump appears and the caller carries
// on.
void UHollinHarvestableComponent::SetStumpVisible(bool bVisible)
{
	if (!bVisible)
	{
		if (StumpComponent)
		{
			StumpComponent->SetVisibility(false, true);
			StumpComponent->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		}
		return;
	}
	UStaticMesh* DepletedMesh = GetDefinitionInForce().DepletedMesh;
	USceneComponent* Target = GetTargetMesh();
	AActor* Owner = GetOwner();
	if (!DepletedMesh || !Target || !Owner)
	{
		return;
	}
	if (!StumpComponent)
	{
		StumpComponent = NewObject<UStaticMeshComponent>(Owner, MakeUniqueObjectName(Owner, UStaticMeshComponent::StaticClass(), StumpBaseName),
			RF_Transient);
		StumpComponent->SetMobility(EComponentMobility::Movable);
		StumpComponent->RegisterComponent();
	}
	if (!bTransformCached)
	{
		CacheOriginalTransform();
	}
	// The stump stands upright at the target's bottom centre, turned only by the target's yaw.
	const FTransform Base = GetMotionBaseTransform();
	// The local pivot is carried through the rest pose, not the current pose. With an unrotated
	// target at height 100, scale 2 and pivot height -50, the stump stands at 100 + 2 * -50 = 0.
	const FTransform StumpFrame(FRotator(0.0f, Base.Rotator().Yaw, 0.0f), Base.TransformPosition(MotionPivot));
	StumpComponent->SetStaticMesh(DepletedMesh);
	// The definition's transform is applied first and the frame second, so its offset is measured
	// from the stump's foot and turns with the yaw.
	StumpComponent->SetWorldTransform(GetDefinitionInForce().DepletedMeshTransform * StumpFrame);
	const UPrimitiveComponent* TargetPrimitive = Cast<UPrimitiveComponent>(Target);
	StumpComponent->SetCollisionProfileName(TargetPrimitive ? TargetPrimitive->GetCollisionProfileName() : FallbackStumpProfile);
	StumpComponent->SetVisibility(true, true);
}

// Acts only when the shown state changes, so a repeated call neither replays effects nor
// broadcasts again. The rest pose is cached before either look touches the target, and the events
// fire after the look is in place.
void UHollinHarvestableComponent::ApplyDepletedState(bool bDepleted, bool bPlayEffects, const FVector& Direction, AActor* Harvester)
{
	if (bShownDepleted == bDepleted)
	{
		return;
	}
	bShownDepleted = bDepleted;
	if (!bTransformCached)
	{
		CacheOriginalTransform();
	}
	if (bDepleted)
	{
		ShowDepletedLook(bPlayEffects, Direction);
		OnDepleted.Broadcast(this, Harvester);
	}
	else
	{
		ShowRespawnedLook(bPlayEffects);
		OnRespawned.Broadcast(this);
	}
}

void UHollinHarvestableComponent::ShowDepletedLook(bool bPlayEffects, const FVector& Direction)
{
	const FHollinHarvestDefinition& Definition = GetDefinitionInForce();
	const bool bAnimate = bPlayEffects && CanShowEffects();
	USceneComponent* Target = GetTargetMesh();
	if (bAnimate)
	{
		FVector Location = FVector::ZeroVector;
		// The centre of the bounds is used, as a mesh's origin may lie at its foot.
		if (const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Target))
		{
			Location = Primitive->Bounds.Origin;
		}
		else if (Target)
		{
			Location = Target->GetComponentLocation();
		}
		else if (const USceneComponent* Root = GetOwner() ? GetOwner()->GetRootComponent() : nullptr)
		{
			Location = Root->GetComponentLocation();
		}
		HollinPlayHarvestFeedback(this, Definition.Feedback.ResolveDepletedSound(), Definition.Feedback.ResolveDepletedEffect(), Location,
			FVector(0.0f, 0.0f, 1.0f), Definition.Feedback.HitEffectScale);
	}

	UStaticMeshComponent* MeshTarget = Cast<UStaticMeshComponent>(Target);
	switch (Definition.DepletedBehavior)
	{
	case EHollinHarvestDepletedBehavior::SwapMesh:
		// Without a static mesh target or a depleted mesh there is nothing to swap, and the code
		// falls through to plain hiding below the switch.
		if (MeshTarget && Definition.DepletedMesh)
		{
			StopMotion();
			// Kept for ShowRespawnedLook, which puts it back and clears it.
			OriginalMesh = MeshTarget->GetStaticMesh();
			MeshTarget->SetStaticMesh(Definition.DepletedMesh);
			return;
		}
		break;
	case EHollinHarvestDepletedBehavior::FallOver:
		HideTargetComponents();
		SetStumpVisible(true);
		if (bAnimate)
		{
			// The target stays visible while it falls; the tick hides it once it has sunk.
			MotionState.StartFall(Direction);
			EnableMotion();
		}
		else
		{
			// Without effects the end state is shown at once: target at rest and hidden, stump in
			// place.
			StopMotion();
			HideRecordedComponents();
		}
		return;
	default:
		break;
	}
	StopMotion();
	HideTargetComponents();
	HideRecordedComponents();
}

// Undoes whichever look was shown by going through the stored state rather than the definition's
// behaviour. Motion stops first, so that regrowing starts from the rest pose.
void UHollinHarvestableComponent::ShowRespawnedLook(bool bPlayEffects)
{
	StopMotion();
	UStaticMeshComponent* MeshTarget = Cast<UStaticMeshComponent>(GetTargetMesh());
	if (MeshTarget && OriginalMesh)
	{
		MeshTarget->SetStaticMesh(OriginalMesh);
		OriginalMesh = nullptr;
	}
	SetStumpVisible(false);
	RestoreHiddenComponents();

	const FHollinHarvestMotionSettings& Motion = GetDefinitionInForce().Motion;
	USceneComponent* Target = GetTargetMesh();
	if (bPlayEffects && CanShowEffects() && Motion.RespawnGrowSeconds > 0.0f && Target)
	{
		MotionState.StartRegrow();
		EnableMotion();
		// Shown at 2 % of its size in this very frame.
		HollinApplyMotionTransform(Target, GetMotionBaseTransform(), MotionPivot, MotionState.Step(0.0f, Motion, SinkDepth));
	}
}

void UHollinHarvestableComponent::PlayHitFeedback(const FVector& Location, const FVector& Direction, AActor* Harvester, bool bPredicted)
{
	const UWorld* World = GetWorld();
	if (!CanShowEffects())
	{
		return;
	}
	// The harvester and time of a predicted hit are noted even when hit feedback is switched off
	// in the settings.
	if (bPredicted)
	{
		PredictedHarvester = Harvester;
		PredictedHitTime = World->GetRealTimeSeconds();
	}
	if (!UHollinHarvestSettings::Get()->Features.bHitFeedback)
	{
		return;
	}
	const FHollinHarvestDefinition& Definition = GetDefinitionInForce();
	// The effect faces back toward the harvester.
	HollinPlayHarvestFeedback(this, Definition.Feedback.ResolveHitSound(), Definition.Feedback.ResolveHitEffect(), Location, -Direction,
		Definition.Feedback.HitEffectScale);
	// A wobble may start at rest or during regrowth, but not while the target falls or has sunk.
	const bool bCanWobble = MotionState.Phase == EHollinHarvestMotionPhase::Idle || MotionState.Phase == EHollinHarvestMotionPhase::Regrowing;
	if (!bShownDepleted && Definition.Motion.bWobbleOnHit && bCanWobble)
	{
		MotionState.StartWobble(Direction, Definition.Motion);
		EnableMotion();
	}
}

// Each tick composes the pose afresh from the rest pose plus the current offset, so errors do not
// add up over time. The tick ends itself when the motion is over.
void UHollinHarvestableComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	USceneComponent* Target = GetTargetMesh();
	if (!Target || !bTransformCached)
	{
		MotionState.Reset();
		SetComponentTickEnabled(false);
		return;
	}
	const FHollinHarvestMotionOffset Offset = MotionState.Step(DeltaTime, GetDefinitionInForce().Motion, SinkDepth);
	Target->SetWorldTransform(HollinComposeMotionTransform(GetMotionBaseTransform(), MotionPivot, Offset), false, nullptr,
		ETeleportType::TeleportPhysics);
	if (MotionState.Phase == EHollinHarvestMotionPhase::Sunk)
	{
		// Hiding comes before StopMotion, which stands the target upright again; the other way
		// round it would be set upright while still visible.
		HideRecordedComponents();
		StopMotion();
		SetComponentTickEnabled(false);
		return;
	}
	// Angle and squash are tested together with their velocities, because a swinging target passes
	// through zero angle at full speed and must not stop there.
	const bool bStillMoving = FMath::Abs(MotionState.WobbleAngle) > 1e-8f || FMath::Abs(MotionState.WobbleVelocity) > 1e-8f
		|| FMath::Abs(MotionState.Squash) > 1e-8f || FMath::Abs(MotionState.SquashVelocity) > 1e-8f
		|| MotionState.Phase != EHollinHarvestMotionPhase::Idle;
	if (!bStillMoving)
	{
		// Removes the tiny offset that is left below the thresholds.
		RestoreOriginalTransform();
		SetComponentTickEnabled(false);
	}
}
