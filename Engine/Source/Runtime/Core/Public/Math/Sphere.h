#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

/** A sphere with centre Center and radius W. */
struct FSphere
{
	FVector Center;
	float W = 0.f;

	constexpr FSphere() = default;
	explicit constexpr FSphere(int32) {}
	constexpr FSphere(FVector InV, float InW) : Center(InV), W(InW) {}
	explicit constexpr FSphere(EForceInit) {}
	/** A sphere around the points' bounding-box centre that contains them all (radius padded by 0.1 %). */
	CORE_API FSphere(const FVector* Pts, int32 Count);

	bool Equals(const FSphere& Sphere, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Center.Equals(Sphere.Center, Tolerance) && FMath::Abs(W - Sphere.W) <= Tolerance;
	}
	/** Whether this sphere lies inside Other. */
	bool IsInside(const FSphere& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		if (W > Other.W + Tolerance)
		{
			return false;
		}
		return (Center - Other.Center).SizeSquared() <= FMath::Square(Other.W + Tolerance - W);
	}
	bool IsInside(const FVector& In, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return (Center - In).SizeSquared() <= FMath::Square(W + Tolerance);
	}
	bool Intersects(const FSphere& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return (Center - Other.Center).SizeSquared() <= FMath::Square(FMath::Max(0.f, Other.W + W + Tolerance));
	}
	CORE_API FSphere TransformBy(const FMatrix& M) const;
	CORE_API FSphere TransformBy(const FTransform& M) const;
	float GetVolume() const { return (4.f / 3.f) * PI * (W * W * W); }

	/** The smallest sphere around both (a sphere of radius 0 counts as empty). */
	CORE_API FSphere& operator+=(const FSphere& Other);
	FSphere operator+(const FSphere& Other) const { return FSphere(*this) += Other; }
};
