#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Vector.h"

/** The view matrix of an eye looking at a point: the view's Z axis points at the target, Y stays near UpVector. */
struct FLookAtMatrix : public FMatrix
{
	CORE_API FLookAtMatrix(const FVector& EyePosition, const FVector& LookAtPosition, const FVector& UpVector);
};
