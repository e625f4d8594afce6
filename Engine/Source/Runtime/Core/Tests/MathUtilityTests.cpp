/*
 * Fixes the numeric behaviour of the FMath helpers at the edges: NaN operands, integer limits,
 * angle wrapping and empty ranges. Tables hold inputs beside expected results and a loop walks
 * each one, so a new case is one more row. The trigonometry approximations are measured against
 * the standard library and judged by their worst error. Interpolation, geometry and hashing are
 * checked with hand-worked values, and random results by their bounds.
 */
#include "Math/Box.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Plane.h"
#include "Math/Rotator.h"
#include "Math/Sphere.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
	constexpr float Inf = std::numeric_limits<float>::infinity();

	// NaN matches NaN; everything else must be exactly equal.
	void ExpectSameFloat(float Expected, float Actual, const char* What)
	{
		// NaN compares unequal to itself, so EXPECT_EQ could not accept it. The exact branch in
		// turn treats 0 and -0 as equal.
		if (std::isnan(Expected))
		{
			EXPECT_TRUE(std::isnan(Actual)) << What << " gave " << Actual;
		}
		else
		{
			EXPECT_EQ(Expected, Actual) << What;
		}
	}
}

TEST(MathUtility, MaxMinClampTreatNaNAsTheEngineDoes)
{
	struct FCase
	{
		const char* What;
		float Result;
		float Expected;
	};
	// Operand order matters. The Max and Min rows fit a comparison that yields the second operand
	// when it is false, as it is with a NaN: Max(NaN, 1) is 1 but Max(1, NaN) is NaN. Clamp fits
	// testing the lower bound first: -1 against 0 returns 0 before the NaN upper bound is looked
	// at, while 0.5 gets past 0 and ends as NaN.
	const FCase Cases[] = {
		{"Max(NaN, 1)", FMath::Max(NaN, 1.f), 1.f},
		{"Max(1, NaN)", FMath::Max(1.f, NaN), NaN},
		{"Min(NaN, 1)", FMath::Min(NaN, 1.f), 1.f},
		{"Min(1, NaN)", FMath::Min(1.f, NaN), NaN},
		{"Max3(NaN, 1, 2)", FMath::Max3(NaN, 1.f, 2.f), 2.f},
		{"Min3(1, 2, NaN)", FMath::Min3(1.f, 2.f, NaN), NaN},
		{"Clamp(NaN, 0, 1)", FMath::Clamp(NaN, 0.f, 1.f), 1.f},
		{"Clamp(0.5, NaN, 1)", FMath::Clamp(0.5f, NaN, 1.f), 0.5f},
		{"Clamp(2, NaN, 1)", FMath::Clamp(2.f, NaN, 1.f), 1.f},
		{"Clamp(0.5, 0, NaN)", FMath::Clamp(0.5f, 0.f, NaN), NaN},
		{"Clamp(-1, 0, NaN)", FMath::Clamp(-1.f, 0.f, NaN), 0.f},
		{"Max(-0, 0)", FMath::Max(-0.f, 0.f), -0.f},
	};
	for (const FCase& Case : Cases)
	{
		ExpectSameFloat(Case.Expected, Case.Result, Case.What);
	}
	// The table cannot tell -0 from 0, so the sign bit is read to show that the first of two equal
	// operands is returned.
	EXPECT_TRUE(std::signbit(FMath::Max(-0.f, 0.f)));
}

