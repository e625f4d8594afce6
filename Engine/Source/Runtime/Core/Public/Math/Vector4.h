/*
 * Does arithmetic on four floats, where W takes part in some operations and is left out of others.
 * The component-wise operators, Equals, Size and Dot4 use all four, while the cross product, the
 * normals, Dot3 and the members with a 3 in their names read just X, Y and Z. Results that are
 * directions carry W = 0, whereas a vector made from an FVector gets W = 1 unless told otherwise.
 * The header also defines FVector's constructor from this type, which needs both types complete.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

/** A four-component vector, single precision; W defaults to 1. */
struct alignas(16) FVector4
{
	/* These have no initialisers, so every constructor must set all four. */
	float X;
	float Y;
	float Z;
	float W;

	/* Implicit, so an FVector used where an FVector4 is expected arrives with W = 1. Adding one to
	   an FVector4 therefore also raises W by 1. */
	constexpr FVector4(const FVector& InVector, float InW = 1.0f) : X(InVector.X), Y(InVector.Y), Z(InVector.Z), W(InW) {}
	/** Defined in Color.h. */
	FVector4(const FLinearColor& InColor);
	/* Also the default constructor, which gives (0, 0, 0, 1). The EForceInit form is the one that
	   zeroes W. */
	explicit constexpr FVector4(float InX = 0.0f, float InY = 0.0f, float InZ = 0.0f, float InW = 1.0f) : X(InX), Y(InY), Z(InZ), W(InW) {}
	explicit constexpr FVector4(FVector2D InXY, FVector2D InZW) : X(InXY.X), Y(InXY.Y), Z(InZW.X), W(InZW.Y) {}
	explicit constexpr FVector4(EForceInit) : X(0.f), Y(0.f), Z(0.f), W(0.f) {}

	/* An index other than 0, 1 or 2 selects W; the range is not checked. */
	float& operator[](int32 Index) { return Index == 0 ? X : Index == 1 ? Y : Index == 2 ? Z : W; }
	float operator[](int32 Index) const { return Index == 0 ? X : Index == 1 ? Y : Index == 2 ? Z : W; }
	float& Component(int32 Index) { return (*this)[Index]; }
	float Component(int32 Index) const { return (*this)[Index]; }

	constexpr FVector4 operator-() const { return FVector4(-X, -Y, -Z, -W); }
	constexpr FVector4 operator+(const FVector4& V) const { return FVector4(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
	constexpr FVector4 operator-(const FVector4& V) const { return FVector4(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
	constexpr FVector4 operator*(const FVector4& V) const { return FVector4(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
	constexpr FVector4 operator/(const FVector4& V) const { return FVector4(X / V.X, Y / V.Y, Z / V.Z, W / V.W); }
	constexpr FVector4 operator*(float Scale) const { return FVector4(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	constexpr FVector4 operator/(float Scale) const
	{
		/* The shared factor scales W too: (2, 4, 6, 8) / 2 gives (1, 2, 3, 4). */
		const float RScale = 1.f / Scale;
		return FVector4(X * RScale, Y * RScale, Z * RScale, W * RScale);
	}
	/** The cross product of the first three components; W = 0. */
	constexpr FVector4 operator^(const FVector4& V) const
	{
		/* Order matters, since swapping the operands flips the sign: X axis ^ Y axis gives (0, 0,
		   1, 0). */
		return FVector4(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X, 0.0f);
	}
	FVector4& operator+=(const FVector4& V) { return *this = *this + V; }
	FVector4& operator-=(const FVector4& V) { return *this = *this - V; }
	FVector4& operator*=(const FVector4& V) { return *this = *this * V; }
	FVector4& operator/=(const FVector4& V) { return *this = *this / V; }
	FVector4& operator*=(float S) { return *this = *this * S; }
	FVector4& operator/=(float S) { return *this = *this / S; }

	constexpr bool operator==(const FVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	/* Being the negation of ==, this is true for a vector holding a NaN even when compared with
	   itself. */
	constexpr bool operator!=(const FVector4& V) const { return !(*this == V); }
	bool Equals(const FVector4& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
	}

	void Set(float InX, float InY, float InZ, float InW)
	{
		X = InX;
		Y = InY;
		Z = InZ;
		W = InW;
	}
	/* For (3, 4, 0, 12) this gives 5, while Size counts W and gives 13. */
	float Size3() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	constexpr float SizeSquared3() const { return X * X + Y * Y + Z * Z; }
	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	bool IsUnit3(float LengthSquaredTolerance = KINDA_SMALL_NUMBER) const
	{
		/* Checks the squared length, which strays from 1 about twice as far as the length does: a
		   length of 1.01 is off by 0.0201. The comparison is strict, so a zero tolerance never
		   passes. */
		return FMath::Abs(1.0f - SizeSquared3()) < LengthSquaredTolerance;
	}
	bool IsNearlyZero3(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	bool ContainsNaN() const
	{
		return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
	}
	/** The unit vector of the first three components with W = 0, else (0, 0, 0, 1). */
	FVector4 GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			return FVector4(X * Scale, Y * Scale, Z * Scale, 0.0f);
		}
		/* The float constructor fills W with its default of 1, so a caller can tell this fallback
		   from a real normal, whose W is 0. */
		return FVector4(0.f);
	}
	FVector4 GetUnsafeNormal3() const
	{
		/* Makes no length check, so the caller must ensure that X, Y and Z are not all zero.
		   GetSafeNormal is the checked form. */
		const float Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
		return FVector4(X * Scale, Y * Scale, Z * Scale, 0.0f);
	}
	/** The rotation of the first three components. */
	CORE_API FRotator ToOrientationRotator() const;
	CORE_API FQuat ToOrientationQuat() const;
	CORE_API FRotator Rotation() const;

	/** "X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f" */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);
};

constexpr FVector4 operator*(float Scale, const FVector4& V)
{
	return V * Scale;
}

constexpr float Dot3(const FVector4& V1, const FVector4& V2)
{
	return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z;
}

constexpr float Dot4(const FVector4& V1, const FVector4& V2)
{
	return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z + V1.W * V2.W;
}

/* Drops W without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3). */
inline FVector::FVector(const FVector4& V) : X(V.X), Y(V.Y), Z(V.Z)
{
}
