/*
 * Feeds NaN, infinite and overflowing values into a walking character and checks that they leave
 * no trace while good input keeps working. A table pairs a name with a function that applies one
 * bad value; each entry runs on a fresh character for 60 frames, with the bad value added in the
 * first 10 and a steady push along X in all of them. The state left at the end is then compared
 * with that of an undisturbed walk.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CollisionTestWorld.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"

using namespace CollisionTest;

namespace
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Inf = std::numeric_limits<float>::infinity();
	constexpr float FrameTime = 1.0f / 60.0f;

	// A character standing on a wide floor, possessed by a local player's controller.
	struct FBadInputCharacter
	{
		// The floor comes first so the character has ground to stand on, with its top at -50 + 50
		// = 0. The controller is logged in and given its local player before it possesses the
		// character, so the yaw, pitch and roll cases have a control rotation they could spoil.
		FBadInputCharacter()
		{
			SpawnBox(World, FVector(0.0f, 0.0f, -50.0f), FVector(5000.0f, 5000.0f, 50.0f));
			FString Error;
			Controller = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
			World->GetAuthGameMode()->PostLogin(Controller);
			Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("TestLocalPlayer"))));
			Character = World->SpawnActor<ACharacter>(FVector(0.0f, 0.0f, 90.0f), FRotator::ZeroRotator);
			Controller->Possess(Character);
			Movement = Character->GetCharacterMovement();
		}

		FTestWorld World;
		APlayerController* Controller = nullptr;
		ACharacter* Character = nullptr;
		UCharacterMovementComponent* Movement = nullptr;
	};
}

TEST(CharacterMovementBadInput, NonFiniteInputIsIgnored)
{
	struct FCase
	{
		const char* Name;
		void (*Apply)(FBadInputCharacter& Test);
	};
	const FCase Cases[] = {
		{ "NaN direction", [](FBadInputCharacter& Test) { Test.Character->AddMovementInput(FVector(NaN, 0.0f, 0.0f)); } },
		{ "NaN scale", [](FBadInputCharacter& Test) { Test.Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), NaN); } },
		{ "infinite scale", [](FBadInputCharacter& Test) { Test.Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), Inf); } },
		{ "infinite direction, zero scale", [](FBadInputCharacter& Test) { Test.Character->AddMovementInput(FVector(Inf, 0.0f, 0.0f), 0.0f, true); } },
		{ "NaN input vector", [](FBadInputCharacter& Test) { Test.Movement->AddInputVector(FVector(0.0f, NaN, 0.0f)); } },
		{ "NaN yaw", [](FBadInputCharacter& Test) { Test.Character->AddControllerYawInput(NaN); } },
		{ "infinite pitch", [](FBadInputCharacter& Test) { Test.Character->AddControllerPitchInput(-Inf); } },
		{ "NaN roll", [](FBadInputCharacter& Test) { Test.Character->AddControllerRollInput(NaN); } },
		{ "NaN launch", [](FBadInputCharacter& Test) { Test.Character->LaunchCharacter(FVector(0.0f, 0.0f, NaN), false, false); } },
		{ "infinite launch", [](FBadInputCharacter& Test) { Test.Character->LaunchCharacter(FVector(Inf, 0.0f, 500.0f), true, true); } },
		{ "input summed past the float range", [](FBadInputCharacter& Test) {
			 // Either vector is finite by itself, but the sum of 6e38 exceeds the float maximum of
			 // about 3.4e38 and becomes infinite. Checking the arguments of a single call cannot
			 // catch this; the accumulated input has to be checked too.
			 Test.Character->AddMovementInput(FVector(3e38f, 0.0f, 0.0f));
			 Test.Character->AddMovementInput(FVector(3e38f, 0.0f, 0.0f));
		 } },
		{ "NaN velocity", [](FBadInputCharacter& Test) { Test.Movement->Velocity = FVector(NaN, 0.0f, 0.0f); } },
		{ "infinite velocity", [](FBadInputCharacter& Test) { Test.Movement->Velocity = FVector(0.0f, 0.0f, -Inf); } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FBadInputCharacter Test;
		const FRotator StartRotation = Test.Controller->GetControlRotation();
		// The bad input comes with sound input for a while; the character keeps walking on the sound part.
		for (int32 Frame = 0; Frame < 60; ++Frame)
		{
			if (Frame < 10)
			{
				Case.Apply(Test);
			}
			Test.Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f));
			Test.World.Tick(FrameTime);
			if (Test.Character->GetActorLocation().ContainsNaN())
			{
				// One report is enough, since a location that is NaN would fail again in the
				// frames that follow.
				ADD_FAILURE() << "NaN location at frame " << Frame;
				break;
			}
		}
		EXPECT_FALSE(Test.Movement->Velocity.ContainsNaN());
		EXPECT_FALSE(Test.Character->GetActorRotation().ContainsNaN());
		EXPECT_EQ(Test.Controller->GetControlRotation(), StartRotation);
		// This also catches a launch accepted in part: an upward speed of 500 against gravity of
		// 980 stays airborne for about 1.02 s, longer than the frames that remain.
		EXPECT_TRUE(Test.Movement->IsMovingOnGround());
		// A full second of walking covers several hundred units, so 50 tolerates some lost
		// progress but not a character that stopped.
		EXPECT_GT(Test.Character->GetActorLocation().X, 50.0f);
		EXPECT_NEAR(Test.Character->GetActorLocation().Y, 0.0f, 1e-3f);
	}
}
