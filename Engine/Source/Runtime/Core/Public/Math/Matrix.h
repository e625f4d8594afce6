#pragma once

#include "CoreTypes.h"
#include "Math/Axis.h"
#include "Math/MathFwd.h"
#include "Math/Plane.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

/**
 * A 4x4 matrix for row vectors: a point P maps to P * M, so the rows are the images of the axes and the last row
 * is the translation, and A * B applies A first, then B.
 */
struct alignas(16) FMatrix
{
	alignas(16) float M[4][4] = {};

	static CORE_API const FMatrix Identity;

	constexpr FMatrix() = default;
	explicit constexpr FMatrix(EForceInit) {}
	constexpr FMatrix(const FPlane& InX, const FPlane& InY, const FPlane& InZ, const FPlane& InW)
		: M{{InX.X, InX.Y, InX.Z, InX.W}, {InY.X, InY.Y, InY.Z, InY.W}, {InZ.X, InZ.Y, InZ.Z, InZ.W}, {InW.X, InW.Y, InW.Z, InW.W}}
	{
	}
	constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
		: M{{InX.X, InX.Y, InX.Z, 0.f}, {InY.X, InY.Y, InY.Z, 0.f}, {InZ.X, InZ.Y, InZ.Z, 0.f}, {InW.X, InW.Y, InW.Z, 1.f}}
	{
	}

	void SetIdentity() { *this = FMatrix(FPlane(1, 0, 0, 0), FPlane(0, 1, 0, 0), FPlane(0, 0, 1, 0), FPlane(0, 0, 0, 1)); }

