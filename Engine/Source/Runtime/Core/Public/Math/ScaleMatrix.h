/*
 * Builds a matrix with the scale factors on the diagonal and 1 in the last place, so nothing is
 * rotated or moved; a single float scales all axes alike.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Vector.h"

struct FScaleMatrix : public FMatrix
{
	constexpr FScaleMatrix(float Scale) : FScaleMatrix(FVector(Scale)) {}
	constexpr FScaleMatrix(const FVector& Scale)
		: FMatrix(FPlane(Scale.X, 0.0f, 0.0f, 0.0f), FPlane(0.0f, Scale.Y, 0.0f, 0.0f), FPlane(0.0f, 0.0f, Scale.Z, 0.0f), FPlane(0.0f, 0.0f, 0.0f, 1.0f))
	{
	}

	static constexpr FMatrix Make(float Scale) { return FScaleMatrix(Scale); }
	static constexpr FMatrix Make(const FVector& Scale) { return FScaleMatrix(Scale); }
};
