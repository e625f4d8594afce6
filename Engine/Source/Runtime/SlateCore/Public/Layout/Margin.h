/*
 * Holds four edge distances and sums them per axis for layout.
 */
#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"

/** Space around a widget, in layout units. */
struct FMargin
{
	float Left = 0.f;
	float Top = 0.f;
	float Right = 0.f;
	float Bottom = 0.f;

	FMargin() = default;
	/* Not explicit, so a plain float can be passed where a margin is expected. */
	FMargin(float Uniform) : Left(Uniform), Top(Uniform), Right(Uniform), Bottom(Uniform) {}
	FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
	FMargin(float InLeft, float InTop, float InRight, float InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom) {}

	FMargin operator+(const FMargin& Other) const
	{
		return FMargin(Left + Other.Left, Top + Other.Top, Right + Other.Right, Bottom + Other.Bottom);
	}
	bool operator==(const FMargin& Other) const
	{
		/* Exact float comparison, with no tolerance. */
		return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
	}

	/* The room the margin itself takes up: FMargin(4, 2) sets left and right to 4, top and bottom
	   to 2, and gives (8, 4). */
	FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
	float GetTotalSpaceAlong(EOrientation Orientation) const
	{
		return Orientation == Orient_Horizontal ? Left + Right : Top + Bottom;
	}
};
