/*
 * Turns raw device events into calls on bound handlers, one frame at a time. InputKey and
 * InputAxis collect into KeyStateMap between frames; ProcessInputStack then calls BeginFrame to
 * make the collected data current, walks the components from the top of the stack down and gathers
 * the matching handlers. A key that a component consumes is hidden from those below, and a
 * blocking component ends the walk. Gathered handlers run last, keys before axes, and from copied
 * delegates, so they can change bindings without disturbing the walk.
 */
#include "GameFramework/PlayerInput.h"

#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "GameFramework/InputSettings.h"

// A handler found while walking the stack; all run after the walk, key events in the order they arrived.
struct UPlayerInput::FPendingCall
{
	// Position of the event in arrival order, used to sort key calls; axis calls leave it 0.
	uint32 Sequence = 0;
	FKey Key;
	FInputActionUnifiedDelegate ActionDelegate;
	FInputAxisUnifiedDelegate AxisDelegate;
	float AxisValue = 0.0f;
	bool bAxis = false;
};

namespace
{
	// Mouse motion and the wheel are deltas: a frame without samples means no motion.
	bool IsRelativeAxis(const FKey& Key)
	{
		return Key.IsAxis1D() && !Key.IsGamepadKey();
	}
}

UPlayerInput::UPlayerInput()
{
	if (!HasAnyFlags(RF_ClassDefaultObject))
	{
		ForceRebuildingKeyMaps(true);
	}
}

void UPlayerInput::ForceRebuildingKeyMaps(const bool bRestoreDefaults)
{
	if (bRestoreDefaults)
	{
		const UInputSettings* Settings = GetDefault<UInputSettings>();
		ActionMappings = Settings->ActionMappings;
		AxisMappings = Settings->AxisMappings;
		AxisProperties.Reset();
		for (const FInputAxisConfigEntry& Entry : Settings->AxisConfig)
		{
			SetAxisProperties(FKey(Entry.AxisKeyName), Entry.AxisProperties);
		}
	}
}

bool UPlayerInput::GetAxisProperties(const FKey AxisKey, FInputAxisProperties& OutAxisProperties) const
{
	const FInputAxisProperties* Found = AxisProperties.Find(AxisKey);
	if (Found)
	{
		OutAxisProperties = *Found;
	}
	return Found != nullptr;
}

void UPlayerInput::SetAxisProperties(const FKey AxisKey, const FInputAxisProperties& InAxisProperties)
{
	AxisProperties.Add(AxisKey, InAxisProperties);
}

// Shapes a raw axis value in fixed order: dead zone, exponent, sensitivity, inversion. With a dead
// zone of 0.2, an exponent of 2 and a sensitivity of 3, -0.6 becomes -0.5, then -0.25, then -0.75,
// or 0.75 if inverted. A key without properties keeps its raw value.
float UPlayerInput::MassageAxisInput(const FKey Key, float RawValue) const
{
	const FInputAxisProperties* Properties = AxisProperties.Find(Key);
	if (!Properties)
	{
		return RawValue;
	}
	float Value = RawValue;
	const float Sign = Value < 0.0f ? -1.0f : 1.0f;
	if (Properties->DeadZone > 0.0f)
	{
		// A dead zone of 1 or more leaves nothing to rescale.
		Value = Properties->DeadZone < 1.0f
			? Sign * FMath::Max(0.0f, FMath::Abs(Value) - Properties->DeadZone) / (1.0f - Properties->DeadZone)
			: 0.0f;
	}
	if (Properties->Exponent != 1.0f)
	{
		Value = Sign * FMath::Pow(FMath::Abs(Value), Properties->Exponent);
	}
	Value *= Properties->Sensitivity;
	return Properties->bInvert ? -Value : Value;
}

void UPlayerInput::AddActionMapping(const FInputActionKeyMapping& KeyMapping)
{
	ActionMappings.AddUnique(KeyMapping);
}

