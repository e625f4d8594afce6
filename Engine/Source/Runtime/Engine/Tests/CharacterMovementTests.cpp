/*
 * Runs a character through walking, stepping, slopes, falling, jumping, flying and turning, and
 * compares where it ends up with values worked out by hand. The shared fixture holds a world, a
 * floor and one character; tests add obstacles or change movement settings first, then advance
 * time in fixed frames of 1/60 s. Because the steps are fixed, distances and speeds can be checked
 * within narrow tolerances.
 */
#include <gtest/gtest.h>

#include "CollisionTestWorld.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"

using namespace CollisionTest;

namespace
{
	constexpr float FrameTime = 1.0f / 60.0f;
	// Capsule half-height of a character plus its hover above the floor.
	constexpr float StandingHeight = 88.0f;

	// A world with a wide floor whose top is at Z = 0, and one character on it.
	class FCharacterWorld
	{
	public:
		// The default start is 88 + 2.15 = 90.15 above the floor, already inside the band that
		// counts as standing, so no fall precedes the test.
		explicit FCharacterWorld(const FVector& Start = FVector(0.0f, 0.0f, StandingHeight + 2.15f))
		{
			SpawnBox(World, FVector(0.0f, 0.0f, -50.0f), FVector(5000.0f, 5000.0f, 50.0f));
			Character = World->SpawnActor<ACharacter>(Start, FRotator::ZeroRotator);
			Movement = Character->GetCharacterMovement();
		}

		// Ticks with the input applied before every frame.
		void Run(float Seconds, const FVector& Input = FVector::ZeroVector)
		{
			// Rounding keeps a division that lands just under a whole number from losing a frame:
			// 0.25 s gives 15 frames and FrameTime itself gives exactly 1.
			const int32 Frames = FMath::RoundToInt(Seconds / FrameTime);
			for (int32 Frame = 0; Frame < Frames; ++Frame)
			{
				if (!Input.IsZero())
				{
					Character->AddMovementInput(Input);
				}
				World.Tick(FrameTime);
			}
		}

		FVector Location() const { return Character->GetActorLocation(); }

		FTestWorld World;
		ACharacter* Character = nullptr;
		UCharacterMovementComponent* Movement = nullptr;
	};

	// Accepts a hover of 1.5 to 2.5 units between capsule and floor, so for a floor at 0 the
	// centre must lie between 89.5 and 90.5.
	void ExpectStandingAt(const FCharacterWorld& Test, float FloorZ)
	{
		EXPECT_TRUE(Test.Movement->IsMovingOnGround());
		EXPECT_GE(Test.Location().Z, FloorZ + StandingHeight + 1.5f);
		EXPECT_LE(Test.Location().Z, FloorZ + StandingHeight + 2.5f);
	}
}

TEST(CharacterMovement, StandsOnTheFloor)
{
	FCharacterWorld Test;
	Test.Run(1.0f);
	ExpectStandingAt(Test, 0.0f);
	EXPECT_TRUE(Test.Movement->CurrentFloor.IsWalkableFloor());
	EXPECT_TRUE(Test.Movement->Velocity.IsNearlyZero());
	EXPECT_NEAR(Test.Location().X, 0.0f, 1e-3f);
}

TEST(CharacterMovement, WalksAtMaxSpeedAndBrakesToAStop)
{
	FCharacterWorld Test;
	Test.Run(1.0f, FVector(1.0f, 0.0f, 0.0f));
	EXPECT_NEAR(Test.Movement->Velocity.X, Test.Movement->MaxWalkSpeed, 1.0f);
	EXPECT_NEAR(Test.Movement->Velocity.Y, 0.0f, 1e-3f);
	// 2048 acceleration reaches 600 in about 0.3 s: roughly 0.7 s at full speed and the ramp up.
	EXPECT_GT(Test.Location().X, 450.0f);
	EXPECT_LT(Test.Location().X, 600.0f);
	ExpectStandingAt(Test, 0.0f);

	const float StopStart = Test.Location().X;
	Test.Run(1.0f);
	EXPECT_TRUE(Test.Movement->Velocity.IsZero());
	// Braking 2048 with ground friction 8 takes well under 100 units from 600.
	EXPECT_GT(Test.Location().X, StopStart);
	EXPECT_LT(Test.Location().X, StopStart + 100.0f);
}

TEST(CharacterMovement, StepsUpLowLedgesButNotHighOnes)
{
	struct FCase
	{
		float Height;
		bool bClimbs;
	};
	for (const FCase& Case : { FCase{ 30.0f, true }, FCase{ 60.0f, false } })
	{
		FCharacterWorld Test;
		// The box is centred at 1200 with a half-length of 1000, so its front face is at X = 200,
		// and lifting it by half its height puts its top at exactly Case.Height.
		SpawnBox(Test.World, FVector(1200.0f, 0.0f, Case.Height * 0.5f), FVector(1000.0f, 500.0f, Case.Height * 0.5f));
		Test.Run(1.5f, FVector(1.0f, 0.0f, 0.0f));
		if (Case.bClimbs)
		{
			ExpectStandingAt(Test, Case.Height);
			EXPECT_GT(Test.Location().X, 300.0f);
		}
		else
		{
			ExpectStandingAt(Test, 0.0f);
			// Blocked by the face at 200, the capsule's centre stops one radius of 34 short of it,
			// at about 166.
			EXPECT_NEAR(Test.Location().X, 200.0f - 34.0f, 1.0f);
		}
	}
}

