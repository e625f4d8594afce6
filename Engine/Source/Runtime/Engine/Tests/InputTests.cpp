/*
 * Feeds key, axis and mouse events to a local player's controller and checks what reaches the
 * bound handlers. Events change the key state as they arrive, while bindings and axis handlers are
 * checked after a world tick, so the tests send first, then tick, then read the logs. The fixture
 * builds a fresh world, controller and pawn for a test or table row, which keeps held keys and
 * mappings from leaking between them. Priority, consuming, blocking, chords and pausing decide
 * which input component on the controller's stack gets to react.
 */
#include <gtest/gtest.h>

#include "Components/InputComponent.h"
#include "EngineTestWorld.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "InputCoreTypes.h"
#include "InputTestPawn.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/ConfigCacheIni.h"

namespace
{
	// These must equal the names AInputTestPawn binds, or the mappings would reach no handler.
	const FName JumpAction(TEXT("Jump"));
	const FName ForwardAxis(TEXT("MoveForward"));

	// A world with a local player's controller possessing an input test pawn; Jump is SpaceBar, MoveForward W/S.
	struct FInputFixture
	{
		// The controller gets its local player before it possesses the pawn, because the pawn's
		// bindings are set up when a local player's controller takes it over.
		FInputFixture()
		{
			FString Error;
			Controller = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
			World->GetAuthGameMode()->PostLogin(Controller);
			Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("TestLocalPlayer"))));
			Pawn = World->SpawnActor<AInputTestPawn>(FVector::ZeroVector, FRotator::ZeroRotator);
			Controller->Possess(Pawn);
			UPlayerInput* Input = Controller->PlayerInput;
			// Clears the mappings the player input already holds, so that the three added below
			// are the whole set and the expected sums do not depend on project settings.
			Input->ActionMappings.Reset();
			Input->AxisMappings.Reset();
			Input->AddActionMapping(FInputActionKeyMapping(JumpAction, EKeys::SpaceBar));
			Input->AddAxisMapping(FInputAxisKeyMapping(ForwardAxis, EKeys::W, 1.0f));
			// The negative scale makes S oppose W: with both held the axis is 1 - 1 = 0.
			Input->AddAxisMapping(FInputAxisKeyMapping(ForwardAxis, EKeys::S, -1.0f));
		}

		// This does not run bindings itself; a test has to call Tick before it looks for their
		// effects.
		void Press(const FKey& Key) { Controller->InputKey(Key, IE_Pressed, 1.0f, false); }
		void Release(const FKey& Key) { Controller->InputKey(Key, IE_Released, 0.0f, false); }
		void Tick() { World.Tick(1.0f / 30.0f); }

		// A component on the controller's stack that logs its SpaceBar press under its name.
		UInputComponent* PushLoggingComponent(const TCHAR* Name, int32 Priority, TArray<FString>& Log)
		{
			UInputComponent* Component = NewObject<UInputComponent>(Controller, FName(Name));
			Component->Priority = Priority;
			// BindKey wants an object and a method, but the manual delegate set below replaces
			// them, so this binding logs the component's name instead of calling JumpPressed.
			FInputKeyBinding& Binding = Component->BindKey(EKeys::SpaceBar, IE_Pressed, Pawn, &AInputTestPawn::JumpPressed);
			const FString Entry = FString(Name);
			// Log is captured by reference and must outlive the ticks that fire the binding. Entry
			// is captured by value because the local string ends with this call.
			Binding.KeyDelegate.GetDelegateForManualSet().BindLambda([&Log, Entry] { Log.Add(Entry); });
			// Bound without a handler, so that the key's value can be read back with
			// GetAxisKeyValue.
			Component->BindAxisKey(EKeys::W);
			Controller->PushInputComponent(Component);
			return Component;
		}

		// Controller and Pawn live in this world, so neither pointer may be used once the fixture
		// is gone.
		FTestWorld World;
		APlayerController* Controller = nullptr;
		AInputTestPawn* Pawn = nullptr;
	};
}