void UPlayerInput::RemoveActionMapping(const FInputActionKeyMapping& KeyMapping)
{
	ActionMappings.Remove(KeyMapping);
}

void UPlayerInput::AddAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
	AxisMappings.AddUnique(KeyMapping);
}

void UPlayerInput::RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
	AxisMappings.Remove(KeyMapping);
}

TArray<FInputActionKeyMapping> UPlayerInput::GetKeysForAction(const FName ActionName) const
{
	return ActionMappings.FilterByPredicate([ActionName](const FInputActionKeyMapping& Mapping) { return Mapping.ActionName == ActionName; });
}

TArray<FInputAxisKeyMapping> UPlayerInput::GetKeysForAxis(const FName AxisName) const
{
	return AxisMappings.FilterByPredicate([AxisName](const FInputAxisKeyMapping& Mapping) { return Mapping.AxisName == AxisName; });
}

// Real time keeps running while the game is paused or slowed, so double clicks and hold times do
// not depend on game speed.
double UPlayerInput::GetInputTime() const
{
	const UWorld* World = GetWorld();
	return World ? double(World->GetRealTimeSeconds()) : 0.0;
}

// Records one event for the next frame and updates the down state at once. EventCount numbers
// events across keys, which lets ProcessInputStack run handlers in arrival order.
bool UPlayerInput::InputKey(const FKey Key, const EInputEvent Event, const float AmountDepressed, const bool bGamepad)
{
	if (Key.GetFName().IsNone() || Event == IE_Axis || Event >= IE_MAX)
	{
		return false;
	}
	FKeyState& State = KeyStateMap.FindOrAdd(Key);
	// The flush already released the key: the device's repeats and key-up that follow are accounted for.
	if (State.bReleasedByFlush && (Event == IE_Repeat || Event == IE_Released))
	{
		// A repeat keeps the mark for those that follow; the key-up ends it.
		State.bReleasedByFlush = Event == IE_Repeat;
		return true;
	}
	State.bReleasedByFlush = false;
	const double Now = GetInputTime();
	switch (Event)
	{
	case IE_Pressed:
	case IE_Repeat:
		State.EventAccumulator[Event].Add(++EventCount);
		// A release does not touch the time, so the double-click window runs from press to press:
		// with a window of 0.2, presses at 1.0 and 1.1 seconds also yield a double click.
		if (!State.bDown)
		{
			if (Now - State.LastUpDownTransitionTime < double(GetDefault<UInputSettings>()->DoubleClickTime))
			{
				State.EventAccumulator[IE_DoubleClick].Add(++EventCount);
			}
			State.LastUpDownTransitionTime = Now;
		}
		State.bDown = true;
		State.RawValue = AmountDepressed;
		break;
	case IE_DoubleClick:
		// A device's own double click also counts as a press, so handlers bound to IE_Pressed do
		// not miss the second click.
		State.EventAccumulator[IE_Pressed].Add(++EventCount);
		State.EventAccumulator[IE_DoubleClick].Add(++EventCount);
		State.bDown = true;
		State.RawValue = AmountDepressed;
		State.LastUpDownTransitionTime = Now;
		break;
	default:
		State.EventAccumulator[IE_Released].Add(++EventCount);
		State.bDown = false;
		State.RawValue = 0.0f;
		break;
	}
	State.Value = State.RawValue;
	return true;
}

bool UPlayerInput::InputAxis(const FKey Key, const float Delta, const float DeltaTime, const int32 NumSamples, const bool bGamepad)
{
	// A NaN or infinite sample would poison every value summed from it.
	if (Key.GetFName().IsNone() || !FMath::IsFinite(Delta))
	{
		return false;
	}
	FKeyState& State = KeyStateMap.FindOrAdd(Key);
	// Motion adds up over the samples of a frame, while a stick reports a position and the latest
	// one wins.
	if (IsRelativeAxis(Key))
	{
		State.RawValueAccumulator += Delta;
	}
	else
	{
		State.RawValueAccumulator = Delta;
	}
	State.SampleCountAccumulator += FMath::Max(NumSamples, 1);
	return true;
}

