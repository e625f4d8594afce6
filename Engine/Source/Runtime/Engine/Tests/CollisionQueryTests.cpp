/*
 * Checks line traces, shape sweeps, overlap tests and a swept component move against scenes simple
 * enough to work out each hit by hand. A test builds an FTestWorld, places primitives with the
 * CollisionTest spawners, runs queries on the world and compares the FHitResult with literal or
 * derived numbers. No world is shared between tests, so one may change responses or visibility
 * without disturbing another. Tests that run several cases keep them in a local table, and an
 * ASSERT on a case's hit ends the whole test at the first miss, because the fields read afterwards
 * would mean nothing.
 */
#include <gtest/gtest.h>

#include "CollisionShape.h"
#include "CollisionTestWorld.h"
#include "Components/CapsuleComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/StaticMesh.h"

using namespace CollisionTest;

namespace
{
	// Compares axis by axis, so the tolerance bounds each component and not the distance between
	// the points. The default suits positions in world units; callers pass a tighter value for
	// unit normals, where 0.05 would let a visibly tilted normal through.
	void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance = 0.05f)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}
}

TEST(CollisionQuery, LineTraceHitsTrianglesFromBothSides)
{
	FTestWorld World;
	// Eight cells over 1000 units give quads 125 wide. The traced point (12, -37) lies 12 and 88
	// units into its quad, off the edges and off the diagonal, where the two add up to 125, so
	// exactly one triangle is met.
	UCollisionTestTriangleComponent* Field = SpawnTriangleField(World, 500.0f, 8, 10.0f);
	struct FCase
	{
		FVector Start, End, Normal;
	};
	// Both traces run 200 units through the same point, from opposite sides. The surface at Z = 10
	// is 100 units from either start, which gives Time 0.5 and Distance 100. The expected normal
	// turns with the trace, because it faces the side the trace came from.
	const FCase Cases[] = {
		{ FVector(12.0f, -37.0f, 110.0f), FVector(12.0f, -37.0f, -90.0f), FVector(0.0f, 0.0f, 1.0f) },
		{ FVector(12.0f, -37.0f, -90.0f), FVector(12.0f, -37.0f, 110.0f), FVector(0.0f, 0.0f, -1.0f) },
	};
	for (const FCase& Case : Cases)
	{
		FHitResult Hit;
		ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Case.Start, Case.End, ECC_Visibility));
		EXPECT_TRUE(Hit.bBlockingHit);
		EXPECT_FALSE(Hit.bStartPenetrating);
		EXPECT_NEAR(Hit.Time, 0.5f, 1e-4f);
		EXPECT_NEAR(Hit.Distance, 100.0f, 1e-2f);
		ExpectVectorNear(Hit.ImpactPoint, FVector(12.0f, -37.0f, 10.0f));
		// A line has no extent, so the place where it stops and the point it touches are the same.
		// For a swept shape the two differ.
		ExpectVectorNear(Hit.Location, Hit.ImpactPoint);
		ExpectVectorNear(Hit.Normal, Case.Normal, 1e-4f);
		ExpectVectorNear(Hit.ImpactNormal, Case.Normal, 1e-4f);
		EXPECT_EQ(Hit.GetComponent(), Field);
		EXPECT_EQ(Hit.GetActor(), Field->GetOwner());
		// Only the presence of a face is checked, not which one, so the order of triangles in the
		// field may change freely.
		EXPECT_GE(Hit.FaceIndex, 0);
		// Compared exactly: the result has to carry the caller's end points as given, not
		// recomputed ones.
		EXPECT_EQ(Hit.TraceStart, Case.Start);
		EXPECT_EQ(Hit.TraceEnd, Case.End);
	}
	FHitResult Miss;
	// X = 600 is 100 units past the edge of the field, which ends at 500. The second trace is
	// above the field but stops at Z = 20, 10 units short of it.
	EXPECT_FALSE(World->LineTraceSingleByChannel(Miss, FVector(600.0f, 0.0f, 100.0f), FVector(600.0f, 0.0f, -100.0f), ECC_Visibility));
	EXPECT_FALSE(Miss.bBlockingHit);
	EXPECT_FALSE(World->LineTraceSingleByChannel(Miss, FVector(0.0f, 0.0f, 100.0f), FVector(0.0f, 0.0f, 20.0f), ECC_Visibility));
}

