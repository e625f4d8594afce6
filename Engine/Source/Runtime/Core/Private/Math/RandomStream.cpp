#include "Math/RandomStream.h"

#include "Math/Matrix.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

namespace
{
	// Dir tilted by Phi away from itself, then turned by Theta about itself (both in radians).
	FVector TiltAboutDirection(const FVector& Dir, float Theta, float Phi)
	{
		const FMatrix DirMat = FRotationMatrix(Dir.Rotation());
		const FVector DirX = DirMat.GetScaledAxis(EAxis::X);
		const FVector DirY = DirMat.GetScaledAxis(EAxis::Y);
		const FVector Tilted = Dir.RotateAngleAxis(Phi * 180.f / PI, DirY);
		return Tilted.RotateAngleAxis(Theta * 180.f / PI, DirX).GetSafeNormal();
	}
}

FVector FRandomStream::GetUnitVector() const
{
	FVector Result;
	float L;
	do
	{
		// Pick inside the unit ball so that the directions are uniform.
		Result.X = GetFraction() * 2.f - 1.f;
		Result.Y = GetFraction() * 2.f - 1.f;
		Result.Z = GetFraction() * 2.f - 1.f;
		L = Result.SizeSquared();
	} while (L > 1.f || L < KINDA_SMALL_NUMBER);
	return Result.GetUnsafeNormal();
}

FVector FRandomStream::VRandCone(const FVector& Dir, float ConeHalfAngleRad) const
{
	if (ConeHalfAngleRad <= 0.f)
	{
		return Dir.GetSafeNormal();
	}
	const float RandU = FRand();
	const float RandV = FRand();

	// Spherical coordinates that are even over the sphere, the polar angle folded into the cone.
	const float Theta = 2.f * PI * RandU;
	const float Phi = FMath::Fmod(FMath::Acos((2.f * RandV) - 1.f), ConeHalfAngleRad);

	return TiltAboutDirection(Dir, Theta, Phi);
}

FVector FRandomStream::VRandCone(const FVector& Dir, float HorizontalConeHalfAngleRad, float VerticalConeHalfAngleRad) const
{
	if (VerticalConeHalfAngleRad <= 0.f || HorizontalConeHalfAngleRad <= 0.f)
	{
		return Dir.GetSafeNormal();
	}
	const float RandU = FRand();
	const float RandV = FRand();

	// Spherical coordinates that are even over the sphere, then squeezed into the elliptical cone.
	float Theta = 2.f * PI * RandU;
	float Phi = FMath::Acos((2.f * RandV) - 1.f);

	// The cone's radius in this direction of the ellipse with half angles Horizontal and Vertical.
	float ConeHalfAngleRad = FMath::Square(FMath::Cos(Theta) / VerticalConeHalfAngleRad) + FMath::Square(FMath::Sin(Theta) / HorizontalConeHalfAngleRad);
	ConeHalfAngleRad = FMath::Sqrt(1.f / ConeHalfAngleRad);
	Phi = FMath::Fmod(Phi, ConeHalfAngleRad);

	return TiltAboutDirection(Dir, Theta, Phi);
}