// Possessing the same pawn again must build a new input component; keeping the old one could leave
// the pawn deaf or with doubled bindings.
TEST(Input, APawnPossessedAgainGetsFreshInputAndKeepsReacting)
{
	FInputFixture Fixture;
	UInputComponent* First = Fixture.Pawn->InputComponent;
	ASSERT_NE(First, nullptr);
	Fixture.Controller->UnPossess();
	Fixture.Controller->Possess(Fixture.Pawn);
	ASSERT_NE(Fixture.Pawn->InputComponent, nullptr);
	EXPECT_NE(Fixture.Pawn->InputComponent, First);
	Fixture.Pawn->Log.Reset();
	Fixture.Press(EKeys::SpaceBar);
	Fixture.Tick();
	// Comparing the whole log also catches a binding that fires twice.
	EXPECT_EQ(Fixture.Pawn->Log, TArray<FString>({ TEXT("pawn jump pressed") }));
}

TEST(Input, KeysKnowTheirDisplayNamesAndKinds)
{
	struct FCase
	{
		FKey Key;
		const TCHAR* LongName;
		const TCHAR* ShortName;
		bool bGamepad;
		bool bMouseButton;
		bool bAxis;
	};
	const FCase Cases[] = {
		{ EKeys::SpaceBar, TEXT("Space Bar"), TEXT("Space"), false, false, false },
		{ EKeys::W, TEXT("W"), TEXT("W"), false, false, false },
		{ EKeys::LeftControl, TEXT("Left Ctrl"), TEXT("Ctrl"), false, false, false },
		{ EKeys::Escape, TEXT("Escape"), TEXT("Esc"), false, false, false },
		{ EKeys::Zero, TEXT("0"), TEXT("0"), false, false, false },
		{ EKeys::LeftMouseButton, TEXT("Left Mouse Button"), TEXT("LMB"), false, true, false },
		{ EKeys::MouseX, TEXT("Mouse X"), TEXT("Mouse X"), false, false, true },
		{ EKeys::MouseWheelAxis, TEXT("Mouse Wheel Axis"), TEXT("Mouse Wheel Axis"), false, false, true },
		{ EKeys::Gamepad_LeftY, TEXT("Gamepad Left Thumbstick Y-Axis"), TEXT("Gamepad Left Y"), true, false, true },
		{ EKeys::Gamepad_FaceButton_Bottom, TEXT("Gamepad Face Button Bottom"), TEXT("Gamepad Face Button Bottom"), true, false, false },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Key.ToString()));
		EXPECT_TRUE(Case.Key.IsValid());
		EXPECT_EQ(Case.Key.GetDisplayName().ToString(), FString(Case.LongName));
		// False asks for the short name, which for keys such as W and Mouse X is expected to equal
		// the long one.
		EXPECT_EQ(Case.Key.GetDisplayName(false).ToString(), FString(Case.ShortName));
		EXPECT_EQ(Case.Key.IsGamepadKey(), Case.bGamepad);
		EXPECT_EQ(Case.Key.IsMouseButton(), Case.bMouseButton);
		EXPECT_EQ(Case.Key.IsAxis1D(), Case.bAxis);
	}
	// Names compare as the engine's names do, without case.
	EXPECT_EQ(FKey(TEXT("spacebar")), EKeys::SpaceBar);
	// An unknown key is not valid but still shows its name.
	const FKey Unknown(TEXT("NoSuchKey"));
	EXPECT_FALSE(Unknown.IsValid());
	EXPECT_FALSE(Unknown.IsGamepadKey());
	EXPECT_EQ(Unknown.GetDisplayName().ToString(), FString(TEXT("NoSuchKey")));
	EXPECT_FALSE(EKeys::Invalid.IsValid());
}

