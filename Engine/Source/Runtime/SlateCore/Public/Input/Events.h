/*
 * Carries input from the application to widget handlers as plain values that are filled in by
 * constructors and afterwards read through getters. Key, character and pointer events share the
 * modifiers, user index and repeat flag of FInputEvent, while focus events stand alone.
 * Constructors that take engine keys reduce them to names at once, so everything past construction
 * compares FName values, including the names in SlateKeys.
 */
#pragma once

#include "CoreMinimal.h"
#include "Containers/Set.h"
#include "Types/SlateEnums.h"
#include <concepts>

/** The engine's key type, which this module does not depend on: anything that names itself with GetFName(). */
template <typename KeyType>
concept CSlateKey = requires(const KeyType& Key) {
	{ Key.GetFName() } -> std::convertible_to<FName>;
};

/** Modifier keys held during an input event. */
struct FModifierKeysState
{
	bool bIsShiftDown = false;
	bool bIsControlDown = false;
	bool bIsAltDown = false;

	bool IsShiftDown() const { return bIsShiftDown; }
	bool IsControlDown() const { return bIsControlDown; }
	bool IsAltDown() const { return bIsAltDown; }
};

/* Has no virtual members, so copying a derived event into an FInputEvent by value drops its key,
   character or pointer data. Pass events by reference. */
class FInputEvent
{
public:
	FInputEvent() = default;
	FInputEvent(const FModifierKeysState& InModifierKeys, uint32 InUserIndex, bool bInIsRepeat)
		: ModifierKeys(InModifierKeys), UserIndex(InUserIndex), bIsRepeat(bInIsRepeat)
	{
	}

	const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
	bool IsShiftDown() const { return ModifierKeys.bIsShiftDown; }
	bool IsControlDown() const { return ModifierKeys.bIsControlDown; }
	bool IsAltDown() const { return ModifierKeys.bIsAltDown; }
	uint32 GetUserIndex() const { return UserIndex; }
	bool IsRepeat() const { return bIsRepeat; }

private:
	FModifierKeysState ModifierKeys;
	uint32 UserIndex = 0;
	/* Set by the sender; nothing here works out repeats from earlier events. */
	bool bIsRepeat = false;
};

/**
 * A key went down or up. Keys are named as the engine's input keys name them ("Enter", "Escape", "LeftMouseButton");
 * the toolkit carries the name so that it does not depend on the engine's key table.
 */
class FKeyEvent : public FInputEvent
{
public:
	FKeyEvent() = default;
	/* Takes a key name directly. The template overload below is limited to types with GetFName();
	   without that limit it would be a better match for a string literal than this constructor,
	   and would then fail to compile. */
	FKeyEvent(FName InKey, const FModifierKeysState& InModifierKeys, uint32 InUserIndex, bool bInIsRepeat,
		uint32 InCharacterCode = 0, uint32 InKeyCode = 0)
		: FInputEvent(InModifierKeys, InUserIndex, bInIsRepeat), Key(InKey), CharacterCode(InCharacterCode), KeyCode(InKeyCode)
	{
	}

	/** An engine key (FKey) rather than its name. */
	template <CSlateKey KeyType>
	FKeyEvent(const KeyType& InKey, const FModifierKeysState& InModifierKeys, uint32 InUserIndex, bool bInIsRepeat,
		uint32 InCharacterCode = 0, uint32 InKeyCode = 0)
		: FKeyEvent(InKey.GetFName(), InModifierKeys, InUserIndex, bInIsRepeat, InCharacterCode, InKeyCode)
	{
	}

	FName GetKey() const { return Key; }
	/* Zero when the sender gave no character code, as both constructors default it. This is the
	   code attached to a key press; typed text arrives as FCharacterEvent. */
	uint32 GetCharacter() const { return CharacterCode; }
	uint32 GetKeyCode() const { return KeyCode; }

private:
	FName Key;
	uint32 CharacterCode = 0;
	uint32 KeyCode = 0;
};

/** A character typed. */
class FCharacterEvent : public FInputEvent
{
public:
	FCharacterEvent() = default;
	/* Only the character is required; the defaults give no modifiers, user 0 and no repeat. */
	FCharacterEvent(TCHAR InCharacter, const FModifierKeysState& InModifierKeys = FModifierKeysState(), uint32 InUserIndex = 0, bool bInIsRepeat = false)
		: FInputEvent(InModifierKeys, InUserIndex, bInIsRepeat), Character(InCharacter)
	{
	}

	TCHAR GetCharacter() const { return Character; }

private:
	TCHAR Character = 0;
};

