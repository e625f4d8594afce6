/*
 * Scalar, interpolation, random and intersection helpers; SRand and its seed functions share one
 * process-wide state. The InterpTo functions move a fraction of the remaining gap, so feeding each
 * result back in as Current eases towards Target, while the ConstantTo ones move at a fixed rate.
 * The line and plane functions solve for a position along the line, and the segment distances
 * build on one closest-point function.
 */
#include "Math/UnrealMathUtility.h"

#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Plane.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Sphere.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

// The smaller magnitude is divided by the larger so the polynomial sees a ratio from 0 to 1. The
// corrections after it depend on their order: undo the swap, then the sign of X, then of Y. For Y
// = 1, X = -1 the ratio gives PI / 4, X turns it into 3 * PI / 4, and Y leaves it.
float FMath::Atan2(float Y, float X)
{
	const float AbsX = Abs(X);
	const float AbsY = Abs(Y);
	const bool bYAbsBigger = (AbsY > AbsX);
	float T0 = bYAbsBigger ? AbsY : AbsX;
	const float T1 = bYAbsBigger ? AbsX : AbsY;
	if (T0 == 0.f)
	{
		return 0.f;
	}

	float T3 = T1 / T0;
	const float T4 = T3 * T3;

	static const float C[7] = {
		+7.2128853633444123e-03f,
		-3.5059680836411644e-02f,
		+8.1675882859940430e-02f,
		-1.3374657325451267e-01f,
		+1.9856563505717162e-01f,
		-3.3324998579202170e-01f,
		+1.0f,
	};
	T0 = C[0];
	for (int32 i = 1; i < 7; ++i)
	{
		T0 = T0 * T4 + C[i];
	}
	T3 = T0 * T3;

	T3 = bYAbsBigger ? (0.5f * PI) - T3 : T3;
	T3 = (X < 0.0f) ? PI - T3 : T3;
	T3 = (Y < 0.0f) ? -T3 : T3;
	return T3;
}

float FMath::ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees)
{
	// Working from the centre handles ranges that cross 0. For 350 to 10 the half width is 10 and
	// the centre 0, so 30 returns 10 and 355 returns -5.
	const float MaxDelta = FRotator::ClampAxis(MaxAngleDegrees - MinAngleDegrees) * 0.5f;
	const float RangeCenter = FRotator::ClampAxis(MinAngleDegrees + MaxDelta);
	const float DeltaFromCenter = FRotator::NormalizeAxis(AngleDegrees - RangeCenter);
	if (DeltaFromCenter > MaxDelta)
	{
		return FRotator::NormalizeAxis(RangeCenter + MaxDelta);
	}
	if (DeltaFromCenter < -MaxDelta)
	{
		return FRotator::NormalizeAxis(RangeCenter - MaxDelta);
	}
	return FRotator::NormalizeAxis(AngleDegrees);
}

float FMath::GetRangePct(const FVector2D& Range, float Value)
{
	return GetRangePct(Range.X, Range.Y, Value);
}

float FMath::GetRangeValue(const FVector2D& Range, float Pct)
{
	return Lerp(Range.X, Range.Y, Pct);
}

float FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value)
{
	// Clamping the fraction, not the output, also works when the output range runs downwards.
	// Mapping 15 from 0-10 to 100-200 gives 200 here and 250 unclamped.
	return GetRangeValue(OutputRange, Clamp<float>(GetRangePct(InputRange, Value), 0.f, 1.f));
}

float FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value)
{
	return GetRangeValue(OutputRange, GetRangePct(InputRange, Value));
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const FVector Dist = Target - Current;
	if (Dist.SizeSquared() < KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	// The clamp stops an overshoot on long steps: speed 5 covers half the gap in 0.1 and all of it
	// from 0.2 on.
	return Current + Dist * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
}

FVector FMath::VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	const FVector Delta = Target - Current;
	const float DeltaM = Delta.Size();
	const float MaxStep = InterpSpeed * DeltaTime;
	if (DeltaM > MaxStep)
	{
		// A step of zero or less stays put, unlike VInterpTo, which jumps to Target when the speed
		// is zero.
		return MaxStep > 0.f ? Current + (Delta / DeltaM) * MaxStep : Current;
	}
	return Target;
}

