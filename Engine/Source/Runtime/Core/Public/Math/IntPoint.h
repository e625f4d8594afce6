/*
 * Provides integer pair arithmetic, done separately on X and Y, for grid positions and sizes.
 * Operators return new values, and the compound forms assign the result of the matching binary
 * operator, so both follow the same arithmetic. The rounding division helpers cover cases where
 * plain integer division would drop a remainder the caller cares about.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

/** A point or size on an integer grid. */
struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	static CORE_API const FIntPoint ZeroValue;
	static CORE_API const FIntPoint NoneValue;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
	/* Not explicit, so a lone integer converts to a point with equal components: Point + 1 adds 1
	   to both X and Y. */
	constexpr FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}
	explicit constexpr FIntPoint(EForceInit) {}

	/* Index 0 is X and any other value is Y, without a range check; the call operators forward
	   here. */
	int32& operator[](int32 Index) { return Index == 0 ? X : Y; }
	int32 operator[](int32 Index) const { return Index == 0 ? X : Y; }
	int32& operator()(int32 Index) { return (*this)[Index]; }
	int32 operator()(int32 Index) const { return (*this)[Index]; }

	constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }

	constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
	constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
	constexpr FIntPoint operator*(const FIntPoint& Other) const { return FIntPoint(X * Other.X, Y * Other.Y); }
	/* Divides axis by axis, so neither component of Other may be zero. */
	constexpr FIntPoint operator/(const FIntPoint& Other) const { return FIntPoint(X / Other.X, Y / Other.Y); }
	constexpr FIntPoint operator*(int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }
	/* Integer division truncates towards zero: (7, -7) / 2 gives (3, -3). Divisor must not be
	   zero. */
	constexpr FIntPoint operator/(int32 Divisor) const { return FIntPoint(X / Divisor, Y / Divisor); }
	FIntPoint& operator+=(const FIntPoint& Other) { return *this = *this + Other; }
	FIntPoint& operator-=(const FIntPoint& Other) { return *this = *this - Other; }
	FIntPoint& operator*=(const FIntPoint& Other) { return *this = *this * Other; }
	FIntPoint& operator/=(const FIntPoint& Other) { return *this = *this / Other; }
	FIntPoint& operator*=(int32 Scale) { return *this = *this * Scale; }
	FIntPoint& operator/=(int32 Divisor) { return *this = *this / Divisor; }

	/* Picks per axis, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2). */
	constexpr FIntPoint ComponentMin(const FIntPoint& Other) const { return FIntPoint(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y)); }
	constexpr FIntPoint ComponentMax(const FIntPoint& Other) const { return FIntPoint(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y)); }
	constexpr int32 GetMax() const { return FMath::Max(X, Y); }
	constexpr int32 GetMin() const { return FMath::Min(X, Y); }
	/* The length loses its fraction: (3, 4) gives 5, while (1, 1) gives 1. */
	int32 Size() const { return (int32)FMath::Sqrt((double)SizeSquared()); }
	constexpr int32 SizeSquared() const { return X * X + Y * Y; }

	/* Suits counting the tiles needed to cover a size: (9, 8) with Divisor 4 gives (3, 2). */
	static constexpr FIntPoint DivideAndRoundUp(FIntPoint Lhs, int32 Divisor)
	{
		return FIntPoint(FMath::DivideAndRoundUp(Lhs.X, Divisor), FMath::DivideAndRoundUp(Lhs.Y, Divisor));
	}
	/* Takes a separate divisor for each axis, for cells that are not square. */
	static constexpr FIntPoint DivideAndRoundUp(FIntPoint Lhs, FIntPoint Divisor)
	{
		return FIntPoint(FMath::DivideAndRoundUp(Lhs.X, Divisor.X), FMath::DivideAndRoundUp(Lhs.Y, Divisor.Y));
	}
	/* Counts whole cells instead: (9, 8) with Divisor 4 gives (2, 2). */
	static constexpr FIntPoint DivideAndRoundDown(FIntPoint Lhs, int32 Divisor)
	{
		return FIntPoint(FMath::DivideAndRoundDown(Lhs.X, Divisor), FMath::DivideAndRoundDown(Lhs.Y, Divisor));
	}
	static constexpr int32 Num() { return 2; }

	/** "X=%d Y=%d" */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);

	friend CORE_API uint32 GetTypeHash(const FIntPoint& Point);
};