TEST(CollisionQuery, LineTraceHitsShapeComponentsOnTheirSurface)
{
	FTestWorld World;
	// The three shapes stand 1000 units apart along Y, far more than their sizes, so each trace
	// can meet only the one it is aimed at.
	Spawn<USphereComponent>(World, FTransform(FVector(0.0f, 0.0f, 0.0f)), [](USphereComponent& Sphere) { Sphere.InitSphereRadius(50.0f); });
	SpawnBox(World, FVector(0.0f, 1000.0f, 0.0f), FVector(50.0f, 20.0f, 30.0f), FRotator(0.0f, 90.0f, 0.0f));
	Spawn<UCapsuleComponent>(World, FTransform(FVector(0.0f, 2000.0f, 0.0f)), [](UCapsuleComponent& Capsule) { Capsule.InitCapsuleSize(40.0f, 100.0f); });
	struct FCase
	{
		FVector Start, End, ImpactPoint, Normal;
	};
	// The second sphere case is off centre: at X = 30 a radius of 50 puts the surface at Z = -40,
	// as 30² + 40² = 50², and the normal is (30, 0, -40) / 50. The turned box reaches 20 along X,
	// its former Y extent. The capsule's half height of 100 includes its caps, so its straight
	// side spans Z -60 to 60 and the trace at Z = 50 still meets the side at X = 40.
	const FCase Cases[] = {
		{ FVector(200.0f, 0.0f, 0.0f), FVector(-200.0f, 0.0f, 0.0f), FVector(50.0f, 0.0f, 0.0f), FVector(1.0f, 0.0f, 0.0f) },
		{ FVector(30.0f, 0.0f, -300.0f), FVector(30.0f, 0.0f, 300.0f), FVector(30.0f, 0.0f, -40.0f), FVector(0.6f, 0.0f, -0.8f) },
		// Turned a quarter: its long side lies along Y.
		{ FVector(200.0f, 1000.0f, 0.0f), FVector(-200.0f, 1000.0f, 0.0f), FVector(20.0f, 1000.0f, 0.0f), FVector(1.0f, 0.0f, 0.0f) },
		{ FVector(0.0f, 1000.0f, 200.0f), FVector(0.0f, 1000.0f, -200.0f), FVector(0.0f, 1000.0f, 30.0f), FVector(0.0f, 0.0f, 1.0f) },
		{ FVector(200.0f, 2000.0f, 50.0f), FVector(-200.0f, 2000.0f, 50.0f), FVector(40.0f, 2000.0f, 50.0f), FVector(1.0f, 0.0f, 0.0f) },
		{ FVector(0.0f, 2000.0f, 300.0f), FVector(0.0f, 2000.0f, -300.0f), FVector(0.0f, 2000.0f, 100.0f), FVector(0.0f, 0.0f, 1.0f) },
	};
	for (const FCase& Case : Cases)
	{
		FHitResult Hit;
		ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Case.Start, Case.End, ECC_Visibility));
		ExpectVectorNear(Hit.ImpactPoint, Case.ImpactPoint);
		ExpectVectorNear(Hit.ImpactNormal, Case.Normal, 2e-3f);
		// Time is the fraction of the trace covered at impact. For the first case that is 150 /
		// 400 = 0.375.
		EXPECT_NEAR(Hit.Time, (Case.ImpactPoint - Case.Start).Size() / (Case.End - Case.Start).Size(), 1e-3f);
	}
}

