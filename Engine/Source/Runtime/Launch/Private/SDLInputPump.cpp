/*
 * Turns SDL's queued events into engine input, one full drain of the queue per PumpEvents call.
 * HandleEvent deals with quitting, window events and controllers coming and going by itself,
 * offers the rest to the Slate widgets, and passes what they leave unhandled to the player
 * controller unless its mode is UI only. The free functions translate SDL codes into engine keys
 * and window pixels into viewport pixels. Open controllers and the held state of their triggers
 * persist between events, keyed by SDL's instance id. Once the queue is empty, the mouse capture
 * is brought in line with the input mode.
 */
#include "SDLInputPump.h"

#include <SDL.h>

#include "CoreGlobals.h"
#include "Containers/StringConv.h"
#include "Engine/GameEngine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "InputCoreTypes.h"

namespace
{
	// A trigger pulled further than this counts as its button being held.
	constexpr float TriggerPressThreshold = 0.5f;

	// Scancodes name physical key positions, not the characters printed on them, so bindings stay
	// in place on any keyboard layout: the key right of Tab is Q even where it types another
	// letter. The range tests rely on SDL numbering letters, F1 to F12 and digits without gaps. A
	// key with no counterpart gives EKeys::Invalid, which callers must check.
	FKey KeyFromScancode(SDL_Scancode Scancode)
	{
		if (Scancode >= SDL_SCANCODE_A && Scancode <= SDL_SCANCODE_Z)
		{
			// The distance from A picks the letter: SDL_SCANCODE_C is 2 further on and gives "C".
			// The trailing 0 ends the string.
			const TCHAR Letter[2] = { TCHAR(TEXT('A') + (Scancode - SDL_SCANCODE_A)), 0 };
			return FKey(Letter);
		}
		if (Scancode >= SDL_SCANCODE_F1 && Scancode <= SDL_SCANCODE_F12)
		{
			// F5 lies 4 after F1, hence the 1 added.
			return FKey(*FString::Printf(TEXT("F%d"), int32(Scancode - SDL_SCANCODE_F1) + 1));
		}
		// Zero comes last because SDL numbers the digit keys 1 to 9 and then 0. SDL_SCANCODE_5
		// gives index 4, which is Five.
		static const FKey Digits[] = { EKeys::One, EKeys::Two, EKeys::Three, EKeys::Four, EKeys::Five, EKeys::Six,
			EKeys::Seven, EKeys::Eight, EKeys::Nine, EKeys::Zero };
		if (Scancode >= SDL_SCANCODE_1 && Scancode <= SDL_SCANCODE_0)
		{
			return Digits[Scancode - SDL_SCANCODE_1];
		}
		// Same order as the digits above, zero last, to match SDL's keypad numbering.
		static const FKey PadDigits[] = { EKeys::NumPadOne, EKeys::NumPadTwo, EKeys::NumPadThree, EKeys::NumPadFour,
			EKeys::NumPadFive, EKeys::NumPadSix, EKeys::NumPadSeven, EKeys::NumPadEight, EKeys::NumPadNine, EKeys::NumPadZero };
		if (Scancode >= SDL_SCANCODE_KP_1 && Scancode <= SDL_SCANCODE_KP_0)
		{
			return PadDigits[Scancode - SDL_SCANCODE_KP_1];
		}
		switch (Scancode)
		{
		// Both Enter keys give the same engine key, so bindings cannot tell them apart.
		case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return EKeys::Enter;
		case SDL_SCANCODE_ESCAPE: return EKeys::Escape;
		case SDL_SCANCODE_BACKSPACE: return EKeys::BackSpace;
		case SDL_SCANCODE_TAB: return EKeys::Tab;
		case SDL_SCANCODE_SPACE: return EKeys::SpaceBar;
		case SDL_SCANCODE_MINUS: return EKeys::Hyphen;
		case SDL_SCANCODE_EQUALS: return EKeys::Equals;
		case SDL_SCANCODE_LEFTBRACKET: return EKeys::LeftBracket;
		case SDL_SCANCODE_RIGHTBRACKET: return EKeys::RightBracket;
		case SDL_SCANCODE_BACKSLASH: return EKeys::Backslash;
		case SDL_SCANCODE_SEMICOLON: return EKeys::Semicolon;
		case SDL_SCANCODE_APOSTROPHE: return EKeys::Apostrophe;
		case SDL_SCANCODE_GRAVE: return EKeys::Tilde;
		case SDL_SCANCODE_COMMA: return EKeys::Comma;
		case SDL_SCANCODE_PERIOD: return EKeys::Period;
		case SDL_SCANCODE_SLASH: return EKeys::Slash;
		case SDL_SCANCODE_CAPSLOCK: return EKeys::CapsLock;
		case SDL_SCANCODE_SCROLLLOCK: return EKeys::ScrollLock;
		case SDL_SCANCODE_PAUSE: return EKeys::Pause;
		case SDL_SCANCODE_INSERT: return EKeys::Insert;
		case SDL_SCANCODE_HOME: return EKeys::Home;
		case SDL_SCANCODE_PAGEUP: return EKeys::PageUp;
		case SDL_SCANCODE_DELETE: return EKeys::Delete;
		case SDL_SCANCODE_END: return EKeys::End;
		case SDL_SCANCODE_PAGEDOWN: return EKeys::PageDown;
		case SDL_SCANCODE_RIGHT: return EKeys::Right;
		case SDL_SCANCODE_LEFT: return EKeys::Left;
		case SDL_SCANCODE_DOWN: return EKeys::Down;
		case SDL_SCANCODE_UP: return EKeys::Up;
		case SDL_SCANCODE_NUMLOCKCLEAR: return EKeys::NumLock;
		case SDL_SCANCODE_KP_DIVIDE: return EKeys::Divide;
		case SDL_SCANCODE_KP_MULTIPLY: return EKeys::Multiply;
		case SDL_SCANCODE_KP_MINUS: return EKeys::Subtract;
		case SDL_SCANCODE_KP_PLUS: return EKeys::Add;
		case SDL_SCANCODE_KP_PERIOD: return EKeys::Decimal;
		case SDL_SCANCODE_LCTRL: return EKeys::LeftControl;
		case SDL_SCANCODE_LSHIFT: return EKeys::LeftShift;
		case SDL_SCANCODE_LALT: return EKeys::LeftAlt;
		case SDL_SCANCODE_LGUI: return EKeys::LeftCommand;
		case SDL_SCANCODE_RCTRL: return EKeys::RightControl;
		case SDL_SCANCODE_RSHIFT: return EKeys::RightShift;
		case SDL_SCANCODE_RALT: return EKeys::RightAlt;
		case SDL_SCANCODE_RGUI: return EKeys::RightCommand;
		default: return EKeys::Invalid;
		}
	}

