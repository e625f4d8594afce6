#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Rotator.h"

/** The inverse of FRotationMatrix(Rot): un-yaw, then un-pitch, then un-roll. */
struct FInverseRotationMatrix : public FMatrix
{
	CORE_API FInverseRotationMatrix(const FRotator& Rot);
};
