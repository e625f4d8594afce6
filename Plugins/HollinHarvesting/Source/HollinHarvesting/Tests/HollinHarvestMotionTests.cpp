/*
 * Checks the motion arithmetic without a world or components. A start call puts the state into a
 * wobble, fall or regrowth, and each Step advances it and returns an offset of rotation, scale and
 * lowering. A fall passes through Falling, Bouncing, Resting, Sinking and Sunk, while regrowth
 * ends in Idle. HollinComposeMotionTransform then applies such an offset to a rest placement about
 * a pivot.
 */
#include "HollinHarvestMotion.h"

#include <gtest/gtest.h>

namespace
{
	// Turns local up by the rotation, which shows where the top leans; its Z is the cosine of the
	// lean angle.
	FVector TopOf(const FQuat& Rotation)
	{
		return Rotation.RotateVector(FVector(0.0f, 0.0f, 1.0f));
	}

	// Steps of at most a quarter second, the longest a step takes.
	float FallAngleAfter(FHollinHarvestMotionState& State, const FHollinHarvestMotionSettings& Motion, float Seconds)
	{
		FHollinHarvestMotionOffset Offset;
		// 0.925 seconds, for example, becomes three steps of 0.25 and one of 0.175. The state
		// carries on from the previous call.
		for (float Remaining = Seconds; Remaining > 0.0f; Remaining -= 0.25f)
		{
			Offset = State.Step(FMath::Min(Remaining, 0.25f), Motion, 80.0f);
		}
		// Rounding can leave Z slightly beyond 1, where the arc cosine is undefined.
		return FMath::RadiansToDegrees(FMath::Acos(FMath::Clamp(TopOf(Offset.Rotation).Z, -1.0f, 1.0f)));
	}
}

TEST(HollinHarvestMotion, DirectionsAndTilts)
{
	const FVector Fallback(0.0f, 1.0f, 0.0f);
	// The height is dropped and the rest has length 5, so 3 and 4 become 0.6 and 0.8.
	EXPECT_TRUE(HollinHorizontalDirection(FVector(3.0f, 4.0f, 9.0f), Fallback).Equals(FVector(0.6f, 0.8f, 0.0f)));
	// A horizontal length of about 0.0007 is too short to give a direction, so the fallback is
	// returned.
	EXPECT_EQ(HollinHorizontalDirection(FVector(0.0005f, -0.0005f, 1.0f), Fallback), Fallback);
	EXPECT_EQ(HollinHorizontalDirection(FVector(0.0f, 1.0f, 0.0f), Fallback), FVector(0.0f, 1.0f, 0.0f));

	// A positive angle tips the top toward the direction; a direction without length tips toward +X.
	EXPECT_TRUE(TopOf(HollinTiltRotation(FVector(0.0f, -2.0f, 0.0f), 90.0f)).Equals(FVector(0.0f, -1.0f, 0.0f), 1e-5f));
	EXPECT_TRUE(TopOf(HollinTiltRotation(FVector::ZeroVector, 90.0f)).Equals(FVector(1.0f, 0.0f, 0.0f), 1e-5f));
	EXPECT_TRUE(HollinTiltRotation(FVector(1.0f, 1.0f, 0.0f), 0.0f).Equals(FQuat::Identity));
}

