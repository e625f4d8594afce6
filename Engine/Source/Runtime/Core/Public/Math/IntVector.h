/*
 * Provides integer arithmetic on three components for grid cells and sizes, each axis handled
 * independently. The compound operators assign the result of the binary ones, so a change to a
 * binary operator carries over to its compound form. Scaling and division take a single integer
 * that applies to all three axes.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

/** A point on an integer grid in three dimensions. */
struct FIntVector
{
	int32 X = 0;
	int32 Y = 0;
	int32 Z = 0;

	static CORE_API const FIntVector ZeroValue;
	static CORE_API const FIntVector NoneValue;

	constexpr FIntVector() = default;
	constexpr FIntVector(int32 InX, int32 InY, int32 InZ) : X(InX), Y(InY), Z(InZ) {}
	/* Explicit, so an integer does not turn into a vector by accident; the caller has to write
	   FIntVector(5) to get (5, 5, 5). */
	explicit constexpr FIntVector(int32 InValue) : X(InValue), Y(InValue), Z(InValue) {}
	explicit constexpr FIntVector(EForceInit) {}
	/** Truncates each component (saturating). Defined in Vector.h. */
	explicit FIntVector(const FVector& InVector);

	/* Any index other than 0 or 1 yields Z, without a range check. */
	int32& operator[](int32 Index) { return Index == 0 ? X : Index == 1 ? Y : Z; }
	int32 operator[](int32 Index) const { return Index == 0 ? X : Index == 1 ? Y : Z; }
	int32& operator()(int32 Index) { return (*this)[Index]; }
	int32 operator()(int32 Index) const { return (*this)[Index]; }

	constexpr bool operator==(const FIntVector& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
	constexpr bool operator!=(const FIntVector& Other) const { return !(*this == Other); }

	constexpr FIntVector operator+(const FIntVector& Other) const { return FIntVector(X + Other.X, Y + Other.Y, Z + Other.Z); }
	constexpr FIntVector operator-(const FIntVector& Other) const { return FIntVector(X - Other.X, Y - Other.Y, Z - Other.Z); }
	constexpr FIntVector operator*(int32 Scale) const { return FIntVector(X * Scale, Y * Scale, Z * Scale); }
	/* Truncates towards zero on each axis: (7, -7, 2) / 4 gives (1, -1, 0). Divisor must not be
	   zero. */
	constexpr FIntVector operator/(int32 Divisor) const { return FIntVector(X / Divisor, Y / Divisor, Z / Divisor); }
	FIntVector& operator+=(const FIntVector& Other) { return *this = *this + Other; }
	FIntVector& operator-=(const FIntVector& Other) { return *this = *this - Other; }
	FIntVector& operator*=(int32 Scale) { return *this = *this * Scale; }
	FIntVector& operator/=(int32 Divisor) { return *this = *this / Divisor; }

	/* Compares with a default vector, whose components are all 0 through the member initialisers. */
	constexpr bool IsZero() const { return *this == FIntVector(); }
	constexpr int32 GetMax() const { return FMath::Max3(X, Y, Z); }
	constexpr int32 GetMin() const { return FMath::Min3(X, Y, Z); }
	int32 Size() const
	{
		/* Widened before multiplying because squares soon outgrow 32 bits: (50000, 0, 0) squares
		   to 2500000000, yet its length 50000 fits the result. */
		const int64 X64 = X, Y64 = Y, Z64 = Z;
		return (int32)FMath::Sqrt((double)(X64 * X64 + Y64 * Y64 + Z64 * Z64));
	}

	/* A partly filled cell counts as a whole one: (1, 4, 5) with Divisor 4 gives (1, 1, 2). */
	static constexpr FIntVector DivideAndRoundUp(FIntVector Lhs, int32 Divisor)
	{
		return FIntVector(FMath::DivideAndRoundUp(Lhs.X, Divisor), FMath::DivideAndRoundUp(Lhs.Y, Divisor), FMath::DivideAndRoundUp(Lhs.Z, Divisor));
	}
	static constexpr int32 Num() { return 3; }

	/** "X=%d Y=%d Z=%d" */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);

	friend CORE_API uint32 GetTypeHash(const FIntVector& Vector);
};