// Moves events collected since the last frame into EventCounts, where they stay readable until the
// next call. Has to run before the walk, and clears the consumed marks of the previous frame.
void UPlayerInput::BeginFrame()
{
	for (auto& Pair : KeyStateMap)
	{
		FKeyState& State = Pair.Value;
		for (int32 EventIndex = 0; EventIndex < IE_MAX; ++EventIndex)
		{
			State.EventCounts[EventIndex] = MoveTemp(State.EventAccumulator[EventIndex]);
			State.EventAccumulator[EventIndex].Reset();
		}
		if (Pair.Key.IsAxis1D())
		{
			// Mouse samples 3 and 4 give 7, and the next frame without samples gives 0; a stick
			// last reported at 0.5 stays at 0.5.
			if (State.SampleCountAccumulator > 0 || IsRelativeAxis(Pair.Key))
			{
				State.RawValue = State.SampleCountAccumulator > 0 ? State.RawValueAccumulator : 0.0f;
			}
			State.Value = MassageAxisInput(Pair.Key, State.RawValue);
			State.RawValueAccumulator = 0.0f;
			State.SampleCountAccumulator = 0;
		}
		State.bConsumed = false;
	}
}

bool UPlayerInput::IsKeyConsumed(const FKey& Key) const
{
	const FKeyState* State = KeyStateMap.Find(Key);
	return State && State->bConsumed;
}

bool UPlayerInput::AreModifiersHeld(bool bShift, bool bCtrl, bool bAlt, bool bCmd) const
{
	auto Held = [this](const FKey& Left, const FKey& Right) { return IsPressed(Left) || IsPressed(Right); };
	return (!bShift || Held(EKeys::LeftShift, EKeys::RightShift)) && (!bCtrl || Held(EKeys::LeftControl, EKeys::RightControl))
		&& (!bAlt || Held(EKeys::LeftAlt, EKeys::RightAlt)) && (!bCmd || Held(EKeys::LeftCommand, EKeys::RightCommand));
}

// Calls Found once per unconsumed event of the given kind, so two presses in one frame give two
// calls. The modifiers are tested as they are now, not as they were at the event.
void UPlayerInput::CollectChordEvents(const FKey& Key, bool bShift, bool bCtrl, bool bAlt, bool bCmd, const EInputEvent Event,
	TFunctionRef<void(uint32 Sequence, const FKey& Key)> Found) const
{
	if (!AreModifiersHeld(bShift, bCtrl, bAlt, bCmd))
	{
		return;
	}
	auto Visit = [&](const FKey& EventKey, const FKeyState& State) {
		if (!State.bConsumed)
		{
			for (const uint32 Sequence : State.EventCounts[Event])
			{
				Found(Sequence, EventKey);
			}
		}
	};
	// AnyKey passes on the key that really fired, so that this key is the one consumed and handed
	// to the handler. Axes are left out.
	if (Key == EKeys::AnyKey)
	{
		for (const auto& Pair : KeyStateMap)
		{
			if (!Pair.Key.IsAxis1D())
			{
				Visit(Pair.Key, Pair.Value);
			}
		}
	}
	else if (const FKeyState* State = KeyStateMap.Find(Key))
	{
		Visit(Key, *State);
	}
}