	// Further buttons of a mouse give EKeys::Invalid, and callers drop them.
	FKey KeyFromMouseButton(uint8 Button)
	{
		switch (Button)
		{
		case SDL_BUTTON_LEFT: return EKeys::LeftMouseButton;
		case SDL_BUTTON_RIGHT: return EKeys::RightMouseButton;
		case SDL_BUTTON_MIDDLE: return EKeys::MiddleMouseButton;
		case SDL_BUTTON_X1: return EKeys::ThumbMouseButton;
		case SDL_BUTTON_X2: return EKeys::ThumbMouseButton2;
		default: return EKeys::Invalid;
		}
	}

	// SDL names the face buttons by letter and the engine by position, so A becomes the bottom
	// button and Y the top one.
	FKey KeyFromControllerButton(uint8 Button)
	{
		switch (Button)
		{
		case SDL_CONTROLLER_BUTTON_A: return EKeys::Gamepad_FaceButton_Bottom;
		case SDL_CONTROLLER_BUTTON_B: return EKeys::Gamepad_FaceButton_Right;
		case SDL_CONTROLLER_BUTTON_X: return EKeys::Gamepad_FaceButton_Left;
		case SDL_CONTROLLER_BUTTON_Y: return EKeys::Gamepad_FaceButton_Top;
		case SDL_CONTROLLER_BUTTON_BACK: return EKeys::Gamepad_Special_Left;
		case SDL_CONTROLLER_BUTTON_START: return EKeys::Gamepad_Special_Right;
		case SDL_CONTROLLER_BUTTON_LEFTSTICK: return EKeys::Gamepad_LeftThumbstick;
		case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return EKeys::Gamepad_RightThumbstick;
		case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return EKeys::Gamepad_LeftShoulder;
		case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return EKeys::Gamepad_RightShoulder;
		case SDL_CONTROLLER_BUTTON_DPAD_UP: return EKeys::Gamepad_DPad_Up;
		case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return EKeys::Gamepad_DPad_Down;
		case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return EKeys::Gamepad_DPad_Left;
		case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return EKeys::Gamepad_DPad_Right;
		default: return EKeys::Invalid;
		}
	}

