/*
 * Places components in a tree and derives each one's world transform from its relative one. The
 * relative location, rotation and scale are the stored source; UpdateComponentToWorld combines
 * them with the parent's socket transform, refreshes the bounds and goes on into the children.
 * World-space setters convert to relative values first and then end in that same update. Attaching
 * and detaching edit AttachParent and the parent's AttachChildren together, and these two must
 * stay in step. Movement setters are refused for a registered static component once its game world
 * has begun play.
 */
#include "Components/SceneComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

USceneComponent::USceneComponent()
{
}

void USceneComponent::OnRegister()
{
	Super::OnRegister();
	// SetupAttachment changes links without computing a transform, so here the world transform and
	// bounds catch up with them.
	UpdateComponentToWorld();
}

// With bPromoteChildren, the children pass to this component's own parent and keep their place in
// the world. This has to come before the Super call, because OnComponentDestroyed turns children
// that are still attached into roots.
void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	if (bPromoteChildren && AttachParent)
	{
		USceneComponent* NewParent = AttachParent;
		// Walks a copy, since each successful attach removes the child from AttachChildren.
		for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
		{
			Child->AttachToComponent(NewParent, FAttachmentTransformRules::KeepWorldTransform);
		}
	}
	Super::DestroyComponent(bPromoteChildren);
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	// Children still attached become roots at their present world transform, so none keeps a
	// parent pointer to a destroyed component. The copy is needed because detaching shrinks the
	// array.
	for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
	{
		Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
	DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	Super::OnComponentDestroyed(bDestroyingHierarchy);
}

// Rotation cache.

FQuat USceneComponent::GetRelativeRotationQuat() const
{
	// RelativeRotation can be written without touching the cache, so the cache is valid only while
	// the rotator it was built from equals the current one.
	if (!(CachedRotator == RelativeRotation))
	{
		CachedRotator = RelativeRotation;
		CachedQuat = RelativeRotation.Quaternion();
	}
	return CachedQuat;
}

void USceneComponent::SetRelativeRotationFromQuat(const FQuat& NewRotation)
{
	// The normalized quaternion is kept as it is rather than rebuilt from the angles, which spares
	// later reads a lossy round trip. Giving both rotators the same value marks the cache as
	// current.
	CachedQuat = NewRotation.GetNormalized();
	CachedRotator = CachedQuat.Rotator();
	RelativeRotation = CachedRotator;
}

FTransform USceneComponent::GetRelativeTransform() const
{
	return FTransform(GetRelativeRotationQuat(), RelativeLocation, RelativeScale3D);
}

// World transform.

FTransform USceneComponent::GetParentSocketTransform() const
{
	return AttachParent ? AttachParent->GetSocketTransform(AttachSocketName) : FTransform::Identity;
}

FTransform USceneComponent::CalcNewComponentToWorld(const FTransform& NewRelativeTransform) const
{
	if (!AttachParent)
	{
		return NewRelativeTransform;
	}
	const FTransform ParentToWorld = GetParentSocketTransform();
	// The left transform applies first. A relative location of (10, 0, 0) under an unrotated
	// parent at (100, 0, 0) with scale 2 gives (120, 0, 0).
	FTransform NewWorld = NewRelativeTransform * ParentToWorld;
	// An absolute part drops the parent's share and takes the relative value as the world value:
	// the same (10, 0, 0) stays (10, 0, 0).
	if (bAbsoluteLocation)
	{
		NewWorld.SetTranslation(NewRelativeTransform.GetTranslation());
	}
	if (bAbsoluteRotation)
	{
		NewWorld.SetRotation(NewRelativeTransform.GetRotation());
	}
	if (bAbsoluteScale)
	{
		NewWorld.SetScale3D(NewRelativeTransform.GetScale3D());
	}
	return NewWorld;
}

