/*
 * Checks the bounding volumes: axis-aligned boxes in 3D and 2D, spheres, and the combined box and
 * sphere. The tests build a volume from points or other volumes, then query it, transform it or
 * merge it, and compare with values worked out by hand. Exact comparison is used where the float
 * arithmetic comes out even, and a tolerance where rotations or square roots bring in rounding.
 * Empty volumes get their own checks, since they must not act like a point at the origin.
 */
#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Sphere.h"
#include "Math/Transform.h"

#include <gtest/gtest.h>

namespace
{
	::testing::AssertionResult NearlyEqual(const FVector& Expected, const FVector& Actual, float Tolerance = 1e-4f)
	{
		// The tolerance applies to each component by itself. Returning an AssertionResult lets a
		// failure print both vectors instead of just "false".
		if (Expected.Equals(Actual, Tolerance))
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "expected (" << Expected.X << ", " << Expected.Y << ", " << Expected.Z << ") got ("
											 << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ")";
	}
}

TEST(MathBounds, BoxGrowsQueriesAndOverlaps)
{
	FBox Box;
	EXPECT_FALSE(Box.IsValid);
	Box += FBox(); // adding an empty box keeps it empty
	EXPECT_FALSE(Box.IsValid);
	// The first point becomes both corners. If the empty box's zeros took part, Min would be (0,
	// 0, 0) here.
	Box += FVector(1.f, 2.f, 3.f);
	EXPECT_TRUE(Box.IsValid);
	EXPECT_EQ(FVector(1.f, 2.f, 3.f), Box.Min);
	Box += FVector(-1.f, 6.f, 0.f);
	EXPECT_EQ(FBox(FVector(-1.f, 2.f, 0.f), FVector(1.f, 6.f, 3.f)), Box);
	// The corners are (-1, 2, 0) and (1, 6, 3), so the size is (2, 4, 3) and the extent is half of
	// that.
	EXPECT_EQ(FVector(0.f, 4.f, 1.5f), Box.GetCenter());
	EXPECT_EQ(FVector(1.f, 2.f, 1.5f), Box.GetExtent());
	EXPECT_EQ(FVector(2.f, 4.f, 3.f), Box.GetSize());

	const FBox Unit(FVector(0.f), FVector(1.f));
	EXPECT_TRUE(Unit.Intersect(FBox(FVector(1.f), FVector(2.f)))); // touching counts
	EXPECT_FALSE(Unit.Intersect(FBox(FVector(1.01f), FVector(2.f))));
	EXPECT_FALSE(Unit.IsInside(FVector(1.f, 0.5f, 0.5f))); // a point on a face is outside
	EXPECT_TRUE(Unit.IsInsideOrOn(FVector(1.f, 0.5f, 0.5f)));
	EXPECT_TRUE(Unit.IsInsideXY(FVector(0.5f, 0.5f, 9.f)));
	EXPECT_EQ(FBox(FVector(0.5f), FVector(1.f)), Unit.Overlap(FBox(FVector(0.5f), FVector(3.f))));
	// Boxes that do not meet give an invalid box, so callers have to test IsValid before using the
	// corners.
	EXPECT_FALSE(Unit.Overlap(FBox(FVector(2.f), FVector(3.f))).IsValid);
	EXPECT_EQ(FBox(FVector(-1.f), FVector(2.f)), Unit.ExpandBy(1.f));
	EXPECT_EQ(FBox(FVector(5.f), FVector(6.f)), Unit.ShiftBy(FVector(5.f)));
	EXPECT_EQ(FBox(FVector(-2.f), FVector(2.f)), FBox::BuildAABB(FVector(0.f), FVector(2.f)));

	// Each axis is clamped to the box by itself: 3 becomes 1, 0.5 stays and -2 becomes 0. The
	// squared distance is then 2 * 2 + 0 + 2 * 2 = 8.
	EXPECT_EQ(FVector(1.f, 0.5f, 0.f), Unit.GetClosestPointTo(FVector(3.f, 0.5f, -2.f)));
	EXPECT_EQ(0.f, Unit.ComputeSquaredDistanceToPoint(FVector(0.5f)));
	EXPECT_EQ(4.f + 4.f, Unit.ComputeSquaredDistanceToPoint(FVector(3.f, 0.5f, -2.f)));
}

TEST(MathBounds, BoxTransformEnclosesTheTransformedBox)
{
	const FBox Box(FVector(-1.f, -1.f, 0.f), FVector(1.f, 1.f, 2.f));
	const FTransform Turn(FRotator(0.f, 45.f, 0.f), FVector(10.f, 0.f, 0.f), FVector(2.f));
	const FBox Moved = Box.TransformBy(Turn);
	// Scale comes first and makes the half width 2. Turned by 45 degrees, the corners then point
	// along the axes, 2 * sqrt(2) or about 2.83 from the centre.
	const float Half = 2.f * UE_SQRT_2;
	EXPECT_TRUE(NearlyEqual(FVector(10.f - Half, -Half, 0.f), Moved.Min));
	EXPECT_TRUE(NearlyEqual(FVector(10.f + Half, Half, 4.f), Moved.Max));
	EXPECT_FALSE(FBox().TransformBy(Turn).IsValid);

	const FBox Back = Moved.InverseTransformBy(Turn);
	EXPECT_TRUE(Back.IsInsideOrOn(Box.GetCenter()));
	// Going back does not restore the box. The enclosing box is turned once more, so its half
	// width grows to 4, and dividing by the scale leaves 2 where the original had 1.
	EXPECT_TRUE(NearlyEqual(FVector(-2.f, -2.f, 0.f), Back.Min));
}

