#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Vector.h"

/** The rotation of a unit quaternion followed by a translation. */
struct FQuatRotationTranslationMatrix : public FMatrix
{
	CORE_API FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin);

	static FMatrix Make(const FQuat& Q, const FVector& Origin) { return FQuatRotationTranslationMatrix(Q, Origin); }
};

/** The rotation of a unit quaternion. */
struct FQuatRotationMatrix : public FQuatRotationTranslationMatrix
{
	FQuatRotationMatrix(const FQuat& Q) : FQuatRotationTranslationMatrix(Q, FVector(0.f, 0.f, 0.f)) {}

	static FMatrix Make(const FQuat& Q) { return FQuatRotationMatrix(Q); }
};