TEST(Input, PressAndReleaseInOneFrameFireEachBindingOnceInOrder)
{
	FInputFixture Fixture;
	// A second setup call would bind the action twice and double the log entries counted below.
	ASSERT_EQ(Fixture.Pawn->SetupCalls, 1);
	Fixture.Press(EKeys::SpaceBar);
	Fixture.Release(EKeys::SpaceBar);
	// Already up before any tick, although the press has not been handled yet; the tick must still
	// deliver both events.
	EXPECT_FALSE(Fixture.Controller->IsInputKeyDown(EKeys::SpaceBar));
	Fixture.Tick();
	ASSERT_EQ(Fixture.Pawn->Log.Num(), 2);
	EXPECT_EQ(Fixture.Pawn->Log[0], FString(TEXT("pawn jump pressed")));
	EXPECT_EQ(Fixture.Pawn->Log[1], FString(TEXT("pawn jump released")));
	// Both hold at once, since they describe what happened during the frame and not whether the
	// key is down now.
	EXPECT_TRUE(Fixture.Controller->WasInputKeyJustPressed(EKeys::SpaceBar));
	EXPECT_TRUE(Fixture.Controller->WasInputKeyJustReleased(EKeys::SpaceBar));

	// Nothing arrives in the next frame: nothing fires and the key is no longer just pressed.
	Fixture.Tick();
	EXPECT_EQ(Fixture.Pawn->Log.Num(), 2);
	EXPECT_FALSE(Fixture.Controller->WasInputKeyJustPressed(EKeys::SpaceBar));
	EXPECT_FALSE(Fixture.Controller->WasInputKeyJustReleased(EKeys::SpaceBar));
}

TEST(Input, KeyDownFollowsPressAndReleaseAndFlushReleasesHeldKeys)
{
	FInputFixture Fixture;
	APlayerController* Controller = Fixture.Controller;
	Fixture.Press(EKeys::SpaceBar);
	Fixture.Press(EKeys::W);
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::SpaceBar));
	Fixture.Tick();
	// The second tick brings no new event, which turns the keys from just pressed into merely
	// held.
	Fixture.Tick();
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::W));
	EXPECT_FALSE(Controller->WasInputKeyJustPressed(EKeys::W));
	EXPECT_EQ(Controller->GetInputAxisValue(ForwardAxis), 1.0f);
	EXPECT_EQ(Fixture.Pawn->ForwardValues.Last(), 1.0f);

	Controller->FlushPressedKeys();
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::SpaceBar));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::W));
	// The controller's axis value drops at once, while the pawn's handler hears of it in the next
	// tick.
	EXPECT_EQ(Controller->GetInputAxisValue(ForwardAxis), 0.0f);
	Fixture.Tick();
	// The flushed press ends with its released binding, and the axis returns to rest.
	ASSERT_EQ(Fixture.Pawn->Log.Num(), 2);
	// Entry 0 is the press from the first tick, so the flush added exactly one entry.
	EXPECT_EQ(Fixture.Pawn->Log[1], FString(TEXT("pawn jump released")));
	EXPECT_TRUE(Controller->WasInputKeyJustReleased(EKeys::W));
	EXPECT_EQ(Fixture.Pawn->ForwardValues.Last(), 0.0f);

	// A key released that was never held is still a released event, and leaves nothing down.
	Fixture.Release(EKeys::Tab);
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::Tab));
}

