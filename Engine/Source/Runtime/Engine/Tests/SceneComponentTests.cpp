/*
 * Tests the transform, attachment, visibility and mobility rules of scene components, and the
 * collision settings of primitive components. Most tests spawn actors with a plain scene component
 * as root, change one component and read the result from another in the hierarchy. Expected
 * positions are worked out by hand from the parent's location, rotation and scale, and are mostly
 * compared with a small tolerance because they pass through rotation and scale arithmetic.
 */
#include <gtest/gtest.h>

#include "Components/SceneComponent.h"
#include "Components/SphereComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "EngineTestWorld.h"

namespace
{
	// The root is set and registered before the actor is placed, because an actor takes its
	// transform from its root component.
	USceneComponent* SpawnWithRoot(FTestWorld& World, const FVector& Location, const FRotator& Rotation)
	{
		AActor* Actor = World->SpawnActor<AActor>();
		USceneComponent* Root = NewObject<USceneComponent>(Actor, FName(TEXT("Root")));
		Actor->SetRootComponent(Root);
		Root->RegisterComponent();
		Actor->SetActorLocationAndRotation(Location, Rotation);
		return Root;
	}

	// Allows an error of 0.001 per axis and prints both vectors on failure.
	void ExpectNear(const FVector& Actual, const FVector& Expected)
	{
		EXPECT_TRUE(Actual.Equals(Expected, 1.e-3f)) << TCHAR_TO_UTF8(*Actual.ToString()) << " vs " << TCHAR_TO_UTF8(*Expected.ToString());
	}
}

TEST(SceneComponent, AttachmentRulesKeepOrSnapTheTransform)
{
	FTestWorld World;
	// A yaw of 90 degrees turns the parent's local +X into world +Y, which the expected values
	// below rely on.
	USceneComponent* Parent = SpawnWithRoot(World, FVector(100.0f, 0.0f, 0.0f), FRotator(0.0f, 90.0f, 0.0f));
	USceneComponent* Child = SpawnWithRoot(World, FVector(0.0f, 0.0f, 50.0f), FRotator::ZeroRotator);

	Child->SetRelativeLocation(FVector(10.0f, 0.0f, 0.0f));
	ASSERT_TRUE(Child->AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform));
	// The local offset (10, 0, 0) becomes (0, 10, 0) under the parent's yaw and is added to (100,
	// 0, 0).
	ExpectNear(Child->GetComponentLocation(), FVector(100.0f, 10.0f, 0.0f));
	EXPECT_EQ(Child->GetAttachParent(), Parent);
	EXPECT_TRUE(Parent->GetAttachChildren().Contains(Child));
	// Attaching one actor's root to a component of another also attaches the actors.
	EXPECT_EQ(Child->GetOwner()->GetAttachParentActor(), Parent->GetOwner());

	// Moving the parent carries the child.
	Parent->GetOwner()->SetActorLocation(FVector(200.0f, 0.0f, 0.0f));
	ExpectNear(Child->GetComponentLocation(), FVector(200.0f, 10.0f, 0.0f));
	// The child has no rotation of its own, so its forward vector is the parent's, pointing along
	// +Y.
	ExpectNear(Child->GetForwardVector(), FVector(0.0f, 1.0f, 0.0f));

	Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	ExpectNear(Child->GetComponentLocation(), FVector(200.0f, 10.0f, 0.0f));
	EXPECT_EQ(Child->GetAttachParent(), nullptr);
	EXPECT_TRUE(Parent->GetAttachChildren().IsEmpty());

	ASSERT_TRUE(Child->AttachToComponent(Parent, FAttachmentTransformRules::KeepWorldTransform));
	ExpectNear(Child->GetComponentLocation(), FVector(200.0f, 10.0f, 0.0f));
	// Keeping the world position recomputes the relative one: the world offset (0, 10, 0) turned
	// back by 90 degrees is (10, 0, 0).
	ExpectNear(Child->GetRelativeLocation(), FVector(10.0f, 0.0f, 0.0f));

	// Attaching again to the same parent changes nothing; snapping needs a fresh attachment.
	ASSERT_TRUE(Child->AttachToComponent(Parent, FAttachmentTransformRules::SnapToTargetIncludingScale));
	ExpectNear(Child->GetComponentLocation(), FVector(200.0f, 10.0f, 0.0f));
	Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	ASSERT_TRUE(Child->AttachToComponent(Parent, FAttachmentTransformRules::SnapToTargetIncludingScale));
	// Now the offset is dropped and the child sits on the parent's origin.
	ExpectNear(Child->GetComponentLocation(), FVector(200.0f, 0.0f, 0.0f));

	// No cycles.
	EXPECT_FALSE(Parent->AttachToComponent(Child, FAttachmentTransformRules::KeepRelativeTransform));
	// A component cannot be its own parent either.
	EXPECT_FALSE(Parent->AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform));
}

