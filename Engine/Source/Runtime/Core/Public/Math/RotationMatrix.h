#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/QuatRotationTranslationMatrix.h"
#include "Math/RotationTranslationMatrix.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

/** The rotation of a rotator. */
struct FRotationMatrix : public FRotationTranslationMatrix
{
	FRotationMatrix(const FRotator& Rot) : FRotationTranslationMatrix(Rot, FVector(0.f, 0.f, 0.f)) {}

	static FMatrix Make(const FRotator& Rot) { return FRotationMatrix(Rot); }
	static FMatrix Make(const FQuat& Rot) { return FQuatRotationMatrix(Rot); }

	/**
	 * Rotations whose first named axis points along the given direction. With one axis, the second one stays
	 * horizontal (world up is used, or world X when the axis is vertical); with two, the second is made
	 * orthogonal to the first, with an arbitrary choice when they are parallel.
	 */
	static CORE_API FMatrix MakeFromX(const FVector& XAxis);
	static CORE_API FMatrix MakeFromY(const FVector& YAxis);
	static CORE_API FMatrix MakeFromZ(const FVector& ZAxis);
	static CORE_API FMatrix MakeFromXY(const FVector& XAxis, const FVector& YAxis);
	static CORE_API FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis);
	static CORE_API FMatrix MakeFromYX(const FVector& YAxis, const FVector& XAxis);
	static CORE_API FMatrix MakeFromYZ(const FVector& YAxis, const FVector& ZAxis);
	static CORE_API FMatrix MakeFromZX(const FVector& ZAxis, const FVector& XAxis);
	static CORE_API FMatrix MakeFromZY(const FVector& ZAxis, const FVector& YAxis);
};
