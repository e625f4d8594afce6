#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "PlayerInput.generated.h"

class UInputComponent;

// A key that triggers a named action, with the modifier keys it needs.
USTRUCT(BlueprintType)
struct ENGINE_API FInputActionKeyMapping
{
	GENERATED_BODY()

	FInputActionKeyMapping() = default;
	FInputActionKeyMapping(const FName InActionName, const FKey InKey, bool bInShift = false, bool bInCtrl = false,
		bool bInAlt = false, bool bInCmd = false)
		: ActionName(InActionName), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd), Key(InKey)
	{
	}

	bool operator==(const FInputActionKeyMapping& Other) const
	{
		return ActionName == Other.ActionName && Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl
			&& bAlt == Other.bAlt && bCmd == Other.bCmd;
	}

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	FName ActionName;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	bool bShift = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	bool bCtrl = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	bool bAlt = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	bool bCmd = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	FKey Key;
};

// A key that drives a named axis, its value multiplied by Scale.
USTRUCT(BlueprintType)
struct ENGINE_API FInputAxisKeyMapping
{
	GENERATED_BODY()

	FInputAxisKeyMapping() = default;
	FInputAxisKeyMapping(const FName InAxisName, const FKey InKey, const float InScale = 1.0f)
		: AxisName(InAxisName), Scale(InScale), Key(InKey)
	{
	}

	bool operator==(const FInputAxisKeyMapping& Other) const
	{
		return AxisName == Other.AxisName && Key == Other.Key && Scale == Other.Scale;
	}

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	FName AxisName;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	float Scale = 1.0f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	FKey Key;
};

// How an axis key's raw value becomes its value: dead zone, response curve, sensitivity, inversion.
USTRUCT(BlueprintType)
struct ENGINE_API FInputAxisProperties
{
	GENERATED_BODY()

	// Raw magnitudes below this read as zero; the rest is rescaled to the full range.
	UPROPERTY(EditAnywhere, Category = "Input")
	float DeadZone = 0.2f;
	UPROPERTY(EditAnywhere, Category = "Input")
	float Sensitivity = 1.0f;
	UPROPERTY(EditAnywhere, Category = "Input")
	float Exponent = 1.0f;
	UPROPERTY(EditAnywhere, Category = "Input")
	bool bInvert = false;
};

USTRUCT(BlueprintType)
struct ENGINE_API FInputAxisConfigEntry
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Input")
	FName AxisKeyName;
	UPROPERTY(EditAnywhere, Category = "Input")
	FInputAxisProperties AxisProperties;
};

// The key state of one player and the mappings from keys to actions and axes. Events arrive through InputKey and
// InputAxis at any time; ProcessInputStack turns what arrived since the last frame into the bindings' calls.
UCLASS(Transient)
class ENGINE_API UPlayerInput : public UObject
{
	GENERATED_BODY()

public:
	UPlayerInput();

	// Entry points of the devices: a key event, and a sample of an axis (a mouse delta or a stick position).
	bool InputKey(const FKey Key, const EInputEvent Event, const float AmountDepressed, const bool bGamepad);
	bool InputAxis(const FKey Key, const float Delta, const float DeltaTime, const int32 NumSamples, const bool bGamepad);

	// Fires the bindings of the stack (the last entry first) for the events that arrived since the last call.
	void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused);

	bool IsPressed(const FKey InKey) const;
	// Events of the last processed frame.
	bool WasJustPressed(const FKey InKey) const;
	bool WasJustReleased(const FKey InKey) const;
	float GetKeyValue(const FKey InKey) const;
	float GetRawKeyValue(const FKey InKey) const;
	// Seconds the key has been held, 0 when it is up.
	float GetTimeDown(const FKey InKey) const;

	// Releases every held key: their released bindings fire on the next processed frame.
	void FlushPressedKeys();

	// The mappings start as the input settings' ones.
	void ForceRebuildingKeyMaps(const bool bRestoreDefaults = false);
	void AddActionMapping(const FInputActionKeyMapping& KeyMapping);
	void RemoveActionMapping(const FInputActionKeyMapping& KeyMapping);
	void AddAxisMapping(const FInputAxisKeyMapping& KeyMapping);
	void RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping);
	TArray<FInputActionKeyMapping> GetKeysForAction(const FName ActionName) const;
	TArray<FInputAxisKeyMapping> GetKeysForAxis(const FName AxisName) const;
	// Axis keys without properties pass their raw value through.
	bool GetAxisProperties(const FKey AxisKey, FInputAxisProperties& OutAxisProperties) const;
	void SetAxisProperties(const FKey AxisKey, const FInputAxisProperties& InAxisProperties);
	float MassageAxisInput(const FKey Key, float RawValue) const;

	UPROPERTY()
	TArray<FInputActionKeyMapping> ActionMappings;
	UPROPERTY()
	TArray<FInputAxisKeyMapping> AxisMappings;

private:
	struct FKeyState
	{
		float RawValue = 0.0f;
		float Value = 0.0f;
		double LastUpDownTransitionTime = -1.0e9;
		bool bDown = false;
		bool bConsumed = false;
		// Released by a flush while the device still holds it down.
		bool bReleasedByFlush = false;
		// Sequence numbers of the events per kind: those of the last processed frame, and those arriving.
		TArray<uint32> EventCounts[IE_MAX];
		TArray<uint32> EventAccumulator[IE_MAX];
		float RawValueAccumulator = 0.0f;
		int32 SampleCountAccumulator = 0;
	};
	struct FPendingCall;

	void CollectKeyEvents(const UInputComponent& Component, const bool bGamePaused, TArray<FPendingCall>& OutCalls,
		TArray<FKey>& OutKeysToConsume) const;
	void CollectAxisValues(UInputComponent& Component, const bool bGamePaused, TArray<FPendingCall>& OutCalls,
		TArray<FKey>& OutKeysToConsume) const;
	void CollectChordEvents(const FKey& Key, bool bShift, bool bCtrl, bool bAlt, bool bCmd, const EInputEvent Event,
		TFunctionRef<void(uint32 Sequence, const FKey& Key)> Found) const;
	void BeginFrame();
	bool IsKeyConsumed(const FKey& Key) const;
	bool AreModifiersHeld(bool bShift, bool bCtrl, bool bAlt, bool bCmd) const;
	double GetInputTime() const;

	TMap<FKey, FKeyState> KeyStateMap;
	TMap<FKey, FInputAxisProperties> AxisProperties;
	uint32 EventCount = 0;
};