	// Dead zones and sensitivity are the player input's axis properties; here the device's range becomes [-1, 1].
	float StickValue(int16 Raw)
	{
		// The device's range is lopsided: -32768 / 32767 lies just below -1, and the clamp brings
		// it back.
		return FMath::Clamp(float(Raw) / 32767.0f, -1.0f, 1.0f);
	}

	// No controller counts as no game input, and every mode other than UIOnly lets input through.
	bool IsGameInput(const APlayerController* Controller)
	{
		return Controller && Controller->GetInputMode() != EInputModeKind::UIOnly;
	}

	// The window may be sized apart from the viewport; the frame is scaled to fit it. Without a window (events
	// pushed by hand) window and viewport pixels are the same.
	FVector2D WindowToViewport(uint32 WindowId, int32 X, int32 Y, FVector2D ViewportSize)
	{
		int32 WindowWidth = 0;
		int32 WindowHeight = 0;
		// An unknown id gives no window and leaves both sizes at 0, which selects the unscaled
		// result below. That test also prevents a division by zero.
		if (SDL_Window* Window = SDL_GetWindowFromID(WindowId))
		{
			SDL_GetWindowSize(Window, &WindowWidth, &WindowHeight);
		}
		if (WindowWidth <= 0 || WindowHeight <= 0)
		{
			return FVector2D(float(X), float(Y));
		}
		// With a 1920x1080 window over a 1280x720 viewport, the window point (960, 540) becomes
		// (640, 360).
		return FVector2D(float(X) * ViewportSize.X / float(WindowWidth), float(Y) * ViewportSize.Y / float(WindowHeight));
	}

	void SetViewportMousePosition(APlayerController& Controller, uint32 WindowId, int32 X, int32 Y)
	{
		ULocalPlayer* LocalPlayer = Controller.GetLocalPlayer();
		UGameViewportClient* Viewport = LocalPlayer ? LocalPlayer->ViewportClient : nullptr;
		// Without a real window the viewport keeps the position it had.
		if (Viewport && SDL_GetWindowFromID(WindowId))
		{
			const FIntPoint ViewportSize = Viewport->GetViewportSizeXY();
			Viewport->SetMousePosition(WindowToViewport(WindowId, X, Y, FVector2D(float(ViewportSize.X), float(ViewportSize.Y))));
		}
	}

	FModifierKeysState ModifiersFrom(uint16 Mod)
	{
		FModifierKeysState Modifiers;
		// SDL's combined masks hold the left and right key of each kind, so either one sets the
		// flag.
		Modifiers.bIsShiftDown = (Mod & KMOD_SHIFT) != 0;
		Modifiers.bIsControlDown = (Mod & KMOD_CTRL) != 0;
		Modifiers.bIsAltDown = (Mod & KMOD_ALT) != 0;
		return Modifiers;
	}

	TSet<FName> MouseButtonsFrom(uint32 ButtonMask)
	{
		TSet<FName> Buttons;
		for (uint8 Button = SDL_BUTTON_LEFT; Button <= SDL_BUTTON_X2; ++Button)
		{
			// SDL numbers buttons from 1, and SDL_BUTTON turns a number into its bit. A mask of 5
			// has the bits of buttons 1 and 3, so the set holds the left and right buttons.
			if (ButtonMask & SDL_BUTTON(Button))
			{
				Buttons.Add(KeyFromMouseButton(Button).GetFName());
			}
		}
		return Buttons;
	}

