/*
 * Sends broken or degenerate queries and geometry through the collision functions and checks that
 * they report no hit or, where a hit is right, a usable one. Tables of entry points give traces,
 * sweeps and overlaps one common signature, so a test can run the same bad value through them in a
 * loop. The entry points fold return value and output into one answer, which means a result left
 * in the output counts as a hit even when the function returned false. Later tests turn to zero
 * sizes, triangles without area and a flat box.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CollisionShape.h"
#include "CollisionTestWorld.h"

using namespace CollisionTest;

namespace
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Inf = std::numeric_limits<float>::infinity();

	// Every query entry point, each reporting whether it found anything at all.
	struct FEntryPoint
	{
		const char* Name;
		bool (*Run)(UWorld& World, const FVector& Start, const FVector& End, const FQuat& Rotation, const FCollisionShape& Shape);
	};

	// The array comes in by reference, so its count is read after the query in the other argument
	// has filled it, whatever order the arguments are evaluated in.
	bool AnyHit(bool bResult, const TArray<FHitResult>& Hits)
	{
		return bResult || Hits.Num() > 0;
	}

	bool AnyOverlap(bool bResult, const TArray<FOverlapResult>& Overlaps)
	{
		return bResult || Overlaps.Num() > 0;
	}

	const FEntryPoint LineEntryPoints[] = {
		{ "LineTraceSingleByChannel", [](UWorld& World, const FVector& Start, const FVector& End, const FQuat&, const FCollisionShape&) {
			 FHitResult Hit;
			 // The call stands on the left so that it has filled Hit before the flag is read.
			 return World.LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility) || Hit.bBlockingHit;
		 } },
		{ "LineTraceMultiByChannel", [](UWorld& World, const FVector& Start, const FVector& End, const FQuat&, const FCollisionShape&) {
			 TArray<FHitResult> Hits;
			 return AnyHit(World.LineTraceMultiByChannel(Hits, Start, End, ECC_Visibility), Hits);
		 } },
		{ "LineTraceTestByChannel", [](UWorld& World, const FVector& Start, const FVector& End, const FQuat&, const FCollisionShape&) {
			 return World.LineTraceTestByChannel(Start, End, ECC_Visibility);
		 } },
		{ "LineTraceSingleByObjectType", [](UWorld& World, const FVector& Start, const FVector& End, const FQuat&, const FCollisionShape&) {
			 FHitResult Hit;
			 return World.LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects)) || Hit.bBlockingHit;
		 } },
	};

	// These take a shape and a rotation. Sweeps move the shape from Start to End, while overlaps
	// place it at Start.
	const FEntryPoint ShapeEntryPoints[] = {
		{ "SweepSingleByChannel", [](UWorld& World, const FVector& Start, const FVector& End, const FQuat& Rotation, const FCollisionShape& Shape) {
			 FHitResult Hit;
			 return World.SweepSingleByChannel(Hit, Start, End, Rotation, ECC_Visibility, Shape) || Hit.bBlockingHit;
		 } },
		{ "SweepMultiByChannel", [](UWorld& World, const FVector& Start, const FVector& End, const FQuat& Rotation, const FCollisionShape& Shape) {
			 TArray<FHitResult> Hits;
			 return AnyHit(World.SweepMultiByChannel(Hits, Start, End, Rotation, ECC_Visibility, Shape), Hits);
		 } },
		{ "SweepTestByChannel", [](UWorld& World, const FVector& Start, const FVector& End, const FQuat& Rotation, const FCollisionShape& Shape) {
			 return World.SweepTestByChannel(Start, End, Rotation, ECC_Visibility, Shape);
		 } },
		{ "OverlapMultiByChannel", [](UWorld& World, const FVector& Start, const FVector&, const FQuat& Rotation, const FCollisionShape& Shape) {
			 TArray<FOverlapResult> Overlaps;
			 return AnyOverlap(World.OverlapMultiByChannel(Overlaps, Start, Rotation, ECC_Visibility, Shape), Overlaps);
		 } },
		{ "OverlapMultiByObjectType", [](UWorld& World, const FVector& Start, const FVector&, const FQuat& Rotation, const FCollisionShape& Shape) {
			 TArray<FOverlapResult> Overlaps;
			 return AnyOverlap(World.OverlapMultiByObjectType(Overlaps, Start, Rotation, FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects), Shape), Overlaps);
		 } },
		{ "OverlapBlockingTestByChannel", [](UWorld& World, const FVector& Start, const FVector&, const FQuat& Rotation, const FCollisionShape& Shape) {
			 return World.OverlapBlockingTestByChannel(Start, Rotation, ECC_Visibility, Shape);
		 } },
		{ "OverlapAnyTestByChannel", [](UWorld& World, const FVector& Start, const FVector&, const FQuat& Rotation, const FCollisionShape& Shape) {
			 return World.OverlapAnyTestByChannel(Start, Rotation, ECC_Visibility, Shape);
		 } },
	};

	// Starts from a valid sphere and overwrites the radius directly, so the bad value reaches the
	// query unchanged whatever the factory function does with its argument.
	FCollisionShape RawSphere(float Radius)
	{
		FCollisionShape Shape = FCollisionShape::MakeSphere(1.0f);
		Shape.Radius = Radius;
		return Shape;
	}

	// Sets both sizes after construction, so one can be bad while the other stays ordinary.
	FCollisionShape RawCapsule(float Radius, float HalfHeight)
	{
		FCollisionShape Shape = FCollisionShape::MakeCapsule(1.0f, 1.0f);
		Shape.Radius = Radius;
		Shape.HalfHeight = HalfHeight;
		return Shape;
	}

	FCollisionShape RawBox(const FVector& HalfExtent)
	{
		FCollisionShape Shape = FCollisionShape::MakeBox(FVector(1.0f));
		Shape.HalfExtent = HalfExtent;
		return Shape;
	}

	// A box, a triangle field under it and a mesh of triangles without area, all within reach of the queries.
	struct FBadInputWorld
	{
		FBadInputWorld()
		{
			// The box reaches from -50 to 50 on each axis. The start points in the tests rely on
			// this: Z = 300 is well clear of it and the origin is its centre.
			SpawnBox(World, FVector::ZeroVector, FVector(50.0f));
			SpawnTriangleField(World, 500.0f, 4, -100.0f);
		}

		FTestWorld World;
	};
}

TEST(CollisionBadInput, NonFinitePositionsAndRotationsHitNothing)
{
	FBadInputWorld Fixture;
	struct FCase
	{
		const char* Name;
		FVector Start, End;
		FQuat Rotation;
	};
	// Each one would cross the box if it were finite.
	const FCase Cases[] = {
		{ "NaN start", FVector(NaN, 0.0f, 0.0f), FVector(0.0f, 0.0f, -300.0f), FQuat::Identity },
		{ "NaN end", FVector(0.0f, 0.0f, 300.0f), FVector(0.0f, NaN, -300.0f), FQuat::Identity },
		{ "infinite end", FVector(0.0f, 0.0f, 300.0f), FVector(0.0f, 0.0f, -Inf), FQuat::Identity },
		{ "infinite start", FVector(-Inf, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f), FQuat::Identity },
		{ "both infinite", FVector(-Inf, -Inf, -Inf), FVector(Inf, Inf, Inf), FQuat::Identity },
		{ "NaN rotation", FVector(0.0f, 0.0f, 300.0f), FVector(0.0f, 0.0f, -300.0f), FQuat(NaN, 0.0f, 0.0f, 1.0f) },
	};
	const FCollisionShape Shapes[] = { FCollisionShape::MakeSphere(10.0f), FCollisionShape::MakeCapsule(10.0f, 30.0f),
		FCollisionShape::MakeBox(FVector(10.0f, 20.0f, 30.0f)) };
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A quaternion containing NaN does not equal the identity, so this is true for the last
		// case alone. Its start and end are finite and cross the box, and a line trace, which
		// takes no rotation, would rightly hit it.
		const bool bRotationOnly = !Case.Rotation.Equals(FQuat::Identity);
		for (const FEntryPoint& Entry : LineEntryPoints)
		{
			if (!bRotationOnly)
			{
				EXPECT_FALSE(Entry.Run(*Fixture.World.Get(), Case.Start, Case.End, Case.Rotation, FCollisionShape())) << Entry.Name;
			}
		}
		for (const FCollisionShape& Shape : Shapes)
		{
			// In the cases where only End is bad, overlaps see a finite Start at Z = 300. The
			// largest shape reaches 30 units from there, far short of the box, so no result is
			// expected from them either.
			for (const FEntryPoint& Entry : ShapeEntryPoints)
			{
				EXPECT_FALSE(Entry.Run(*Fixture.World.Get(), Case.Start, Case.End, Case.Rotation, Shape)) << Entry.Name << " shape " << int32(Shape.ShapeType);
			}
		}
	}
}

TEST(CollisionBadInput, NegativeOrNonFiniteShapeSizesHitNothing)
{
	FBadInputWorld Fixture;
	struct FCase
	{
		const char* Name;
		FCollisionShape Shape;
	};
	// Each entry has one bad size and keeps the others ordinary, so a failure points to the size
	// that was let through.
	const FCase Cases[] = {
		{ "NaN sphere radius", RawSphere(NaN) },
		{ "infinite sphere radius", RawSphere(Inf) },
		{ "negative sphere radius", RawSphere(-10.0f) },
		{ "NaN capsule radius", RawCapsule(NaN, 30.0f) },
		{ "NaN capsule half height", RawCapsule(10.0f, NaN) },
		{ "negative capsule half height", RawCapsule(10.0f, -30.0f) },
		{ "NaN box extent", RawBox(FVector(10.0f, NaN, 10.0f)) },
		{ "infinite box extent", RawBox(FVector(10.0f, 10.0f, Inf)) },
		{ "negative box extent", RawBox(FVector(-10.0f, 10.0f, 10.0f)) },
	};
	// Queries that start inside the box and cross it, so any size at all would find it.
	const FVector Start(0.0f, 0.0f, 300.0f);
	const FVector End(0.0f, 0.0f, 0.0f);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		for (const FEntryPoint& Entry : ShapeEntryPoints)
		{
			EXPECT_FALSE(Entry.Run(*Fixture.World.Get(), Start, End, FQuat::Identity, Case.Shape)) << Entry.Name;
			// Swapping the ends puts the start at the centre of the box. Overlaps look only at
			// their start, so this is the call that places the bad shape where a valid one would
			// be found.
			EXPECT_FALSE(Entry.Run(*Fixture.World.Get(), End, Start, FQuat::Identity, Case.Shape)) << Entry.Name;
		}
	}
}

// A zero-length line crosses nothing, even inside a solid; a zero-length sweep is an overlap test and reports the
// shape it starts in, and zero-sized shapes sweep as lines.
TEST(CollisionBadInput, ZeroLengthAndZeroSizedQueries)
{
	FBadInputWorld Fixture;
	// Lies 40 units inside the nearest face, while the point below it is 250 units above the top,
	// too far for the sphere of radius 10 used here.
	const FVector Inside(10.0f, 0.0f, 0.0f);
	const FVector Outside(0.0f, 0.0f, 300.0f);
	for (const FEntryPoint& Entry : LineEntryPoints)
	{
		EXPECT_FALSE(Entry.Run(*Fixture.World.Get(), Inside, Inside, FQuat::Identity, FCollisionShape())) << Entry.Name;
		EXPECT_FALSE(Entry.Run(*Fixture.World.Get(), Outside, Outside, FQuat::Identity, FCollisionShape())) << Entry.Name;
	}
	const FCollisionShape Sphere = FCollisionShape::MakeSphere(10.0f);
	for (const FEntryPoint& Entry : ShapeEntryPoints)
	{
		EXPECT_TRUE(Entry.Run(*Fixture.World.Get(), Inside, Inside, FQuat::Identity, Sphere)) << Entry.Name;
		EXPECT_FALSE(Entry.Run(*Fixture.World.Get(), Outside, Outside, FQuat::Identity, Sphere)) << Entry.Name;
	}
	FHitResult Hit;
	ASSERT_TRUE(Fixture.World->SweepSingleByChannel(Hit, Inside, Inside, FQuat::Identity, ECC_Visibility, Sphere));
	// A sweep that begins inside a solid has no travel before contact, so it reports penetration
	// at time 0.
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.Time, 0.0f);

	const FCollisionShape ZeroSized[] = { FCollisionShape::MakeSphere(0.0f), FCollisionShape::MakeCapsule(0.0f, 0.0f),
		FCollisionShape::MakeBox(FVector::ZeroVector) };
	for (const FCollisionShape& Shape : ZeroSized)
	{
		SCOPED_TRACE(int32(Shape.ShapeType));
		FHitResult ShapeHit;
		ASSERT_TRUE(Fixture.World->SweepSingleByChannel(ShapeHit, Outside, FVector::ZeroVector, FQuat::Identity, ECC_Visibility, Shape));
		// Sweeping down from 300, a shape without size must meet the top face at Z = 50 and get
		// its upward normal, just as a line would.
		EXPECT_NEAR(ShapeHit.ImpactPoint.Z, 50.0f, 0.1f);
		EXPECT_NEAR(ShapeHit.ImpactNormal.Z, 1.0f, 1e-3f);
	}
}

TEST(CollisionBadInput, TrianglesWithoutAreaAreNeverHit)
{
	FTestWorld World;
	// Corners repeated, corners in a row, a near-sliver and a corner at NaN, then one sound triangle far off.
	TArray<FVector> Vertices = { FVector(-100.0f, -100.0f, 0.0f), FVector(100.0f, -100.0f, 0.0f), FVector(0.0f, 100.0f, 0.0f),
		FVector(-100.0f, 0.0f, 0.0f), FVector(100.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 1e-9f),
		FVector(NaN, 0.0f, 0.0f), FVector(1000.0f, -100.0f, 0.0f), FVector(1200.0f, -100.0f, 0.0f), FVector(1100.0f, 100.0f, 0.0f) };
	// Read in threes: 0,0,1 and 1,2,2 repeat a corner, 3,5,4 lies in a row on the X axis, 3,4,6
	// rises by only 1e-9, 0,7,1 uses the NaN corner, and 8,9,10 is the sound triangle.
	TArray<int32> Indices = { 0, 0, 1, 1, 2, 2, 3, 5, 4, 3, 4, 6, 0, 7, 1, 8, 9, 10 };
	// Both arrays are moved into the component, so they must not be read after this statement.
	UCollisionTestTriangleComponent* Mesh = Spawn<UCollisionTestTriangleComponent>(World, FTransform::Identity,
		[&](UCollisionTestTriangleComponent& Component) { Component.SetTriangles(MoveTemp(Vertices), MoveTemp(Indices)); });
	// The NaN corner must not spread into the bounds, because comparisons with NaN are false and
	// the whole mesh, sound triangle included, could then be missed.
	EXPECT_FALSE(Mesh->Bounds.ContainsNaN());
	struct FCase
	{
		FVector Start, End;
	};
	// Down through the degenerate ones, along the row they lie on and into the row from the side.
	const FCase Cases[] = {
		{ FVector(0.0f, -50.0f, 100.0f), FVector(0.0f, -50.0f, -100.0f) },
		{ FVector(-50.0f, 0.0f, 100.0f), FVector(50.0f, 0.0f, -100.0f) },
		{ FVector(-300.0f, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f) },
		{ FVector(0.0f, -300.0f, 0.0f), FVector(0.0f, 300.0f, 0.0f) },
		{ FVector(0.0f, 0.0f, 300.0f), FVector(0.0f, 0.0f, -300.0f) },
	};
	// The default shape makes the sweep a line trace, so thin and thick queries go through the
	// same loop. The sound triangle starts at X = 1000, out of reach of all the cases.
	const FCollisionShape Shapes[] = { FCollisionShape(), FCollisionShape::MakeSphere(10.0f), FCollisionShape::MakeBox(FVector(10.0f)) };
	for (const FCase& Case : Cases)
	{
		for (const FCollisionShape& Shape : Shapes)
		{
			SCOPED_TRACE(testing::Message() << TCHAR_TO_UTF8(*Case.Start.ToString()) << " shape " << int32(Shape.ShapeType));
			FHitResult Hit;
			EXPECT_FALSE(World->SweepSingleByChannel(Hit, Case.Start, Case.End, FQuat::Identity, ECC_Visibility, Shape));
			TArray<FOverlapResult> Overlaps;
			// A line has no volume to overlap with. The other shapes are tested at the middle of
			// the path, which for all but the first case is the origin, right on the degenerate
			// triangles.
			if (!Shape.IsLine())
			{
				EXPECT_FALSE(World->OverlapMultiByChannel(Overlaps, (Case.Start + Case.End) * 0.5f, FQuat::Identity, ECC_Visibility, Shape));
			}
		}
	}
	// The sound triangle in the same mesh is still hit, from either side.
	for (const float Sign : { 1.0f, -1.0f })
	{
		FHitResult Hit;
		ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(1100.0f, 0.0f, 100.0f * Sign), FVector(1100.0f, 0.0f, -100.0f * Sign), ECC_Visibility));
		// The normal must face the side the trace came from: +1 when starting above and -1 when
		// starting below, regardless of the order of the corners.
		EXPECT_NEAR(Hit.ImpactNormal.Z, Sign, 1e-4f);
		EXPECT_EQ(Hit.FaceIndex, 4);
	}
}

// A box flat on one axis still reports a unit normal on whichever side a query meets it.
TEST(CollisionBadInput, FlatBoxGivesUnitNormals)
{
	FTestWorld World;
	// With a half-height of 0 the top and bottom faces coincide and the side faces have no area,
	// so a normal cannot be derived from the box's thickness or the size of a face.
	SpawnBox(World, FVector::ZeroVector, FVector(50.0f, 50.0f, 0.0f));
	// Approaches from above, below, +X and -Y, which covers both flat faces and two of the edges.
	const FVector Starts[] = { FVector(0.0f, 0.0f, 200.0f), FVector(0.0f, 0.0f, -200.0f), FVector(200.0f, 0.0f, 0.0f), FVector(0.0f, -200.0f, 0.0f) };
	for (const FVector& Start : Starts)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Start.ToString()));
		FHitResult Hit;
		ASSERT_TRUE(World->SweepSingleByChannel(Hit, Start, FVector::ZeroVector, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(10.0f)));
		EXPECT_NEAR(Hit.ImpactNormal.Size(), 1.0f, 1e-3f);
		EXPECT_NEAR(Hit.Normal.Size(), 1.0f, 1e-3f);
		// The bar is the dot product of two unit vectors, and a value above 0.99 means less than
		// about 8 degrees apart. The sign matters too: a unit normal pointing away from the start
		// would give -1 and fail.
		EXPECT_GT(Hit.ImpactNormal | Start.GetSafeNormal(), 0.99f);
	}
}