TEST(HollinHarvestMotion, AHitKicksTheSpringWhichComesToRest)
{
	const FHollinHarvestMotionSettings Motion;
	FHollinHarvestMotionState State;
	State.StartWobble(FVector(0.0f, 5.0f, 0.0f), Motion);
	// An undamped spring that swings 6 times a second and reaches 2.5 passes its middle at 2 * PI
	// * 6 * 2.5, about 94.2.
	EXPECT_NEAR(State.WobbleVelocity, 2.0f * PI * 6.0f * 2.5f, 1e-3f);
	EXPECT_NEAR(State.SquashVelocity, 2.0f * PI * 6.0f * 0.03f, 1e-5f);
	EXPECT_EQ(State.WobbleAxis, FVector(0.0f, 1.0f, 0.0f));
	// Kicks add up.
	State.StartWobble(FVector::ZeroVector, Motion);
	EXPECT_NEAR(State.WobbleVelocity, 2.0f * 2.0f * PI * 6.0f * 2.5f, 1e-3f);
	// A kick without a direction keeps the axis of the wobble under way.
	EXPECT_EQ(State.WobbleAxis, FVector(0.0f, 1.0f, 0.0f));

	const FHollinHarvestMotionOffset First = State.Step(1.0f / 60.0f, Motion, 50.0f);
	EXPECT_GT(State.WobbleAngle, 0.0f);
	EXPECT_GT(TopOf(First.Rotation).Y, 0.0f);
	EXPECT_LT(First.Scale.Z, 1.0f);
	// A squash of 0.02 would widen X to 1.01.
	EXPECT_FLOAT_EQ(First.Scale.X, 1.0f + State.Squash / 2.0f);

	int32 Frames = 0;
	// The cap of 600 frames ends the loop even if the spring never settles; the check below wants
	// rest within 180 frames, or 3 seconds.
	while (State.HasWobble() && Frames < 600)
	{
		State.Step(1.0f / 60.0f, Motion, 50.0f);
		++Frames;
	}
	EXPECT_FALSE(State.HasWobble());
	EXPECT_LT(Frames, 180);

	// A frame of any length, or one that is not a number, never blows the spring up.
	State.StartWobble(FVector(1.0f, 0.0f, 0.0f), Motion);
	State.Step(std::numeric_limits<float>::quiet_NaN(), Motion, 50.0f);
	State.Step(1000.0f, Motion, 50.0f);
	EXPECT_LT(FMath::Abs(State.WobbleAngle), 2.5f);
	// A NaN taken into the state would survive the later step, so checking here covers both
	// frames.
	EXPECT_FALSE(FMath::IsNaN(State.WobbleVelocity));

	FHollinHarvestMotionSettings Still = Motion;
	Still.bWobbleOnHit = false;
	FHollinHarvestMotionState Calm;
	Calm.StartWobble(FVector(1.0f, 0.0f, 0.0f), Still);
	EXPECT_FALSE(Calm.HasWobble());
}

TEST(HollinHarvestMotion, FallBounceRestAndSinkTimeline)
{
	const FHollinHarvestMotionSettings Motion;
	FHollinHarvestMotionState State;
	State.StartWobble(FVector(1.0f, 0.0f, 0.0f), Motion);
	// Starting a fall drops the wobble, and without a direction the fall goes toward +X.
	State.StartFall(FVector(0.0f, 0.0f, 0.0f));
	EXPECT_FALSE(State.HasWobble());
	EXPECT_EQ(State.FallAxis, FVector(1.0f, 0.0f, 0.0f));
	State.StartWobble(FVector(1.0f, 0.0f, 0.0f), Motion);
	EXPECT_FALSE(State.HasWobble());

	// The angle grows with the square of time: halfway through the 1.5 second fall it is 86 * 0.25
	// = 21.5 degrees.
	EXPECT_NEAR(FallAngleAfter(State, Motion, 0.75f), 86.0f / 4.0f, 0.05f);
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Falling);
	// The first 0.75 finishes the fall and 0.175 is half of the 0.35 second bounce, where the tree
	// has lifted by the full 4 degrees.
	EXPECT_NEAR(FallAngleAfter(State, Motion, 0.75f + 0.175f), 86.0f - 4.0f, 0.05f);
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Bouncing);
	EXPECT_NEAR(FallAngleAfter(State, Motion, 1.0f), 86.0f, 0.05f);
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Resting);

	FHollinHarvestMotionOffset Offset;
	// 2.675 seconds have passed and resting ends at 3.35, so about 14 of the 20 allowed steps are
	// needed.
	for (int32 Frame = 0; Frame < 20 && State.Phase != EHollinHarvestMotionPhase::Sinking; ++Frame)
	{
		Offset = State.Step(0.05f, Motion, 80.0f);
	}
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Sinking);
	// Time runs from the start of the fall and is not reset at each phase.
	EXPECT_NEAR(State.Time, 1.5f + 0.35f + 1.5f + 0.05f, 0.06f);
	for (int32 Frame = 0; Frame < 40 && State.Phase != EHollinHarvestMotionPhase::Sunk; ++Frame)
	{
		Offset = State.Step(0.05f, Motion, 80.0f);
	}
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Sunk);
	EXPECT_NEAR(State.Time, 4.35f, 0.06f);
	// The scale stops at 0.02 instead of zero, and the lowering reaches the whole depth passed to
	// Step.
	EXPECT_NEAR(Offset.Scale.X, 0.02f, 1e-6f);
	EXPECT_FLOAT_EQ(Offset.Lower, 80.0f);
	// Further steps after the end keep the final offset.
	const FHollinHarvestMotionOffset Sunk = State.Step(0.05f, Motion, 80.0f);
	EXPECT_NEAR(Sunk.Scale.Z, 0.02f, 1e-6f);
	EXPECT_FLOAT_EQ(Sunk.Lower, 80.0f);
}

