/*
 * Names input and classifies it. FKey is only an FName, so two keys are the same when their names
 * are; what a key is (gamepad, mouse, modifier, axis) lives apart in EKeys::FDetails, reached
 * through GetKeyDetails. ENGINE_INPUT_KEYS is the list behind the constants: a macro passed in as
 * Key is expanded once per row, and EKeys uses it to declare one static FKey per row. An FKey can
 * also be built from a name outside the table, so code that takes keys from text has to check
 * IsValid.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "InputCoreTypes.generated.h"

// What happened to a key or button in one input event.
UENUM(BlueprintType)
enum EInputEvent
{
	// Zero is a press, so an event value that was merely zero-initialised reads as IE_Pressed
	// rather than as no event.
	IE_Pressed = 0,
	IE_Released = 1,
	IE_Repeat = 2,
	IE_DoubleClick = 3,
	IE_Axis = 4,
	// One past the last event and not an event itself; a new kind takes the number before it and
	// moves IE_MAX up, since the values are written out by hand.
	IE_MAX = 5,
};

// A key, button or axis of the keyboard, the mouse or a gamepad, by its engine name ("SpaceBar", "MouseX").
// Its text form in config files and assets is the bare name: Key=SpaceBar.
USTRUCT(BlueprintType)
struct ENGINE_API FKey
{
	GENERATED_BODY()

	FKey() = default;
	// Not explicit, so an FName converts to FKey where a key is expected, as does a literal such
	// as TEXT("SpaceBar") below. The name is not checked against the table here; an unknown one
	// still makes an FKey.
	FKey(FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}

	// A key EKeys knows.
	bool IsValid() const;
	bool IsGamepadKey() const;
	bool IsMouseButton() const;
	bool IsModifierKey() const;
	// A one-dimensional axis (mouse motion, wheel, sticks, trigger axes) rather than a button.
	bool IsAxis1D() const;
	// Long names are the readable ones ("Space Bar"); short ones fit a key cap ("Space").
	FText GetDisplayName(bool bLongDisplayName = true) const;
	FName GetFName() const { return KeyName; }
	// The engine name, not the label for players: EKeys::SpaceBar gives "SpaceBar" here, while its
	// long display name is "Space Bar".
	FString ToString() const { return KeyName.ToString(); }

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return KeyName != Other.KeyName; }
	// Hashes exactly the field operator== compares, so equal keys get equal hashes, as TMap and
	// TSet require. A change to what equality compares has to be matched here.
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

	bool ExportTextItem(FString& ValueStr, const FKey& DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, class FOutputDevice* ErrorText);

private:
	FName KeyName;
};

// Every key the engine knows: (name, long display name, short display name, flags). The flags are those of
// FKeyDetails; the short name is empty when it equals the long one.
#define ENGINE_INPUT_KEYS(Key) \
	Key(AnyKey, "Any Key", "", 0) \
	Key(MouseX, "Mouse X", "", FKeyDetails::MouseAxis) \
	Key(MouseY, "Mouse Y", "", FKeyDetails::MouseAxis) \
	Key(MouseScrollUp, "Mouse Wheel Up", "", FKeyDetails::MouseButton) \
	Key(MouseScrollDown, "Mouse Wheel Down", "", FKeyDetails::MouseButton) \
	Key(MouseWheelAxis, "Mouse Wheel Axis", "", FKeyDetails::MouseAxis) \
	Key(LeftMouseButton, "Left Mouse Button", "LMB", FKeyDetails::MouseButton) \
	Key(RightMouseButton, "Right Mouse Button", "RMB", FKeyDetails::MouseButton) \
	Key(MiddleMouseButton, "Middle Mouse Button", "MMB", FKeyDetails::MouseButton) \
	Key(ThumbMouseButton, "Thumb Mouse Button", "", FKeyDetails::MouseButton) \
	Key(ThumbMouseButton2, "Thumb Mouse Button 2", "", FKeyDetails::MouseButton) \
	Key(BackSpace, "Backspace", "", 0) \
	Key(Tab, "Tab", "", 0) \
	Key(Enter, "Enter", "", 0) \
	Key(Pause, "Pause", "", 0) \
	Key(CapsLock, "Caps Lock", "Caps", 0) \
	Key(Escape, "Escape", "Esc", 0) \
	Key(SpaceBar, "Space Bar", "Space", 0) \
	Key(PageUp, "Page Up", "PgUp", 0) \
	Key(PageDown, "Page Down", "PgDn", 0) \
	Key(End, "End", "", 0) \
	Key(Home, "Home", "", 0) \
	Key(Left, "Left", "", 0) \
	Key(Up, "Up", "", 0) \
	Key(Right, "Right", "", 0) \
	Key(Down, "Down", "", 0) \
	Key(Insert, "Insert", "Ins", 0) \
	Key(Delete, "Delete", "Del", 0) \
	Key(Zero, "0", "", 0) \
	Key(One, "1", "", 0) \
	Key(Two, "2", "", 0) \
	Key(Three, "3", "", 0) \
	Key(Four, "4", "", 0) \
	Key(Five, "5", "", 0) \
	Key(Six, "6", "", 0) \
	Key(Seven, "7", "", 0) \
	Key(Eight, "8", "", 0) \
	Key(Nine, "9", "", 0) \
	Key(A, "A", "", 0) \
	Key(B, "B", "", 0) \
	Key(C, "C", "", 0) \
	Key(D, "D", "", 0) \
	Key(E, "E", "", 0) \
	Key(F, "F", "", 0) \
	Key(G, "G", "", 0) \
	Key(H, "H", "", 0) \
	Key(I, "I", "", 0) \
	Key(J, "J", "", 0) \
	Key(K, "K", "", 0) \
	Key(L, "L", "", 0) \
	Key(M, "M", "", 0) \
	Key(N, "N", "", 0) \
	Key(O, "O", "", 0) \
	Key(P, "P", "", 0) \
	Key(Q, "Q", "", 0) \
	Key(R, "R", "", 0) \
	Key(S, "S", "", 0) \
	Key(T, "T", "", 0) \
	Key(U, "U", "", 0) \
	Key(V, "V", "", 0) \
	Key(W, "W", "", 0) \
	Key(X, "X", "", 0) \
	Key(Y, "Y", "", 0) \
	Key(Z, "Z", "", 0) \
	Key(NumPadZero, "Num 0", "", 0) \
	Key(NumPadOne, "Num 1", "", 0) \
	Key(NumPadTwo, "Num 2", "", 0) \
	Key(NumPadThree, "Num 3", "", 0) \
	Key(NumPadFour, "Num 4", "", 0) \
	Key(NumPadFive, "Num 5", "", 0) \
	Key(NumPadSix, "Num 6", "", 0) \
	Key(NumPadSeven, "Num 7", "", 0) \
	Key(NumPadEight, "Num 8", "", 0) \
	Key(NumPadNine, "Num 9", "", 0) \
	Key(Multiply, "Num *", "", 0) \
	Key(Add, "Num +", "", 0) \
	Key(Subtract, "Num -", "", 0) \
	Key(Decimal, "Num .", "", 0) \
	Key(Divide, "Num /", "", 0) \
	Key(F1, "F1", "", 0) \
	Key(F2, "F2", "", 0) \
	Key(F3, "F3", "", 0) \
	Key(F4, "F4", "", 0) \
	Key(F5, "F5", "", 0) \
	Key(F6, "F6", "", 0) \
	Key(F7, "F7", "", 0) \
	Key(F8, "F8", "", 0) \
	Key(F9, "F9", "", 0) \
	Key(F10, "F10", "", 0) \
	Key(F11, "F11", "", 0) \
	Key(F12, "F12", "", 0) \
	Key(NumLock, "Num Lock", "", 0) \
	Key(ScrollLock, "Scroll Lock", "", 0) \
	Key(LeftShift, "Left Shift", "Shift", FKeyDetails::ModifierKey) \
	Key(RightShift, "Right Shift", "Shift", FKeyDetails::ModifierKey) \
	Key(LeftControl, "Left Ctrl", "Ctrl", FKeyDetails::ModifierKey) \
	Key(RightControl, "Right Ctrl", "Ctrl", FKeyDetails::ModifierKey) \
	Key(LeftAlt, "Left Alt", "Alt", FKeyDetails::ModifierKey) \
	Key(RightAlt, "Right Alt", "Alt", FKeyDetails::ModifierKey) \
	Key(LeftCommand, "Left Cmd", "Cmd", FKeyDetails::ModifierKey) \
	Key(RightCommand, "Right Cmd", "Cmd", FKeyDetails::ModifierKey) \
	Key(Semicolon, "Semicolon", ";", 0) \
	Key(Equals, "Equals", "=", 0) \
	Key(Comma, "Comma", ",", 0) \
	Key(Hyphen, "Hyphen", "-", 0) \
	Key(Period, "Period", ".", 0) \
	Key(Slash, "Slash", "/", 0) \
	Key(Tilde, "`", "", 0) \
	Key(LeftBracket, "Left Bracket", "[", 0) \
	Key(Backslash, "Backslash", "\\", 0) \
	Key(RightBracket, "Right Bracket", "]", 0) \
	Key(Apostrophe, "Apostrophe", "'", 0) \
	Key(Gamepad_LeftX, "Gamepad Left Thumbstick X-Axis", "Gamepad Left X", FKeyDetails::GamepadAxis) \
	Key(Gamepad_LeftY, "Gamepad Left Thumbstick Y-Axis", "Gamepad Left Y", FKeyDetails::GamepadAxis) \
	Key(Gamepad_RightX, "Gamepad Right Thumbstick X-Axis", "Gamepad Right X", FKeyDetails::GamepadAxis) \
	Key(Gamepad_RightY, "Gamepad Right Thumbstick Y-Axis", "Gamepad Right Y", FKeyDetails::GamepadAxis) \
	Key(Gamepad_LeftTriggerAxis, "Gamepad Left Trigger Axis", "", FKeyDetails::GamepadAxis) \
	Key(Gamepad_RightTriggerAxis, "Gamepad Right Trigger Axis", "", FKeyDetails::GamepadAxis) \
	Key(Gamepad_LeftThumbstick, "Gamepad Left Thumbstick Button", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_RightThumbstick, "Gamepad Right Thumbstick Button", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_Special_Left, "Gamepad Special Left", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_Special_Right, "Gamepad Special Right", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_FaceButton_Bottom, "Gamepad Face Button Bottom", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_FaceButton_Right, "Gamepad Face Button Right", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_FaceButton_Left, "Gamepad Face Button Left", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_FaceButton_Top, "Gamepad Face Button Top", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_LeftShoulder, "Gamepad Left Shoulder", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_RightShoulder, "Gamepad Right Shoulder", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_LeftTrigger, "Gamepad Left Trigger", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_RightTrigger, "Gamepad Right Trigger", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_DPad_Up, "Gamepad D-pad Up", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_DPad_Down, "Gamepad D-pad Down", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_DPad_Right, "Gamepad D-pad Right", "", FKeyDetails::GamepadKey) \
	Key(Gamepad_DPad_Left, "Gamepad D-pad Left", "", FKeyDetails::GamepadKey)

// What kind of key a name is.
struct ENGINE_API FKeyDetails
{
	// Independent bits, to be tested with & and not with ==, because a key may carry more than
	// one. FDetails stores them in a uint8, of which four bits are taken.
	enum EKeyFlags : uint8
	{
		GamepadKey = 1 << 0,
		MouseButton = 1 << 1,
		ModifierKey = 1 << 2,
		Axis1D = 1 << 3,
		// 1 | 8 = 9: a stick or trigger axis matches a test for GamepadKey as well as one for
		// Axis1D. To pick out gamepad buttons alone, test that Axis1D is clear too.
		GamepadAxis = GamepadKey | Axis1D,
		// Just the axis bit, 8, without MouseButton: MouseX and MouseWheelAxis do not match a
		// mouse button test, while MouseScrollUp and MouseScrollDown, flagged MouseButton (2), do.
		MouseAxis = Axis1D,
	};
};

struct ENGINE_API EKeys
{
// Uses only the first column of a row, as a member name, so that column must be a valid and unique
// C++ identifier: the digit 0 is Zero, with "0" as its long name. The row Key(Tab, "Tab", "", 0)
// becomes static const FKey Tab;.
#define ENGINE_DECLARE_KEY(Name, LongName, ShortName, Flags) static const FKey Name;
	// These are declarations; each constant also needs one definition outside the class.
	// Initialisation order across source files is not fixed, so a static initialiser in another
	// file must not read them.
	ENGINE_INPUT_KEYS(ENGINE_DECLARE_KEY)
#undef ENGINE_DECLARE_KEY
	static const FKey Invalid;

	// The registered details of a key; null for an unknown one.
	struct FDetails
	{
		FText LongDisplayName;
		FText ShortDisplayName;
		uint8 Flags = 0;
	};
	// A null result has to be handled before Flags or a name is read, as FKey accepts names
	// outside the table.
	static const FDetails* GetKeyDetails(const FKey& Key);
	static void GetAllKeys(TArray<FKey>& OutKeys);
};
