/*
 * Does inline arithmetic, comparison, measuring and rounding on a pair of floats passed by value.
 * Operators build a new pair, and the compound assignments assign that result back, so changing a
 * binary operator changes its assigning form too. In the same way the named products, Distance,
 * Component and Normalize each forward to one underlying operation. Text conversion and hashing
 * are only declared here.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/IntPoint.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

/** A vector in two dimensions, single precision. */
struct FVector2D
{
	float X = 0.f;
	float Y = 0.f;

	static CORE_API const FVector2D ZeroVector;
	static CORE_API const FVector2D UnitVector;

	constexpr FVector2D() = default;
	constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
	/* Explicit, so a bare float never turns into a vector unasked: V == 1.f does not compile. */
	explicit constexpr FVector2D(float InF) : X(InF), Y(InF) {}
	/* Implicit, so an FIntPoint can be passed where a vector is expected. A float holds 24
	   significant bits, so large coordinates may round: 16777217 becomes 16777216. */
	constexpr FVector2D(FIntPoint InPos) : X((float)InPos.X), Y((float)InPos.Y) {}
	/* The tag is not read. The zeros come from the initialisers on X and Y, which the default
	   constructor relies on as well. */
	explicit constexpr FVector2D(EForceInit) {}
	/** The X and Y of a 3-D vector. Defined in Vector.h. */
	explicit FVector2D(const FVector& V);

	constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
	constexpr FVector2D operator*(float Scale) const { return FVector2D(X * Scale, Y * Scale); }
	constexpr FVector2D operator/(float Scale) const
	{
		/* One division serves both components, so the last bit may differ from dividing each
		   directly. For (6, 8) / 2 the factor is 0.5 and the result (3, 4). A zero Scale is not
		   checked for and gives an infinite factor. */
		const float RScale = 1.f / Scale;
		return FVector2D(X * RScale, Y * RScale);
	}
	constexpr FVector2D operator+(float A) const { return FVector2D(X + A, Y + A); }
	constexpr FVector2D operator-(float A) const { return FVector2D(X - A, Y - A); }
	constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }
	/** Dot product. */
	constexpr float operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	/** Cross product (the Z of the 3-D cross product). */
	constexpr float operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }

	/* The whole result is built before it is assigned, so V may be this same object. */
	FVector2D& operator+=(const FVector2D& V) { return *this = *this + V; }
	FVector2D& operator-=(const FVector2D& V) { return *this = *this - V; }
	FVector2D& operator*=(const FVector2D& V) { return *this = *this * V; }
	FVector2D& operator/=(const FVector2D& V) { return *this = *this / V; }
	FVector2D& operator*=(float Scale) { return *this = *this * Scale; }
	FVector2D& operator/=(float V) { return *this = *this / V; }

	constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const FVector2D& V) const { return X != V.X || Y != V.Y; }
	/* The ordering comparisons need both components to agree, so they form only a partial order:
	   for (1, 5) and (2, 3), all four return false. Don't use them as a sort predicate or negate
	   one to get its opposite. */
	constexpr bool operator<(const FVector2D& Other) const { return X < Other.X && Y < Other.Y; }
	constexpr bool operator>(const FVector2D& Other) const { return X > Other.X && Y > Other.Y; }
	constexpr bool operator<=(const FVector2D& Other) const { return X <= Other.X && Y <= Other.Y; }
	constexpr bool operator>=(const FVector2D& Other) const { return X >= Other.X && Y >= Other.Y; }

	/* An index other than 0 selects Y; the range is not checked. */
	constexpr float& operator[](int32 Index) { return Index == 0 ? X : Y; }
	constexpr float operator[](int32 Index) const { return Index == 0 ? X : Y; }
	float& Component(int32 Index) { return (*this)[Index]; }
	float Component(int32 Index) const { return (*this)[Index]; }

	static constexpr float DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	static constexpr float CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
	/* Leaves out the square root, which is enough for comparing distances. (1, 2) and (4, 6) give
	   9 + 16 = 25, and Distance gives 5. */
	static constexpr float DistSquared(const FVector2D& V1, const FVector2D& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y);
	}
	static float Distance(const FVector2D& V1, const FVector2D& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }

	bool Equals(const FVector2D& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		/* Each axis is tested alone and the limit is inclusive, so points up to about 1.41 times
		   Tolerance apart on the diagonal still match. */
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}
	void Set(float InX, float InY)
	{
		X = InX;
		Y = InY;
	}
	constexpr float GetMax() const { return FMath::Max(X, Y); }
	/* Compares magnitudes: (-5, 3) gives 5, where GetMax gives 3. */
	float GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
	constexpr float GetMin() const { return FMath::Min(X, Y); }
	float Size() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr float SizeSquared() const { return X * X + Y * Y; }

	/** Rotated counter-clockwise (X towards Y) by the angle in degrees. */
	FVector2D GetRotated(float AngleDeg) const
	{
		float S, C;
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
		return FVector2D(C * X - S * Y, S * X + C * Y);
	}
	/** The unit vector, or zero when the squared length is not above Tolerance. */
	FVector2D GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y;
		/* Tolerance is measured against the squared length, so 0.01 rejects lengths up to about
		   0.1. A NaN sum fails the test and also returns zero. */
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			return FVector2D(X * Scale, Y * Scale);
		}
		return FVector2D(0.f, 0.f);
	}
	void Normalize(float Tolerance = SMALL_NUMBER) { *this = GetSafeNormal(Tolerance); }
	void ToDirectionAndLength(FVector2D& OutDir, float& OutLength) const
	{
		OutLength = Size();
		/* The limit here applies to the length itself, not its square as in GetSafeNormal, so a
		   very short vector can get a direction here and zero there. OutLength keeps the true
		   length even when OutDir is zero. */
		OutDir = OutLength > SMALL_NUMBER ? *this * (1.f / OutLength) : ZeroVector;
	}
	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.f && Y == 0.f; }
	FIntPoint IntPoint() const { return FIntPoint(FMath::RoundToInt(X), FMath::RoundToInt(Y)); }
	FVector2D RoundToVector() const { return FVector2D(FMath::RoundToFloat(X), FMath::RoundToFloat(Y)); }
	constexpr FVector2D ClampAxes(float MinAxisVal, float MaxAxisVal) const
	{
		return FVector2D(FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal));
	}
	/* Each axis becomes 1 or -1, so a zero component never yields 0. */
	constexpr FVector2D GetSignVector() const { return FVector2D(FMath::FloatSelect(X, 1.f, -1.f), FMath::FloatSelect(Y, 1.f, -1.f)); }
	FVector2D GetAbs() const { return FVector2D(FMath::Abs(X), FMath::Abs(Y)); }
	/** True when a component is NaN or infinite. */
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }

	/** "X=%3.3f Y=%3.3f" */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);

	friend CORE_API uint32 GetTypeHash(const FVector2D& Vector);
};

constexpr FVector2D operator*(float Scale, const FVector2D& V)
{
	return V * Scale;
}
