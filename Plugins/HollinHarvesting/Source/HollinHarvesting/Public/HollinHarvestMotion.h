#pragma once

#include "CoreMinimal.h"
#include "HollinHarvestDefinition.h"
#include "Math/Quat.h"
#include "Math/Transform.h"

class USceneComponent;

enum class EHollinHarvestMotionPhase : uint8
{
	Idle = 0,
	Falling = 1,
	Bouncing = 2,
	Resting = 3,
	Sinking = 4,
	Sunk = 5,
	Regrowing = 6,
};

/** How far a target is moved from its rest placement by one motion step. */
struct HOLLINHARVESTING_API FHollinHarvestMotionOffset
{
	FQuat Rotation = FQuat::Identity;
	FVector Scale = FVector(1.0f, 1.0f, 1.0f);
	// Centimetres along world -Z.
	float Lower = 0.0f;
};

/** The wobble spring, the fall with its bounce, rest and sink, and the regrow of one target. */
struct HOLLINHARVESTING_API FHollinHarvestMotionState
{
	EHollinHarvestMotionPhase Phase = EHollinHarvestMotionPhase::Idle;
	// Seconds since the fall or the regrow started.
	float Time = 0.0f;
	FVector FallAxis = FVector(1.0f, 0.0f, 0.0f);
	FVector WobbleAxis = FVector(1.0f, 0.0f, 0.0f);
	// Degrees and degrees per second.
	float WobbleAngle = 0.0f;
	float WobbleVelocity = 0.0f;
	// Fraction of the height and its rate.
	float Squash = 0.0f;
	float SquashVelocity = 0.0f;

	// Back to Idle at rest; the axes stay.
	void Reset();
	bool IsFallingOrSunk() const;
	bool HasWobble() const;
	// Kicks the spring; kicks add up. Nothing while the target falls or lies fallen.
	void StartWobble(const FVector& Direction, const FHollinHarvestMotionSettings& Motion);
	void StartFall(const FVector& Direction);
	// Starts the regrow from 2 % of the size.
	void StartRegrow();
	// Advances by DeltaTime (cut to 0.25 s) and gives the offset to show.
	FHollinHarvestMotionOffset Step(float DeltaTime, const FHollinHarvestMotionSettings& Motion, float SinkDepth);
};

// (x, y, 0) normalised in the plane, or Fallback when the direction has no horizontal part.
HOLLINHARVESTING_API FVector HollinHorizontalDirection(const FVector& Direction, const FVector& Fallback);
// The rotation that tips the top of a target toward Direction by Angle degrees.
HOLLINHARVESTING_API FQuat HollinTiltRotation(const FVector& Direction, float Angle);
// The world placement of a target at rest (Base) moved by Offset about Pivot, a point of its local space: scaled in
// its own axes, tilted in world axes and lowered along world Z.
HOLLINHARVESTING_API FTransform HollinComposeMotionTransform(const FTransform& Base, const FVector& Pivot,
	const FHollinHarvestMotionOffset& Offset);
HOLLINHARVESTING_API void HollinApplyMotionTransform(USceneComponent* Component, const FTransform& Base, const FVector& Pivot,
	const FHollinHarvestMotionOffset& Offset);