void UPlayerInput::CollectKeyEvents(const UInputComponent& Component, const bool bGamePaused, TArray<FPendingCall>& OutCalls,
	TArray<FKey>& OutKeysToConsume) const
{
	auto Add = [&](const FInputBinding& Binding, const FInputActionUnifiedDelegate& Delegate, uint32 Sequence, const FKey& Key) {
		// Consumption does not depend on the delegate or on pause: a binding that cannot run still
		// hides the key from lower components.
		if (Binding.bConsumeInput)
		{
			OutKeysToConsume.AddUnique(Key);
		}
		if (Delegate.IsBound() && (!bGamePaused || Binding.bExecuteWhenPaused))
		{
			FPendingCall& Call = OutCalls.AddDefaulted_GetRef();
			Call.Sequence = Sequence;
			Call.Key = Key;
			Call.ActionDelegate = Delegate;
		}
	};
	for (const FInputActionBinding& Binding : Component.ActionBindings)
	{
		for (const FInputActionKeyMapping& Mapping : ActionMappings)
		{
			if (Mapping.ActionName == Binding.ActionName)
			{
				CollectChordEvents(Mapping.Key, Mapping.bShift, Mapping.bCtrl, Mapping.bAlt, Mapping.bCmd, Binding.KeyEvent,
					[&](uint32 Sequence, const FKey& Key) { Add(Binding, Binding.ActionDelegate, Sequence, Key); });
			}
		}
	}
	for (const FInputKeyBinding& Binding : Component.KeyBindings)
	{
		const FInputChord& Chord = Binding.Chord;
		CollectChordEvents(Chord.Key, Chord.bShift, Chord.bCtrl, Chord.bAlt, Chord.bCmd, Binding.KeyEvent,
			[&](uint32 Sequence, const FKey& Key) { Add(Binding, Binding.KeyDelegate, Sequence, Key); });
	}
}

// Works out each axis binding's value, stores it in the binding for GetAxisValue and queues the
// call. Bound delegates are queued even with a value of 0, so a handler also learns that the axis
// is at rest.
void UPlayerInput::CollectAxisValues(UInputComponent& Component, const bool bGamePaused, TArray<FPendingCall>& OutCalls,
	TArray<FKey>& OutKeysToConsume) const
{
	auto Add = [&](const FInputBinding& Binding, const FInputAxisUnifiedDelegate& Delegate, float Value) {
		if (Delegate.IsBound())
		{
			FPendingCall& Call = OutCalls.AddDefaulted_GetRef();
			Call.bAxis = true;
			Call.AxisDelegate = Delegate;
			Call.AxisValue = Value;
		}
	};
	for (FInputAxisBinding& Binding : Component.AxisBindings)
	{
		float Value = 0.0f;
		for (const FInputAxisKeyMapping& Mapping : AxisMappings)
		{
			if (Mapping.AxisName != Binding.AxisName || IsKeyConsumed(Mapping.Key))
			{
				continue;
			}
			if ((!bGamePaused || Binding.bExecuteWhenPaused))
			{
				Value += GetKeyValue(Mapping.Key) * Mapping.Scale;
			}
			if (Binding.bConsumeInput)
			{
				OutKeysToConsume.AddUnique(Mapping.Key);
			}
		}
		Binding.AxisValue = Value;
		Add(Binding, Binding.AxisDelegate, Value);
	}
	for (FInputAxisKeyBinding& Binding : Component.AxisKeyBindings)
	{
		const bool bConsumed = IsKeyConsumed(Binding.AxisKey);
		Binding.AxisValue = (bConsumed || (bGamePaused && !Binding.bExecuteWhenPaused)) ? 0.0f : GetKeyValue(Binding.AxisKey);
		if (Binding.bConsumeInput && !bConsumed)
		{
			OutKeysToConsume.AddUnique(Binding.AxisKey);
		}
		Add(Binding, Binding.AxisDelegate, Binding.AxisValue);
	}
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused)
{
	BeginFrame();

	TArray<FPendingCall> KeyCalls;
	TArray<FPendingCall> AxisCalls;
	TArray<FKey> KeysToConsume;
	int32 StackIndex = InputComponentStack.Num() - 1;
	for (; StackIndex >= 0; --StackIndex)
	{
		UInputComponent* Component = InputComponentStack[StackIndex];
		if (!IsValid(Component))
		{
			continue;
		}
		// Keys a component consumes are hidden only from the components below it.
		KeysToConsume.Reset();
		CollectKeyEvents(*Component, bGamePaused, KeyCalls, KeysToConsume);
		CollectAxisValues(*Component, bGamePaused, AxisCalls, KeysToConsume);
		// Marked only after both passes, so a component's key and axis bindings can use the same
		// key.
		for (const FKey& Key : KeysToConsume)
		{
			KeyStateMap.FindOrAdd(Key).bConsumed = true;
		}
		if (Component->bBlockInput)
		{
			// Steps past the blocking component so that the loop below clears only those under it;
			// without a block the index is already -1 and nothing is cleared.
			--StackIndex;
			break;
		}
	}
	for (; StackIndex >= 0; --StackIndex)
	{
		if (UInputComponent* Component = InputComponentStack[StackIndex]; IsValid(Component))
		{
			Component->ClearBindingValues();
		}
	}

	// One event may have handlers on several components; a stable sort keeps the higher
	// component's handler first.
	KeyCalls.StableSort([](const FPendingCall& A, const FPendingCall& B) { return A.Sequence < B.Sequence; });
	for (const FPendingCall& Call : KeyCalls)
	{
		Call.ActionDelegate.Execute(Call.Key);
	}
	for (const FPendingCall& Call : AxisCalls)
	{
		Call.AxisDelegate.Execute(Call.AxisValue);
	}
}

