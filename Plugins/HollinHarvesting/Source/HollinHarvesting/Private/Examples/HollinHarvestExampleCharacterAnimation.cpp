/*
 * Animates the held tool and the camera each frame. UpdateToolAnimation first gets the swing's
 * rotation and offset from UpdateSwing, then blends in walking bob and the view kick, and finally
 * writes the camera offset and the tool pose. The swing runs while SwingTime is not negative and
 * moves through wind-up, strike and recovery.
 */
#include "Examples/HollinHarvestExampleCharacter.h"

#include "Camera/CameraComponent.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "HollinHarvesterComponent.h"

namespace
{
	// 3.4 pi radians of bob phase per second at walking speed; the phase wraps at 4 pi.
	constexpr float BobPhaseRate = 10.681416f;
	// Two full sine periods, so wrapping causes no jump in the bob.
	constexpr float BobPhaseWrap = 12.566371f;

	float ApproachExponentially(float Value, float Goal, float DeltaSeconds, float Speed)
	{
		// The step is capped at the whole distance, so a long frame lands on the goal: 0.2 s at
		// speed 9 gives 1.8, cut to 1.
		return Value + (Goal - Value) * FMath::Clamp(DeltaSeconds * Speed, 0.0f, 1.0f);
	}
}

void AHollinHarvestExampleCharacter::UpdateSwing(float DeltaSeconds, FRotator& OutRotation, FVector& OutOffset)
{
	OutRotation = FRotator::ZeroRotator;
	OutOffset = FVector::ZeroVector;
	if (SwingTime < 0.0f)
	{
		return;
	}
	SwingTime += DeltaSeconds;
	// The lower bound keeps the division below away from zero.
	const float Duration = FMath::Max(SwingDuration, 0.1f);
	const float Progress = SwingTime / Duration;
	// The impact falls where the harvester traces its hit.
	const float Impact = FMath::Clamp((Harvester ? Harvester->HitDelay : 0.3f) / Duration, 0.2f, 0.85f);
	// With a delay of 0.3 and a duration of 0.6, the impact is at 0.5 and the wind-up ends at
	// 0.275.
	const float WindUpEnd = 0.55f * Impact;
	if (Progress < WindUpEnd)
	{
		const float Eased = 1.0f - FMath::Square(1.0f - Progress / WindUpEnd);
		OutRotation = WindUpRotation * Eased;
		OutOffset = WindUpOffset * Eased;
	}
	else if (Progress < Impact)
	{
		// The cube makes the strike start slowly and speed up: halfway through, only 0.125 of the
		// path is covered.
		const float Eased = FMath::Pow((Progress - WindUpEnd) / (Impact - WindUpEnd), 3.0f);
		OutRotation = WindUpRotation + (StrikeRotation - WindUpRotation) * Eased;
		OutOffset = WindUpOffset + (StrikeOffset - WindUpOffset) * Eased;
	}
	else if (Progress < 1.0f)
	{
		// Recovery spans many frames, but the kick may start only once per swing.
		if (!bKickApplied)
		{
			ViewKick = ImpactViewKick;
			bKickApplied = true;
		}
		const float Recovered = (Progress - Impact) / (1.0f - Impact);
		const float Eased = Recovered * Recovered * (3.0f - 2.0f * Recovered);
		OutRotation = StrikeRotation + (FRotator::ZeroRotator - StrikeRotation) * Eased;
		OutOffset = StrikeOffset + (FVector::ZeroVector - StrikeOffset) * Eased;
	}
	else
	{
		// Back to idle; the outputs keep the zeros set at the top, which is the rest pose.
		SwingTime = -1.0f;
	}
}

void AHollinHarvestExampleCharacter::UpdateToolAnimation(float DeltaSeconds)
{
	FRotator SwingRotation;
	FVector SwingOffset;
	UpdateSwing(DeltaSeconds, SwingRotation, SwingOffset);

	const UCharacterMovementComponent* Movement = GetCharacterMovement();
	const float Speed = Movement ? Movement->Velocity.Size2D() : 0.0f;
	const bool bWalking = Movement && Movement->IsMovingOnGround() && Speed > 10.0f;
	BobAlpha = ApproachExponentially(BobAlpha, bWalking ? 1.0f : 0.0f, DeltaSeconds, 6.0f);
	if (bWalking)
	{
		// The phase advances with speed, so sprinting bobs faster; it holds still when walking
		// stops while BobAlpha fades the movement out.
		BobPhase = FMath::Fmod(BobPhase + DeltaSeconds * BobPhaseRate * Speed / FMath::Max(WalkSpeed, 1.0f), BobPhaseWrap);
	}
	ViewKick = ApproachExponentially(ViewKick, 0.0f, DeltaSeconds, 9.0f);

	const float Bob = FMath::Sin(BobPhase);
	const float Lateral = HeadBobAmount * Bob * BobAlpha * 0.6f;
	// The absolute value gives two dips for each sideways cycle, one per step.
	const float Vertical = -FMath::Abs(Bob) * HeadBobAmount * BobAlpha;
	if (FirstPersonCamera)
	{
		// Additive offsets accumulate, so last frame's has to be cleared first.
		FirstPersonCamera->ClearAdditiveOffset();
		FirstPersonCamera->AddAdditiveOffset(FTransform(FRotator(-ViewKick, 0.0f, 0.0f), FVector(0.0f, Lateral, Vertical)), 0.0f);
	}
	if (ToolPivot)
	{
		// The swing turns the pivot in its own frame.
		ToolPivot->SetRelativeLocationAndRotation(
			ToolPivotRest.GetLocation() + SwingOffset + FVector(0.0f, 0.6f * Lateral, 0.6f * Vertical),
			ToolPivotRest.GetRotation() * SwingRotation.Quaternion());
	}
}
