#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"

/** Projection for view space with Z forward: depth maps MinZ to 0 and MaxZ to 1 (after division by W = Z). */
struct FPerspectiveMatrix : public FMatrix
{
	CORE_API FPerspectiveMatrix(float HalfFOVX, float HalfFOVY, float MultFOVX, float MultFOVY, float MinZ, float MaxZ);
	CORE_API FPerspectiveMatrix(float HalfFOV, float Width, float Height, float MinZ, float MaxZ);
	/** With the far plane at infinity. */
	CORE_API FPerspectiveMatrix(float HalfFOV, float Width, float Height, float MinZ);
};

/** Projection with reversed depth: MinZ maps to 1 and MaxZ (or infinity) to 0. */
struct FReversedZPerspectiveMatrix : public FMatrix
{
	CORE_API FReversedZPerspectiveMatrix(float HalfFOVX, float HalfFOVY, float MultFOVX, float MultFOVY, float MinZ, float MaxZ);
	CORE_API FReversedZPerspectiveMatrix(float HalfFOV, float Width, float Height, float MinZ, float MaxZ);
	/** With the far plane at infinity. */
	CORE_API FReversedZPerspectiveMatrix(float HalfFOV, float Width, float Height, float MinZ);
};