TEST(SceneComponent, WorldSettersAndScaleGoThroughTheParent)
{
	FTestWorld World;
	USceneComponent* Parent = SpawnWithRoot(World, FVector(100.0f, 0.0f, 0.0f), FRotator::ZeroRotator);
	Parent->SetRelativeScale3D(FVector(2.0f, 2.0f, 2.0f));
	USceneComponent* Child = NewObject<USceneComponent>(Parent->GetOwner(), FName(TEXT("Child")));
	Child->SetupAttachment(Parent);
	Child->RegisterComponent();

	Child->SetRelativeLocation(FVector(10.0f, 0.0f, 0.0f));
	// The parent's scale applies to the offset: 100 + 2 * 10 = 120.
	ExpectNear(Child->GetComponentLocation(), FVector(120.0f, 0.0f, 0.0f));
	Child->SetWorldLocation(FVector(140.0f, 0.0f, 0.0f));
	// A world setter undoes the parent's transform: (140 - 100) / 2 = 20.
	ExpectNear(Child->GetRelativeLocation(), FVector(20.0f, 0.0f, 0.0f));
	Child->SetWorldScale3D(FVector(1.0f, 1.0f, 1.0f));
	// World scale 1 under a parent of scale 2 needs a relative scale of 0.5.
	ExpectNear(Child->GetRelativeScale3D(), FVector(0.5f, 0.5f, 0.5f));
	ExpectNear(Child->GetComponentScale(), FVector(1.0f, 1.0f, 1.0f));

	// Absolute location ignores the parent.
	Child->SetAbsolute(true, false, false);
	// With the location flag set, the relative location is taken as the world location.
	Child->SetRelativeLocation(FVector(5.0f, 0.0f, 0.0f));
	ExpectNear(Child->GetComponentLocation(), FVector(5.0f, 0.0f, 0.0f));

	// Relative values read back exactly as set.
	Child->SetAbsolute(false, false, false);
	Child->SetRelativeLocation(FVector(12800.0f, -25600.0f, 0.0f));
	// Compared exactly, so the stored value must not be rebuilt from the world transform, where
	// rounding could creep in.
	EXPECT_EQ(Child->GetRelativeLocation(), FVector(12800.0f, -25600.0f, 0.0f));
}

TEST(SceneComponent, VisibilityPropagatesOnlyWhenAsked)
{
	FTestWorld World;
	USceneComponent* Root = SpawnWithRoot(World, FVector::ZeroVector, FRotator::ZeroRotator);
	USceneComponent* Child = NewObject<USceneComponent>(Root->GetOwner(), FName(TEXT("Child")));
	Child->SetupAttachment(Root);
	// Neither child is registered; the attachment set up here is enough for the propagating calls
	// below to reach them.
	USceneComponent* Grandchild = NewObject<USceneComponent>(Root->GetOwner(), FName(TEXT("Grandchild")));
	Grandchild->SetupAttachment(Child);

	Root->SetVisibility(false);
	EXPECT_FALSE(Root->IsVisible());
	// Without the second argument the change stays on the root and the descendants keep their own
	// flag.
	EXPECT_TRUE(Grandchild->IsVisible());

	Root->SetVisibility(false, true);
	EXPECT_FALSE(Child->IsVisible());
	// With propagation the call goes past the direct child to the next level.
	EXPECT_FALSE(Grandchild->IsVisible());

	Root->SetHiddenInGame(true, true);
	EXPECT_TRUE(Grandchild->bHiddenInGame);
	Root->SetVisibility(true, true);
	EXPECT_TRUE(Grandchild->IsVisible());
	// Visibility and the hidden-in-game flag are separate. Turning visibility back on leaves the
	// flag set, and rendering needs both to allow it.
	EXPECT_FALSE(Grandchild->ShouldRender());
}