TEST(MathUtility, FloatToIntConversionsSaturateAndMapNaNToZero)
{
	struct FCase
	{
		float Value;
		int32 Floor;
		// Halves round towards positive infinity, as floor(Value + 0.5) does: 2.5 gives 3 and -2.5
		// gives -2.
		int32 Round;
		int32 Ceil;
		int32 Trunc;
	};
	// 2147483520 is the largest float below 2^31 and still converts exactly. The next float up,
	// 2147483648, is one more than int32 can hold, so from there on the result stays at MAX_int32.
	const FCase Cases[] = {
		{0.f, 0, 0, 0, 0},
		{0.5f, 0, 1, 1, 0},
		{-0.5f, -1, 0, 0, 0},
		{1.5f, 1, 2, 2, 1},
		{-1.5f, -2, -1, -1, -1},
		{2.5f, 2, 3, 3, 2},
		{-2.5f, -3, -2, -2, -2},
		{-1.7f, -2, -2, -1, -1},
		{0.49999997f, 0, 1, 1, 0}, // + 0.5 rounds up to 1 in float, as in the engine
		{2147483520.f, 2147483520, 2147483520, 2147483520, 2147483520},
		{2147483648.f, MAX_int32, MAX_int32, MAX_int32, MAX_int32},
		{-2147483648.f, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
		{1e20f, MAX_int32, MAX_int32, MAX_int32, MAX_int32},
		{-1e20f, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
		{Inf, MAX_int32, MAX_int32, MAX_int32, MAX_int32},
		{-Inf, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
		{NaN, 0, 0, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Floor, FMath::FloorToInt(Case.Value)) << Case.Value;
		EXPECT_EQ(Case.Round, FMath::RoundToInt(Case.Value)) << Case.Value;
		EXPECT_EQ(Case.Ceil, FMath::CeilToInt(Case.Value)) << Case.Value;
		EXPECT_EQ(Case.Trunc, FMath::TruncToInt(Case.Value)) << Case.Value;
	}
}

TEST(MathUtility, FmodStaysInRangeAndUnwindNeverLoops)
{
	// The result takes the sign of the dividend, so a negative angle is not moved into 0 to 360.
	EXPECT_EQ(-1.f, FMath::Fmod(-1.f, 360.f));
	EXPECT_EQ(10.f, FMath::Fmod(370.f, 360.f));
	// A zero divisor is expected to give 0, where std::fmod would give NaN.
	EXPECT_EQ(0.f, FMath::Fmod(5.f, 0.f));
	// In decimal 55.8 is six times 9.3, but neither is exact in float, so the remainder may land
	// near 0 or just under 9.3. Only the range is checked.
	const float Mod = FMath::Fmod(55.8f, 9.3f);
	EXPECT_GE(Mod, 0.f);
	EXPECT_LT(Mod, 9.3f);
	EXPECT_EQ(0.0, FMath::Fmod(7.5, 2.5));

	struct FCase
	{
		float Angle;
		float Unwound;
	};
	// Both ends of the range are kept: 540 - 360 stays 180 and -540 + 360 stays -180. One degree
	// past the end wraps, so 181 becomes -179.
	const FCase Cases[] = {{540.f, 180.f}, {-540.f, -180.f}, {181.f, -179.f}, {-181.f, 179.f}, {720.5f, 0.5f}, {180.f, 180.f}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Unwound, FMath::UnwindDegrees(Case.Angle)) << Case.Angle;
	}
	EXPECT_TRUE(std::isnan(FMath::UnwindDegrees(Inf)));
	// Neighbouring floats near 1e20 lie far more than 360 apart, so subtracting 360 changes
	// nothing and a loop that did so would never end.
	const float Huge = FMath::UnwindDegrees(1e20f);
	EXPECT_TRUE(Huge >= -180.f && Huge <= 180.f);
	EXPECT_NEAR(-HALF_PI, FMath::UnwindRadians(3.f * HALF_PI), 1e-6f);
}

TEST(MathUtility, ClampAngleKeepsTheShorterSideOfTheArc)
{
	// 350 is the same direction as -10, which lies inside the range and is returned in that form.
	EXPECT_FLOAT_EQ(-10.f, FMath::ClampAngle(350.f, -20.f, 20.f));
	// 90 is 70 degrees from the upper limit and 110 from the lower, so it goes to 20. Below, 200
	// is the same as -160, which is 140 from -20 and 180 from 20.
	EXPECT_FLOAT_EQ(20.f, FMath::ClampAngle(90.f, -20.f, 20.f));
	EXPECT_FLOAT_EQ(-20.f, FMath::ClampAngle(200.f, -20.f, 20.f));
	// With uneven limits the nearer one still wins: -80 is 35 degrees from -45 and 88 from 8.
	EXPECT_FLOAT_EQ(-45.f, FMath::ClampAngle(-80.f, -45.f, 8.f));
	EXPECT_FLOAT_EQ(8.f, FMath::ClampAngle(30.f, -45.f, 8.f));
}

TEST(MathUtility, PolynomialTrigonometryIsAccurate)
{
	float MaxAtanError = 0.f;
	float MaxSinCosError = 0.f;
	float MaxAsinError = 0.f;
	for (int32 i = -200; i <= 200; ++i)
	{
		for (int32 j = -20; j <= 20; ++j)
		{
			// Y and X each run from -10 to 10, so the grid covers the four quadrants, both axes
			// and the origin.
			const float Y = i * 0.05f;
			const float X = j * 0.5f;
			MaxAtanError = FMath::Max(MaxAtanError, std::fabs(FMath::Atan2(Y, X) - std::atan2(Y, X)));
		}
		// The angles run from -20 to 20 radians, more than three turns each way, so bringing an
		// angle back into one period is measured too.
		const float Angle = i * 0.1f;
		float S, C;
		FMath::SinCos(&S, &C, Angle);
		MaxSinCosError = FMath::Max3(MaxSinCosError, std::fabs(S - std::sin(Angle)), std::fabs(C - std::cos(Angle)));
		// Unit includes -1 and 1, where the slope of arcsine is infinite and an approximation is
		// hardest to keep accurate.
		const float Unit = i / 200.f;
		MaxAsinError = FMath::Max(MaxAsinError, std::fabs(FMath::FastAsin(Unit) - std::asin(Unit)));
	}
	EXPECT_LT(MaxAtanError, 2e-6f);
	EXPECT_LT(MaxSinCosError, 2e-6f);
	EXPECT_LT(MaxAsinError, 1e-4f);
	// The origin has no direction; 0 is the agreed result, not NaN.
	EXPECT_EQ(0.f, FMath::Atan2(0.f, 0.f));
	EXPECT_FLOAT_EQ(PI, FMath::Atan2(0.f, -1.f));
}

TEST(MathUtility, InterpolationHelpers)
{
	EXPECT_EQ(0.f, FMath::SmoothStep(0.f, 1.f, -0.1f));
	// The smooth curve 3t^2 - 2t^3 gives 0.75 - 0.25 = 0.5 at the midpoint.
	EXPECT_EQ(0.5f, FMath::SmoothStep(0.f, 1.f, 0.5f));
	EXPECT_EQ(1.f, FMath::SmoothStep(0.f, 1.f, 1.f));
	EXPECT_EQ(1.f, FMath::SmoothStep(2.f, 2.f, 2.f)); // a step at A when A == B
	EXPECT_EQ(0.f, FMath::SmoothStep(2.f, 2.f, 1.99f));
	EXPECT_EQ(2.5, FMath::Lerp(2.0, 3.0, 0.5));

	// 0.5 is 5% of the way through 0 to 10, hence 5. For an input of 20 the clamped form stops at
	// 100, while the unclamped one extrapolates to 200.
	EXPECT_EQ(5.f, FMath::GetMappedRangeValueClamped(FVector2D(0.f, 10.f), FVector2D(0.f, 100.f), 0.5f));
	EXPECT_EQ(100.f, FMath::GetMappedRangeValueClamped(FVector2D(0.f, 10.f), FVector2D(0.f, 100.f), 20.f));
	EXPECT_EQ(200.f, FMath::GetMappedRangeValueUnclamped(FVector2D(0.f, 10.f), FVector2D(0.f, 100.f), 20.f));
	// The range is empty, so dividing by its width would be 0 / 0. A value at the bound counts as
	// fully through.
	EXPECT_EQ(1.f, FMath::GetRangePct(3.f, 3.f, 3.f));

	// A speed of 0 means jump straight to the target, not stand still.
	EXPECT_EQ(10.f, FMath::FInterpTo(0.f, 10.f, 0.1f, 0.f));
	// The step is a share of the remaining distance: 0.1 * 5 = 0.5 of 10. The constant form below
	// moves 0.1 * 10 = 1 unit, whatever the distance.
	EXPECT_FLOAT_EQ(5.f, FMath::FInterpTo(0.f, 10.f, 0.1f, 5.f));
	EXPECT_FLOAT_EQ(1.f, FMath::FInterpConstantTo(0.f, 10.f, 0.1f, 10.f));
	EXPECT_TRUE(FMath::VInterpConstantTo(FVector(0.f), FVector(10.f, 0.f, 0.f), 0.5f, 4.f).Equals(FVector(2.f, 0.f, 0.f)));
	// Time times speed is 2 here, so without a cap on the share the result would overshoot to 20.
	EXPECT_TRUE(FMath::VInterpTo(FVector(0.f), FVector(10.f, 0.f, 0.f), 1.f, 2.f).Equals(FVector(10.f, 0.f, 0.f)));

	// Rotators take the short way across +-180.
	const FRotator Step = FMath::RInterpTo(FRotator(0.f, 170.f, 0.f), FRotator(0.f, -170.f, 0.f), 0.5f, 1.f);
	// The gap is 20 degrees and half of it is covered, giving 180; plain averaging of the two yaws
	// would give 0.
	EXPECT_NEAR(180.f, Step.Yaw, 1e-3f);
}

TEST(MathUtility, IntegerHelpersAndRandom)
{
	EXPECT_TRUE(FMath::IsPowerOfTwo(64));
	EXPECT_FALSE(FMath::IsPowerOfTwo(96));
	EXPECT_EQ(4, FMath::DivideAndRoundUp(10, 3));
	// An empty or negative range yields 0, so a caller using the result as an index must check for
	// an empty array itself.
	EXPECT_EQ(0, FMath::RandHelper(0));
	EXPECT_EQ(0, FMath::RandHelper(-5));
	for (int32 i = 0; i < 1000; ++i)
	{
		const float F = FMath::FRand();
		// FRand may return exactly 1, whereas the seeded SRand below has to stay under 1.
		EXPECT_TRUE(F >= 0.f && F <= 1.f);
		// Both ends of RandRange are inclusive, which is why a range of 7 to 7 has one possible
		// answer.
		const int32 R = FMath::RandRange(-2, 2);
		EXPECT_TRUE(R >= -2 && R <= 2);
		EXPECT_EQ(7, FMath::RandRange(7, 7));
		EXPECT_NEAR(1.f, FMath::VRand().Size(), 1e-5f);
	}
	FMath::SRandInit(42);
	const float First = FMath::SRand();
	// Setting the same seed again has to restart the sequence, so the next draw equals First.
	FMath::SRandInit(42);
	EXPECT_EQ(First, FMath::SRand());
	EXPECT_TRUE(First >= 0.f && First < 1.f);
}

TEST(MathUtility, SegmentRayAndBoxGeometry)
{
	const FBox Box(FVector(-10.f), FVector(10.f));
	struct FLineCase
	{
		FVector Start;
		FVector End;
		bool bHit;
	};
	const FLineCase Lines[] = {
		{FVector(-50.f, 0.f, 0.f), FVector(50.f, 0.f, 0.f), true},
		{FVector(-50.f, 0.f, 0.f), FVector(-20.f, 0.f, 0.f), false}, // stops short
		{FVector(-50.f, 30.f, 0.f), FVector(50.f, 30.f, 0.f), false}, // passes beside
		{FVector(0.f, 0.f, 0.f), FVector(50.f, 50.f, 50.f), true},    // starts inside
		{FVector(-50.f, -50.f, 0.f), FVector(50.f, 50.f, 0.f), true},  // diagonal through
		{FVector(-50.f, 0.f, 40.f), FVector(50.f, 0.f, 40.f), false},
	};
	for (const FLineCase& Line : Lines)
	{
		// The last argument is the whole offset from Start to End, not a unit direction.
		EXPECT_EQ(Line.bHit, FMath::LineBoxIntersection(Box, Line.Start, Line.End, Line.End - Line.Start)) << Line.Start.X << "," << Line.Start.Y << "," << Line.Start.Z;
	}

	const FVector A(0.f, 0.f, 0.f), B(10.f, 0.f, 0.f);
	// Points beyond an end go to that end, and points alongside drop straight onto the segment.
	EXPECT_EQ(A, FMath::ClosestPointOnSegment(FVector(-5.f, 3.f, 0.f), A, B));
	EXPECT_EQ(B, FMath::ClosestPointOnSegment(FVector(15.f, 3.f, 0.f), A, B));
	EXPECT_EQ(FVector(4.f, 0.f, 0.f), FMath::ClosestPointOnSegment(FVector(4.f, 3.f, 0.f), A, B));
	EXPECT_FLOAT_EQ(3.f, FMath::PointDistToSegment(FVector(4.f, 3.f, 0.f), A, B));
	// The nearest point is A, so the distance is sqrt(9 + 16) = 5. The next check shrinks the
	// segment to a point, where projecting would divide by a zero length.
	EXPECT_FLOAT_EQ(5.f, FMath::PointDistToSegment(FVector(-3.f, 4.f, 0.f), A, B));
	EXPECT_FLOAT_EQ(5.f, FMath::PointDistToSegment(FVector(-3.f, 4.f, 0.f), A, A));

	const FPlane Ground(FVector(0.f, 0.f, 100.f), FVector(0.f, 0.f, 1.f));
	EXPECT_TRUE(FMath::RayPlaneIntersection(FVector(5.f, 5.f, 500.f), FVector(0.f, 0.f, -1.f), Ground).Equals(FVector(5.f, 5.f, 100.f)));
	// The line climbs from Z 0 to 200 and meets the plane at Z 100 halfway, so Y is 100 as well.
	EXPECT_TRUE(FMath::LinePlaneIntersection(FVector(0.f, 0.f, 0.f), FVector(0.f, 200.f, 200.f), Ground).Equals(FVector(0.f, 100.f, 100.f)));
	EXPECT_TRUE(FMath::LinePlaneIntersection(FVector(0.f, 0.f, 0.f), FVector(0.f, 200.f, 200.f), FVector(0.f, 0.f, 100.f), FVector(0.f, 0.f, 1.f)).Equals(FVector(0.f, 100.f, 100.f)));

	// The sphere reaches X 10 exactly, so touching the box counts as a hit.
	EXPECT_TRUE(FMath::SphereAABBIntersection(FSphere(FVector(15.f, 0.f, 0.f), 5.f), Box));
	// The nearest box edge is sqrt(25 + 25), about 7.07, away and the radius is 5. Comparing each
	// axis on its own would wrongly report a hit.
	EXPECT_FALSE(FMath::SphereAABBIntersection(FSphere(FVector(15.f, 15.f, 0.f), 5.f), Box));
}

TEST(MathUtility, EqualValuesHashAlike)
{
	// 0 and -0 compare equal but differ in their bits, so hashing raw bits would break lookups in
	// hashed containers.
	EXPECT_EQ(GetTypeHash(FVector(0.f, -0.f, 1.f)), GetTypeHash(FVector(-0.f, 0.f, 1.f)));
	EXPECT_EQ(GetTypeHash(FVector2D(-0.f, 2.f)), GetTypeHash(FVector2D(0.f, 2.f)));
	// Swapping the components must change the hash for this pair, which a plain sum would not do.
	EXPECT_NE(GetTypeHash(FIntPoint(1, 2)), GetTypeHash(FIntPoint(2, 1)));
	EXPECT_NE(GetTypeHash(FIntVector(1, 2, 3)), GetTypeHash(FIntVector(1, 2, 4)));
	EXPECT_EQ(GetTypeHash(FIntVector(-7, 8, 0)), GetTypeHash(FIntVector(-7, 8, 0)));
}