TEST(CollisionQuery, InstancesAreHitByIndexExceptZeroScaled)
{
	FTestWorld World;
	UStaticMesh* Mesh = NewObject<UStaticMesh>();
	FKBoxElem Box;
	// These are full edge lengths, not half extents: the box reaches 50 units each way, which is
	// why the first hit is at X = -50.
	Box.X = Box.Y = Box.Z = 100.0f;
	Mesh->AggGeom.BoxElems.Add(Box);
	// The geometry has no triangles, which leaves the box element as the only shape to hit.
	Mesh->SetGeometry(FStaticMeshGeometry(), {});
	UInstancedStaticMeshComponent* Instances = Spawn<UInstancedStaticMeshComponent>(World, FTransform::Identity,
		[Mesh](UInstancedStaticMeshComponent& Component) { Component.SetStaticMesh(Mesh); });
	Instances->AddInstance(FTransform(FVector(0.0f, 0.0f, 0.0f)));
	// A zero scale leaves nothing to hit, but the instance still takes index 1. The one after it
	// must therefore be reported as item 2, not renumbered to 1.
	Instances->AddInstance(FTransform(FQuat::Identity, FVector(200.0f, 0.0f, 0.0f), FVector::ZeroVector));
	Instances->AddInstance(FTransform(FVector(400.0f, 0.0f, 0.0f)));
	// Spawn worked out the bounds while there were no instances; this takes in the three added
	// since.
	Instances->UpdateBounds();

	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(-300.0f, 0.0f, 0.0f), FVector(700.0f, 0.0f, 0.0f), ECC_Visibility));
	EXPECT_EQ(Hit.Item, 0);
	ExpectVectorNear(Hit.ImpactPoint, FVector(-50.0f, 0.0f, 0.0f));
	// Starts in the gap between the first instance, which ends at X = 50, and the last, which
	// begins at 350. The path runs straight through the zero-scaled one at 200, so a hit there
	// would come first.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(100.0f, 0.0f, 0.0f), FVector(700.0f, 0.0f, 0.0f), ECC_Visibility));
	EXPECT_EQ(Hit.Item, 2);
	ExpectVectorNear(Hit.ImpactPoint, FVector(350.0f, 0.0f, 0.0f));
	EXPECT_EQ(Hit.GetComponent(), Instances);
	// Crosses the zero-scaled instance from the side, where no other instance can hide a wrong
	// hit.
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(200.0f, -300.0f, 0.0f), FVector(200.0f, 300.0f, 0.0f), ECC_Visibility));

	TArray<FOverlapResult> Overlaps;
	// The sphere's lowest point is at Z = 40, 10 units inside the box whose top is at 50, so
	// exactly one instance overlaps.
	EXPECT_TRUE(World->OverlapMultiByChannel(Overlaps, FVector(400.0f, 0.0f, 60.0f), FQuat::Identity, ECC_WorldStatic, FCollisionShape::MakeSphere(20.0f)));
	ASSERT_EQ(Overlaps.Num(), 1);
	EXPECT_EQ(Overlaps[0].ItemIndex, 2);
	EXPECT_FALSE(World->OverlapAnyTestByChannel(FVector(200.0f, 0.0f, 0.0f), FQuat::Identity, ECC_WorldStatic, FCollisionShape::MakeSphere(20.0f)));
}