TEST(HollinHarvestMotion, DegenerateTimingsAreClamped)
{
	FHollinHarvestMotionSettings Motion;
	Motion.FallDuration = 0.0f;
	Motion.FallRestSeconds = -1.0f;
	Motion.SinkSeconds = 0.0f;
	FHollinHarvestMotionState State;
	State.StartFall(FVector(0.0f, 1.0f, 0.0f));
	// A zero duration does not end the fall at once: it is still falling at 0.04 and has landed by
	// 0.06.
	State.Step(0.04f, Motion, 10.0f);
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Falling);
	State.Step(0.02f, Motion, 10.0f);
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Bouncing);
	// This brings the time to 0.31, still inside the bounce. The next step reaches 0.41 and goes
	// straight to sinking, as a negative rest counts as none.
	State.Step(0.25f, Motion, 10.0f);
	State.Step(0.1f, Motion, 10.0f);
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Sinking);
	State.Step(0.05f, Motion, 10.0f);
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Sunk);
}

TEST(HollinHarvestMotion, RegrowStartsSmallOvershootsAndSettles)
{
	const FHollinHarvestMotionSettings Motion;
	FHollinHarvestMotionState State;
	State.StartRegrow();
	// A step of zero length reads the starting scale without advancing.
	EXPECT_FLOAT_EQ(State.Step(0.0f, Motion, 0.0f).Scale.Z, 0.02f);
	float Peak = 0.0f;
	FHollinHarvestMotionOffset Offset;
	// Each step is a 36th of the 0.6 second growth, so 35 of them stop just short of the end and
	// the one after the loop finishes it.
	for (int32 Frame = 0; Frame < 35 && State.Phase == EHollinHarvestMotionPhase::Regrowing; ++Frame)
	{
		Offset = State.Step(0.6f / 36.0f, Motion, 0.0f);
		Peak = FMath::Max(Peak, Offset.Scale.Z);
	}
	EXPECT_NEAR(Peak, 1.07f, 0.01f);
	Offset = State.Step(0.6f / 36.0f, Motion, 0.0f);
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Idle);
	EXPECT_EQ(Offset.Scale, FVector(1.0f, 1.0f, 1.0f));

	FHollinHarvestMotionSettings Instant = Motion;
	Instant.RespawnGrowSeconds = 0.0f;
	State.StartRegrow();
	EXPECT_EQ(State.Step(0.0f, Instant, 0.0f).Scale, FVector(1.0f, 1.0f, 1.0f));
	EXPECT_EQ(State.Phase, EHollinHarvestMotionPhase::Idle);
}

// Each local point x lands at P + R(BaseRotation(BaseScale * OffsetScale * (x - Pivot))) - Lower, P the pivot in world.
TEST(HollinHarvestMotion, ComposedTransformTurnsAndScalesAboutThePivot)
{
	// The yaw and the unequal scales make a wrong order of scaling and turning show up in the
	// result.
	const FTransform Base(FRotator(0.0f, 90.0f, 0.0f), FVector(100.0f, 200.0f, 10.0f), FVector(2.0f, 2.0f, 3.0f));
	const FVector Pivot(0.0f, 0.0f, -5.0f);
	FHollinHarvestMotionOffset Offset;
	Offset.Rotation = HollinTiltRotation(FVector(1.0f, 0.0f, 0.0f), 30.0f);
	Offset.Scale = FVector(0.5f, 1.0f, 2.0f);
	Offset.Lower = 7.0f;
	const FTransform Composed = HollinComposeMotionTransform(Base, Pivot, Offset);

	const FVector PivotWorld = Base.TransformPosition(Pivot);
	// The first point is the pivot itself, so scale and tilt leave it alone: its world Z is 10 - 5
	// * 3 = -5, and lowering by 7 puts it at -12.
	for (const FVector& Local : {FVector(0.0f, 0.0f, -5.0f), FVector(10.0f, -4.0f, 20.0f), FVector(-3.0f, 8.0f, 0.0f)})
	{
		const FVector Expected = PivotWorld
			+ Offset.Rotation.RotateVector(Base.GetRotation().RotateVector(Base.GetScale3D() * Offset.Scale * (Local - Pivot)))
			- FVector(0.0f, 0.0f, Offset.Lower);
		EXPECT_TRUE(Composed.TransformPosition(Local).Equals(Expected, 1e-3f));
	}
	// The neutral offset is the rest placement.
	EXPECT_TRUE(HollinComposeMotionTransform(Base, Pivot, FHollinHarvestMotionOffset()).Equals(Base, 1e-4f));
}
