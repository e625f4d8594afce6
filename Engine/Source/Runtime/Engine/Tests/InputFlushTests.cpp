#include <gtest/gtest.h>

#include "Components/InputComponent.h"
#include "EngineTestWorld.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "InputCoreTypes.h"
#include "InputTestPawn.h"

namespace
{
	// A local player's controller possessing an input test pawn (Jump on SpaceBar), with a component on top of the
	// stack whose binding of FlushKey flushes the controller's pressed keys.
	struct FFlushFixture
	{
		explicit FFlushFixture(const FKey& FlushKey)
		{
			FString Error;
			Controller = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
			World->GetAuthGameMode()->PostLogin(Controller);
			Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("TestLocalPlayer"))));
			Pawn = World->SpawnActor<AInputTestPawn>(FVector::ZeroVector, FRotator::ZeroRotator);
			Controller->Possess(Pawn);
			Controller->PlayerInput->ActionMappings.Reset();
			Controller->PlayerInput->AddActionMapping(FInputActionKeyMapping(FName(TEXT("Jump")), EKeys::SpaceBar));
			UInputComponent* Flusher = NewObject<UInputComponent>(Controller, FName(TEXT("Flusher")));
			FInputKeyBinding& Binding = Flusher->BindKey(FlushKey, IE_Pressed, Pawn, &AInputTestPawn::JumpPressed);
			Binding.bConsumeInput = false;
			Binding.KeyDelegate.GetDelegateForManualSet().BindLambda([this] {
				Pawn->Log.Add(TEXT("flush"));
				Controller->FlushPressedKeys();
			});
			Controller->PushInputComponent(Flusher);
		}

		void Send(const FKey& Key, EInputEvent Event) { Controller->InputKey(Key, Event, Event == IE_Released ? 0.0f : 1.0f, false); }
		void Tick() { World.Tick(1.0f / 30.0f); }
		int32 Count(const TCHAR* Entry) const { return Pawn->Log.FilterByPredicate([Entry](const FString& Logged) { return Logged == Entry; }).Num(); }

		FTestWorld World;
		APlayerController* Controller = nullptr;
		AInputTestPawn* Pawn = nullptr;
	};
}

// Flushing from inside a binding releases the held keys once: their released bindings fire in the next frame, and
// the real key-up that follows later fires nothing more.
TEST(InputFlush, FlushInsideABindingReleasesHeldKeysOnce)
{
	struct FCase
	{
		const char* Name;
		FKey FlushKey;
		bool bReleaseInFirstFrame;
	};
	const FCase Cases[] = {
		{ "another key flushes", EKeys::E, false },
		{ "the jump key itself flushes", EKeys::SpaceBar, false },
		{ "the jump key flushes after its key-up arrived", EKeys::SpaceBar, true },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FFlushFixture Fixture(Case.FlushKey);
		Fixture.Send(EKeys::SpaceBar, IE_Pressed);
		if (Case.FlushKey != EKeys::SpaceBar)
		{
			Fixture.Send(Case.FlushKey, IE_Pressed);
		}
		if (Case.bReleaseInFirstFrame)
		{
			Fixture.Send(EKeys::SpaceBar, IE_Released);
		}
		Fixture.Tick();
		EXPECT_EQ(Fixture.Count(TEXT("flush")), 1);
		EXPECT_EQ(Fixture.Count(TEXT("pawn jump pressed")), 1);
		EXPECT_FALSE(Fixture.Controller->IsInputKeyDown(EKeys::SpaceBar));
		EXPECT_FALSE(Fixture.Controller->IsInputKeyDown(Case.FlushKey));

		Fixture.Tick();
		EXPECT_EQ(Fixture.Count(TEXT("pawn jump released")), 1);

		// The device's repeat and key-up of the keys it still held.
		if (!Case.bReleaseInFirstFrame)
		{
			Fixture.Send(EKeys::SpaceBar, IE_Repeat);
			Fixture.Send(EKeys::SpaceBar, IE_Released);
		}
		if (Case.FlushKey != EKeys::SpaceBar)
		{
			Fixture.Send(Case.FlushKey, IE_Released);
		}
		Fixture.Tick();
		Fixture.Tick();
		EXPECT_EQ(Fixture.Count(TEXT("pawn jump released")), 1);
		EXPECT_EQ(Fixture.Count(TEXT("flush")), 1);

		// The keys work as before once they come down again.
		Fixture.Pawn->Log.Reset();
		Fixture.Send(EKeys::SpaceBar, IE_Pressed);
		Fixture.Tick();
		EXPECT_EQ(Fixture.Count(TEXT("pawn jump pressed")), 1);
		EXPECT_TRUE(Fixture.Controller->IsInputKeyDown(EKeys::SpaceBar) || Case.FlushKey == EKeys::SpaceBar);
		Fixture.Send(EKeys::SpaceBar, IE_Released);
		Fixture.Tick();
		EXPECT_EQ(Fixture.Count(TEXT("pawn jump released")), 1);
	}
}
