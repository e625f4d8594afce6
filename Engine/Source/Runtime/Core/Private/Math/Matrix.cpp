/*
 * Builds and takes apart 4x4 transforms: inverses, scale, rotator and quaternion conversion, and
 * rotation, projection and look-at matrices. Vectors are rows multiplied from the left, so rows 0
 * to 2 hold the transformed axes, row 3 the translation, and in A * B the left matrix acts first.
 * Determinant and InverseFast share one set of 2x2 minors, and Inverse guards InverseFast against
 * singular input. The MakeFrom functions share two helpers that find a usable second axis.
 */
#include "Math/Matrix.h"

#include "Math/InverseRotationMatrix.h"
#include "Math/LookAtMatrix.h"
#include "Math/PerspectiveMatrix.h"
#include "Math/Quat.h"
#include "Math/QuatRotationTranslationMatrix.h"
#include "Math/RotationMatrix.h"
#include "Math/RotationTranslationMatrix.h"

constinit const FMatrix FMatrix::Identity(FPlane(1, 0, 0, 0), FPlane(0, 1, 0, 0), FPlane(0, 0, 1, 0), FPlane(0, 0, 0, 1));

namespace
{
	// The 2x2 minors of the first two rows (S) and the last two rows (C), from which both the determinant and
	// the adjugate follow.
	struct FMinors
	{
		// Index k stands for the column pairs 01, 02, 03, 12, 13, 23 in both arrays, so S[k] and
		// C[5 - k] use all four columns between them.
		float S[6];
		float C[6];
		float Det;

		explicit FMinors(const float (&A)[4][4])
		{
			S[0] = A[0][0] * A[1][1] - A[1][0] * A[0][1];
			S[1] = A[0][0] * A[1][2] - A[1][0] * A[0][2];
			S[2] = A[0][0] * A[1][3] - A[1][0] * A[0][3];
			S[3] = A[0][1] * A[1][2] - A[1][1] * A[0][2];
			S[4] = A[0][1] * A[1][3] - A[1][1] * A[0][3];
			S[5] = A[0][2] * A[1][3] - A[1][2] * A[0][3];
			C[5] = A[2][2] * A[3][3] - A[3][2] * A[2][3];
			C[4] = A[2][1] * A[3][3] - A[3][1] * A[2][3];
			C[3] = A[2][1] * A[3][2] - A[3][1] * A[2][2];
			C[2] = A[2][0] * A[3][3] - A[3][0] * A[2][3];
			C[1] = A[2][0] * A[3][2] - A[3][0] * A[2][2];
			C[0] = A[2][0] * A[3][1] - A[3][0] * A[2][1];
			// Each S is multiplied by the C of the two remaining columns, signed by the column
			// choice. For a diagonal of 2, 3, 4, 1 only S[0] = 6 and C[5] = 4 are nonzero, giving
			// 24.
			Det = S[0] * C[5] - S[1] * C[4] + S[2] * C[3] + S[3] * C[2] - S[4] * C[1] + S[5] * C[0];
		}
	};

	// Rows orthogonal to the given first axis: Up is world Z unless the axis is nearly vertical.
	FVector PreferredUp(const FVector& Axis)
	{
		// Axis must be unit length. Crossing it with a parallel up vector would give zero, so
		// world X takes over near the vertical.
		return FMath::Abs(Axis.Z) < (1.f - KINDA_SMALL_NUMBER) ? FVector(0.f, 0.f, 1.f) : FVector(1.f, 0.f, 0.f);
	}

	// The second axis, replaced by an arbitrary one when it is parallel to the first.
	FVector SafeSecondAxis(const FVector& First, const FVector& Second)
	{
		const FVector Norm = Second.GetSafeNormal();
		// First must already be unit length, so that the dot product is a cosine; Abs catches
		// opposite directions too. A zero Second has a dot product of 0 and is returned as zero.
		return FMath::IsNearlyEqual(FMath::Abs(First | Norm), 1.f) ? PreferredUp(First) : Norm;
	}

	// Depth of a perspective projection: (Z - MinZ) * Scale / Z, 0 at MinZ and 1 at MaxZ.
	float DepthScale(float MinZ, float MaxZ)
	{
		// The ratio tends to 1 as MaxZ grows, so equal planes act as a far plane at infinity. For
		// planes 10 and 100 it is 1.111, and Z = 100 gives 90 * 1.111 / 100 = 1.
		return MinZ == MaxZ ? 1.0f : MaxZ / (MaxZ - MinZ);
	}