TEST(Input, ConsumingAndBlockingStopLowerComponentsByPriority)
{
	struct FCase
	{
		bool bUpperConsumes;
		bool bUpperBlocks;
		const TCHAR* Expected;
	};
	// With neither flag set the press passes through all three receivers. Blocking stops it after
	// High even when High does not consume it.
	const FCase Cases[] = {
		{ true, false, TEXT("High") },
		{ false, false, TEXT("High,Low,pawn") },
		{ false, true, TEXT("High") },
		{ true, true, TEXT("High") },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Expected));
		FInputFixture Fixture;
		TArray<FString> Log;
		// Pushed first but of higher priority, so it stays on top of the one pushed after it.
		UInputComponent* High = Fixture.PushLoggingComponent(TEXT("High"), 10, Log);
		UInputComponent* Low = Fixture.PushLoggingComponent(TEXT("Low"), 0, Log);
		High->KeyBindings[0].bConsumeInput = Case.bUpperConsumes;
		High->bBlockInput = Case.bUpperBlocks;
		// Low's bindings and High's axis binding are kept from consuming, so the two flags of the
		// case alone decide what gets past High. A consumed W would also make the axis values
		// below read differently.
		Low->KeyBindings[0].bConsumeInput = false;
		Low->AxisKeyBindings[0].bConsumeInput = false;
		High->AxisKeyBindings[0].bConsumeInput = false;

		Fixture.Press(EKeys::SpaceBar);
		Fixture.Press(EKeys::W);
		Fixture.Tick();
		// The pawn writes to a log of its own, so its press is copied over after the tick. Its
		// place at the end of the joined text comes from this step and not from the order of the
		// calls.
		for (const FString& Entry : Fixture.Pawn->Log)
		{
			if (Entry == TEXT("pawn jump pressed"))
			{
				Log.Add(TEXT("pawn"));
			}
		}
		EXPECT_EQ(FString::Join(Log, TEXT(",")), FString(Case.Expected));
		// Axis values below a block read as zero; above it they read the key.
		EXPECT_EQ(High->GetAxisKeyValue(EKeys::W), 1.0f);
		EXPECT_EQ(Low->GetAxisKeyValue(EKeys::W), Case.bUpperBlocks ? 0.0f : 1.0f);
		// Handlers below a block are not called at all.
		ASSERT_EQ(Fixture.Pawn->ForwardValues.IsEmpty(), Case.bUpperBlocks);
		// Last needs a non-empty array, and a blocked pawn has received no values.
		if (!Case.bUpperBlocks)
		{
			EXPECT_EQ(Fixture.Pawn->ForwardValues.Last(), 1.0f);
		}
	}
}