bool UPlayerInput::IsPressed(const FKey InKey) const
{
	if (InKey == EKeys::AnyKey)
	{
		for (const auto& Pair : KeyStateMap)
		{
			if (Pair.Value.bDown && !Pair.Key.IsAxis1D())
			{
				return true;
			}
		}
		return false;
	}
	const FKeyState* State = KeyStateMap.Find(InKey);
	return State && State->bDown;
}

bool UPlayerInput::WasJustPressed(const FKey InKey) const
{
	const FKeyState* State = KeyStateMap.Find(InKey);
	return State && !State->EventCounts[IE_Pressed].IsEmpty();
}

bool UPlayerInput::WasJustReleased(const FKey InKey) const
{
	const FKeyState* State = KeyStateMap.Find(InKey);
	return State && !State->EventCounts[IE_Released].IsEmpty();
}

float UPlayerInput::GetKeyValue(const FKey InKey) const
{
	const FKeyState* State = KeyStateMap.Find(InKey);
	return State ? State->Value : 0.0f;
}

float UPlayerInput::GetRawKeyValue(const FKey InKey) const
{
	const FKeyState* State = KeyStateMap.Find(InKey);
	return State ? State->RawValue : 0.0f;
}

float UPlayerInput::GetTimeDown(const FKey InKey) const
{
	const FKeyState* State = KeyStateMap.Find(InKey);
	// A released key keeps the time of its last press, so bDown has to be tested too.
	return State && State->bDown ? float(GetInputTime() - State->LastUpDownTransitionTime) : 0.0f;
}

// Releases each key that is down as if the device had done so, so that release handlers still run
// in the next frame, and zeroes the values of all keys.
void UPlayerInput::FlushPressedKeys()
{
	// Keys are copied out first because InputKey and FindOrAdd work on the map being walked.
	TArray<FKey> PressedKeys;
	for (const auto& Pair : KeyStateMap)
	{
		if (Pair.Value.bDown)
		{
			PressedKeys.Add(Pair.Key);
		}
	}
	for (const FKey& Key : PressedKeys)
	{
		InputKey(Key, IE_Released, 0.0f, Key.IsGamepadKey());
		// Set after InputKey, which clears the mark; it makes InputKey swallow the device's own
		// later repeats and key-up.
		KeyStateMap.FindOrAdd(Key).bReleasedByFlush = true;
	}
	for (auto& Pair : KeyStateMap)
	{
		Pair.Value.RawValue = 0.0f;
		Pair.Value.Value = 0.0f;
		// Waiting samples are dropped as well, or the next BeginFrame would bring the motion back.
		Pair.Value.RawValueAccumulator = 0.0f;
		Pair.Value.SampleCountAccumulator = 0;
	}
}