	FPointerEvent MouseButtonEvent(const SDL_MouseButtonEvent& Event, FVector2D ViewportSize)
	{
		// SDL's button state is already that of the whole queue; the event's own button is set from the event.
		uint32 Held = SDL_GetMouseState(nullptr, nullptr);
		// In a fast click both press and release may be queued before the first is handled. SDL
		// then already reports the button as up, yet the press event must still list it as held,
		// so its bit is added for a press and removed for a release.
		Held = Event.state == SDL_PRESSED ? (Held | SDL_BUTTON(Event.button)) : (Held & ~SDL_BUTTON(Event.button));
		const FVector2D Position = WindowToViewport(Event.windowID, Event.x, Event.y, ViewportSize);
		// The same point serves as current and last position, since a button event carries no
		// movement.
		return FPointerEvent(0, Position, Position, MouseButtonsFrom(Held), KeyFromMouseButton(Event.button).GetFName(),
			0.0f, ModifiersFrom(uint16(SDL_GetModState())));
	}

	// Keyboard and mouse go to the widgets first; true when one of them handled the event.
	bool HandleWidgetInput(const SDL_Event& Event)
	{
		// Before Slate exists and after its shutdown, input goes straight on to the controller.
		if (!FSlateApplication::IsInitialized())
		{
			return false;
		}
		FSlateApplication& Slate = FSlateApplication::Get();
		const FVector2D ViewportSize = Slate.GetViewportSize();
		switch (Event.type)
		{
		case SDL_KEYDOWN:
		case SDL_KEYUP:
		{
			const FKey Key = KeyFromScancode(Event.key.keysym.scancode);
			// A key the engine has no name for is not offered to the widgets.
			if (!Key.IsValid())
			{
				return false;
			}
			const FKeyEvent KeyEvent(Key, ModifiersFrom(Event.key.keysym.mod), 0, Event.key.repeat != 0);
			return Event.type == SDL_KEYDOWN ? Slate.ProcessKeyDownEvent(KeyEvent) : Slate.ProcessKeyUpEvent(KeyEvent);
		}
		case SDL_TEXTINPUT:
		{
			bool bHandled = false;
			const FUTF8ToTCHAR Text(Event.text.text);
			// One text event can carry several characters, and each is sent separately. The |=
			// keeps sending after one has been handled, and a single handled character marks the
			// whole event as handled.
			for (const TCHAR* Character = Text.Get(); *Character; ++Character)
			{
				bHandled |= Slate.ProcessKeyCharEvent(FCharacterEvent(*Character, ModifiersFrom(uint16(SDL_GetModState()))));
			}
			return bHandled;
		}
		case SDL_MOUSEMOTION:
		{
			const FVector2D Position = WindowToViewport(Event.motion.windowID, Event.motion.x, Event.motion.y, ViewportSize);
			// SDL gives the movement rather than the old position, so the old one is worked back:
			// x = 100 with xrel = 5 came from 95. Both points go through the same scaling, which
			// keeps their difference in viewport pixels.
			const FVector2D Last = WindowToViewport(Event.motion.windowID, Event.motion.x - Event.motion.xrel,
				Event.motion.y - Event.motion.yrel, ViewportSize);
			return Slate.ProcessMouseMoveEvent(FPointerEvent(0, Position, Last, MouseButtonsFrom(Event.motion.state),
				NAME_None, 0.0f, ModifiersFrom(uint16(SDL_GetModState()))));
		}
		case SDL_MOUSEBUTTONDOWN:
			// The validity test comes first, so an unmapped button never reaches Slate and counts
			// as unhandled.
			return KeyFromMouseButton(Event.button.button).IsValid()
				&& Slate.ProcessMouseButtonDownEvent(nullptr, MouseButtonEvent(Event.button, ViewportSize));
		case SDL_MOUSEBUTTONUP:
			return KeyFromMouseButton(Event.button.button).IsValid()
				&& Slate.ProcessMouseButtonUpEvent(MouseButtonEvent(Event.button, ViewportSize));
		case SDL_MOUSEWHEEL:
		{
			// The wheel goes to the widget under the cursor, which the wheel event does not carry.
			int32 X = 0;
			int32 Y = 0;
			const uint32 Held = SDL_GetMouseState(&X, &Y);
			// With reversed scrolling SDL flips the sign of the wheel values; negating them
			// restores the usual direction, where positive is up.
			const int32 Steps = Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -Event.wheel.y : Event.wheel.y;
			const FVector2D Position = WindowToViewport(Event.wheel.windowID, X, Y, ViewportSize);
			// A purely sideways scroll has no vertical steps and is left unhandled.
			return Steps != 0
				&& Slate.ProcessMouseWheelOrGestureEvent(FPointerEvent(0, Position, Position, MouseButtonsFrom(Held), NAME_None,
					float(Steps), ModifiersFrom(uint16(SDL_GetModState()))));
		}
		default:
			return false;
		}
	}
}

