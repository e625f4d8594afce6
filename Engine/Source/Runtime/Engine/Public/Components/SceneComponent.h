/*
 * Places components in a tree of transforms. The relative location, rotation and scale are the
 * stored input, and ComponentToWorld is the result derived from them, which the world getters
 * read. Location and rotation setters take a sweep flag, a hit result and a teleport mode, the
 * same arguments as the virtual MoveComponent, which UPrimitiveComponent overrides to sweep its
 * shape. The _Direct setters write the relative fields alone, so UpdateComponentToWorld has to run
 * after them before the world getters show the new values.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "SceneComponent.generated.h"

// Each value above None is a separate bit, so flags can be combined: SkipPhysicsUpdate with
// PropagateFromParent is 0x3. A scoped enum has no built-in bitwise operators, so combining them
// takes casts to int32 or operators declared for this type.
enum class EUpdateTransformFlags : int32
{
	None = 0x0,
	SkipPhysicsUpdate = 0x1,
	PropagateFromParent = 0x2,
	OnlyUpdateIfUsingSocket = 0x4,
};

namespace ERelativeTransformSpace
{
	enum Type
	{
		RTS_World,
		RTS_Actor,
		RTS_Component,
		RTS_ParentBoneSpace,
	};
}

// A component with a transform: relative to the component it is attached to (or to the world), with the
// world transform kept up to date down the attachment tree, visibility that can propagate to children, a
// mobility and bounds.
UCLASS(ClassGroup = (Utility), BlueprintType)
class ENGINE_API USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	USceneComponent();

	virtual void OnRegister() override;
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy) override;
	virtual void DestroyComponent(bool bPromoteChildren = false) override;

	// Relative transform.
	const FVector& GetRelativeLocation() const { return RelativeLocation; }
	const FRotator& GetRelativeRotation() const { return RelativeRotation; }
	const FVector& GetRelativeScale3D() const { return RelativeScale3D; }
	// Returned by value because the relative transform is kept as three separate fields, not as
	// one FTransform.
	FTransform GetRelativeTransform() const;
	// Blueprint form of SetRelativeLocation: a UFUNCTION cannot take a pointer to a struct, so the
	// hit result is a reference, which Blueprint shows as an output, and the teleport mode becomes
	// a bool.
	UFUNCTION(BlueprintCallable, Category = "Utilities|Transformation", meta = (DisplayName = "SetRelativeLocation"))
	void K2_SetRelativeLocation(FVector NewLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport);
	void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	// A quaternion holds an orientation without full turns, while a rotator can hold them: yaw 450
	// and yaw 90 are the same quaternion. Use the rotator overload where the angles themselves
	// matter.
	void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	// Has no sweep arguments, unlike the location and rotation setters. It is virtual, so a
	// subclass whose shape depends on scale can react here.
	UFUNCTION(BlueprintCallable, Category = "Utilities|Transformation")
	virtual void SetRelativeScale3D(FVector NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddRelativeLocation(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddRelativeRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	// The offset is along the component's own axes, where AddRelativeLocation uses the parent's:
	// with a relative yaw of 90, a local offset of (100, 0, 0) changes the relative location by
	// (0, 100, 0).
	void AddLocalOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddLocalRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);

	// World transform.
	UFUNCTION(BlueprintCallable, Category = "Utilities|Transformation", meta = (DisplayName = "SetWorldLocation"))
	void K2_SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport);
	void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldScale3D(FVector NewScale);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddWorldRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddWorldRotation(const FQuat& DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);

	UFUNCTION(BlueprintPure, Category = "Utilities|Transformation")
	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	// The angles are derived from the world quaternion, so they can differ from the ones that were
	// set: without a parent, a relative yaw of 270 reads back here as -90.
	UFUNCTION(BlueprintPure, Category = "Utilities|Transformation")
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
	UFUNCTION(BlueprintPure, Category = "Utilities|Transformation")
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	// A reference to the live member, so its value changes when the component moves. Copy it to
	// compare the transforms before and after a move.
	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
	// The axis getters leave scale out, so the result has unit length even on a scaled component.
	// X is forward, Y right and Z up.
	UFUNCTION(BlueprintPure, Category = "Utilities|Transformation")
	FVector GetForwardVector() const { return ComponentToWorld.GetUnitAxis(EAxis::X); }
	UFUNCTION(BlueprintPure, Category = "Utilities|Transformation")
	FVector GetRightVector() const { return ComponentToWorld.GetUnitAxis(EAxis::Y); }
	UFUNCTION(BlueprintPure, Category = "Utilities|Transformation")
	FVector GetUpVector() const { return ComponentToWorld.GetUnitAxis(EAxis::Z); }

	// Absolute parts ignore the parent's.
	void SetAbsolute(bool bNewAbsoluteLocation = false, bool bNewAbsoluteRotation = false, bool bNewAbsoluteScale = false);
	bool IsUsingAbsoluteLocation() const { return bAbsoluteLocation; }
	bool IsUsingAbsoluteRotation() const { return bAbsoluteRotation; }
	bool IsUsingAbsoluteScale() const { return bAbsoluteScale; }

	// Recomputes the world transform from the parent's, then the children's.
	void UpdateComponentToWorld(EUpdateTransformFlags UpdateTransformFlags = EUpdateTransformFlags::None,
		ETeleportType Teleport = ETeleportType::None);
	virtual void OnUpdateTransform(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport = ETeleportType::None) {}
	// Moves by Delta to NewRotation. The collision layer sweeps primitives; everything else just moves.
	virtual bool MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	// A subclass that overrides the quaternion version hides this overload by name, and needs a
	// using declaration to keep it callable, as UPrimitiveComponent has.
	bool MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		ETeleportType Teleport = ETeleportType::None);

	// Attachment. A scene component has no sockets of its own: a socket name is kept and the socket is the
	// component itself.
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	bool AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName = NAME_None);
	UFUNCTION(BlueprintCallable, Category = "Utilities|Transformation", meta = (DisplayName = "AttachToComponent"))
	bool K2_AttachToComponent(USceneComponent* Parent, FName SocketName, EAttachmentRule LocationRule, EAttachmentRule RotationRule,
		EAttachmentRule ScaleRule, bool bWeldSimulatedBodies);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	UFUNCTION(BlueprintPure, Category = "Utilities|Transformation")
	USceneComponent* GetAttachParent() const { return AttachParent; }
	AActor* GetAttachParentActor() const;
	FName GetAttachSocketName() const { return AttachSocketName; }
	// A reference to the live list. Attaching or detaching a child while looping over it changes
	// the list under the loop, so iterate over a copy in that case.
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	UFUNCTION(BlueprintPure, Category = "Components")
	int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
	UFUNCTION(BlueprintPure, Category = "Components")
	USceneComponent* GetChildComponent(int32 ChildIndex) const;
	void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
	void GetParentComponents(TArray<USceneComponent*>& Parents) const;
	bool IsAttachedTo(const USceneComponent* TestComp) const;
	virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace::Type TransformSpace = ERelativeTransformSpace::RTS_World) const;
	// Goes through the virtual GetSocketTransform with its default space, so the location is in
	// world space and follows a subclass's override.
	FVector GetSocketLocation(FName InSocketName) const { return GetSocketTransform(InSocketName).GetLocation(); }
	// A subclass with real sockets has to override this together with GetSocketTransform, or the
	// two disagree about which names exist.
	virtual bool DoesSocketExist(FName InSocketName) const { return false; }

	// Visibility.
	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void ToggleVisibility(bool bPropagateToChildren = false);
	// Reads this component's own flag and leaves out bHiddenInGame, so a component hidden in game
	// can still return true. ShouldRender combines both.
	UFUNCTION(BlueprintPure, Category = "Rendering")
	bool IsVisible() const { return bVisible; }
	UFUNCTION(BlueprintCallable, Category = "Rendering")
	void SetHiddenInGame(bool NewHidden, bool bPropagateToChildren = false);
	// Visible and, in a game world, not hidden in game.
	bool ShouldRender() const;
	virtual void OnVisibilityChanged() {}
	virtual void OnHiddenInGameChanged() {}

	// Mobility. A static component in a running game world does not move.
	UFUNCTION(BlueprintCallable, Category = "Components")
	virtual void SetMobility(EComponentMobility::Type NewMobility);
	EComponentMobility::Type GetMobility() const { return Mobility; }
	// False for Stationary as well as for Static.
	bool IsMovable() const { return Mobility == EComponentMobility::Movable; }

	// Bounds in world space.
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
	virtual void UpdateBounds();
	// With the identity transform, world space and the component's own space coincide, so
	// CalcBounds yields local bounds. A subclass that overrides CalcBounds, as
	// UInstancedStaticMeshComponent does, gets matching local bounds without overriding this too.
	virtual FBoxSphereBounds CalcLocalBounds() const { return CalcBounds(FTransform::Identity); }

	// Public to C++ but read-only in Blueprint. Writing the field directly bypasses the virtual
	// SetMobility and whatever a subclass does there.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Mobility")
	TEnumAsByte<EComponentMobility::Type> Mobility = EComponentMobility::Movable;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Rendering")
	bool bHiddenInGame = false;

	// A stored value, not computed on reading. CalcBounds is const and returns its result, so
	// calling it leaves this field as it was.
	FBoxSphereBounds Bounds;

	// Sets without updating the world transform; for construction.
	void SetRelativeLocation_Direct(const FVector& NewRelativeLocation) { RelativeLocation = NewRelativeLocation; }
	// Leaves CachedRotator and CachedQuat untouched, so after this call they may describe an
	// earlier rotation.
	void SetRelativeRotation_Direct(const FRotator& NewRelativeRotation) { RelativeRotation = NewRelativeRotation; }
	void SetRelativeScale3D_Direct(const FVector& NewRelativeScale3D) { RelativeScale3D = NewRelativeScale3D; }

protected:
	bool CheckStaticMobilityAndWarn() const;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Transform")
	FVector RelativeLocation = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Transform")
	FRotator RelativeRotation = FRotator::ZeroRotator;

	// Scales multiply down the tree: a child at 3 under a parent at 2 has world scale 6. A zero
	// axis on a parent cannot be inverted, so a world position along it cannot be turned back into
	// a relative one.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Transform")
	FVector RelativeScale3D = FVector(1.0f, 1.0f, 1.0f);

	UPROPERTY(EditAnywhere, Category = "Rendering")
	bool bVisible = true;

	// While one of these flags is set, the matching relative field holds a world value. Under an
	// unrotated, unscaled parent at x = 100, a relative x of 10 gives world x 110 normally and 10
	// with absolute location.
	UPROPERTY()
	bool bAbsoluteLocation = false;
	UPROPERTY()
	bool bAbsoluteRotation = false;
	UPROPERTY()
	bool bAbsoluteScale = false;

private:
	void InternalSetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep,
		FHitResult* OutSweepHitResult, ETeleportType Teleport);
	FQuat GetRelativeRotationQuat() const;
	void SetRelativeRotationFromQuat(const FQuat& NewRotation);
	// Takes the relative transform as an argument and returns the result, so a candidate placement
	// can be evaluated without storing it.
	FTransform CalcNewComponentToWorld(const FTransform& NewRelativeTransform) const;
	FTransform GetParentSocketTransform() const;
	void PropagateVisibility(bool bNewVisibility);
	void PropagateHiddenInGame(bool bNewHidden);

	// One side of a two-way link: this component must also be in the parent's AttachChildren, so
	// change both together. UPROPERTY lets the garbage collector see the reference.
	UPROPERTY()
	USceneComponent* AttachParent = nullptr;

	UPROPERTY()
	FName AttachSocketName;

	UPROPERTY()
	TArray<USceneComponent*> AttachChildren;

	// Not a UPROPERTY, so it is not saved with the component and has to be rebuilt from the
	// relative fields. It is private, so subclasses read it through the getters.
	FTransform ComponentToWorld;

	// The quaternion of RelativeRotation, kept so that a rotation set as a quaternion reads back exactly.
	mutable FRotator CachedRotator = FRotator::ZeroRotator;
	// Valid for CachedRotator, so use it only while that equals RelativeRotation, and write the
	// two together. They start as a matching pair, zero rotation and identity. Both are mutable so
	// that a const reader can refresh them.
	mutable FQuat CachedQuat = FQuat::Identity;
};
