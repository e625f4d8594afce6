/*
 * Keeps a 2D rectangle as two corners plus a validity flag, and grows it by folding in points or
 * other boxes. The += operators are where the flag is consulted; the measuring and testing methods
 * work straight from Min and Max. Callers should therefore check bIsValid before relying on a
 * size, centre or hit test.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

/** An axis-aligned rectangle; an invalid box is empty and adopts the first point or box added to it. */
struct FBox2D
{
	FVector2D Min;
	FVector2D Max;
	bool bIsValid = false;

	constexpr FBox2D() = default;
	explicit constexpr FBox2D(EForceInit) {}
	constexpr FBox2D(const FVector2D& InMin, const FVector2D& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}
	/* Folds the points in one at a time from the invalid state, so a Count of zero or less leaves
	   the box invalid. */
	FBox2D(const FVector2D* Points, int32 Count)
	{
		for (int32 i = 0; i < Count; ++i)
		{
			*this += Points[i];
		}
	}

	constexpr bool operator==(const FBox2D& Other) const { return Min == Other.Min && Max == Other.Max; }
	constexpr bool operator!=(const FBox2D& Other) const { return !(*this == Other); }

	FBox2D& operator+=(const FVector2D& Other)
	{
		if (bIsValid)
		{
			Min = FVector2D(FMath::Min(Min.X, Other.X), FMath::Min(Min.Y, Other.Y));
			Max = FVector2D(FMath::Max(Max.X, Other.X), FMath::Max(Max.Y, Other.Y));
		}
		else
		{
			/* The first point becomes both corners, giving a valid box of zero area. */
			Min = Max = Other;
			bIsValid = true;
		}
		return *this;
	}
	/* An invalid Other changes nothing, so empty boxes can be merged in without pulling the result
	   towards their corners. */
	FBox2D& operator+=(const FBox2D& Other)
	{
		if (bIsValid && Other.bIsValid)
		{
			Min = FVector2D(FMath::Min(Min.X, Other.Min.X), FMath::Min(Min.Y, Other.Min.Y));
			Max = FVector2D(FMath::Max(Max.X, Other.Max.X), FMath::Max(Max.Y, Other.Max.Y));
		}
		else if (Other.bIsValid)
		{
			*this = Other;
		}
		return *this;
	}
	FBox2D operator+(const FVector2D& Other) const { return FBox2D(*this) += Other; }
	FBox2D operator+(const FBox2D& Other) const { return FBox2D(*this) += Other; }
	/* Any index other than 0 yields Max; there is no range check. */
	FVector2D& operator[](int32 Index) { return Index == 0 ? Min : Max; }
	void Init() { *this = FBox2D(); }

	constexpr float GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
	constexpr FVector2D GetCenter() const { return FVector2D((Min + Max) * 0.5f); }
	constexpr FVector2D GetExtent() const { return (Max - Min) * 0.5f; }
	constexpr FVector2D GetSize() const { return Max - Min; }
	void GetCenterAndExtents(FVector2D& Center, FVector2D& Extents) const
	{
		Extents = GetExtent();
		/* Reuses the half size just computed: Min (2, 2) and Max (6, 10) give Extents (2, 4) and
		   Center (4, 6). */
		Center = Min + Extents;
	}
	/* Every edge moves by W, so width and height each grow by 2 * W; a negative W shrinks the box. */
	constexpr FBox2D ExpandBy(float W) const { return FBox2D(Min - FVector2D(W, W), Max + FVector2D(W, W)); }
	constexpr FBox2D ShiftBy(const FVector2D& Offset) const { return FBox2D(Min + Offset, Max + Offset); }

	/** Whether the boxes touch or overlap (touching edges count). */
	constexpr bool Intersect(const FBox2D& Other) const
	{
		return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y);
	}
	constexpr FBox2D Overlap(const FBox2D& Other) const
	{
		if (!Intersect(Other))
		{
			/* Disjoint boxes are reported through an invalid result, so test bIsValid on what
			   comes back. */
			return FBox2D();
		}
		/* Boxes that merely touch give a valid box without area: X ranges 0 to 2 and 2 to 5
		   overlap in 2 to 2. */
		return FBox2D(FVector2D(FMath::Max(Min.X, Other.Min.X), FMath::Max(Min.Y, Other.Min.Y)), FVector2D(FMath::Min(Max.X, Other.Max.X), FMath::Min(Max.Y, Other.Max.Y)));
	}
	/** Strictly inside: a point on an edge is outside. */
	constexpr bool IsInside(const FVector2D& TestPoint) const
	{
		return TestPoint.X > Min.X && TestPoint.X < Max.X && TestPoint.Y > Min.Y && TestPoint.Y < Max.Y;
	}
	/* Both corners must be strictly inside, so a box does not contain itself. */
	constexpr bool IsInside(const FBox2D& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
	/** The point of the box nearest to Point (Point itself when inside; a NaN component stays NaN). */
	constexpr FVector2D GetClosestPointTo(const FVector2D& Point) const
	{
		FVector2D ClosestPoint = Point;
		/* Clamps each axis on its own: for a box from (0, 0) to (4, 4), the point (6, 2) becomes
		   (4, 2). */
		for (int32 Axis = 0; Axis < 2; ++Axis)
		{
			if (Point[Axis] < Min[Axis])
			{
				ClosestPoint[Axis] = Min[Axis];
			}
			else if (Point[Axis] > Max[Axis])
			{
				ClosestPoint[Axis] = Max[Axis];
			}
		}
		return ClosestPoint;
	}
	constexpr float ComputeSquaredDistanceToPoint(const FVector2D& Point) const
	{
		/* Zero for a point inside or on an edge, since the closest point is then the point itself. */
		return FVector2D::DistSquared(Point, GetClosestPointTo(Point));
	}

	/** "bIsValid=%s, Min=(%s), Max=(%s)" */
	CORE_API FString ToString() const;
};
