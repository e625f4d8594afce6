/*
 * Computes the procedural motion of a harvested object: a springy wobble when hit, a fall that
 * bounces, rests and sinks, and a growth back to full size. The Start methods set up the state,
 * then Step advances it once per frame and returns a rotation, scale and lowering relative to the
 * rest pose. HollinComposeMotionTransform applies that offset to an unchanged base transform
 * around a pivot, so errors don't build up from frame to frame. The phase and its clock are shared
 * by fall and regrowth, while the wobble springs run beside them.
 */
#include "HollinHarvestMotion.h"

#include "Components/SceneComponent.h"

namespace
{
	constexpr float MaxStepSeconds = 0.25f;
	// The spring is stepped finely because a stiff spring integrated in whole frames could gain
	// energy and blow up.
	constexpr float SpringSubStepSeconds = 1.0f / 240.0f;
	constexpr float BounceSeconds = 0.35f;
	constexpr float SunkScale = 0.02f;

	FVector SafeNormal2D(float X, float Y)
	{
		const float SizeSquared = X * X + Y * Y;
		// A vector that is already of unit length is returned untouched, without rounding from the
		// root and the division.
		if (SizeSquared == 1.0f)
		{
			return FVector(X, Y, 0.0f);
		}
		if (SizeSquared < 1e-8f)
		{
			return FVector::ZeroVector;
		}
		const float Size = FMath::Sqrt(SizeSquared);
		return FVector(X / Size, Y / Size, 0.0f);
	}

	// One damped spring, integrated semi-implicitly: the velocity first, then the value with the new velocity.
	void StepSpring(float& Value, float& Velocity, float Stiffness, float Damping, float Seconds)
	{
		Velocity -= (Stiffness * Value + Damping * Velocity) * Seconds;
		Value += Velocity * Seconds;
	}

	// The tilt grows with the square of time, like something toppling: with a FallAngle of 90,
	// half the fall time gives 22.5 degrees. The bounce then lifts it back along half a sine wave,
	// by FallBounceAngle at its peak, and ends at FallAngle again.
	float FallTiltAngle(float Time, float FallSeconds, const FHollinHarvestMotionSettings& Motion)
	{
		if (Time <= 0.0f)
		{
			return 0.0f;
		}
		if (Time < FallSeconds)
		{
			const float Progress = Time / FallSeconds;
			return Motion.FallAngle * Progress * Progress;
		}
		const float Bounce = (Time - FallSeconds) / BounceSeconds;
		return Bounce < 1.0f ? Motion.FallAngle - FMath::Sin(Bounce * PI) * Motion.FallBounceAngle : Motion.FallAngle;
	}
}

// The wobble and fall axes are kept; they have no effect until a Start method sets them again or
// falls back on them.
void FHollinHarvestMotionState::Reset()
{
	Phase = EHollinHarvestMotionPhase::Idle;
	Time = 0.0f;
	WobbleAngle = 0.0f;
	WobbleVelocity = 0.0f;
	Squash = 0.0f;
	SquashVelocity = 0.0f;
}

bool FHollinHarvestMotionState::IsFallingOrSunk() const
{
	// Relies on the enum's order: the phases from falling to sunk must stay contiguous, with Idle
	// and Regrowing outside them.
	return Phase >= EHollinHarvestMotionPhase::Falling && Phase <= EHollinHarvestMotionPhase::Sunk;
}

bool FHollinHarvestMotionState::HasWobble() const
{
	return WobbleAngle != 0.0f || WobbleVelocity != 0.0f || Squash != 0.0f || SquashVelocity != 0.0f;
}

void FHollinHarvestMotionState::StartWobble(const FVector& Direction, const FHollinHarvestMotionSettings& Motion)
{
	if (!Motion.bWobbleOnHit || IsFallingOrSunk())
	{
		return;
	}
	WobbleAxis = HollinHorizontalDirection(Direction, WobbleAxis);
	const float AngularFrequency = 2.0f * PI * FMath::Max(Motion.WobbleFrequency, 0.5f);
	// A spring pushed from rest at frequency × amplitude would swing out to that amplitude without
	// damping, so the settings read as approximate peaks. Adding to the velocity lets quick hits
	// build on each other.
	WobbleVelocity += AngularFrequency * Motion.WobbleAngle;
	SquashVelocity += AngularFrequency * Motion.WobbleSquash;
}