// Takes mappings from config text through the settings object into the player input, then checks
// the sums they produce.
TEST(Input, AxisMappingsFromConfigSumTheirKeysTimesScale)
{
	FInputFixture Fixture;
	const FString ConfigName(TEXT("InputTestsMappings"));
	// Passing true creates the entry in the config cache, and the text below fills it, so no file
	// on disk is needed.
	FConfigFile* File = GConfig->Find(ConfigName, true);
	ASSERT_NE(File, nullptr);
	// The plus sign appends to an array, giving two action mappings, four axis mappings and two
	// axis configs. Fields may be left out, as the second Jump does with its modifiers.
	File->ProcessInputFileContents(FString(TEXT(
		"[/Script/Engine.InputSettings]\n"
		"+ActionMappings=(ActionName=\"Jump\",bShift=False,bCtrl=False,bAlt=False,bCmd=False,Key=SpaceBar)\n"
		"+ActionMappings=(ActionName=\"Jump\",Key=Gamepad_FaceButton_Bottom)\n"
		"+AxisMappings=(AxisName=\"MoveForward\",Key=W,Scale=1.0)\n"
		"+AxisMappings=(AxisName=\"MoveForward\",Key=S,Scale=-1.0)\n"
		"+AxisMappings=(AxisName=\"MoveForward\",Key=Gamepad_LeftY,Scale=0.5)\n"
		"+AxisMappings=(AxisName=\"Turn\",Key=MouseX,Scale=2.0)\n"
		"+AxisConfig=(AxisKeyName=\"Gamepad_LeftY\",AxisProperties=(DeadZone=0.25,Sensitivity=1.0,Exponent=1.0))\n"
		"+AxisConfig=(AxisKeyName=\"MouseX\",AxisProperties=(DeadZone=0.0,Sensitivity=0.5))\n")),
		ConfigName + TEXT(".ini"));
	// A separate object receives the values, so the class's default settings are not the target of
	// the load.
	UInputSettings* Settings = NewObject<UInputSettings>();
	Settings->LoadConfig(nullptr, *ConfigName);
	ASSERT_EQ(Settings->ActionMappings.Num(), 2);
	ASSERT_EQ(Settings->AxisMappings.Num(), 4);
	EXPECT_EQ(Settings->ActionMappings[1].Key, EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_EQ(Settings->AxisMappings[1].Scale, -1.0f);

	UPlayerInput* Input = Fixture.Controller->PlayerInput;
	// Assigning replaces the fixture's own mappings; adding to them would count W and S twice.
	Input->ActionMappings = Settings->ActionMappings;
	Input->AxisMappings = Settings->AxisMappings;
	ASSERT_EQ(Settings->AxisConfig.Num(), 2);
	for (const FInputAxisConfigEntry& Entry : Settings->AxisConfig)
	{
		Input->SetAxisProperties(FKey(Entry.AxisKeyName), Entry.AxisProperties);
	}
	UInputComponent* Component = Fixture.Controller->InputComponent;
	// No handler is given; the test reads the value from the component instead.
	Component->BindAxis(FName(TEXT("Turn")));

	struct FStep
	{
		TArray<FKey> Press;
		TArray<FKey> Release;
		float Stick;
		float Expected;
	};
	// Keys stay held from one step to the next. Step two has W and S down, 1 - 1 = 0. Step three
	// has only S, and the stick gives (0.5 - 0.25) / 0.75 = 0.333, negated and halved to -0.167,
	// so the sum is -1.167. In step four the full stick gives 1 * 0.5 = 0.5, and in the last 0.2
	// lies inside the dead zone and gives 0.
	const FStep Steps[] = {
		{ { EKeys::W }, {}, 0.0f, 1.0f },
		{ { EKeys::S }, {}, 0.0f, 0.0f },
		// The stick's dead zone of 0.25 is taken off and the rest rescaled before the mapping's scale.
		{ {}, { EKeys::W }, -0.5f, -1.0f - (0.25f / 0.75f) * 0.5f },
		{ {}, { EKeys::S }, 1.0f, 0.5f },
		{ {}, {}, 0.2f, 0.0f },
	};
	for (const FStep& Step : Steps)
	{
		for (const FKey& Key : Step.Press)
		{
			Fixture.Press(Key);
		}
		for (const FKey& Key : Step.Release)
		{
			Fixture.Release(Key);
		}
		Fixture.Controller->InputAxis(EKeys::Gamepad_LeftY, Step.Stick, 1.0f / 30.0f, 1, true);
		Fixture.Tick();
		EXPECT_FLOAT_EQ(Fixture.Pawn->ForwardValues.Last(), Step.Expected);
		EXPECT_FLOAT_EQ(Fixture.Controller->GetInputAxisValue(ForwardAxis), Step.Expected);
	}

	// Mouse motion is a delta: samples of one frame add up (then sensitivity 0.5 and scale 2), and a frame without
	// any reads zero.
	Fixture.Controller->InputAxis(EKeys::MouseX, 3.0f, 1.0f / 30.0f, 1, false);
	Fixture.Controller->InputAxis(EKeys::MouseX, 4.0f, 1.0f / 30.0f, 1, false);
	Fixture.Tick();
	// (3 + 4) * 0.5 * 2 = 7.
	EXPECT_FLOAT_EQ(Component->GetAxisValue(FName(TEXT("Turn"))), 7.0f);
	Fixture.Tick();
	EXPECT_FLOAT_EQ(Component->GetAxisValue(FName(TEXT("Turn"))), 0.0f);
	// A sample that is not a number is refused rather than summed.
	EXPECT_FALSE(Fixture.Controller->InputAxis(EKeys::MouseX, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1, false));

	// The gamepad button is a second key of the same action.
	Fixture.Controller->InputKey(EKeys::Gamepad_FaceButton_Bottom, IE_Pressed, 1.0f, true);
	Fixture.Tick();
	ASSERT_FALSE(Fixture.Pawn->Log.IsEmpty());
	EXPECT_EQ(Fixture.Pawn->Log.Last(), FString(TEXT("pawn jump pressed")));
}

TEST(Input, EnabledActorsAndModifiersAndPause)
{
	FInputFixture Fixture;
	APlayerController* Controller = Fixture.Controller;
	AActor* Listener = Fixture.World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	// Gives the actor an input component and puts it on the controller's stack, so the bindings
	// below have somewhere to go.
	Listener->EnableInput(Controller);
	ASSERT_NE(Listener->InputComponent, nullptr);
	TArray<FString> Log;
	// The second chord argument requires Shift. The method named here is replaced by the lambda
	// below, so the pawn's log grows only through the pawn's own bindings.
	FInputKeyBinding& ShiftJump = Listener->InputComponent->BindKey(FInputChord(EKeys::SpaceBar, true), IE_Pressed, Fixture.Pawn, &AInputTestPawn::JumpPressed);
	ShiftJump.KeyDelegate.GetDelegateWithKeyForManualSet().BindLambda([&Log](FKey Key) { Log.Add(TEXT("shift ") + Key.ToString()); });

	// Without Shift the chord does not match, so the pawn below gets the key.
	Fixture.Press(EKeys::SpaceBar);
	Fixture.Tick();
	Fixture.Release(EKeys::SpaceBar);
	Fixture.Tick();
	EXPECT_TRUE(Log.IsEmpty());
	// One press and one release, both from the pawn.
	EXPECT_EQ(Fixture.Pawn->Log.Num(), 2);
	Fixture.Press(EKeys::LeftShift);
	Fixture.Press(EKeys::SpaceBar);
	Fixture.Tick();
	ASSERT_EQ(Log.Num(), 1);
	EXPECT_EQ(Log[0], FString(TEXT("shift SpaceBar")));
	// The enabled actor is above the pawn and consumed the key.
	EXPECT_EQ(Fixture.Pawn->Log.Num(), 2);

	// No particular controller is named, and the listener is still expected to stop receiving
	// keys.
	Listener->DisableInput(nullptr);
	// Space is still down from the chord, so it is released before it can be pressed anew. Both
	// events fall into one frame and raise the pawn's log from 2 to 4, even though Shift is still
	// held.
	Fixture.Release(EKeys::SpaceBar);
	Fixture.Press(EKeys::SpaceBar);
	Fixture.Tick();
	EXPECT_EQ(Log.Num(), 1);
	EXPECT_EQ(Fixture.Pawn->Log.Num(), 4);

	// Paused, only bindings that run when paused fire; the key state still follows the keys.
	ASSERT_TRUE(UGameplayStatics::SetGamePaused(Fixture.World.Get(), true));
	Fixture.Release(EKeys::SpaceBar);
	Fixture.Tick();
	// The pawn's released binding is not marked to run while paused, so the count stays at 4.
	EXPECT_EQ(Fixture.Pawn->Log.Num(), 4);
	EXPECT_TRUE(Controller->WasInputKeyJustReleased(EKeys::SpaceBar));
}

// The position is available only once there is a viewport client and that client has been given a
// position, so the query is repeated after each of the two steps.
TEST(Input, MousePositionComesFromTheLocalPlayersViewport)
{
	FInputFixture Fixture;
	// Starting values that differ from the expected position, so a query that succeeds without
	// writing them is noticed.
	float X = -1.0f;
	float Y = -1.0f;
	EXPECT_FALSE(Fixture.Controller->GetMousePosition(X, Y));
	UGameViewportClient* Viewport = NewObject<UGameViewportClient>(Fixture.Controller->GetLocalPlayer());
	Fixture.Controller->GetLocalPlayer()->ViewportClient = Viewport;
	EXPECT_FALSE(Fixture.Controller->GetMousePosition(X, Y));
	Viewport->SetMousePosition(FVector2D(320.0f, 200.0f));
	ASSERT_TRUE(Fixture.Controller->GetMousePosition(X, Y));
	EXPECT_EQ(X, 320.0f);
	EXPECT_EQ(Y, 200.0f);
}
