/*
 * Turns pitch, yaw and roll in degrees into directions, quaternions and rotated vectors, handing
 * most of the work to FQuat and FRotationMatrix.
 */
#include "Math/Rotator.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"

constinit const FRotator FRotator::ZeroRotator(0.f, 0.f, 0.f);

FRotator::FRotator(const FQuat& Quat)
{
	*this = Quat.Rotator();
}

FVector FRotator::Vector() const
{
	// Unwinding first keeps the polynomial sine accurate for angles of many turns.
	float CP, SP, CY, SY;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.0f)));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.0f)));
	return FVector(CP * CY, CP * SY, SP);
}

FQuat FRotator::Quaternion() const
{
	// Quaternion components use half angles, so degrees go to radians and are halved in one
	// factor.
	constexpr float RadsDividedBy2 = (PI / 180.f) / 2.f;
	float SP, SY, SR;
	float CP, CY, CR;
	FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, 360.0f) * RadsDividedBy2);
	FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, 360.0f) * RadsDividedBy2);
	FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, 360.0f) * RadsDividedBy2);

	return FQuat(
		CR * SP * SY - SR * CP * CY,
		-CR * SP * CY - SR * CP * SY,
		CR * CP * SY - SR * SP * CY,
		CR * CP * CY + SR * SP * SY);
}

FVector FRotator::RotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).TransformVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	// A rotation's transpose is its inverse.
	return FRotationMatrix(*this).GetTransposed().TransformVector(V);
}

FRotator FRotator::GetInverse() const
{
	// Negating the three angles would not invert the rotation, because they are applied in a fixed
	// order.
	return Quaternion().Inverse().Rotator();
}