void FHollinHarvestMotionState::StartFall(const FVector& Direction)
{
	// Clears any wobble and the clock first, so that the fall starts upright at time 0.
	Reset();
	Phase = EHollinHarvestMotionPhase::Falling;
	FallAxis = HollinHorizontalDirection(Direction, FVector(1.0f, 0.0f, 0.0f));
}

void FHollinHarvestMotionState::StartRegrow()
{
	Reset();
	Phase = EHollinHarvestMotionPhase::Regrowing;
}

FHollinHarvestMotionOffset FHollinHarvestMotionState::Step(float DeltaTime, const FHollinHarvestMotionSettings& Motion, float SinkDepth)
{
	FHollinHarvestMotionOffset Offset;
	// A long hitch advances the motion by a quarter second at most, which also bounds the number
	// of spring substeps to about 60.
	const float Dt = FMath::IsNaN(DeltaTime) ? 0.0f : FMath::Clamp(DeltaTime, 0.0f, MaxStepSeconds);

	if (HasWobble())
	{
		if (Dt > 0.0f)
		{
			const float AngularFrequency = 2.0f * PI * FMath::Max(Motion.WobbleFrequency, 0.5f);
			const float Stiffness = AngularFrequency * AngularFrequency;
			const float Damping = 2.0f * FMath::Max(Motion.WobbleDamping, 0.5f);
			for (float Remaining = Dt; Remaining > 0.0f;)
			{
				const float SubStep = FMath::Min(Remaining, SpringSubStepSeconds);
				StepSpring(WobbleAngle, WobbleVelocity, Stiffness, Damping, SubStep);
				StepSpring(Squash, SquashVelocity, Stiffness, Damping, SubStep);
				Remaining -= SubStep;
			}
		}
		// Small remains are snapped to exactly zero because HasWobble compares with zero;
		// otherwise a fading spring would keep being stepped long after it stopped showing.
		if (FMath::Abs(WobbleAngle) < 0.005f && FMath::Abs(WobbleVelocity) < 0.05f && FMath::Abs(Squash) < 0.0001f
			&& FMath::Abs(SquashVelocity) < 0.001f)
		{
			WobbleAngle = WobbleVelocity = Squash = SquashVelocity = 0.0f;
		}
		Offset.Rotation = HollinTiltRotation(WobbleAxis, WobbleAngle);
		// The sides widen by half of what the height loses: a squash of 0.1 gives 1.05, 1.05 and
		// 0.9, which roughly keeps the volume.
		Offset.Scale = FVector(1.0f + Squash / 2.0f, 1.0f + Squash / 2.0f, 1.0f - Squash);
	}

	switch (Phase)
	{
	case EHollinHarvestMotionPhase::Falling:
	case EHollinHarvestMotionPhase::Bouncing:
	case EHollinHarvestMotionPhase::Resting:
	case EHollinHarvestMotionPhase::Sinking:
	{
		// The phase is worked out from the total time on each step, so a long step can pass over a
		// short phase and still land in the right one.
		Time += Dt;
		const float FallSeconds = FMath::Max(Motion.FallDuration, 0.05f);
		const float BounceEnd = FallSeconds + BounceSeconds;
		const float RestEnd = BounceEnd + FMath::Max(Motion.FallRestSeconds, 0.0f);
		Offset.Rotation = HollinTiltRotation(FallAxis, FallTiltAngle(Time, FallSeconds, Motion));
		Offset.Scale = FVector(1.0f, 1.0f, 1.0f);
		if (Time < FallSeconds)
		{
			Phase = EHollinHarvestMotionPhase::Falling;
		}
		else if (Time < BounceEnd)
		{
			Phase = EHollinHarvestMotionPhase::Bouncing;
		}
		else if (Time < RestEnd)
		{
			Phase = EHollinHarvestMotionPhase::Resting;
		}
		else
		{
			const float Sink = FMath::Clamp((Time - RestEnd) / FMath::Max(Motion.SinkSeconds, 0.05f), 0.0f, 1.0f);
			// At a Sink of 1 this reaches 0.02, equal to SunkScale, so there is no jump when the
			// Sunk phase takes over. The two numbers must be changed together.
			const float Scale = 1.0f - 0.98f * Sink * Sink;
			Offset.Scale = FVector(Scale, Scale, Scale);
			Offset.Lower = Sink * SinkDepth;
			Phase = Sink >= 1.0f ? EHollinHarvestMotionPhase::Sunk : EHollinHarvestMotionPhase::Sinking;
		}
		break;
	}
	case EHollinHarvestMotionPhase::Sunk:
		Offset.Rotation = HollinTiltRotation(FallAxis, Motion.FallAngle);
		Offset.Scale = FVector(SunkScale, SunkScale, SunkScale);
		Offset.Lower = SinkDepth;
		break;
	case EHollinHarvestMotionPhase::Regrowing:
	{
		Time += Dt;
		// A grow time of 0 or less finishes the regrowth in the first step and avoids a division
		// by zero.
		const float Grown = Motion.RespawnGrowSeconds > 0.0f ? FMath::Clamp(Time / Motion.RespawnGrowSeconds, 0.0f, 1.0f) : 1.0f;
		// Starts at 2 %, overshoots to about 107 % and settles at exactly 1.
		const float U = Grown - 1.0f;
		const float Growth = FMath::Max((U * 2.4f + 1.4f) * U * U + 1.0f, SunkScale);
		Offset.Scale *= Growth;
		if (Grown >= 1.0f)
		{
			Phase = EHollinHarvestMotionPhase::Idle;
			Time = 0.0f;
			Offset.Scale = FVector(1.0f, 1.0f, 1.0f);
		}
		break;
	}
	case EHollinHarvestMotionPhase::Idle:
		break;
	}
	return Offset;
}

