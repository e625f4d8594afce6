#include <gtest/gtest.h>

#include <SDL.h>

#include "CoreGlobals.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "SDLInputPump.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	void Push(SDL_Event Event)
	{
		ASSERT_EQ(SDL_PushEvent(&Event), 1);
	}

	void PushKey(SDL_Scancode Scancode, bool bDown, bool bRepeat = false)
	{
		SDL_Event Event{};
		Event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
		Event.key.keysym.scancode = Scancode;
		Event.key.repeat = bRepeat ? 1 : 0;
		Push(Event);
	}
}

// Events as SDL queues them for a window become the local player's keys, buttons and axes.
TEST(InputPump, PlatformEventsBecomeTheLocalPlayersInput)
{
	ProcessNewlyLoadedUObjects();
	ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	World->SetGameMode(FString());
	World->InitializeActorsForPlay(FString());
	World->BeginPlay();
	FString Error;
	APlayerController* Controller = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
	ASSERT_NE(Controller, nullptr);
	Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("PumpTestPlayer"))));
	FInputAxisProperties StickProperties;
	StickProperties.DeadZone = 0.25f;
	Controller->PlayerInput->SetAxisProperties(EKeys::Gamepad_LeftX, StickProperties);
	Controller->PlayerInput->SetAxisProperties(EKeys::Gamepad_LeftY, StickProperties);
	FSDLInputPump Pump;

	PushKey(SDL_SCANCODE_W, true);
	PushKey(SDL_SCANCODE_SPACE, true);
	PushKey(SDL_SCANCODE_SPACE, false);
	SDL_Event Event{};
	Event.type = SDL_MOUSEBUTTONDOWN;
	Event.button.button = SDL_BUTTON_LEFT;
	Event.button.clicks = 1;
	Push(Event);
	for (int32 Sample = 0; Sample < 2; ++Sample)
	{
		Event = SDL_Event{};
		Event.type = SDL_MOUSEMOTION;
		Event.motion.xrel = 5;
		Event.motion.yrel = 3;
		Push(Event);
	}
	Event = SDL_Event{};
	Event.type = SDL_MOUSEWHEEL;
	Event.wheel.y = 1;
	Push(Event);
	Event = SDL_Event{};
	Event.type = SDL_CONTROLLERAXISMOTION;
	Event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
	Event.caxis.value = -32767;
	Push(Event);
	Event = SDL_Event{};
	Event.type = SDL_CONTROLLERAXISMOTION;
	Event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
	Event.caxis.value = 4000;
	Push(Event);
	Event = SDL_Event{};
	Event.type = SDL_CONTROLLERBUTTONDOWN;
	Event.cbutton.button = SDL_CONTROLLER_BUTTON_A;
	Push(Event);
	Pump.PumpEvents(Controller);

	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::W));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::SpaceBar));
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::LeftMouseButton));
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::Gamepad_FaceButton_Bottom));
	World->Tick(LEVELTICK_All, 1.0f / 30.0f);
	EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::SpaceBar));
	EXPECT_TRUE(Controller->WasInputKeyJustReleased(EKeys::SpaceBar));
	// Raw values are the pump's; the values after axis properties depend on the project's config.
	const UPlayerInput* PlayerInput = Controller->PlayerInput;
	EXPECT_EQ(PlayerInput->GetRawKeyValue(EKeys::MouseX), 10.0f);
	// Screen Y grows downwards, the engine's mouse Y upwards.
	EXPECT_EQ(PlayerInput->GetRawKeyValue(EKeys::MouseY), -6.0f);
	EXPECT_EQ(PlayerInput->GetRawKeyValue(EKeys::MouseWheelAxis), 1.0f);
	EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::MouseScrollUp));
	// Stick up is positive; a small deflection is inside the dead zone.
	EXPECT_EQ(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftY), 1.0f);
	EXPECT_EQ(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftX), 0.0f);

	// A held key repeats without a second press, and its release comes through.
	PushKey(SDL_SCANCODE_W, true, true);
	PushKey(SDL_SCANCODE_W, false);
	Pump.PumpEvents(Controller);
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::W));
	World->Tick(LEVELTICK_All, 1.0f / 30.0f);
	EXPECT_FALSE(Controller->WasInputKeyJustPressed(EKeys::W));
	EXPECT_EQ(PlayerInput->GetRawKeyValue(EKeys::MouseX), 0.0f);

	// In UI-only mode the devices do not reach the game.
	Controller->SetInputMode(FInputModeUIOnly());
	PushKey(SDL_SCANCODE_E, true);
	Pump.PumpEvents(Controller);
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::E));
	Controller->SetInputMode(FInputModeGameOnly());

	// Closing the window asks the engine to exit.
	EXPECT_FALSE(IsEngineExitRequested());
	Event = SDL_Event{};
	Event.type = SDL_QUIT;
	Push(Event);
	Pump.PumpEvents(Controller);
	EXPECT_TRUE(IsEngineExitRequested());

	World->DestroyWorld();
	SDL_Quit();
}