TEST(CollisionQuery, ResponsesDecideBlockOverlapOrNothing)
{
	FTestWorld World;
	UBoxComponent* Wall = SpawnBox(World, FVector(300.0f, 0.0f, 0.0f), FVector(10.0f, 100.0f, 100.0f));
	// The trigger stands in front of the wall as seen from Start, so the order of results shows
	// whether hits are sorted along the trace.
	UBoxComponent* Trigger = SpawnBox(World, FVector(100.0f, 0.0f, 0.0f), FVector(10.0f, 100.0f, 100.0f));
	Trigger->SetCollisionResponseToAllChannels(ECR_Overlap);
	const FVector Start(0.0f, 0.0f, 0.0f), End(500.0f, 0.0f, 0.0f);

	FHitResult Hit;
	// A single trace passes over overlap responses, even nearer ones, and returns the first block.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility));
	EXPECT_EQ(Hit.GetComponent(), Wall);
	TArray<FHitResult> Hits;
	// The return value tells whether something blocked. The overlap comes first in the array and
	// the block last, as they lie along the trace.
	ASSERT_TRUE(World->LineTraceMultiByChannel(Hits, Start, End, ECC_Visibility));
	ASSERT_EQ(Hits.Num(), 2);
	EXPECT_EQ(Hits[0].GetComponent(), Trigger);
	EXPECT_FALSE(Hits[0].bBlockingHit);
	EXPECT_EQ(Hits[1].GetComponent(), Wall);
	EXPECT_TRUE(Hits[1].bBlockingHit);

	// Overlaps beyond the block are not reported.
	ASSERT_TRUE(World->LineTraceMultiByChannel(Hits, End, Start, ECC_Visibility));
	// Coming from End the wall is met first, at X = 310, and the trigger lies behind it. The count
	// of one also shows that the array is refilled by each call and not appended to.
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_EQ(Hits[0].GetComponent(), Wall);

	// Changes the response to this one channel only, which is enough to remove the trigger from
	// the results and leave the wall.
	Trigger->SetCollisionResponseToChannel(ECC_Visibility, ECR_Ignore);
	ASSERT_TRUE(World->LineTraceMultiByChannel(Hits, Start, End, ECC_Visibility));
	EXPECT_EQ(Hits.Num(), 1);

	FCollisionQueryParams IgnoreBlocks;
	IgnoreBlocks.bIgnoreBlocks = true;
	Trigger->SetCollisionResponseToChannel(ECC_Visibility, ECR_Overlap);
	// With blocks ignored the call returns false although the array is not empty, so a caller must
	// look at Hits and not at the return value to learn about overlaps.
	EXPECT_FALSE(World->LineTraceMultiByChannel(Hits, Start, End, ECC_Visibility, IgnoreBlocks));
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_EQ(Hits[0].GetComponent(), Trigger);

	// The wall is left out first through its owning actor, then through the component itself.
	// Either way the trace returns false, since the trigger beyond only overlaps this channel.
	FCollisionQueryParams Params(TEXT("Test"), false, Wall->GetOwner());
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params));
	FCollisionQueryParams ComponentParams;
	ComponentParams.AddIgnoredComponent(Wall);
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, ComponentParams));
}

TEST(CollisionQuery, ProfilesGiveTheirResponses)
{
	struct FCase
	{
		FName Profile;
		ECollisionChannel Channel;
		bool bBlocks;
		bool bOverlaps;
	};
	// Pawn appears twice because a profile answers per channel: it lets Visibility through without
	// any hit but blocks Camera.
	const FCase Cases[] = {
		{ UCollisionProfile::BlockAll_ProfileName, ECC_Visibility, true, false },
		{ UCollisionProfile::BlockAllDynamic_ProfileName, ECC_Camera, true, false },
		{ UCollisionProfile::NoCollision_ProfileName, ECC_Visibility, false, false },
		{ UCollisionProfile::OverlapAll_ProfileName, ECC_Visibility, false, true },
		{ UCollisionProfile::Pawn_ProfileName, ECC_Visibility, false, false },
		{ UCollisionProfile::Pawn_ProfileName, ECC_Camera, true, false },
	};
	for (const FCase& Case : Cases)
	{
		FTestWorld World;
		UBoxComponent* Box = SpawnBox(World, FVector(100.0f, 0.0f, 0.0f), FVector(10.0f));
		Box->SetCollisionProfileName(Case.Profile);
		TArray<FHitResult> Hits;
		// Blocking sets the return value, while a block or an overlap each add one entry. An
		// ignored channel gives false and an empty array, which tells it apart from an overlap.
		EXPECT_EQ(World->LineTraceMultiByChannel(Hits, FVector::ZeroVector, FVector(200.0f, 0.0f, 0.0f), Case.Channel), Case.bBlocks);
		EXPECT_EQ(Hits.Num(), Case.bBlocks || Case.bOverlaps ? 1 : 0);
	}
}