FSDLInputPump::~FSDLInputPump()
{
	// The pump is a function-local static and is destroyed when the program ends, when SDL may
	// already have been shut down. Controllers are closed only while their subsystem is still
	// running.
	if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
	{
		for (const auto& Pair : GameControllers)
		{
			SDL_GameControllerClose(Pair.Value);
		}
	}
}

// Null when there is no game engine or no game instance. PumpEvents accepts that, and window and
// widget events are still handled.
APlayerController* FSDLInputPump::FindLocalPlayerController()
{
	const UGameEngine* Engine = Cast<UGameEngine>(GEngine);
	const UGameInstance* GameInstance = Engine ? Engine->GameInstance : nullptr;
	return GameInstance ? GameInstance->GetFirstLocalPlayerController() : nullptr;
}

void FSDLInputPump::PumpEvents(APlayerController* Controller)
{
	// A run that never started SDL's events has no queue to read.
	if (!SDL_WasInit(SDL_INIT_EVENTS))
	{
		return;
	}
	// Tried once video is up, and again on each later pump until it succeeds, as the flag stays
	// false after a failure.
	if (!bGameControllersInitialised && SDL_WasInit(SDL_INIT_VIDEO))
	{
		// Controllers already plugged in arrive as added-device events.
		bGameControllersInitialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
	}
	SDL_Event Event;
	while (SDL_PollEvent(&Event))
	{
		HandleEvent(Event, Controller);
	}
	// Done after the queue is drained, because handling an event may change the input mode or
	// which widget holds the mouse.
	UpdateMouseCapture(Controller);
}

void FSDLInputPump::UpdateMouseCapture(const APlayerController* Controller)
{
	// Without keyboard focus there is no window to act on, so the present mouse state is left as
	// it is.
	if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetKeyboardFocus())
	{
		return;
	}
	// Playing without a cursor, the mouse turns the view and must not leave the window.
	const bool bCapture = Controller && Controller->GetInputMode() == EInputModeKind::GameOnly && !Controller->bShowMouseCursor;
	// SDL's own state is compared rather than a stored copy, so a change made elsewhere is noticed
	// and SDL is called just when something differs.
	if (bool(SDL_GetRelativeMouseMode()) != bCapture)
	{
		SDL_SetRelativeMouseMode(bCapture ? SDL_TRUE : SDL_FALSE);
	}
	// With the interface's input the mode's lock keeps the cursor in the window, always or while a widget captures it.
	const EMouseLockMode Lock = Controller ? Controller->GetMouseLockMode() : EMouseLockMode::DoNotLock;
	const bool bWidgetCapture = FSlateApplication::IsInitialized() && FSlateApplication::Get().HasAnyMouseCaptor();
	const bool bInterfaceInput = Controller && Controller->GetInputMode() != EInputModeKind::GameOnly;
	// LockOnCapture grabs the cursor while a widget has the mouse and frees it afterwards;
	// LockAlways needs no widget. In GameOnly mode this is false, because relative mode above
	// already deals with the cursor there.
	const bool bGrab = bInterfaceInput && (Lock == EMouseLockMode::LockAlways || (Lock == EMouseLockMode::LockOnCapture && bWidgetCapture));
	SDL_Window* Window = SDL_GetKeyboardFocus();
	if (bool(SDL_GetWindowGrab(Window)) != bGrab)
	{
		SDL_SetWindowGrab(Window, bGrab ? SDL_TRUE : SDL_FALSE);
	}
}

