/*
 * Keeps an axis-aligned box as two corners and a validity flag, and grows, moves, combines and
 * tests such boxes. Growth goes through the += operators, which consult IsValid to decide between
 * extending and adopting. The inline queries and shifts read the corners without looking at the
 * flag, so check it before relying on their results.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

/** An axis-aligned box; an invalid box is empty and adopts the first point or box added to it. */
struct FBox
{
	FVector Min;
	FVector Max;
	uint8 IsValid = 0;

	constexpr FBox() = default;
	explicit constexpr FBox(EForceInit) {}
	/* Marks the box valid without sorting the corners; the caller must pass InMin no greater than
	   InMax on each axis. */
	constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}
	FBox(const FVector* Points, int32 Count)
	{
		/* Starts from an invalid box, so the first point sets both corners; a Count of 0 leaves
		   the box invalid. */
		for (int32 i = 0; i < Count; ++i)
		{
			*this += Points[i];
		}
	}
	static constexpr FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

	constexpr bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max; }
	constexpr bool operator!=(const FBox& Other) const { return !(*this == Other); }
	bool Equals(const FBox& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Min.Equals(Other.Min, Tolerance) && Max.Equals(Other.Max, Tolerance);
	}

	FBox& operator+=(const FVector& Other)
	{
		if (IsValid)
		{
			Min = Min.ComponentMin(Other);
			Max = Max.ComponentMax(Other);
		}
		else
		{
			/* The first point becomes both corners, giving a valid box of zero size; the old
			   corners must not take part. */
			Min = Max = Other;
			IsValid = 1;
		}
		return *this;
	}
	FBox& operator+=(const FBox& Other)
	{
		/* An invalid Other adds nothing, so its corners never stretch this box. */
		if (IsValid && Other.IsValid)
		{
			Min = Min.ComponentMin(Other.Min);
			Max = Max.ComponentMax(Other.Max);
		}
		else if (Other.IsValid)
		{
			*this = Other;
		}
		return *this;
	}
	FBox operator+(const FVector& Other) const { return FBox(*this) += Other; }
	FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
	FVector& operator[](int32 Index) { return Index == 0 ? Min : Max; }
	void Init() { *this = FBox(); }

	constexpr FBox ExpandBy(float W) const { return FBox(Min - FVector(W, W, W), Max + FVector(W, W, W)); }
	constexpr FBox ExpandBy(const FVector& V) const { return FBox(Min - V, Max + V); }
	constexpr FBox ExpandBy(const FVector& Neg, const FVector& Pos) const { return FBox(Min - Neg, Max + Pos); }
	constexpr FBox ShiftBy(const FVector& Offset) const { return FBox(Min + Offset, Max + Offset); }
	constexpr FBox MoveTo(const FVector& Destination) const
	{
		/* Shifting both corners equally keeps the size: X from 0 to 2 moved to 5 has offset 4 and
		   becomes 4 to 6. */
		const FVector Offset = Destination - GetCenter();
		return FBox(Min + Offset, Max + Offset);
	}

	constexpr FVector GetCenter() const { return FVector((Min + Max) * 0.5f); }
	constexpr FVector GetExtent() const { return (Max - Min) * 0.5f; }
	constexpr FVector GetSize() const { return Max - Min; }
	void GetCenterAndExtents(FVector& Center, FVector& Extents) const
	{
		/* Extents comes first because Center is built from it: for X from 2 to 6 the half size is
		   2 and the center 2 + 2 = 4. */
		Extents = GetExtent();
		Center = Min + Extents;
	}
	constexpr float GetVolume() const { return (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z); }

	/** Whether the boxes touch or overlap (touching faces count). */
	constexpr bool Intersect(const FBox& Other) const
	{
		/* Boxes are apart only if a gap separates them on some axis, so this looks for one and
		   negates the answer. */
		return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y || Min.Z > Other.Max.Z || Other.Min.Z > Max.Z);
	}
	constexpr bool IntersectXY(const FBox& Other) const
	{
		return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y);
	}
	/** The common part of both boxes, or an invalid box. */
	constexpr FBox Overlap(const FBox& Other) const
	{
		if (!Intersect(Other))
		{
			return FBox();
		}
		/* The larger Min and smaller Max bound the common part: X 0 to 4 and 3 to 9 give 3 to 4.
		   Boxes that only touch give a valid box of zero thickness. */
		return FBox(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
	}
	/** Strictly inside: a point on a face is outside. */
	constexpr bool IsInside(const FVector& In) const
	{
		return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y && In.Z > Min.Z && In.Z < Max.Z;
	}
	constexpr bool IsInsideOrOn(const FVector& In) const
	{
		return In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y && In.Z >= Min.Z && In.Z <= Max.Z;
	}
	/* Two corners are enough because both boxes are axis-aligned; being strict, a box is not
	   inside itself. */
	constexpr bool IsInside(const FBox& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
	constexpr bool IsInsideXY(const FVector& In) const { return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y; }
	constexpr bool IsInsideXY(const FBox& Other) const { return IsInsideXY(Other.Min) && IsInsideXY(Other.Max); }

	/** The point of the box nearest to Point (Point itself when inside; a NaN component stays NaN). */
	constexpr FVector GetClosestPointTo(const FVector& Point) const
	{
		FVector ClosestPoint = Point;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			/* Each axis is clamped on its own: with X from 0 to 10, a point at 12 yields 10 and
			   one at 7 stays. */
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
	constexpr float ComputeSquaredDistanceToPoint(const FVector& Point) const
	{
		return ComputeSquaredDistanceFromBoxToPoint(Min, Max, Point);
	}

	/** The axis-aligned box around this box transformed; an invalid box stays invalid. */
	CORE_API FBox TransformBy(const FMatrix& M) const;
	CORE_API FBox TransformBy(const FTransform& M) const;
	CORE_API FBox InverseTransformBy(const FTransform& M) const;

	/** "IsValid=%s, Min=(%s), Max=(%s)" */
	CORE_API FString ToString() const;
};
