#pragma once

#include "CoreMinimal.h"

/** Where a canvas child is pinned, as fractions of the canvas size: a point when Minimum equals Maximum, else a stretch. */
struct FAnchors
{
	FAnchors() = default;
	FAnchors(float UniformAnchors) : Minimum(UniformAnchors, UniformAnchors), Maximum(UniformAnchors, UniformAnchors) {}
	FAnchors(float Horizontal, float Vertical) : Minimum(Horizontal, Vertical), Maximum(Horizontal, Vertical) {}
	FAnchors(float MinX, float MinY, float MaxX, float MaxY) : Minimum(MinX, MinY), Maximum(MaxX, MaxY) {}

	FVector2D Minimum = FVector2D(0.f, 0.f);
	FVector2D Maximum = FVector2D(0.f, 0.f);
};