// Works in three stages: events of the application and its devices, then the widgets, then the
// game. Controller may be null, which ends handling after the widgets.
void FSDLInputPump::HandleEvent(const SDL_Event& Event, APlayerController* Controller)
{
	switch (Event.type)
	{
	case SDL_QUIT:
		RequestEngineExit(TEXT("The window was closed"));
		return;
	case SDL_WINDOWEVENT:
		if (Event.window.event == SDL_WINDOWEVENT_CLOSE)
		{
			RequestEngineExit(TEXT("The window was closed"));
		}
		else if (Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && Controller)
		{
			// Keys released while another window has focus never arrive here.
			Controller->FlushPressedKeys();
		}
		return;
	case SDL_CONTROLLERDEVICEADDED:
		// Here cdevice.which is a device index, while in the removal event it is an instance id.
		// The map is therefore keyed by the instance id asked of the opened joystick, or the
		// removal below would not find its entry.
		if (SDL_GameController* GameController = SDL_GameControllerOpen(Event.cdevice.which))
		{
			GameControllers.Add(int32(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(GameController))), GameController);
		}
		return;
	case SDL_CONTROLLERDEVICEREMOVED:
		// A controller that could not be opened has no entry, so its removal does nothing.
		if (SDL_GameController* const* Found = GameControllers.Find(Event.cdevice.which))
		{
			SDL_GameControllerClose(*Found);
			GameControllers.Remove(Event.cdevice.which);
			// The trigger bits go with the device, so no held state is left behind under its id.
			HeldTriggers.Remove(Event.cdevice.which);
		}
		return;
	default:
		break;
	}
	// The widgets are asked first, even when there is no controller, so that menus work before a
	// player exists.
	if (HandleWidgetInput(Event) || !Controller)
	{
		return;
	}
	// Devices belong to the interface alone in UI-only mode.
	if (!IsGameInput(Controller))
	{
		// The viewport still follows the cursor in this mode, though the controller receives no
		// axis input.
		if (Event.type == SDL_MOUSEMOTION)
		{
			SetViewportMousePosition(*Controller, Event.motion.windowID, Event.motion.x, Event.motion.y);
		}
		return;
	}
	switch (Event.type)
	{
	case SDL_CONTROLLERAXISMOTION:
		HandleControllerAxis(Event, *Controller);
		return;
	case SDL_CONTROLLERBUTTONDOWN:
	case SDL_CONTROLLERBUTTONUP:
		if (const FKey Key = KeyFromControllerButton(Event.cbutton.button); Key.IsValid())
		{
			const bool bDown = Event.type == SDL_CONTROLLERBUTTONDOWN;
			// The last argument is true for controller input here and in HandleControllerAxis, and
			// false for keyboard and mouse.
			Controller->InputKey(Key, bDown ? IE_Pressed : IE_Released, bDown ? 1.0f : 0.0f, true);
		}
		return;
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		if (const FKey Key = KeyFromScancode(Event.key.keysym.scancode); Key.IsValid())
		{
			const bool bDown = Event.type == SDL_KEYDOWN;
			// A key held down makes SDL send further key-down events marked as repeats; these
			// become IE_Repeat, so that one press counts once.
			const EInputEvent InputEvent = bDown ? (Event.key.repeat ? IE_Repeat : IE_Pressed) : IE_Released;
			Controller->InputKey(Key, InputEvent, bDown ? 1.0f : 0.0f, false);
		}
		return;
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
		if (const FKey Key = KeyFromMouseButton(Event.button.button); Key.IsValid())
		{
			const bool bDown = Event.type == SDL_MOUSEBUTTONDOWN;
			// The click count of exactly 2 marks a double click. A third quick click has a count
			// of 3 and is an ordinary press again.
			const EInputEvent InputEvent = bDown ? (Event.button.clicks == 2 ? IE_DoubleClick : IE_Pressed) : IE_Released;
			Controller->InputKey(Key, InputEvent, bDown ? 1.0f : 0.0f, false);
		}
		return;
	case SDL_MOUSEMOTION:
		// The event serves two purposes: its absolute position places the viewport's cursor, and
		// its relative movement feeds the axes, in unscaled window units.
		SetViewportMousePosition(*Controller, Event.motion.windowID, Event.motion.x, Event.motion.y);
		// Screen Y grows downwards; the engine's mouse Y grows upwards.
		Controller->InputAxis(EKeys::MouseX, float(Event.motion.xrel), 0.0f, 1, false);
		Controller->InputAxis(EKeys::MouseY, -float(Event.motion.yrel), 0.0f, 1, false);
		return;
	case SDL_MOUSEWHEEL:
		if (Event.wheel.y != 0)
		{
			const int32 Steps = Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -Event.wheel.y : Event.wheel.y;
			// Zero was ruled out above, so a value that is not positive means down.
			const FKey WheelKey = Steps > 0 ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
			Controller->InputAxis(EKeys::MouseWheelAxis, float(Steps), 0.0f, 1, false);
			// A wheel has no held state, so press and release follow at once. The number of steps
			// is carried by the axis alone: -3 steps give an axis value of -3 and one
			// MouseScrollDown pair.
			Controller->InputKey(WheelKey, IE_Pressed, 1.0f, false);
			Controller->InputKey(WheelKey, IE_Released, 0.0f, false);
		}
		return;
	default:
		return;
	}
}