TEST(CollisionQuery, HiddenOrDisabledComponentsAreNeverHit)
{
	// Each change is applied alone to a fresh box, so every one of them must be enough by itself.
	// PhysicsOnly counts as disabled here because these are queries.
	const TFunction<void(UBoxComponent&)> Changes[] = {
		[](UBoxComponent& Box) { Box.SetHiddenInGame(true); },
		[](UBoxComponent& Box) { Box.SetVisibility(false); },
		[](UBoxComponent& Box) { Box.SetCollisionEnabled(ECollisionEnabled::NoCollision); },
		[](UBoxComponent& Box) { Box.SetCollisionEnabled(ECollisionEnabled::PhysicsOnly); },
		[](UBoxComponent& Box) { Box.GetOwner()->SetActorEnableCollision(false); },
	};
	for (const TFunction<void(UBoxComponent&)>& Change : Changes)
	{
		FTestWorld World;
		UBoxComponent* Box = SpawnBox(World, FVector(100.0f, 0.0f, 0.0f), FVector(10.0f));
		FHitResult Hit;
		// Proves that the box can be hit before the change. Without this the misses below could
		// come from a badly placed trace.
		ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector::ZeroVector, FVector(200.0f, 0.0f, 0.0f), ECC_Visibility));
		Change(*Box);
		EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector::ZeroVector, FVector(200.0f, 0.0f, 0.0f), ECC_Visibility));
		EXPECT_FALSE(World->SweepSingleByChannel(Hit, FVector::ZeroVector, FVector(200.0f, 0.0f, 0.0f), FQuat::Identity, ECC_Visibility,
			FCollisionShape::MakeSphere(5.0f)));
		EXPECT_FALSE(World->OverlapAnyTestByChannel(FVector(100.0f, 0.0f, 0.0f), FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(5.0f)));
	}
}

TEST(CollisionQuery, SweepsStopAtTheFirstBlockingContact)
{
	struct FShapeCase
	{
		FCollisionShape Shape;
		// From the shape's centre to its lowest point.
		float Bottom;
	};
	// The capsule's 50 is its half height with the cap included, so its lowest point is 50 below
	// the centre and not 70. The box takes half extents, which makes its Bottom the Z value of 15.
	const FShapeCase Shapes[] = {
		{ FCollisionShape::MakeSphere(20.0f), 20.0f },
		{ FCollisionShape::MakeCapsule(20.0f, 50.0f), 50.0f },
		{ FCollisionShape::MakeBox(FVector(20.0f, 30.0f, 15.0f)), 15.0f },
	};
	// The solid box and the triangle field both put their upper surface at Z = 10, so one set of
	// expected numbers serves both kinds of geometry.
	for (const bool bTriangles : { false, true })
	{
		FTestWorld World;
		if (bTriangles)
		{
			SpawnTriangleField(World, 500.0f, 4, 10.0f);
		}
		else
		{
			SpawnBox(World, FVector(0.0f, 0.0f, 0.0f), FVector(500.0f, 500.0f, 10.0f));
		}
		// A farther blocker along the same path is not the one reported.
		SpawnBox(World, FVector(0.0f, 0.0f, -300.0f), FVector(500.0f, 500.0f, 10.0f));
		for (const FShapeCase& Case : Shapes)
		{
			// The small offset in X and Y keeps the shape's centre away from the origin, where the
			// field of 250-unit cells has a vertex.
			const FVector Start(5.0f, 7.0f, 200.0f), End(5.0f, 7.0f, -400.0f);
			FHitResult Hit;
			ASSERT_TRUE(World->SweepSingleByChannel(Hit, Start, End, FQuat::Identity, ECC_Visibility, Case.Shape));
			// The shape's centre stops its own Bottom above the surface. The sphere stops at Z =
			// 30, so Time is 170 / 600, about 0.283; the capsule stops at 60, giving 140 / 600.
			const float ExpectedZ = 10.0f + Case.Bottom;
			EXPECT_NEAR(Hit.Time, (200.0f - ExpectedZ) / 600.0f, 1e-4f);
			EXPECT_NEAR(Hit.Location.Z, ExpectedZ, 0.05f);
			// ImpactPoint lies on the surface that was touched, while Location is the centre of
			// the shape when it stopped.
			EXPECT_NEAR(Hit.ImpactPoint.Z, 10.0f, 0.05f);
			ExpectVectorNear(Hit.Normal, FVector::UpVector, 1e-3f);
			ExpectVectorNear(Hit.ImpactNormal, FVector::UpVector, 1e-3f);
			EXPECT_FALSE(Hit.bStartPenetrating);

			// From below the surface blocks as well, facing down.
			if (bTriangles)
			{
				// Only for triangles, as the solid box has its underside at Z = -10 and would stop
				// the shape there. The start at -200 is clear of the lower slab, whose top is at
				// -290, even for the capsule reaching down to -250.
				ASSERT_TRUE(World->SweepSingleByChannel(Hit, FVector(5.0f, 7.0f, -200.0f), FVector(5.0f, 7.0f, 200.0f), FQuat::Identity,
					ECC_Visibility, Case.Shape));
				EXPECT_NEAR(Hit.Location.Z, 10.0f - Case.Bottom, 0.05f);
				ExpectVectorNear(Hit.ImpactNormal, -FVector::UpVector, 1e-3f);
			}
		}
	}
}