TEST(CharacterMovement, WalksUpWalkableSlopesOnly)
{
	struct FCase
	{
		float Angle;
		bool bClimbs;
	};
	for (const FCase& Case : { FCase{ 30.0f, true }, FCase{ 60.0f, false } })
	{
		FCharacterWorld Test;
		SpawnRamp(Test.World, 200.0f, Case.Angle);
		Test.Run(2.0f, FVector(1.0f, 0.0f, 0.0f));
		EXPECT_TRUE(Test.Movement->IsMovingOnGround());
		if (Case.bClimbs)
		{
			EXPECT_GT(Test.Location().X, 600.0f);
			// On the ramp, standing on it.
			const float RampZ = (Test.Location().X - 200.0f) * FMath::Tan(FMath::DegreesToRadians(Case.Angle));
			// The round bottom of the capsule touches a slope uphill of its centre, so the centre
			// rides higher than on flat ground. At 30 degrees and radius 34 that adds 34 / cos(30)
			// - 34, about 5 units, which the margin of 40 covers.
			EXPECT_GT(Test.Location().Z, RampZ + StandingHeight - 40.0f);
			EXPECT_LT(Test.Location().Z, RampZ + StandingHeight + 40.0f);
		}
		else
		{
			// The ramp begins at 200, so 260 lets the capsule press against its foot without
			// allowing a real climb.
			EXPECT_LT(Test.Location().X, 260.0f);
			EXPECT_LT(Test.Location().Z, StandingHeight + 50.0f);
		}
	}
}

TEST(CharacterMovement, WalkableAngleDecidesTheSameSlope)
{
	FCharacterWorld Test;
	// This limit lies below the 30 degree ramp that the previous test climbs, so the setting alone
	// turns the same slope into a barrier.
	Test.Movement->SetWalkableFloorAngle(20.0f);
	SpawnRamp(Test.World, 200.0f, 30.0f);
	Test.Run(2.0f, FVector(1.0f, 0.0f, 0.0f));
	EXPECT_LT(Test.Location().X, 260.0f);
}

TEST(CharacterMovement, FallsUnderGravityAndLands)
{
	FCharacterWorld Test(FVector(0.0f, 0.0f, 1000.0f));
	Test.Run(0.5f);
	EXPECT_TRUE(Test.Movement->IsFalling());
	// After 30 frames the speed is 980 * 0.5 = 490 downwards and the drop is 122.5, which leaves Z
	// near 877.5. The tolerances leave room for the error of stepping in whole frames.
	EXPECT_NEAR(Test.Movement->Velocity.Z, -980.0f * 0.5f, 2.0f);
	EXPECT_NEAR(Test.Location().Z, 1000.0f - 0.5f * 980.0f * 0.25f, 3.0f);
	// The fall of about 910 units takes roughly 1.36 s, so 2 s in total include the landing and
	// some time at rest.
	Test.Run(1.5f);
	ExpectStandingAt(Test, 0.0f);
	EXPECT_EQ(Test.Movement->Velocity.Z, 0.0f);
}

TEST(CharacterMovement, JumpsOncePerPressAndLandsAgain)
{
	FCharacterWorld Test;
	// A few frames on the ground come first, so the jump starts from a settled walking state.
	Test.Run(0.1f);
	ASSERT_TRUE(Test.Character->CanJump());
	Test.Character->Jump();
	Test.Run(FrameTime);
	EXPECT_TRUE(Test.Movement->IsFalling());
	EXPECT_FALSE(Test.Character->CanJump());
	float Apex = 0.0f;
	// The rise takes 420 / 980 = 0.43 s and the whole jump about 0.86 s, so 120 frames cover the
	// apex and the landing.
	for (int32 Frame = 0; Frame < 120; ++Frame)
	{
		Test.Run(FrameTime);
		Apex = FMath::Max(Apex, Test.Location().Z);
	}
	// v² / 2g = 420² / 1960 = 90.
	EXPECT_NEAR(Apex - (StandingHeight + 2.15f), 90.0f, 4.0f);
	ExpectStandingAt(Test, 0.0f);
	// Looking again half a second later shows that the single press did not start another jump
	// after landing.
	Test.Run(0.5f);
	ExpectStandingAt(Test, 0.0f);
}