void USceneComponent::UpdateComponentToWorld(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport)
{
	// This comes first because the hook, the bounds and the children all read ComponentToWorld.
	// During OnUpdateTransform the transform is already new while Bounds is still the old one.
	ComponentToWorld = CalcNewComponentToWorld(GetRelativeTransform());
	OnUpdateTransform(UpdateTransformFlags, Teleport);
	UpdateBounds();
	// The copy keeps this walk valid if an update further down changes the attachments.
	for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
	{
		if (Child)
		{
			Child->UpdateComponentToWorld(EUpdateTransformFlags::PropagateFromParent, Teleport);
		}
	}
}

// Returns true when a change must be refused. A static component can still be placed before it is
// registered, before play begins, or in a world that is not a game world.
bool USceneComponent::CheckStaticMobilityAndWarn() const
{
	if (Mobility != EComponentMobility::Static || !IsRegistered())
	{
		return false;
	}
	UWorld* World = GetWorld();
	return World && World->IsGameWorld() && World->HasBegunPlay();
}

// Delta is a world-space offset, but NewRotation is the complete new world rotation, not a change
// to the old one. Returns false only when static mobility refuses the move.
bool USceneComponent::MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
	// Reset before any early return, so that a caller who reuses the result does not read an old
	// hit.
	if (OutHit)
	{
		*OutHit = FHitResult();
	}
	if (CheckStaticMobilityAndWarn())
	{
		return false;
	}
	const FVector NewWorldLocation = GetComponentLocation() + Delta;
	FVector NewRelativeLocation = NewWorldLocation;
	FQuat NewRelativeRotation = NewRotation;
	if (AttachParent)
	{
		const FTransform ParentToWorld = GetParentSocketTransform();
		if (!bAbsoluteLocation)
		{
			// Undoes the parent's part of CalcNewComponentToWorld: world (120, 0, 0) under a
			// parent at (100, 0, 0) with scale 2 goes back to (10, 0, 0).
			NewRelativeLocation = ParentToWorld.InverseTransformPosition(NewWorldLocation);
		}
		if (!bAbsoluteRotation)
		{
			// World rotation is parent times relative, the right factor applying first, so the
			// parent's inverse belongs on the left.
			NewRelativeRotation = ParentToWorld.GetRotation().Inverse() * NewRotation;
		}
	}
	RelativeLocation = NewRelativeLocation;
	SetRelativeRotationFromQuat(NewRelativeRotation);
	UpdateComponentToWorld(EUpdateTransformFlags::None, Teleport);
	return true;
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
	return MoveComponent(Delta, NewRotation.Quaternion(), bSweep, OutHit, Teleport);
}

// Relative setters.

// Relative setters write the relative transform as given, so that it reads back exactly.
void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep,
	FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult();
	}
	if (CheckStaticMobilityAndWarn())
	{
		return;
	}
	RelativeLocation = NewLocation;
	// Fills the quaternion cache as well, so the update below uses this rotation and not one
	// converted through angles.
	SetRelativeRotationFromQuat(NewRotation);
	UpdateComponentToWorld(EUpdateTransformFlags::None, Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
	FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult();
	}
	if (CheckStaticMobilityAndWarn())
	{
		return;
	}
	RelativeLocation = NewLocation;
	// The angles are stored as given, so a yaw of 370 reads back as 370. The update below then
	// refreshes the quaternion cache through GetRelativeTransform.
	RelativeRotation = NewRotation;
	UpdateComponentToWorld(EUpdateTransformFlags::None, Teleport);
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Picks the rotator overload on purpose of the argument's type, which leaves the stored angles
	// exactly as they were.
	SetRelativeLocationAndRotation(NewLocation, RelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	// An equal scale returns before any update, unlike the location and rotation setters, which
	// recompute even when nothing differs.
	if (NewScale3D == RelativeScale3D || CheckStaticMobilityAndWarn())
	{
		return;
	}
	RelativeScale3D = NewScale3D;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// If the scale changes too, the component and its children are updated twice, the first time
	// still with the old scale.
	SetRelativeLocationAndRotation(NewTransform.GetTranslation(), NewTransform.GetRotation(), bSweep, OutSweepHitResult, Teleport);
	SetRelativeScale3D(NewTransform.GetScale3D());
}

