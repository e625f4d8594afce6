#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

/** The rotation of a rotator followed by a translation. */
struct FRotationTranslationMatrix : public FMatrix
{
	CORE_API FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin);

	static FMatrix Make(const FRotator& Rot, const FVector& Origin) { return FRotationTranslationMatrix(Rot, Origin); }
};