FVector2D FMath::Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const FVector2D Dist = Target - Current;
	if (Dist.SizeSquared() < KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Dist * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	// Tested before the speed, so no elapsed time means no movement, even with a speed that would
	// jump to Target.
	if (DeltaTime == 0.f || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	// Normalising takes the shorter way round: from 170 to -170 the difference of -340 becomes 20.
	const FRotator Delta = (Target - Current).GetNormalized();
	if (Delta.IsNearlyZero())
	{
		return Target;
	}
	return (Current + Delta * Clamp<float>(InterpSpeed * DeltaTime, 0.f, 1.f)).GetNormalized();
}

FRotator FMath::RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	if (DeltaTime == 0.f || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const float DeltaInterpSpeed = InterpSpeed * DeltaTime;
	const FRotator DeltaMove = (Target - Current).GetNormalized();
	FRotator Result = Current;
	// Each angle is limited on its own, so they can arrive at different times.
	Result.Pitch += Clamp(DeltaMove.Pitch, -DeltaInterpSpeed, DeltaInterpSpeed);
	Result.Yaw += Clamp(DeltaMove.Yaw, -DeltaInterpSpeed, DeltaInterpSpeed);
	Result.Roll += Clamp(DeltaMove.Roll, -DeltaInterpSpeed, DeltaInterpSpeed);
	return Result.GetNormalized();
}

FQuat FMath::QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f || Current.Equals(Target))
	{
		return Target;
	}
	return FQuat::Slerp(Current, Target, Clamp<float>(InterpSpeed * DeltaTime, 0.f, 1.f));
}

FLinearColor FMath::CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const FLinearColor Dist = Target - Current;
	if (FMath::Square(Dist.R) + FMath::Square(Dist.G) + FMath::Square(Dist.B) + FMath::Square(Dist.A) < KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Dist * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
}

FVector FMath::VRand()
{
	FVector Result;
	float L;
	do
	{
		// Pick inside the unit ball so that the directions are uniform.
		Result.X = FRand() * 2.f - 1.f;
		Result.Y = FRand() * 2.f - 1.f;
		Result.Z = FRand() * 2.f - 1.f;
		// Very short vectors are rejected too, to keep the division by Sqrt(L) well behaved. The
		// ball fills about 0.52 of the cube, so a result takes about two tries on average.
		L = Result.SizeSquared();
	} while (L > 1.0f || L < KINDA_SMALL_NUMBER);
	return Result * (1.0f / Sqrt(L));
}

FVector FMath::RandPointInBox(const FBox& Box)
{
	return FVector(FRandRange(Box.Min.X, Box.Max.X), FRandRange(Box.Min.Y, Box.Max.Y), FRandRange(Box.Min.Z, Box.Max.Z));
}

namespace
{
	// The state of FMath::SRand; like rand(), one per process.
	int32 GSRandSeed = 0;
}

void FMath::SRandInit(int32 Seed)
{
	GSRandSeed = Seed;
}

int32 FMath::GetRandSeed()
{
	return GSRandSeed;
}

float FMath::SRand()
{
	// Unsigned arithmetic wraps, whereas signed overflow is undefined.
	GSRandSeed = (int32)((uint32)GSRandSeed * 196314165U + 907633515U);
	// The low 23 bits become the mantissa of a float from 1 up to 2, and Fractional brings it to 0
	// up to 1. After SRandInit(0) the first value is about 0.198.
	const uint32 Bits = 0x3F800000U | ((uint32)GSRandSeed & 0x007fffffU);
	float Result;
	__builtin_memcpy(&Result, &Bits, sizeof(Result));
	return Fractional(Result);
}

bool FMath::LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End, const FVector& Direction)
{
	return LineBoxIntersection(Box, Start, End, Direction, Direction.Reciprocal());
}