FVector HollinHorizontalDirection(const FVector& Direction, const FVector& Fallback)
{
	if (FMath::Abs(Direction.X) > 0.001f || FMath::Abs(Direction.Y) > 0.001f)
	{
		return SafeNormal2D(Direction.X, Direction.Y);
	}
	return Fallback;
}

FQuat HollinTiltRotation(const FVector& Direction, float Angle)
{
	const FVector Toward = HollinHorizontalDirection(Direction, FVector(1.0f, 0.0f, 0.0f));
	// Up × Toward: a positive angle about it tips the top toward Toward.
	const FVector Axis = SafeNormal2D(-Toward.Y, Toward.X);
	return FQuat(Axis, FMath::DegreesToRadians(Angle));
}

// Keeps the pivot point in place while the object turns and scales, apart from the lowering. With
// an identity base, a pivot at height 100 and a scale of 0.5, the origin moves up to 50, and the
// scaled pivot is still at 100.
FTransform HollinComposeMotionTransform(const FTransform& Base, const FVector& Pivot, const FHollinHarvestMotionOffset& Offset)
{
	const FVector PivotWorld = Base.TransformPosition(Pivot);
	const FVector Scale = Base.GetScale3D() * Offset.Scale;
	const FVector Translation = PivotWorld + Offset.Rotation.RotateVector(Base.GetRotation().RotateVector(-(Scale * Pivot)))
		- FVector(0.0f, 0.0f, Offset.Lower);
	// The offset rotation is applied after the base rotation, so the tilt follows world directions
	// however the object is turned.
	return FTransform(Offset.Rotation * Base.GetRotation(), Translation, Scale);
}

void HollinApplyMotionTransform(USceneComponent* Component, const FTransform& Base, const FVector& Pivot,
	const FHollinHarvestMotionOffset& Offset)
{
	if (Component)
	{
		// Moved without a sweep and as a teleport, so that collisions don't stop the animation and
		// physics bodies gain no velocity from it.
		Component->SetWorldTransform(HollinComposeMotionTransform(Base, Pivot, Offset), false, nullptr, ETeleportType::TeleportPhysics);
	}
}
