#include <gtest/gtest.h>

#include <SDL.h>

#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "SDLInputPump.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SLeafWidget.h"

namespace
{
	void Push(SDL_Event Event)
	{
		ASSERT_EQ(SDL_PushEvent(&Event), 1);
	}

	void PushKeyDown(SDL_Scancode Scancode)
	{
		SDL_Event Event{};
		Event.type = SDL_KEYDOWN;
		Event.key.keysym.scancode = Scancode;
		Push(Event);
	}

	void PushText(const char* Utf8)
	{
		SDL_Event Event{};
		Event.type = SDL_TEXTINPUT;
		std::snprintf(Event.text.text, sizeof(Event.text.text), "%s", Utf8);
		Push(Event);
	}

	void PushLeftButton(bool bDown, int32 X, int32 Y)
	{
		SDL_Event Event{};
		Event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
		Event.button.button = SDL_BUTTON_LEFT;
		Event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
		Event.button.clicks = 1;
		Event.button.x = X;
		Event.button.y = Y;
		Push(Event);
	}
}

// The window's events reach the widgets over the viewport first; what a widget handles never reaches the game.
TEST(InputPump, WidgetsTakeTheirInputBeforeTheGame)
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
	Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("WidgetInputPlayer"))));

	FSlateApplication::Create();
	FSlateApplication& Slate = FSlateApplication::Get();
	Slate.SetViewportSize(FVector2D(320.0f, 200.0f));
	TSharedRef<SEditableTextBox> TextBox = SNew(SEditableTextBox);
	Slate.AddViewportContent(TextBox, 0);
	Slate.Tick(1.0f / 30.0f);
	FSDLInputPump Pump;

	// A click focuses the box; typed text (UTF-8, two bytes for the accent) and editing keys go to it.
	PushLeftButton(true, 160, 100);
	PushLeftButton(false, 160, 100);
	PushText("ab");
	PushKeyDown(SDL_SCANCODE_BACKSPACE);
	PushText("\xC3\xA9");
	PushKeyDown(SDL_SCANCODE_W);
	Pump.PumpEvents(Controller);

	EXPECT_EQ(TextBox->GetText().ToString(), FString(TEXT("a\u00E9")));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::LeftMouseButton));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::BackSpace));
	// The box has no use for a plain key going down: the game gets it.
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::W));

	FSlateApplication::Shutdown();
	World->DestroyWorld();
	SDL_Quit();
}

namespace
{
	/** Fills its slot and adds up the wheel steps it is sent. */
	class SWheelCounter : public SLeafWidget
	{
	public:
		SLATE_BEGIN_ARGS(SWheelCounter) {}
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs) {}

		virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
		{
			Steps += MouseEvent.GetWheelDelta();
			return FReply::Handled();
		}

		float Steps = 0.0f;

	protected:
		virtual FVector2D ComputeDesiredSize(float) const override { return FVector2D(10.0f, 10.0f); }
		virtual int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
			const FWidgetStyle&, bool) const override
		{
			return LayerId;
		}
	};
}

// The wheel reaches the widget under the cursor, with the window's steps; a flipped wheel counts the other way.
TEST(InputPump, TheMouseWheelReachesTheWidgetUnderTheCursor)
{
	ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
	FSlateApplication::Create();
	FSlateApplication& Slate = FSlateApplication::Get();
	Slate.SetViewportSize(FVector2D(320.0f, 200.0f));
	TSharedRef<SWheelCounter> Counter = SNew(SWheelCounter);
	Slate.AddViewportContent(Counter, 0);
	Slate.Tick(1.0f / 30.0f);
	FSDLInputPump Pump;

	for (const auto& [Y, Direction] : { std::pair<int32, uint32>(2, SDL_MOUSEWHEEL_NORMAL), std::pair<int32, uint32>(1, SDL_MOUSEWHEEL_FLIPPED) })
	{
		SDL_Event Event{};
		Event.type = SDL_MOUSEWHEEL;
		Event.wheel.y = Y;
		Event.wheel.direction = Direction;
		Push(Event);
	}
	Pump.PumpEvents(nullptr);
	EXPECT_EQ(Counter->Steps, 1.0f);

	FSlateApplication::Shutdown();
	SDL_Quit();
}

// Setting an input mode gives its widget the keyboard, and the game mode gives it back to the game.
TEST(InputPump, InputModesMoveTheKeyboardBetweenAWidgetAndTheGame)
{
	ProcessNewlyLoadedUObjects();
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	World->SetGameMode(FString());
	World->InitializeActorsForPlay(FString());
	World->BeginPlay();
	FString Error;
	APlayerController* Controller = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
	ASSERT_NE(Controller, nullptr);
	FSlateApplication::Create();
	TSharedRef<SEditableTextBox> TextBox = SNew(SEditableTextBox);
	FSlateApplication::Get().AddViewportContent(TextBox, 0);

	// Only a player of this machine moves this machine's keyboard.
	Controller->SetInputMode(FInputModeUIOnly().SetWidgetToFocus(TextBox));
	EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget(), nullptr);
	Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("InputModePlayer"))));
	Controller->SetInputMode(FInputModeUIOnly().SetWidgetToFocus(TextBox).SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock));
	EXPECT_EQ(Controller->GetInputMode(), EInputModeKind::UIOnly);
	EXPECT_EQ(Controller->GetMouseLockMode(), EMouseLockMode::DoNotLock);
	EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget(), TSharedPtr<SWidget>(TextBox->GetEditableText()));
	Controller->SetInputMode(FInputModeGameOnly());
	EXPECT_EQ(Controller->GetInputMode(), EInputModeKind::GameOnly);
	EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget(), nullptr);

	FSlateApplication::Shutdown();
	World->DestroyWorld();
}
