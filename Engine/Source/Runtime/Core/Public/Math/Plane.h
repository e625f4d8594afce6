#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

/** The plane of points P with (X, Y, Z) | P = W; (X, Y, Z) is the unit normal. */
struct alignas(16) FPlane : public FVector
{
	float W = 0.f;

	constexpr FPlane() = default;
	constexpr FPlane(const FVector4& V) : FVector(V.X, V.Y, V.Z), W(V.W) {}
	constexpr FPlane(float InX, float InY, float InZ, float InW) : FVector(InX, InY, InZ), W(InW) {}
	constexpr FPlane(FVector InNormal, float InW) : FVector(InNormal), W(InW) {}
	/** The plane through InBase with the normal InNormal. */
	constexpr FPlane(FVector InBase, const FVector& InNormal) : FVector(InNormal), W(InBase | InNormal) {}
	/** The plane through three points; the normal follows (B - A) ^ (C - A). */
	FPlane(FVector A, FVector B, FVector C) : FPlane(A, ((B - A) ^ (C - A)).GetSafeNormal()) {}
	explicit constexpr FPlane(EForceInit) {}

	/** The signed distance of P from the plane, positive on the normal's side. */
	constexpr float PlaneDot(const FVector& P) const { return X * P.X + Y * P.Y + Z * P.Z - W; }
	constexpr FVector GetNormal() const { return FVector(X, Y, Z); }
	constexpr FVector GetOrigin() const { return GetNormal() * W; }
	constexpr FPlane Flip() const { return FPlane(-X, -Y, -Z, -W); }
	bool Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			W *= Scale;
			return true;
		}
		return false;
	}

	constexpr bool operator==(const FPlane& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	constexpr bool operator!=(const FPlane& V) const { return !(*this == V); }
	bool Equals(const FPlane& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) < Tolerance && FMath::Abs(Y - V.Y) < Tolerance && FMath::Abs(Z - V.Z) < Tolerance && FMath::Abs(W - V.W) < Tolerance;
	}
	constexpr float operator|(const FPlane& V) const { return X * V.X + Y * V.Y + Z * V.Z + W * V.W; }
	constexpr FPlane operator+(const FPlane& V) const { return FPlane(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
	constexpr FPlane operator-(const FPlane& V) const { return FPlane(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
	constexpr FPlane operator*(float Scale) const { return FPlane(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	constexpr FPlane operator/(float Scale) const
	{
		const float RScale = 1.f / Scale;
		return FPlane(X * RScale, Y * RScale, Z * RScale, W * RScale);
	}
};

inline FVector FVector::PointPlaneProject(const FVector& Point, const FPlane& Plane)
{
	return Point - Plane.GetNormal() * Plane.PlaneDot(Point);
}