/** The mouse moved or a mouse button went down or up; positions in absolute (desktop) pixels. */
class FPointerEvent : public FInputEvent
{
public:
	FPointerEvent() = default;
	/* Pointer events always report user 0 and no repeat, since the base gets fixed values.
	   InPointerIndex tells pointers apart, not users. */
	FPointerEvent(uint32 InPointerIndex, const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition,
		const TSet<FName>& InPressedButtons, FName InEffectingButton, float InWheelDelta,
		const FModifierKeysState& InModifierKeys = FModifierKeysState())
		: FInputEvent(InModifierKeys, 0, false)
		, ScreenSpacePosition(InScreenSpacePosition)
		, LastScreenSpacePosition(InLastScreenSpacePosition)
		, PressedButtons(InPressedButtons)
		, EffectingButton(InEffectingButton)
		, PointerIndex(InPointerIndex)
		, WheelDelta(InWheelDelta)
	{
	}

	/** Engine keys (FKey) for the buttons rather than their names. */
	template <CSlateKey KeyType>
	FPointerEvent(uint32 InPointerIndex, const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition,
		const TSet<KeyType>& InPressedButtons, const KeyType& InEffectingButton, float InWheelDelta,
		const FModifierKeysState& InModifierKeys = FModifierKeysState())
		: FPointerEvent(InPointerIndex, InScreenSpacePosition, InLastScreenSpacePosition, NamesOf(InPressedButtons),
			InEffectingButton.GetFName(), InWheelDelta, InModifierKeys)
	{
	}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
	/* Movement in absolute pixels, not a widget's local units: from (100, 50) to (110, 45) gives
	   (10, -5). Under a scale of 2 that is (5, -2.5) in layout units, so divide by the geometry's
	   scale before using it for layout. */
	FVector2D GetCursorDelta() const { return ScreenSpacePosition - LastScreenSpacePosition; }
	FName GetEffectingButton() const { return EffectingButton; }
	/* Tests the buttons held, which is a different question from which button caused the event;
	   use GetEffectingButton() for that. */
	bool IsMouseButtonDown(FName MouseButton) const { return PressedButtons.Contains(MouseButton); }
	const TSet<FName>& GetPressedButtons() const { return PressedButtons; }
	uint32 GetPointerIndex() const { return PointerIndex; }
	float GetWheelDelta() const { return WheelDelta; }

private:
	/* Static because the delegating constructor calls it while preparing arguments, before the
	   object's members exist. Keys that share a name collapse into one entry. */
	template <CSlateKey KeyType>
	static TSet<FName> NamesOf(const TSet<KeyType>& Keys)
	{
		TSet<FName> Names;
		for (const KeyType& Key : Keys)
		{
			Names.Add(Key.GetFName());
		}
		return Names;
	}

	FVector2D ScreenSpacePosition = FVector2D(0.f, 0.f);
	FVector2D LastScreenSpacePosition = FVector2D(0.f, 0.f);
	/* Stored as the sender gave it. The constructor does not add or remove EffectingButton, so
	   whether that button is in the set depends on the sender. */
	TSet<FName> PressedButtons;
	/* Stays the default name in a default-constructed event, so it matches none of the SlateKeys
	   names. */
	FName EffectingButton;
	uint32 PointerIndex = 0;
	float WheelDelta = 0.f;
};

/** Why keyboard focus changed. */
class FFocusEvent
{
public:
	FFocusEvent() = default;
	/* Explicit, so a bare EFocusCause is not silently turned into an event. */
	explicit FFocusEvent(EFocusCause InCause, uint32 InUserIndex = 0) : Cause(InCause), UserIndex(InUserIndex) {}

	EFocusCause GetCause() const { return Cause; }
	uint32 GetUser() const { return UserIndex; }

private:
	EFocusCause Cause = EFocusCause::SetDirectly;
	/* Kept here because this class does not derive from FInputEvent; it has no modifiers either. */
	uint32 UserIndex = 0;
};

/** Engine key names the toolkit itself reacts to. */
namespace SlateKeys
{
	/* Each function builds its name when called, so including this header creates no global FName
	   objects during static initialisation. The text must match the engine's key name, or
	   comparisons with incoming events fail without any error. */
	inline FName LeftMouseButton() { return FName(TEXT("LeftMouseButton")); }
	inline FName RightMouseButton() { return FName(TEXT("RightMouseButton")); }
	inline FName Enter() { return FName(TEXT("Enter")); }
	inline FName Escape() { return FName(TEXT("Escape")); }
	inline FName BackSpace() { return FName(TEXT("BackSpace")); }
	inline FName Delete() { return FName(TEXT("Delete")); }
	inline FName Left() { return FName(TEXT("Left")); }
	inline FName Right() { return FName(TEXT("Right")); }
	inline FName Home() { return FName(TEXT("Home")); }
	inline FName End() { return FName(TEXT("End")); }
	inline FName SpaceBar() { return FName(TEXT("SpaceBar")); }
}