	// Reversed depth: (Z * Scale + Offset) / Z, 1 at MinZ and 0 at MaxZ.
	float ReversedDepthScale(float MinZ, float MaxZ)
	{
		return MinZ == MaxZ ? 0.0f : MinZ / (MinZ - MaxZ);
	}

	float ReversedDepthOffset(float MinZ, float MaxZ)
	{
		// Must take the equal-plane case together with ReversedDepthScale: 0 and MinZ leave a
		// depth of MinZ / Z. For planes 10 and 100 the pair is -0.111 and 11.11, so Z = 10 gives
		// (-1.11 + 11.11) / 10 = 1.
		return MinZ == MaxZ ? MinZ : -MaxZ * MinZ / (MinZ - MaxZ);
	}
}

float FMatrix::Determinant() const
{
	return FMinors(M).Det;
}

FMatrix FMatrix::InverseFast() const
{
	const float (&A)[4][4] = M;
	const FMinors Minors(A);
	const float* S = Minors.S;
	const float* C = Minors.C;
	// The determinant must be nonzero, as nothing here tests it. A cofactor leaves out its own
	// row, so the first two result columns need the minors C and the last two need S.
	const float InvDet = 1.0f / Minors.Det;

	FMatrix R;
	R.M[0][0] = (A[1][1] * C[5] - A[1][2] * C[4] + A[1][3] * C[3]) * InvDet;
	R.M[0][1] = (-A[0][1] * C[5] + A[0][2] * C[4] - A[0][3] * C[3]) * InvDet;
	R.M[0][2] = (A[3][1] * S[5] - A[3][2] * S[4] + A[3][3] * S[3]) * InvDet;
	R.M[0][3] = (-A[2][1] * S[5] + A[2][2] * S[4] - A[2][3] * S[3]) * InvDet;
	R.M[1][0] = (-A[1][0] * C[5] + A[1][2] * C[2] - A[1][3] * C[1]) * InvDet;
	R.M[1][1] = (A[0][0] * C[5] - A[0][2] * C[2] + A[0][3] * C[1]) * InvDet;
	R.M[1][2] = (-A[3][0] * S[5] + A[3][2] * S[2] - A[3][3] * S[1]) * InvDet;
	R.M[1][3] = (A[2][0] * S[5] - A[2][2] * S[2] + A[2][3] * S[1]) * InvDet;
	R.M[2][0] = (A[1][0] * C[4] - A[1][1] * C[2] + A[1][3] * C[0]) * InvDet;
	R.M[2][1] = (-A[0][0] * C[4] + A[0][1] * C[2] - A[0][3] * C[0]) * InvDet;
	R.M[2][2] = (A[3][0] * S[4] - A[3][1] * S[2] + A[3][3] * S[0]) * InvDet;
	R.M[2][3] = (-A[2][0] * S[4] + A[2][1] * S[2] - A[2][3] * S[0]) * InvDet;
	R.M[3][0] = (-A[1][0] * C[3] + A[1][1] * C[1] - A[1][2] * C[0]) * InvDet;
	R.M[3][1] = (A[0][0] * C[3] - A[0][1] * C[1] + A[0][2] * C[0]) * InvDet;
	R.M[3][2] = (-A[3][0] * S[3] + A[3][1] * S[1] - A[3][2] * S[0]) * InvDet;
	R.M[3][3] = (A[2][0] * S[3] - A[2][1] * S[1] + A[2][2] * S[0]) * InvDet;
	return R;
}

FMatrix FMatrix::Inverse() const
{
	const bool bAllAxesZero = GetScaledAxis(EAxis::X).IsNearlyZero(SMALL_NUMBER) && GetScaledAxis(EAxis::Y).IsNearlyZero(SMALL_NUMBER)
		&& GetScaledAxis(EAxis::Z).IsNearlyZero(SMALL_NUMBER);
	// Three tiny axes can still have a nonzero determinant, whose reciprocal would be huge, so
	// both conditions are needed. The caller cannot tell this Identity from a real inverse.
	if (bAllAxesZero || Determinant() == 0.0f)
	{
		return Identity;
	}
	return InverseFast();
}

FMatrix FMatrix::TransposeAdjoint() const
{
	const FVector X = GetScaledAxis(EAxis::X);
	const FVector Y = GetScaledAxis(EAxis::Y);
	const FVector Z = GetScaledAxis(EAxis::Z);
	// These cofactor rows equal the inverse transpose of the upper 3x3 times its determinant, with
	// no division. A scale of (2, 3, 4) gives a diagonal of 12, 8, 6, or 24 times 1/2, 1/3, 1/4.
	return FMatrix(Y ^ Z, Z ^ X, X ^ Y, FVector(0.f, 0.f, 0.f));
}

