/*
 * Supplies direction-to-rotation conversion, hashing and shared constants for the vector and
 * integer point types. The 3D and 4D vector methods pass their X, Y and Z to the same two helpers,
 * one giving a rotator in degrees and the other a quaternion, so both types turn out equal results
 * and W plays no part. The hashes reduce each component to 32 bits and fold them together one
 * after another, which makes component order count.
 */
#include "Math/Vector.h"

#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"

#include <cstring>

// constinit makes the compiler reject these constants unless they are initialised at compile time,
// so static initialisers in other files can read them in whatever order they run.
constinit const FVector FVector::ZeroVector(0.f, 0.f, 0.f);
constinit const FVector FVector::OneVector(1.f, 1.f, 1.f);
constinit const FVector FVector::UpVector(0.f, 0.f, 1.f);
constinit const FVector FVector::DownVector(0.f, 0.f, -1.f);
constinit const FVector FVector::ForwardVector(1.f, 0.f, 0.f);
constinit const FVector FVector::BackwardVector(-1.f, 0.f, 0.f);
constinit const FVector FVector::RightVector(0.f, 1.f, 0.f);
constinit const FVector FVector::LeftVector(0.f, -1.f, 0.f);
constinit const FVector FVector::XAxisVector(1.f, 0.f, 0.f);
constinit const FVector FVector::YAxisVector(0.f, 1.f, 0.f);
constinit const FVector FVector::ZAxisVector(0.f, 0.f, 1.f);
constinit const FVector2D FVector2D::ZeroVector(0.f, 0.f);
constinit const FVector2D FVector2D::UnitVector(1.f, 1.f);
constinit const FIntPoint FIntPoint::ZeroValue(0, 0);
constinit const FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);
constinit const FIntVector FIntVector::ZeroValue(0, 0, 0);
constinit const FIntVector FIntVector::NoneValue(INDEX_NONE, INDEX_NONE, INDEX_NONE);

namespace
{
	// Yaw comes from the X/Y plane and pitch from the height over the length in that plane, so the
	// input need not be normalised: (1, 0, 1) and (5, 0, 5) both give pitch 45 and yaw 0.
	FRotator OrientationRotator(float X, float Y, float Z)
	{
		return FRotator(
			FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)) * (180.f / PI),
			FMath::Atan2(Y, X) * (180.f / PI),
			0.f);
	}

	// Vector to rotator to quaternion in one go, knowing the roll is zero.
	FQuat OrientationQuat(float X, float Y, float Z)
	{
		const float YawRad = FMath::Atan2(Y, X);
		const float PitchRad = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y));
		float SP, SY, CP, CY;
		FMath::SinCos(&SP, &CP, PitchRad * 0.5f);
		FMath::SinCos(&SY, &CY, YawRad * 0.5f);
		// The products use half angles because a quaternion stores those: (0, 1, 0) has yaw 90
		// degrees and pitch 0, which gives (0, 0, 0.707, 0.707).
		return FQuat(SP * SY, -SP * CY, CP * SY, CP * CY);
	}

	// The Bob Jenkins mix, so that neighbouring grid points spread over the table.
	uint32 HashCombine(uint32 A, uint32 C)
	{
		uint32 B = 0x9e3779b9;
		A += B;
		A -= B; A -= C; A ^= (C >> 13);
		B -= C; B -= A; B ^= (A << 8);
		C -= A; C -= B; C ^= (B >> 13);
		A -= B; A -= C; A ^= (C >> 12);
		B -= C; B -= A; B ^= (A << 16);
		C -= A; C -= B; C ^= (B >> 5);
		A -= B; A -= C; A ^= (C >> 3);
		B -= C; B -= A; B ^= (A << 10);
		C -= A; C -= B; C ^= (B >> 15);
		return C;
	}

	// -0 and +0 compare equal, so they must hash alike.
	uint32 FloatBits(float F)
	{
		if (F == 0.f)
		{
			return 0u;
		}
		uint32 Bits;
		// memcpy reads the float's bits without breaking the aliasing rules.
		std::memcpy(&Bits, &F, sizeof(Bits));
		return Bits;
	}
}

FRotator FVector::ToOrientationRotator() const
{
	return OrientationRotator(X, Y, Z);
}

FRotator FVector::Rotation() const
{
	return ToOrientationRotator();
}

FQuat FVector::ToOrientationQuat() const
{
	return OrientationQuat(X, Y, Z);
}

FRotator FVector4::ToOrientationRotator() const
{
	return OrientationRotator(X, Y, Z);
}

FRotator FVector4::Rotation() const
{
	return ToOrientationRotator();
}

FQuat FVector4::ToOrientationQuat() const
{
	return OrientationQuat(X, Y, Z);
}

uint32 GetTypeHash(const FIntPoint& Point)
{
	return HashCombine((uint32)Point.X, (uint32)Point.Y);
}

uint32 GetTypeHash(const FIntVector& Vector)
{
	return HashCombine(HashCombine((uint32)Vector.X, (uint32)Vector.Y), (uint32)Vector.Z);
}

uint32 GetTypeHash(const FVector2D& Vector)
{
	return HashCombine(FloatBits(Vector.X), FloatBits(Vector.Y));
}

uint32 GetTypeHash(const FVector& Vector)
{
	return HashCombine(HashCombine(FloatBits(Vector.X), FloatBits(Vector.Y)), FloatBits(Vector.Z));
}