	constexpr FMatrix operator*(const FMatrix& Other) const
	{
		FMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col] + M[Row][2] * Other.M[2][Col] + M[Row][3] * Other.M[3][Col];
			}
		}
		return Result;
	}
	FMatrix& operator*=(const FMatrix& Other) { return *this = *this * Other; }
	constexpr FMatrix operator+(const FMatrix& Other) const
	{
		FMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Row][Col] + Other.M[Row][Col];
			}
		}
		return Result;
	}
	FMatrix& operator+=(const FMatrix& Other) { return *this = *this + Other; }
	constexpr FMatrix operator*(float Other) const
	{
		FMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Row][Col] * Other;
			}
		}
		return Result;
	}
	FMatrix& operator*=(float Other) { return *this = *this * Other; }
	constexpr bool operator==(const FMatrix& Other) const
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				if (M[Row][Col] != Other.M[Row][Col])
				{
					return false;
				}
			}
		}
		return true;
	}
	constexpr bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
	bool Equals(const FMatrix& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
				{
					return false;
				}
			}
		}
		return true;
	}

	/** P * M. */
	constexpr FVector4 TransformFVector4(const FVector4& P) const
	{
		return FVector4(
			P.X * M[0][0] + P.Y * M[1][0] + P.Z * M[2][0] + P.W * M[3][0],
			P.X * M[0][1] + P.Y * M[1][1] + P.Z * M[2][1] + P.W * M[3][1],
			P.X * M[0][2] + P.Y * M[1][2] + P.Z * M[2][2] + P.W * M[3][2],
			P.X * M[0][3] + P.Y * M[1][3] + P.Z * M[2][3] + P.W * M[3][3]);
	}
	/** The point V (W = 1) transformed; no division by W. */
	constexpr FVector4 TransformPosition(const FVector& V) const { return TransformFVector4(FVector4(V.X, V.Y, V.Z, 1.0f)); }
	/** The direction V (W = 0) transformed: translation does not apply. */
	constexpr FVector4 TransformVector(const FVector& V) const { return TransformFVector4(FVector4(V.X, V.Y, V.Z, 0.0f)); }
	FVector InverseTransformPosition(const FVector& V) const { return FVector(InverseFast().TransformPosition(V)); }
	FVector InverseTransformVector(const FVector& V) const { return FVector(InverseFast().TransformVector(V)); }

	constexpr FMatrix GetTransposed() const
	{
		FMatrix Result;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				Result.M[Row][Col] = M[Col][Row];
			}
		}
		return Result;
	}
	CORE_API float Determinant() const;
	/** The determinant of the upper 3x3 part. */
	constexpr float RotDeterminant() const
	{
		return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1])
			- M[1][0] * (M[0][1] * M[2][2] - M[0][2] * M[2][1])
			+ M[2][0] * (M[0][1] * M[1][2] - M[0][2] * M[1][1]);
	}
	/** The inverse, without checks: a singular matrix gives non-finite values. */
	CORE_API FMatrix InverseFast() const;
	/** The inverse; the identity for a singular matrix or one whose axes are all nearly zero. */
	CORE_API FMatrix Inverse() const;
	/** The adjugate's transpose of the 3x3 part (rows Y^Z, Z^X, X^Y): transforms normals, up to scale. */
	CORE_API FMatrix TransposeAdjoint() const;

	constexpr FVector GetScaledAxis(EAxis::Type Axis) const
	{
		const int32 Row = Axis == EAxis::X ? 0 : Axis == EAxis::Y ? 1 : 2;
		return FVector(M[Row][0], M[Row][1], M[Row][2]);
	}
	void GetScaledAxes(FVector& X, FVector& Y, FVector& Z) const
	{
		X = GetScaledAxis(EAxis::X);
		Y = GetScaledAxis(EAxis::Y);
		Z = GetScaledAxis(EAxis::Z);
	}
	FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
	void GetUnitAxes(FVector& X, FVector& Y, FVector& Z) const
	{
		X = GetUnitAxis(EAxis::X);
		Y = GetUnitAxis(EAxis::Y);
		Z = GetUnitAxis(EAxis::Z);
	}
	void SetAxis(int32 i, const FVector& Axis)
	{
		M[i][0] = Axis.X;
		M[i][1] = Axis.Y;
		M[i][2] = Axis.Z;
	}
	void SetAxes(const FVector* Axis0 = nullptr, const FVector* Axis1 = nullptr, const FVector* Axis2 = nullptr, const FVector* Origin = nullptr)
	{
		const FVector* Axes[4] = {Axis0, Axis1, Axis2, Origin};
		for (int32 i = 0; i < 4; ++i)
		{
			if (Axes[i])
			{
				SetAxis(i, *Axes[i]);
			}
		}
	}
	constexpr FVector GetColumn(int32 i) const { return FVector(M[0][i], M[1][i], M[2][i]); }
	constexpr FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }
	void SetOrigin(const FVector& NewOrigin) { SetAxis(3, NewOrigin); }

	/** The length of each axis, 0 for an axis whose squared length is not above Tolerance. */
	CORE_API FVector GetScaleVector(float Tolerance = SMALL_NUMBER) const;
	/** Scales each axis to unit length (axes with squared length not above Tolerance stay). */
	CORE_API void RemoveScaling(float Tolerance = SMALL_NUMBER);
	FMatrix GetMatrixWithoutScale(float Tolerance = SMALL_NUMBER) const
	{
		FMatrix Result = *this;
		Result.RemoveScaling(Tolerance);
		return Result;
	}
	/** Removes the scale from the axes and returns it (an axis too short to scale gives 0). */
	CORE_API FVector ExtractScaling(float Tolerance = SMALL_NUMBER);
	FMatrix ApplyScale(float Scale) const;
	FMatrix ConcatTranslation(const FVector& Translation) const
	{
		FMatrix Result = *this;
		Result.M[3][0] += Translation.X;
		Result.M[3][1] += Translation.Y;
		Result.M[3][2] += Translation.Z;
		return Result;
	}
	bool ContainsNaN() const
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				if (!FMath::IsFinite(M[Row][Col]))
				{
					return true;
				}
			}
		}
		return false;
	}

	CORE_API FRotator Rotator() const;
	CORE_API FQuat ToQuat() const;

	CORE_API FString ToString() const;
};

inline FMatrix FMatrix::ApplyScale(float Scale) const
{
	const FMatrix ScaleMatrix(FPlane(Scale, 0.0f, 0.0f, 0.0f), FPlane(0.0f, Scale, 0.0f, 0.0f), FPlane(0.0f, 0.0f, Scale, 0.0f), FPlane(0.0f, 0.0f, 0.0f, 1.0f));
	return ScaleMatrix * (*this);
}