TEST(CollisionQuery, SweepStartingInsideReportsPenetration)
{
	FTestWorld World;
	SpawnBox(World, FVector::ZeroVector, FVector(100.0f));
	FHitResult Hit;
	// The sphere of radius 20 at Z = 110 reaches down to 90, 10 units into the box. It is moving
	// away, yet the overlap at the start is still reported, with Time 0, the depth, and a normal
	// pointing the way out.
	ASSERT_TRUE(World->SweepSingleByChannel(Hit, FVector(0.0f, 0.0f, 110.0f), FVector(0.0f, 0.0f, 500.0f), FQuat::Identity, ECC_Visibility,
		FCollisionShape::MakeSphere(20.0f)));
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.Time, 0.0f);
	EXPECT_NEAR(Hit.PenetrationDepth, 10.0f, 0.05f);
	ExpectVectorNear(Hit.Normal, FVector::UpVector, 1e-3f);
	FCollisionQueryParams NoInitialOverlaps;
	// With initial overlaps left out, nothing on the way up can block, so the same sweep finds no
	// hit.
	NoInitialOverlaps.bFindInitialOverlaps = false;
	EXPECT_FALSE(World->SweepSingleByChannel(Hit, FVector(0.0f, 0.0f, 110.0f), FVector(0.0f, 0.0f, 500.0f), FQuat::Identity,
		ECC_Visibility, FCollisionShape::MakeSphere(20.0f), NoInitialOverlaps));
	// Resting on the surface and leaving it is free.
	EXPECT_FALSE(World->SweepSingleByChannel(Hit, FVector(0.0f, 0.0f, 120.0f), FVector(300.0f, 0.0f, 120.0f), FQuat::Identity,
		ECC_Visibility, FCollisionShape::MakeSphere(20.0f)));
}

