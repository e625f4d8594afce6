/*
 * Builds a matrix that moves points by Delta: identity axes, with the offset in the fourth plane
 * and W at 1.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Vector.h"

struct FTranslationMatrix : public FMatrix
{
	constexpr FTranslationMatrix(const FVector& Delta)
		: FMatrix(FPlane(1.0f, 0.0f, 0.0f, 0.0f), FPlane(0.0f, 1.0f, 0.0f, 0.0f), FPlane(0.0f, 0.0f, 1.0f, 0.0f), FPlane(Delta.X, Delta.Y, Delta.Z, 1.0f))
	{
	}

	static constexpr FMatrix Make(const FVector& Delta) { return FTranslationMatrix(Delta); }
};
