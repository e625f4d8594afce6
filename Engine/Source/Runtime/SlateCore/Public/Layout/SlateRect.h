/*
 * Stores a rectangle as four edges, from which size and point containment are derived.
 */
#pragma once

#include "CoreMinimal.h"

/** An axis-aligned rectangle in absolute pixels. */
struct FSlateRect
{
	float Left = 0.f;
	float Top = 0.f;
	float Right = 0.f;
	float Bottom = 0.f;

	FSlateRect() = default;
	FSlateRect(float InLeft, float InTop, float InRight, float InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom) {}

	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
	bool ContainsPoint(const FVector2D& Point) const
	{
		/* Right and bottom edges are excluded: of two rectangles that share the edge X = 10, only
		   the right-hand one contains X = 10. */
		return Point.X >= Left && Point.X < Right && Point.Y >= Top && Point.Y < Bottom;
	}
};