FVector FMatrix::GetScaleVector(float Tolerance) const
{
	FVector Scale3D(1.f, 1.f, 1.f);
	for (int32 i = 0; i < 3; ++i)
	{
		const float SquareSum = (M[i][0] * M[i][0]) + (M[i][1] * M[i][1]) + (M[i][2] * M[i][2]);
		// Tolerance applies to the squared length. A row (3, 4, 0) reports 5, and a mirrored axis
		// still reports a positive scale.
		Scale3D[i] = SquareSum > Tolerance ? FMath::Sqrt(SquareSum) : 0.f;
	}
	return Scale3D;
}

void FMatrix::RemoveScaling(float Tolerance)
{
	for (int32 i = 0; i < 3; ++i)
	{
		const float SquareSum = (M[i][0] * M[i][0]) + (M[i][1] * M[i][1]) + (M[i][2] * M[i][2]);
		const float Scale = FMath::FloatSelect(SquareSum - Tolerance, FMath::InvSqrt(SquareSum), 1.0f);
		M[i][0] *= Scale;
		M[i][1] *= Scale;
		M[i][2] *= Scale;
	}
}

FVector FMatrix::ExtractScaling(float Tolerance)
{
	FVector Scale3D(0.f, 0.f, 0.f);
	for (int32 i = 0; i < 3; ++i)
	{
		const float SquareSum = (M[i][0] * M[i][0]) + (M[i][1] * M[i][1]) + (M[i][2] * M[i][2]);
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::Sqrt(SquareSum);
			Scale3D[i] = Scale;
			const float InvScale = 1.f / Scale;
			M[i][0] *= InvScale;
			M[i][1] *= InvScale;
			M[i][2] *= InvScale;
		}
	}
	return Scale3D;
}

FRotator FMatrix::Rotator() const
{
	const FVector XAxis = GetScaledAxis(EAxis::X);
	const FVector YAxis = GetScaledAxis(EAxis::Y);
	const FVector ZAxis = GetScaledAxis(EAxis::Z);

	// Yaw is the heading of the X axis and pitch its rise over its horizontal length, so a
	// positive scale on X changes neither.
	FRotator Rotator(
		FMath::Atan2(XAxis.Z, FMath::Sqrt(FMath::Square(XAxis.X) + FMath::Square(XAxis.Y))) * 180.f / PI,
		FMath::Atan2(XAxis.Y, XAxis.X) * 180.f / PI,
		0.f);
	// The roll is the angle of the matrix's Y and Z axes about X, against those of the pitch and yaw alone.
	const FVector SYAxis = FRotationMatrix(Rotator).GetScaledAxis(EAxis::Y);
	// SYAxis is horizontal, so for unit axes these dot products are the sine and cosine of the
	// roll.
	Rotator.Roll = FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis) * 180.f / PI;
	return Rotator;
}

FQuat FMatrix::ToQuat() const
{
	return FQuat(*this);
}

// Amounts to roll, then pitch, then yaw, then the move to Origin. Row 0 is the direction
// FRotator::Vector returns.
FRotationTranslationMatrix::FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin)
{
	float SP, SY, SR;
	float CP, CY, CR;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
	FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

	M[0][0] = CP * CY;
	M[0][1] = CP * SY;
	M[0][2] = SP;
	M[0][3] = 0.f;

	M[1][0] = SR * SP * CY - CR * SY;
	M[1][1] = SR * SP * SY + CR * CY;
	M[1][2] = -SR * CP;
	M[1][3] = 0.f;

	M[2][0] = -(CR * SP * CY + SR * SY);
	M[2][1] = CY * SR - CR * SP * SY;
	M[2][2] = CR * CP;
	M[2][3] = 0.f;

	M[3][0] = Origin.X;
	M[3][1] = Origin.Y;
	M[3][2] = Origin.Z;
	M[3][3] = 1.f;
}

// Q must be unit length for the diagonal terms to hold. A quarter turn about Z has Z = W = 0.7071,
// so ZZ and WZ are 1 and row 0 becomes (0, 1, 0).
FQuatRotationTranslationMatrix::FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin)
{
	const float X2 = Q.X + Q.X;
	const float Y2 = Q.Y + Q.Y;
	const float Z2 = Q.Z + Q.Z;
	const float XX = Q.X * X2;
	const float XY = Q.X * Y2;
	const float XZ = Q.X * Z2;
	const float YY = Q.Y * Y2;
	const float YZ = Q.Y * Z2;
	const float ZZ = Q.Z * Z2;
	const float WX = Q.W * X2;
	const float WY = Q.W * Y2;
	const float WZ = Q.W * Z2;

	M[0][0] = 1.0f - (YY + ZZ);
	M[1][0] = XY - WZ;
	M[2][0] = XZ + WY;
	M[3][0] = Origin.X;
	M[0][1] = XY + WZ;
	M[1][1] = 1.0f - (XX + ZZ);
	M[2][1] = YZ - WX;
	M[3][1] = Origin.Y;
	M[0][2] = XZ - WY;
	M[1][2] = YZ + WX;
	M[2][2] = 1.0f - (XX + YY);
	M[3][2] = Origin.Z;
	M[0][3] = 0.0f;
	M[1][3] = 0.0f;
	M[2][3] = 0.0f;
	M[3][3] = 1.0f;
}

FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	// Operands follow the cycle X ^ Y = Z, Y ^ Z = X, Z ^ X = Y; swapping them would mirror the
	// frame. Only this product needs normalising, as the next crosses perpendicular units. A zero
	// XAxis gives three zero rows.
	const FVector NewY = (PreferredUp(NewX) ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector(0.f, 0.f, 0.f));
}

FMatrix FRotationMatrix::MakeFromY(const FVector& YAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector NewX = (NewY ^ PreferredUp(NewY)).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector(0.f, 0.f, 0.f));
}

FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector NewX = (PreferredUp(NewZ) ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector(0.f, 0.f, 0.f));
}

// The first axis keeps its direction and the second only fixes the plane: X = (1, 0, 0) with Y =
// (1, 1, 0) gives Z = (0, 0, 1) and then Y = (0, 1, 0). The other two-axis builders follow the
// same pattern.
FMatrix FRotationMatrix::MakeFromXY(const FVector& XAxis, const FVector& YAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector NewZ = (NewX ^ SafeSecondAxis(NewX, YAxis)).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector(0.f, 0.f, 0.f));
}

FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector NewY = (SafeSecondAxis(NewX, ZAxis) ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector(0.f, 0.f, 0.f));
}

FMatrix FRotationMatrix::MakeFromYX(const FVector& YAxis, const FVector& XAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector NewZ = (SafeSecondAxis(NewY, XAxis) ^ NewY).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector(0.f, 0.f, 0.f));
}

FMatrix FRotationMatrix::MakeFromYZ(const FVector& YAxis, const FVector& ZAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector NewX = (NewY ^ SafeSecondAxis(NewY, ZAxis)).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector(0.f, 0.f, 0.f));
}

FMatrix FRotationMatrix::MakeFromZX(const FVector& ZAxis, const FVector& XAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector NewY = (NewZ ^ SafeSecondAxis(NewZ, XAxis)).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector(0.f, 0.f, 0.f));
}

FMatrix FRotationMatrix::MakeFromZY(const FVector& ZAxis, const FVector& YAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector NewX = (SafeSecondAxis(NewZ, YAxis) ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector(0.f, 0.f, 0.f));
}

FInverseRotationMatrix::FInverseRotationMatrix(const FRotator& Rot)
{
	float SP, SY, SR;
	float CP, CY, CR;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
	FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));
	const FMatrix UnYaw(FPlane(+CY, -SY, 0.0f, 0.0f), FPlane(+SY, +CY, 0.0f, 0.0f), FPlane(0.0f, 0.0f, 1.0f, 0.0f), FPlane(0.0f, 0.0f, 0.0f, 1.0f));
	const FMatrix UnPitch(FPlane(+CP, 0.0f, -SP, 0.0f), FPlane(0.0f, 1.0f, 0.0f, 0.0f), FPlane(+SP, 0.0f, +CP, 0.0f), FPlane(0.0f, 0.0f, 0.0f, 1.0f));
	const FMatrix UnRoll(FPlane(1.0f, 0.0f, 0.0f, 0.0f), FPlane(0.0f, +CR, +SR, 0.0f), FPlane(0.0f, -SR, +CR, 0.0f), FPlane(0.0f, 0.0f, 0.0f, 1.0f));
	// Inverting a product reverses its order, so yaw is undone first and roll last.
	static_cast<FMatrix&>(*this) = UnYaw * UnPitch * UnRoll;
}

// Half angles are in radians. The 1 in the fourth column copies Z into W, so the divide by W
// completes the perspective and depth.
FPerspectiveMatrix::FPerspectiveMatrix(float HalfFOVX, float HalfFOVY, float MultFOVX, float MultFOVY, float MinZ, float MaxZ)
	: FMatrix(
		FPlane(MultFOVX / FMath::Tan(HalfFOVX), 0.0f, 0.0f, 0.0f),
		FPlane(0.0f, MultFOVY / FMath::Tan(HalfFOVY), 0.0f, 0.0f),
		FPlane(0.0f, 0.0f, DepthScale(MinZ, MaxZ), 1.0f),
		FPlane(0.0f, 0.0f, -MinZ * DepthScale(MinZ, MaxZ), 0.0f))
{
}