void USceneComponent::AddRelativeLocation(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeLocation(RelativeLocation + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddRelativeRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Adds the angles axis by axis without wrapping: yaw 350 plus 20 stores 370. AddLocalRotation
	// composes quaternions instead.
	SetRelativeRotation(RelativeRotation + DeltaRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Turns the offset from the component's axes into those of the relative location: at yaw 90,
	// (10, 0, 0) becomes (0, 10, 0). The component's own scale does not stretch it.
	const FVector LocalOffset = GetRelativeRotationQuat().RotateVector(DeltaLocation);
	SetRelativeLocation(RelativeLocation + LocalOffset, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// The delta stands on the right and so applies first, which turns the component about its own
	// axes.
	SetRelativeRotation(GetRelativeRotationQuat() * DeltaRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::K2_SetRelativeLocation(FVector NewLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport)
{
	SetRelativeLocation(NewLocation, bSweep, &SweepHitResult, bTeleport ? ETeleportType::TeleportPhysics : ETeleportType::None);
}

// World setters.

void USceneComponent::InternalSetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep,
	FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// MoveComponent adds the current location back to this difference and so arrives at
	// NewLocation.
	MoveComponent(NewLocation - GetComponentLocation(), NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	InternalSetWorldLocationAndRotation(NewLocation, GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	InternalSetWorldLocationAndRotation(GetComponentLocation(), NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	InternalSetWorldLocationAndRotation(GetComponentLocation(), NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	InternalSetWorldLocationAndRotation(NewLocation, NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep,
	FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	InternalSetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	if (AttachParent && !bAbsoluteScale)
	{
		// Divides out the parent's scale: world scale 6 under a parent of 2 stores 3. The safe
		// reciprocal gives 0 for a parent axis of nearly zero instead of dividing by it.
		const FVector ParentScale = GetParentSocketTransform().GetScale3D();
		NewScale = NewScale * FTransform::GetSafeScaleReciprocal(ParentScale);
	}
	SetRelativeScale3D(NewScale);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (AttachParent)
	{
		const FTransform ParentToWorld = GetParentSocketTransform();
		FTransform Relative = NewTransform.GetRelativeTransform(ParentToWorld);
		// Parts flagged absolute must hold the world value itself, because CalcNewComponentToWorld
		// will not apply the parent to them.
		if (bAbsoluteLocation)
		{
			Relative.SetTranslation(NewTransform.GetTranslation());
		}
		if (bAbsoluteRotation)
		{
			Relative.SetRotation(NewTransform.GetRotation());
		}
		if (bAbsoluteScale)
		{
			Relative.SetScale3D(NewTransform.GetScale3D());
		}
		SetRelativeTransform(Relative, bSweep, OutSweepHitResult, Teleport);
	}
	else
	{
		SetRelativeTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	}
}

void USceneComponent::AddWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldLocation(GetComponentLocation() + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	AddWorldRotation(DeltaRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(const FQuat& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// The delta stands on the left and so applies after the current rotation, about the world
	// axes; compare AddLocalRotation.
	SetWorldRotation(DeltaRotation * GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::K2_SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport)
{
	SetWorldLocation(NewLocation, bSweep, &SweepHitResult, bTeleport ? ETeleportType::TeleportPhysics : ETeleportType::None);
}

// The stored relative values are not converted, only read differently. Making the location
// absolute moves a component with relative (10, 0, 0) under a plain parent at (100, 0, 0) from
// world 110 to 10 on X.
void USceneComponent::SetAbsolute(bool bNewAbsoluteLocation, bool bNewAbsoluteRotation, bool bNewAbsoluteScale)
{
	bAbsoluteLocation = bNewAbsoluteLocation;
	bAbsoluteRotation = bNewAbsoluteRotation;
	bAbsoluteScale = bNewAbsoluteScale;
	UpdateComponentToWorld();
}

// Attachment.

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	// A parent that is this component or hangs below it would close a loop, and the walks up the
	// parents and down the children would not end.
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
	{
		return;
	}
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	// Only the links change: the relative values stay and now count from the new parent. A null
	// InParent leaves the component as a root.
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (AttachParent)
	{
		AttachParent->AttachChildren.AddUnique(this);
	}
}

bool USceneComponent::AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName)
{
	if (!InParent || InParent == this || InParent->IsAttachedTo(this))
	{
		return false;
	}
	// Already attached here, so the rules are not applied again. The Contains test lets a link
	// missing from the parent's list be restored below.
	if (InParent == AttachParent && InSocketName == AttachSocketName && InParent->AttachChildren.Contains(this))
	{
		return true;
	}
	// The world transform before attaching, which the keep-world rules preserve.
	const FTransform OldWorld = ComponentToWorld;
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	AttachParent->AttachChildren.AddUnique(this);

	// Must follow the assignments above, since GetParentSocketTransform reads the new parent and
	// socket name.
	const FTransform RelativeToSocket = OldWorld.GetRelativeTransform(GetParentSocketTransform());
	// Location, rotation and scale each follow their own rule, so one can snap to the socket while
	// the others hold their world value.
	switch (AttachmentRules.LocationRule)
	{
		case EAttachmentRule::KeepRelative: break;
		case EAttachmentRule::KeepWorld:
			// World (120, 0, 0) under a plain parent at (100, 0, 0) stores (20, 0, 0), or the full
			// (120, 0, 0) when the location is absolute.
			RelativeLocation = bAbsoluteLocation ? OldWorld.GetTranslation() : RelativeToSocket.GetTranslation();
			break;
		case EAttachmentRule::SnapToTarget: RelativeLocation = FVector::ZeroVector; break;
	}
	switch (AttachmentRules.RotationRule)
	{
		case EAttachmentRule::KeepRelative: break;
		case EAttachmentRule::KeepWorld:
			SetRelativeRotationFromQuat(bAbsoluteRotation ? OldWorld.GetRotation() : RelativeToSocket.GetRotation());
			break;
		case EAttachmentRule::SnapToTarget: SetRelativeRotationFromQuat(FQuat::Identity); break;
	}
	switch (AttachmentRules.ScaleRule)
	{
		case EAttachmentRule::KeepRelative: break;
		case EAttachmentRule::KeepWorld:
			RelativeScale3D = bAbsoluteScale ? OldWorld.GetScale3D() : RelativeToSocket.GetScale3D();
			break;
		case EAttachmentRule::SnapToTarget: RelativeScale3D = FVector(1.0f, 1.0f, 1.0f); break;
	}
	// Parts under KeepRelative kept their numbers, so their world value changes here with the new
	// parent, and the children follow.
	UpdateComponentToWorld();
	return true;
}

bool USceneComponent::K2_AttachToComponent(USceneComponent* Parent, FName SocketName, EAttachmentRule LocationRule,
	EAttachmentRule RotationRule, EAttachmentRule ScaleRule, bool bWeldSimulatedBodies)
{
	return AttachToComponent(Parent, FAttachmentTransformRules(LocationRule, RotationRule, ScaleRule, bWeldSimulatedBodies), SocketName);
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	AttachParent->AttachChildren.Remove(this);
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
	// Unlinking did not touch ComponentToWorld, so it still holds the world transform from before.
	// A part not kept this way has its relative value read as a world value from now on.
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		RelativeLocation = ComponentToWorld.GetTranslation();
	}
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
	{
		SetRelativeRotationFromQuat(ComponentToWorld.GetRotation());
	}
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
	{
		RelativeScale3D = ComponentToWorld.GetScale3D();
	}
	UpdateComponentToWorld();
}

AActor* USceneComponent::GetAttachParentActor() const
{
	return AttachParent ? AttachParent->GetOwner() : nullptr;
}

USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
	return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex] : nullptr;
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	// Earlier contents of the output array are dropped, and null entries are skipped.
	Children.Reset();
	for (USceneComponent* Child : AttachChildren)
	{
		if (Child)
		{
			Children.Add(Child);
		}
	}
	if (bIncludeAllDescendants)
	{
		// Breadth first: the list grows while it is walked.
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			for (USceneComponent* Grandchild : Children[Index]->AttachChildren)
			{
				if (Grandchild)
				{
					Children.Add(Grandchild);
				}
			}
		}
	}
}

void USceneComponent::GetParentComponents(TArray<USceneComponent*>& Parents) const
{
	// The order runs from the direct parent to the root.
	Parents.Reset();
	for (USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		Parents.Add(Parent);
	}
}

bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	// Starts at the parent, so a component does not count as attached to itself; the attach
	// methods test for that separately.
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == TestComp)
		{
			return true;
		}
	}
	return false;
}

// InSocketName plays no part in this version, so a child attached under any name sits at the
// component's own transform. The default case returns world space.
FTransform USceneComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace::Type TransformSpace) const
{
	switch (TransformSpace)
	{
		case ERelativeTransformSpace::RTS_Actor:
		{
			const AActor* Actor = GetOwner();
			return Actor ? ComponentToWorld.GetRelativeTransform(Actor->GetActorTransform()) : ComponentToWorld;
		}
		case ERelativeTransformSpace::RTS_Component:
		case ERelativeTransformSpace::RTS_ParentBoneSpace: return FTransform::Identity;
		default: return ComponentToWorld;
	}
}

// Visibility.

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	// The hook runs only on a real change, but the propagation below runs regardless, bringing
	// into line descendants that differed from this component.
	if (bVisible != bNewVisibility)
	{
		bVisible = bNewVisibility;
		OnVisibilityChanged();
	}
	if (bPropagateToChildren)
	{
		TArray<USceneComponent*> Descendants;
		GetChildrenComponents(true, Descendants);
		for (USceneComponent* Child : Descendants)
		{
			// The list already holds all the descendants, so passing false avoids walking each
			// subtree again.
			Child->SetVisibility(bNewVisibility, false);
		}
	}
}

void USceneComponent::ToggleVisibility(bool bPropagateToChildren)
{
	// Descendants take this component's new state; they are not toggled one by one.
	SetVisibility(!bVisible, bPropagateToChildren);
}

void USceneComponent::SetHiddenInGame(bool NewHidden, bool bPropagateToChildren)
{
	if (bHiddenInGame != NewHidden)
	{
		bHiddenInGame = NewHidden;
		OnHiddenInGameChanged();
	}
	if (bPropagateToChildren)
	{
		TArray<USceneComponent*> Descendants;
		GetChildrenComponents(true, Descendants);
		for (USceneComponent* Child : Descendants)
		{
			// As in SetVisibility, the complete list makes further propagation needless.
			Child->SetHiddenInGame(NewHidden, false);
		}
	}
}

bool USceneComponent::ShouldRender() const
{
	UWorld* World = GetWorld();
	const AActor* Owner = GetOwner();
	const bool bInGame = World && World->IsGameWorld();
	// bVisible counts in every world, the two hidden flags only in game worlds. A component hidden
	// in game therefore still draws elsewhere, and a missing world counts as not in game.
	return bVisible && (!bInGame || (!bHiddenInGame && !(Owner && Owner->IsHidden())));
}

// Mobility and bounds.

void USceneComponent::SetMobility(EComponentMobility::Type NewMobility)
{
	Mobility = NewMobility;
}

FBoxSphereBounds USceneComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// Without a shape the bounds are a single point; components with an extent override this.
	return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0f);
}

void USceneComponent::UpdateBounds()
{
	// Reads the stored ComponentToWorld, so that must be current first. Shape and mesh setters
	// call this after changing their size.
	Bounds = CalcBounds(ComponentToWorld);
}