TEST(CharacterMovement, FliesWithoutGravityAndBrakes)
{
	FCharacterWorld Test(FVector(0.0f, 0.0f, 500.0f));
	Test.Movement->SetMovementMode(MOVE_Flying);
	// Braking at 8000 stops a speed of 600 in 0.075 s over 600² / 16000 = 22.5 units, which fits
	// the 0.25 s and 40 units allowed below.
	Test.Movement->BrakingDecelerationFlying = 8000.0f;
	Test.Run(1.0f, FVector(0.0f, 0.0f, 1.0f));
	EXPECT_TRUE(Test.Movement->IsFlying());
	EXPECT_NEAR(Test.Movement->Velocity.Z, Test.Movement->MaxFlySpeed, 1.0f);
	const float Height = Test.Location().Z;
	Test.Run(0.25f);
	EXPECT_TRUE(Test.Movement->Velocity.IsZero());
	EXPECT_LT(Test.Location().Z, Height + 40.0f);
	const float Stopped = Test.Location().Z;
	Test.Run(0.5f);
	// Compared exactly, because a flying character with zero velocity must not drift or sink at
	// all.
	EXPECT_EQ(Test.Location().Z, Stopped);
}

TEST(CharacterMovement, DisabledMovementIgnoresInputAndGravity)
{
	FCharacterWorld Test(FVector(0.0f, 0.0f, 500.0f));
	Test.Movement->DisableMovement();
	EXPECT_EQ(Test.Movement->MovementMode, MOVE_None);
	Test.Run(0.5f, FVector(1.0f, 0.0f, 0.0f));
	EXPECT_EQ(Test.Location(), FVector(0.0f, 0.0f, 500.0f));
	// Choosing a mode again is enough to bring gravity back after movement was disabled.
	Test.Movement->SetMovementMode(MOVE_Falling);
	Test.Run(0.2f);
	EXPECT_LT(Test.Location().Z, 500.0f);
	Test.Movement->StopMovementImmediately();
	EXPECT_TRUE(Test.Movement->Velocity.IsZero());
}

TEST(CharacterMovement, OrientsToMovementAtItsRotationRate)
{
	FCharacterWorld Test;
	// Turns off the other source of yaw, so the direction of movement alone decides where the
	// character faces.
	Test.Character->bUseControllerRotationYaw = false;
	Test.Movement->bOrientRotationToMovement = true;
	Test.Movement->RotationRate = FRotator(0.0f, 180.0f, 0.0f);
	Test.Run(0.25f, FVector(0.0f, 1.0f, 0.0f));
	// 180 degrees per second for 0.25 s gives 45. Another 0.5 s would allow 135 in total, but the
	// turn must end at 90, the yaw of +Y, without overshooting.
	EXPECT_NEAR(Test.Character->GetActorRotation().Yaw, 45.0f, 1.0f);
	Test.Run(0.5f, FVector(0.0f, 1.0f, 0.0f));
	EXPECT_NEAR(Test.Character->GetActorRotation().Yaw, 90.0f, 1e-3f);
}

TEST(CharacterMovement, NoTunnellingAtThirtyThousandUnitsPerSecond)
{
	// Falling onto a floor 2 units thick.
	{
		FCharacterWorld Test(FVector(0.0f, 0.0f, 3000.0f));
		SpawnBox(Test.World, FVector(0.0f, 0.0f, 1000.0f), FVector(1000.0f, 1000.0f, 1.0f));
		Test.Movement->SetMovementMode(MOVE_Falling);
		// At this speed one frame covers 500 units, so a test of the end positions alone would
		// step right over the plate, whose top is at 1000 + 1 = 1001.
		Test.Movement->Velocity = FVector(0.0f, 0.0f, -30000.0f);
		Test.Run(0.5f);
		ExpectStandingAt(Test, 1001.0f);
	}
	// Flying into a wall 2 units thick.
	{
		FCharacterWorld Test(FVector(0.0f, 0.0f, 500.0f));
		SpawnBox(Test.World, FVector(2000.0f, 0.0f, 500.0f), FVector(1.0f, 1000.0f, 1000.0f));
		Test.Movement->SetMovementMode(MOVE_Flying);
		Test.Movement->MaxFlySpeed = 30000.0f;
		// Gains about 16667 units per second in a frame, so the top speed is reached within two
		// frames, well before the wall.
		Test.Movement->MaxAcceleration = 1e6f;
		Test.Run(0.5f, FVector(1.0f, 0.0f, 0.0f));
		// The wall's near face is at 1999, and one capsule radius of 34 before it gives 1965. The
		// centre may stop up to 1 unit short of that but at most 0.01 beyond.
		EXPECT_LT(Test.Location().X, 2000.0f - 1.0f - 34.0f + 0.01f);
		EXPECT_GT(Test.Location().X, 2000.0f - 1.0f - 34.0f - 1.0f);
	}
	// Teleport-free actor moves sweep too.
	{
		FCharacterWorld Test(FVector(0.0f, 0.0f, 500.0f));
		SpawnBox(Test.World, FVector(2000.0f, 0.0f, 500.0f), FVector(1.0f, 1000.0f, 1000.0f));
		FHitResult Hit;
		// A single move of 30000 units has the wall far inside its path, so only a sweep along the
		// way can find it; the end point is clear.
		Test.Character->SetActorLocation(FVector(30000.0f, 0.0f, 500.0f), true, &Hit);
		EXPECT_TRUE(Hit.bBlockingHit);
		EXPECT_LT(Test.Location().X, 2000.0f - 1.0f - 34.0f + 0.01f);
	}
}