// Sticks send just their axis value. Triggers send an axis value and also act as buttons, for
// which the previous state must be remembered for each device.
void FSDLInputPump::HandleControllerAxis(const SDL_Event& Event, APlayerController& Controller)
{
	const int32 Which = Event.caxis.which;
	const int16 Raw = Event.caxis.value;
	switch (Event.caxis.axis)
	{
	case SDL_CONTROLLER_AXIS_LEFTX:
		Controller.InputAxis(EKeys::Gamepad_LeftX, StickValue(Raw), 0.0f, 1, true);
		return;
	case SDL_CONTROLLER_AXIS_LEFTY:
		// Stick Y grows downwards on the device and upwards in the engine.
		Controller.InputAxis(EKeys::Gamepad_LeftY, -StickValue(Raw), 0.0f, 1, true);
		return;
	case SDL_CONTROLLER_AXIS_RIGHTX:
		Controller.InputAxis(EKeys::Gamepad_RightX, StickValue(Raw), 0.0f, 1, true);
		return;
	case SDL_CONTROLLER_AXIS_RIGHTY:
		// A stick pulled fully down reads 32767 and arrives as -1.
		Controller.InputAxis(EKeys::Gamepad_RightY, -StickValue(Raw), 0.0f, 1, true);
		return;
	case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
	case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
	{
		const bool bLeft = Event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
		// A trigger rests at 0 and moves one way, so its range is [0, 1] instead of a stick's [-1,
		// 1].
		const float Value = FMath::Clamp(float(Raw) / 32767.0f, 0.0f, 1.0f);
		Controller.InputAxis(bLeft ? EKeys::Gamepad_LeftTriggerAxis : EKeys::Gamepad_RightTriggerAxis, Value, 0.0f, 1, true);
		// One byte per controller holds both triggers, left in bit value 1 and right in 2, so a
		// byte of 3 means both are held. FindOrAdd creates the byte on a controller's first
		// trigger event.
		const uint8 Bit = bLeft ? 1 : 2;
		uint8& Held = HeldTriggers.FindOrAdd(Which);
		const bool bWasHeld = (Held & Bit) != 0;
		const bool bHeld = Value > TriggerPressThreshold;
		// The key event is sent when the threshold is crossed, not for each movement: readings of
		// 20000 and then 25000 give one press. A reading of 16384 is just over 0.5 and counts as
		// held, while 16383 falls just short and releases.
		if (bHeld != bWasHeld)
		{
			// Held refers to the entry in the map, so this stores the new state for the next event
			// and leaves the other trigger's bit alone.
			Held = bHeld ? (Held | Bit) : (Held & ~Bit);
			const FKey Key = bLeft ? EKeys::Gamepad_LeftTrigger : EKeys::Gamepad_RightTrigger;
			Controller.InputKey(Key, bHeld ? IE_Pressed : IE_Released, bHeld ? 1.0f : 0.0f, true);
		}
		return;
	}
	default:
		return;
	}
}
