#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"

// The horizontal part of a terrain normal as a unit vector; zero for a normal that points straight up.
inline FVector TessaryHorizontalNormal(const FVector& Normal)
{
	const FVector Flat(Normal.X, Normal.Y, 0.0f);
	const float SizeSquared = Flat.SizeSquared();
	if (SizeSquared < 1e-8f)
	{
		return FVector::ZeroVector;
	}
	return SizeSquared == 1.0f ? Flat : Flat / FMath::Sqrt(SizeSquared);
}

// Rings of samples around a centre, every 1500 units out to 300000, nearest ring first; stops at the first
// sample Visit accepts and says whether there was one.
template <typename TVisit>
bool TessaryScanRings(float CenterX, float CenterY, TVisit&& Visit)
{
	for (int32 Radius = 0; Radius <= 300000; Radius += 1500)
	{
		const int32 Samples = Radius == 0 ? 1 : FMath::Max(8, Radius / 1500);
		for (int32 Sample = 0; Sample < Samples; ++Sample)
		{
			const float Angle = float(Sample) * 2.0f * PI / float(Samples);
			const FVector Point(CenterX + float(Radius) * FMath::Cos(Angle), CenterY + float(Radius) * FMath::Sin(Angle), 0.0f);
			if (Visit(Point))
			{
				return true;
			}
		}
	}
	return false;
}

// Puts a character in the air at a camera point, still.
inline void TessaryHoverAt(ACharacter* Character, const FVector& Location)
{
	Character->GetCharacterMovement()->SetMovementMode(MOVE_Flying);
	Character->SetActorLocation(Location, false, nullptr, ETeleportType::TeleportPhysics);
	Character->GetCharacterMovement()->Velocity = FVector::ZeroVector;
}
