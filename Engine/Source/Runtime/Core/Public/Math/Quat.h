#pragma once

#include "CoreTypes.h"
#include "Math/Axis.h"
#include "Math/MathFwd.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

/**
 * A rotation as a unit quaternion. A * B applies B first, then A.
 */
struct alignas(16) FQuat
{
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;
	float W = 0.f;

	static CORE_API const FQuat Identity;

	constexpr FQuat() = default;
	constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	/** ForceInitToZero gives (0, 0, 0, 0), ForceInit the identity. */
	explicit constexpr FQuat(EForceInit ZeroOrNot) : W(ZeroOrNot == ForceInitToZero ? 0.0f : 1.0f) {}
	explicit FQuat(const FRotator& R) { *this = R.Quaternion(); }
	explicit CORE_API FQuat(const FMatrix& M);
	/** The rotation by AngleRad about the unit Axis. */
	FQuat(FVector Axis, float AngleRad)
	{
		float S, C;
		FMath::SinCos(&S, &C, 0.5f * AngleRad);
		X = Axis.X * S;
		Y = Axis.Y * S;
		Z = Axis.Z * S;
		W = C;
	}

	constexpr FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
	constexpr FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
	constexpr FQuat operator-() const { return FQuat(-X, -Y, -Z, -W); }
	constexpr FQuat operator*(float Scale) const { return FQuat(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	constexpr FQuat operator/(float Scale) const
	{
		const float Recip = 1.0f / Scale;
		return FQuat(X * Recip, Y * Recip, Z * Recip, W * Recip);
	}
	FQuat& operator+=(const FQuat& Q) { return *this = *this + Q; }
	FQuat& operator-=(const FQuat& Q) { return *this = *this - Q; }
	FQuat& operator*=(float Scale) { return *this = *this * Scale; }
	FQuat& operator/=(float Scale) { return *this = *this / Scale; }

	/** The composition: (A * B) rotates by B, then by A. */
	constexpr FQuat operator*(const FQuat& Q) const
	{
		return FQuat(
			W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
			W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
			W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
			W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
	}
	FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
	FVector operator*(const FVector& V) const { return RotateVector(V); }
	/** Dot product. */
	constexpr float operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

	constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }
	/** Equal within Tolerance per component, counting Q and -Q as the same rotation. */
	bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance)
			|| (FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance);
	}
	bool IsIdentity(float Tolerance = SMALL_NUMBER) const { return Equals(FQuat(0.f, 0.f, 0.f, 1.f), Tolerance); }
	bool ContainsNaN() const
	{
		return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
	}

	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_QUAT_NORMALIZED; }
	/** Scales to unit length; a quaternion with squared size below Tolerance becomes the identity. */
	void Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y + Z * Z + W * W;
		if (SquareSum >= Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			W *= Scale;
		}
		else
		{
			*this = FQuat(0.f, 0.f, 0.f, 1.f);
		}
	}
	FQuat GetNormalized(float Tolerance = SMALL_NUMBER) const
	{
		FQuat Result(*this);
		Result.Normalize(Tolerance);
		return Result;
	}
	/** The inverse of a unit quaternion. */
	constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }

	FVector RotateVector(FVector V) const { return RotateBy(FVector(X, Y, Z), W, V); }
	FVector UnrotateVector(FVector V) const { return RotateBy(FVector(-X, -Y, -Z), W, V); }

	FVector GetAxisX() const { return RotateVector(FVector(1.f, 0.f, 0.f)); }
	FVector GetAxisY() const { return RotateVector(FVector(0.f, 1.f, 0.f)); }
	FVector GetAxisZ() const { return RotateVector(FVector(0.f, 0.f, 1.f)); }
	FVector GetForwardVector() const { return GetAxisX(); }
	FVector GetRightVector() const { return GetAxisY(); }
	FVector GetUpVector() const { return GetAxisZ(); }
	FVector Vector() const { return GetAxisX(); }

	/** The rotation angle in radians, in [0, 2 pi]. */
	float GetAngle() const { return 2.f * FMath::Acos(W); }
	/** The unit rotation axis, (1, 0, 0) for a rotation too small to have one. */
	FVector GetRotationAxis() const
	{
		const float S = FMath::Sqrt(FMath::Max(1.f - (W * W), 0.f));
		if (S >= 0.0001f)
		{
			return FVector(X / S, Y / S, Z / S);
		}
		return FVector(1.f, 0.f, 0.f);
	}
	void ToAxisAndAngle(FVector& Axis, float& Angle) const
	{
		Angle = GetAngle();
		Axis = GetRotationAxis();
	}
	/** The angle in radians between the two rotations. */
	float AngularDistance(const FQuat& Q) const
	{
		const float InnerProd = X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W;
		return FMath::Acos((2.f * InnerProd * InnerProd) - 1.f);
	}
	/** Flips this quaternion's sign when needed so that it lies within 90 degrees of Other. */
	void EnforceShortestArcWith(const FQuat& Other)
	{
		if ((*this | Other) < 0.f)
		{
			*this = -*this;
		}
	}

	CORE_API FRotator Rotator() const;
	/** (Roll, Pitch, Yaw) in degrees. */
	FVector Euler() const { return Rotator().Euler(); }
	static FQuat MakeFromEuler(const FVector& Euler) { return FRotator::MakeFromEuler(Euler).Quaternion(); }

	/** The shortest-arc rotation carrying the unit vector A onto the unit vector B. */
	static CORE_API FQuat FindBetweenNormals(const FVector& A, const FVector& B);
	/** The shortest-arc rotation carrying the direction of A onto that of B (any lengths). */
	static CORE_API FQuat FindBetweenVectors(const FVector& A, const FVector& B);
	static FQuat FindBetween(const FVector& A, const FVector& B) { return FindBetweenVectors(A, B); }

	/** Spherical interpolation along the shorter arc, not renormalised. */
	static CORE_API FQuat Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Slerp);
	static FQuat Slerp(const FQuat& Quat1, const FQuat& Quat2, float Slerp) { return Slerp_NotNormalized(Quat1, Quat2, Slerp).GetNormalized(); }
	/** Component-wise interpolation along the shorter arc, not renormalised. */
	static FQuat FastLerp(const FQuat& A, const FQuat& B, const float Alpha)
	{
		const float Bias = FMath::FloatSelect(A | B, 1.0f, -1.0f);
		return (B * Alpha) + (A * (Bias * (1.f - Alpha)));
	}

	/** "X=%.9f Y=%.9f Z=%.9f W=%.9f" */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);

private:
	// V' = V + W * T + Q x T with T = 2 (Q x V).
	static FVector RotateBy(const FVector& Q, float QW, const FVector& V)
	{
		const FVector T = 2.f * FVector::CrossProduct(Q, V);
		return V + (QW * T) + FVector::CrossProduct(Q, T);
	}
};

constexpr FQuat operator*(float Scale, const FQuat& Q)
{
	return Q * Scale;
}