// HalfFOV is horizontal, so Y is scaled up by Width / Height: the factors are 1 and 1.778 at 45
// degrees and 1920 x 1080.
FPerspectiveMatrix::FPerspectiveMatrix(float HalfFOV, float Width, float Height, float MinZ, float MaxZ)
	: FMatrix(
		FPlane(1.0f / FMath::Tan(HalfFOV), 0.0f, 0.0f, 0.0f),
		FPlane(0.0f, Width / FMath::Tan(HalfFOV) / Height, 0.0f, 0.0f),
		FPlane(0.0f, 0.0f, DepthScale(MinZ, MaxZ), 1.0f),
		FPlane(0.0f, 0.0f, -MinZ * DepthScale(MinZ, MaxZ), 0.0f))
{
}

FPerspectiveMatrix::FPerspectiveMatrix(float HalfFOV, float Width, float Height, float MinZ)
	: FMatrix(
		FPlane(1.0f / FMath::Tan(HalfFOV), 0.0f, 0.0f, 0.0f),
		FPlane(0.0f, Width / FMath::Tan(HalfFOV) / Height, 0.0f, 0.0f),
		FPlane(0.0f, 0.0f, 1.0f, 1.0f),
		FPlane(0.0f, 0.0f, -MinZ, 0.0f))
{
}

FReversedZPerspectiveMatrix::FReversedZPerspectiveMatrix(float HalfFOVX, float HalfFOVY, float MultFOVX, float MultFOVY, float MinZ, float MaxZ)
	: FMatrix(
		FPlane(MultFOVX / FMath::Tan(HalfFOVX), 0.0f, 0.0f, 0.0f),
		FPlane(0.0f, MultFOVY / FMath::Tan(HalfFOVY), 0.0f, 0.0f),
		FPlane(0.0f, 0.0f, ReversedDepthScale(MinZ, MaxZ), 1.0f),
		FPlane(0.0f, 0.0f, ReversedDepthOffset(MinZ, MaxZ), 0.0f))
{
}

FReversedZPerspectiveMatrix::FReversedZPerspectiveMatrix(float HalfFOV, float Width, float Height, float MinZ, float MaxZ)
	: FMatrix(
		FPlane(1.0f / FMath::Tan(HalfFOV), 0.0f, 0.0f, 0.0f),
		FPlane(0.0f, Width / FMath::Tan(HalfFOV) / Height, 0.0f, 0.0f),
		FPlane(0.0f, 0.0f, ReversedDepthScale(MinZ, MaxZ), 1.0f),
		FPlane(0.0f, 0.0f, ReversedDepthOffset(MinZ, MaxZ), 0.0f))
{
}

// Depth is MinZ / Z, 1 at MinZ and nearing 0 with distance.
FReversedZPerspectiveMatrix::FReversedZPerspectiveMatrix(float HalfFOV, float Width, float Height, float MinZ)
	: FMatrix(
		FPlane(1.0f / FMath::Tan(HalfFOV), 0.0f, 0.0f, 0.0f),
		FPlane(0.0f, Width / FMath::Tan(HalfFOV) / Height, 0.0f, 0.0f),
		FPlane(0.0f, 0.0f, 0.0f, 1.0f),
		FPlane(0.0f, 0.0f, MinZ, 0.0f))
{
}

// Axes go into columns, the transpose of a rotation, so world directions turn into view ones.
// UpVector must not be parallel to the view direction, or XAxis and YAxis become zero.
FLookAtMatrix::FLookAtMatrix(const FVector& EyePosition, const FVector& LookAtPosition, const FVector& UpVector)
{
	const FVector ZAxis = (LookAtPosition - EyePosition).GetSafeNormal();
	const FVector XAxis = (UpVector ^ ZAxis).GetSafeNormal();
	const FVector YAxis = ZAxis ^ XAxis;
	for (int32 Row = 0; Row < 3; ++Row)
	{
		M[Row][0] = XAxis[Row];
		M[Row][1] = YAxis[Row];
		M[Row][2] = ZAxis[Row];
		M[Row][3] = 0.0f;
	}
	// Puts EyePosition at the origin: from (0, 0, -10) looking along +Z, M[3][2] is 10.
	M[3][0] = -EyePosition | XAxis;
	M[3][1] = -EyePosition | YAxis;
	M[3][2] = -EyePosition | ZAxis;
	M[3][3] = 1.0f;
}