TEST(MathBounds, BoxSphereBoundsTransformAndUnion)
{
	const FBoxSphereBounds Bounds(FBox(FVector(-1.f, -2.f, -3.f), FVector(1.f, 2.f, 3.f)));
	EXPECT_EQ(FVector(0.f), Bounds.Origin);
	EXPECT_EQ(FVector(1.f, 2.f, 3.f), Bounds.BoxExtent);
	EXPECT_FLOAT_EQ(FMath::Sqrt(14.f), Bounds.SphereRadius);
	EXPECT_EQ(FBox(FVector(-1.f, -2.f, -3.f), FVector(1.f, 2.f, 3.f)), Bounds.GetBox());

	const FBoxSphereBounds Scaled = Bounds.TransformBy(FTransform(FRotator(0.f, 90.f, 0.f), FVector(100.f, 0.f, 0.f), FVector(3.f)));
	EXPECT_TRUE(NearlyEqual(FVector(100.f, 0.f, 0.f), Scaled.Origin));
	// Scaling by 3 gives (3, 6, 9), and the quarter turn then swaps X and Y.
	EXPECT_TRUE(NearlyEqual(FVector(6.f, 3.f, 9.f), Scaled.BoxExtent));
	EXPECT_NEAR(3.f * FMath::Sqrt(14.f), Scaled.SphereRadius, 1e-4f);

	// Non-uniform scale: the sphere never grows past the new box's half diagonal, and still holds the box.
	const FBoxSphereBounds Sphere(FVector(0.f), FVector(1.f), 1.f);
	const FBoxSphereBounds Squashed = Sphere.TransformBy(FTransform(FRotator(0.f, 30.f, 0.f), FVector(0.f), FVector(10.f, 1.f, 1.f)));
	EXPECT_LE(Squashed.SphereRadius, Squashed.BoxExtent.Size());
	// The radius 1 grows by the largest axis scale to 10. The new box's half diagonal is about
	// 10.92, so 10 is the smaller of the two.
	EXPECT_NEAR(10.f, Squashed.SphereRadius, 1e-4f);

	const FBoxSphereBounds Left(FVector(-10.f, 0.f, 0.f), FVector(1.f), 1.f);
	const FBoxSphereBounds Right(FVector(10.f, 0.f, 0.f), FVector(1.f), 1.f);
	const FBoxSphereBounds Both = Left + Right;
	EXPECT_EQ(FVector(0.f), Both.Origin);
	EXPECT_EQ(FVector(11.f, 1.f, 1.f), Both.BoxExtent);
	// From the new centre each sphere reaches 10 + 1 = 11, slightly less than the box's half
	// diagonal of about 11.09.
	EXPECT_FLOAT_EQ(11.f, Both.SphereRadius);

	// Squared distance to the bounds box: 0 inside, per axis outside.
	const FBoxSphereBounds Target(FVector(0.f), FVector(50.f), 100.f);
	EXPECT_EQ(0.f, Target.ComputeSquaredDistanceFromBoxToPoint(FVector(10.f)));
	// Measured from the box face and not from the sphere of radius 100: 250 - 50 = 200, squared
	// 40000.
	EXPECT_EQ(40000.f, Target.ComputeSquaredDistanceFromBoxToPoint(FVector(250.f, 0.f, 0.f)));
	EXPECT_GT(Target.ComputeSquaredDistanceFromBoxToPoint(FVector(251.f, 0.f, 0.f)), 40000.f);
}

TEST(MathBounds, SpheresAndRectangles)
{
	FSphere Sphere(FVector(0.f), 0.f);
	Sphere += FSphere(FVector(10.f, 0.f, 0.f), 1.f); // an empty sphere adopts the other
	EXPECT_EQ(1.f, Sphere.W);
	Sphere += FSphere(FVector(-10.f, 0.f, 0.f), 1.f);
	EXPECT_TRUE(NearlyEqual(FVector(0.f), Sphere.Center));
	// The far ends lie 10 + 1 + 1 + 10 = 22 apart, which makes the radius 11.
	EXPECT_FLOAT_EQ(11.f, Sphere.W);
	Sphere += FSphere(FVector(1.f, 0.f, 0.f), 1.f); // already inside
	EXPECT_FLOAT_EQ(11.f, Sphere.W);
	EXPECT_TRUE(Sphere.IsInside(FVector(0.f, 10.9f, 0.f)));
	// The radius follows the largest scale by absolute value, so -2 doubles it and does not turn
	// it negative.
	EXPECT_EQ(22.f, Sphere.TransformBy(FTransform(FRotator(0.f), FVector(0.f), FVector(1.f, -2.f, 1.f))).W);

	const FVector Points[] = {FVector(0.f), FVector(2.f, 0.f, 0.f), FVector(1.f, 1.f, 0.f)};
	const FSphere Around(Points, 3);
	for (const FVector& P : Points)
	{
		// With zero tolerance, a radius rounded slightly too small would already leave a point
		// outside.
		EXPECT_TRUE(Around.IsInside(P, 0.f));
	}

	FBox2D Rect;
	Rect += FVector2D(1.f, 1.f);
	Rect += FVector2D(3.f, 5.f);
	EXPECT_EQ(8.f, Rect.GetArea());
	EXPECT_EQ(FVector2D(2.f, 3.f), Rect.GetCenter());
	EXPECT_TRUE(Rect.IsInside(FVector2D(2.f, 2.f)));
	// As with the 3D box, a point on the edge does not count as inside.
	EXPECT_FALSE(Rect.IsInside(FVector2D(1.f, 2.f)));
	EXPECT_EQ(1.f, Rect.ComputeSquaredDistanceToPoint(FVector2D(0.f, 2.f)));
}