// Direction must be End - Start, so that times run from 0 at Start to 1 at End, and
// OneOverDirection its reciprocal. The line can enter the box only at the latest of the three axis
// times; a start inside the box counts as a hit.
bool FMath::LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End, const FVector& Direction, const FVector& OneOverDirection)
{
	FVector Time;
	bool bStartIsOutside = false;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (Start[Axis] < Box.Min[Axis])
		{
			bStartIsOutside = true;
			if (End[Axis] < Box.Min[Axis])
			{
				return false;
			}
			// End is not beyond this face, so Direction is nonzero on this axis. From -10 to 10
			// with a face at 0, the time is 10 / 20 = 0.5.
			Time[Axis] = (Box.Min[Axis] - Start[Axis]) * OneOverDirection[Axis];
		}
		else if (Start[Axis] > Box.Max[Axis])
		{
			bStartIsOutside = true;
			if (End[Axis] > Box.Max[Axis])
			{
				return false;
			}
			Time[Axis] = (Box.Max[Axis] - Start[Axis]) * OneOverDirection[Axis];
		}
		else
		{
			Time[Axis] = 0.0f;
		}
	}
	if (!bStartIsOutside)
	{
		return true;
	}

	const float MaxTime = Max3(Time.X, Time.Y, Time.Z);
	if (MaxTime < 0.0f || MaxTime > 1.0f)
	{
		return false;
	}
	// The entry point must lie on the box, within a small margin for rounding.
	const FVector Hit = Start + Direction * MaxTime;
	constexpr float BoxSideThreshold = 0.1f;
	return Hit.X > Box.Min.X - BoxSideThreshold && Hit.X < Box.Max.X + BoxSideThreshold
		&& Hit.Y > Box.Min.Y - BoxSideThreshold && Hit.Y < Box.Max.Y + BoxSideThreshold
		&& Hit.Z > Box.Min.Z - BoxSideThreshold && Hit.Z < Box.Max.Z + BoxSideThreshold;
}

FVector FMath::RayPlaneIntersection(const FVector& RayOrigin, const FVector& RayDirection, const FPlane& Plane)
{
	const FVector PlaneNormal = Plane.GetNormal();
	// With a unit normal, W is the plane's distance from the origin along it. A negative Distance
	// is kept, giving a point behind RayOrigin; the ray must not run parallel to the plane.
	const FVector PlaneOrigin = PlaneNormal * Plane.W;
	const float Distance = FVector::DotProduct(PlaneOrigin - RayOrigin, PlaneNormal) / FVector::DotProduct(RayDirection, PlaneNormal);
	return RayOrigin + RayDirection * Distance;
}

FVector FMath::LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FVector& PlaneOrigin, const FVector& PlaneNormal)
{
	// The fraction is not limited to 0 to 1, so the point may lie beyond either end.
	return Point1 + (Point2 - Point1) * (((PlaneOrigin - Point1) | PlaneNormal) / ((Point2 - Point1) | PlaneNormal));
}

FVector FMath::LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FPlane& Plane)
{
	return Point1 + (Point2 - Point1) * ((Plane.W - (Point1 | Plane.GetNormal())) / ((Point2 - Point1) | Plane.GetNormal()));
}

FVector FMath::ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
	const FVector Segment = EndPoint - StartPoint;
	const FVector VectToPoint = Point - StartPoint;
	const float Dot1 = VectToPoint | Segment;
	// This test also catches a zero-length segment, whose dot product is 0, before the division
	// below. For a segment from 0 to 10 on X and the point (3, 4, 0), Dot1 / Dot2 is 30 / 100,
	// giving (3, 0, 0).
	if (Dot1 <= 0)
	{
		return StartPoint;
	}
	const float Dot2 = Segment | Segment;
	if (Dot2 <= Dot1)
	{
		return EndPoint;
	}
	return StartPoint + Segment * (Dot1 / Dot2);
}

float FMath::PointDistToSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
	return Sqrt(PointDistToSegmentSquared(Point, StartPoint, EndPoint));
}

float FMath::PointDistToSegmentSquared(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
	return FVector::DistSquared(Point, ClosestPointOnSegment(Point, StartPoint, EndPoint));
}

float FMath::PointDistToLine(const FVector& Point, const FVector& Direction, const FVector& Origin)
{
	const FVector SafeDir = Direction.GetSafeNormal();
	// A zero Direction normalises to zero, so the distance is then measured to Origin.
	const FVector OutClosestPoint = Origin + (SafeDir * ((Point - Origin) | SafeDir));
	return (OutClosestPoint - Point).Size();
}

bool FMath::SphereAABBIntersection(const FVector& SphereCenter, float RadiusSquared, const FBox& AABB)
{
	// Comparing squares saves a root, and a sphere that just touches the box counts.
	return AABB.ComputeSquaredDistanceToPoint(SphereCenter) <= RadiusSquared;
}

bool FMath::SphereAABBIntersection(const FSphere& Sphere, const FBox& AABB)
{
	return SphereAABBIntersection(Sphere.Center, Square(Sphere.W), AABB);
}