TEST(CollisionQuery, SweptComponentMoveStopsShortOfTheWall)
{
	FTestWorld World;
	SpawnBox(World, FVector(500.0f, 0.0f, 0.0f), FVector(10.0f, 200.0f, 200.0f));
	USphereComponent* Ball = Spawn<USphereComponent>(World, FTransform::Identity, [](USphereComponent& Sphere) { Sphere.InitSphereRadius(25.0f); });
	FHitResult Hit;
	Ball->SetWorldLocation(FVector(1000.0f, 0.0f, 0.0f), true, &Hit);
	EXPECT_TRUE(Hit.bBlockingHit);
	// The wall's near face is at X = 490, and the radius of 25 leaves the centre at 465. The
	// strict comparison that follows asks for a small gap, so that the ball does not come to rest
	// in contact or inside.
	EXPECT_NEAR(Ball->GetComponentLocation().X, 465.0f, 0.2f);
	EXPECT_LT(Ball->GetComponentLocation().X, 465.0f);
	ExpectVectorNear(Hit.Normal, FVector(-1.0f, 0.0f, 0.0f), 1e-3f);
	// Without sweeping the move goes through.
	Ball->SetWorldLocation(FVector(1000.0f, 0.0f, 0.0f), false, &Hit);
	// Hit still held the wall from the swept move, so a move without a sweep has to reset it.
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_EQ(Ball->GetComponentLocation().X, 1000.0f);
}

// A skirt hangs down from the edge of a surface to hide the seam to its neighbour: horizontal queries meet it from
// outside and from under the surface, each time with the face turned towards them.
TEST(CollisionQuery, SkirtIsHitFromBothSidesWithItsFaceNormal)
{
	FTestWorld World;
	// Four corners of the surface at Z = 0, then two points 100 below its +X edge. The skirt
	// shares the edge's vertices 1 and 2 with the surface.
	TArray<FVector> Vertices = { FVector(-500.0f, -500.0f, 0.0f), FVector(500.0f, -500.0f, 0.0f), FVector(500.0f, 500.0f, 0.0f),
		FVector(-500.0f, 500.0f, 0.0f), FVector(500.0f, -500.0f, -100.0f), FVector(500.0f, 500.0f, -100.0f) };
	// The surface, then the strip below its +X edge.
	TArray<int32> Indices = { 0, 1, 2, 0, 2, 3, 1, 4, 5, 1, 5, 2 };
	Spawn<UCollisionTestTriangleComponent>(World, FTransform::Identity,
		[&](UCollisionTestTriangleComponent& Mesh) { Mesh.SetTriangles(MoveTemp(Vertices), MoveTemp(Indices)); });
	struct FCase
	{
		FVector Start, End, ImpactPoint, Normal;
	};
	// Both traces run level below the surface and reach the skirt at X = 500 after 300 of 600
	// units. At Z = -40 and -70 a sphere of radius 20 stays clear of the surface above and within
	// the strip, which ends at -100.
	const FCase Cases[] = {
		{ FVector(800.0f, 120.0f, -40.0f), FVector(200.0f, 120.0f, -40.0f), FVector(500.0f, 120.0f, -40.0f), FVector(1.0f, 0.0f, 0.0f) },
		{ FVector(200.0f, -300.0f, -70.0f), FVector(800.0f, -300.0f, -70.0f), FVector(500.0f, -300.0f, -70.0f), FVector(-1.0f, 0.0f, 0.0f) },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Start.ToString()));
		FHitResult Hit;
		ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Case.Start, Case.End, ECC_Visibility));
		ExpectVectorNear(Hit.ImpactPoint, Case.ImpactPoint);
		ExpectVectorNear(Hit.ImpactNormal, Case.Normal, 1e-4f);
		ExpectVectorNear(Hit.Normal, Case.Normal, 1e-4f);
		// Triangles 0 and 1 form the surface, 2 and 3 the skirt, so the index proves which part
		// was hit.
		EXPECT_GE(Hit.FaceIndex, 2);
		EXPECT_NEAR(Hit.Time, 0.5f, 1e-4f);

		FHitResult SphereHit;
		ASSERT_TRUE(World->SweepSingleByChannel(SphereHit, Case.Start, Case.End, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(20.0f)));
		ExpectVectorNear(SphereHit.ImpactPoint, Case.ImpactPoint);
		ExpectVectorNear(SphereHit.ImpactNormal, Case.Normal, 1e-3f);
		// The sphere's centre stops one radius out along the normal: X = 520 from outside, 480
		// from beneath the surface.
		ExpectVectorNear(SphereHit.Location, Case.ImpactPoint + Case.Normal * 20.0f, 0.1f);
	}
}