TEST(SceneComponent, StaticComponentsDoNotMoveInAGameThatHasBegun)
{
	FTestWorld World;
	USceneComponent* Root = SpawnWithRoot(World, FVector(1.0f, 2.0f, 3.0f), FRotator::ZeroRotator);
	// Made static after it was placed, since a static component would refuse the placement too.
	Root->SetMobility(EComponentMobility::Static);
	Root->SetWorldLocation(FVector(50.0f, 0.0f, 0.0f));
	// The move is ignored and the old location stays.
	EXPECT_EQ(Root->GetComponentLocation(), FVector(1.0f, 2.0f, 3.0f));
	// The same move succeeds once the component is movable, so mobility was what blocked it.
	Root->SetMobility(EComponentMobility::Movable);
	Root->SetWorldLocation(FVector(50.0f, 0.0f, 0.0f));
	EXPECT_EQ(Root->GetComponentLocation(), FVector(50.0f, 0.0f, 0.0f));
}

TEST(PrimitiveComponent, CollisionSettingsFollowProfilesUntilChangedByHand)
{
	FTestWorld World;
	AActor* Actor = World->SpawnActor<AActor>();
	UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Actor);
	// The defaults come from the BlockAllDynamic profile and hold before the component is
	// registered.
	EXPECT_EQ(Mesh->GetCollisionProfileName(), UCollisionProfile::BlockAllDynamic_ProfileName);
	EXPECT_EQ(Mesh->GetCollisionObjectType(), ECC_WorldDynamic);

	// Applying a profile replaces the object type and the channel responses together.
	Mesh->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
	EXPECT_EQ(Mesh->GetCollisionObjectType(), ECC_Pawn);
	EXPECT_EQ(Mesh->GetCollisionResponseToChannel(ECC_Visibility), ECR_Ignore);
	EXPECT_EQ(Mesh->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);

	// One response changed by hand means the settings no longer match the profile, so the name
	// switches to the custom one.
	Mesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Overlap);
	EXPECT_EQ(Mesh->GetCollisionProfileName(), UCollisionProfile::CustomCollisionProfileName);
	EXPECT_EQ(Mesh->GetCollisionResponseToChannel(ECC_Camera), ECR_Overlap);

	// An unknown profile changes nothing.
	Mesh->SetCollisionProfileName(FName(TEXT("NoSuchProfile")));
	EXPECT_EQ(Mesh->GetCollisionProfileName(), UCollisionProfile::CustomCollisionProfileName);

	Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	// NoCollision turns off queries as well as collision in general.
	EXPECT_FALSE(Mesh->IsCollisionEnabled());
	EXPECT_FALSE(Mesh->IsQueryCollisionEnabled());

	USphereComponent* Sphere = NewObject<USphereComponent>(Actor);
	Sphere->SetSphereRadius(50.0f);
	Sphere->SetRelativeScale3D(FVector(2.0f, 3.0f, 4.0f));
	// A sphere cannot stretch, so the smallest axis scale counts: 50 * 2 = 100, not 150 or 200.
	EXPECT_EQ(Sphere->GetScaledSphereRadius(), 100.0f);
	// The bounds follow the radius and scale although the sphere was never registered here.
	EXPECT_EQ(Sphere->Bounds.SphereRadius, 100.0f);
}
