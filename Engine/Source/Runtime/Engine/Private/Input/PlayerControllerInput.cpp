/*
 * Joins the player controller to UPlayerInput: device events go in through InputKey and InputAxis,
 * and ProcessPlayerInput, called from Tick, builds the stack of input components and hands it over
 * for dispatch. InitInputSystem creates the PlayerInput and the controller's own component, and
 * may be called again without replacing them. Until PlayerInput exists, events are reported as not
 * handled, keys as not pressed and values as zero.
 */
#include "Components/InputComponent.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"

void APlayerController::InitInputSystem()
{
	if (!PlayerInput)
	{
		PlayerInput = NewObject<UPlayerInput>(this, FName(TEXT("PlayerInput0")), RF_Transient);
	}
	SetupInputComponent();
}

void APlayerController::SetupInputComponent()
{
	if (!InputComponent)
	{
		InputComponent = NewObject<UInputComponent>(this, FName(TEXT("PC_InputComponent0")), RF_Transient);
		InputComponent->RegisterComponent();
	}
}

bool APlayerController::InputKey(FKey Key, EInputEvent EventType, float AmountDepressed, bool bGamepad)
{
	return PlayerInput && PlayerInput->InputKey(Key, EventType, AmountDepressed, bGamepad);
}

bool APlayerController::InputAxis(FKey Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
	return PlayerInput && PlayerInput->InputAxis(Key, Delta, DeltaTime, NumSamples, bGamepad);
}

// Puts the components in order from lowest to highest, since ProcessInputStack starts at the end:
// the pawn's, the controller's, then the pushed ones.
void APlayerController::BuildInputStack(TArray<UInputComponent*>& InputStack)
{
	if (APawn* ControlledPawn = GetPawn())
	{
		if (ControlledPawn->InputComponent)
		{
			InputStack.Add(ControlledPawn->InputComponent);
		}
		TArray<UInputComponent*> PawnComponents;
		ControlledPawn->GetComponents(PawnComponents);
		for (UInputComponent* Component : PawnComponents)
		{
			// The pawn's InputComponent may be listed again here; a second entry would run its
			// handlers twice.
			InputStack.AddUnique(Component);
		}
	}
	if (InputComponent)
	{
		InputStack.AddUnique(InputComponent);
	}
	for (const TWeakObjectPtr<UInputComponent>& Pushed : GetInputComponentStack())
	{
		if (UInputComponent* Component = Pushed.Get())
		{
			InputStack.Remove(Component);
			InputStack.Add(Component);
		}
	}
	// Stability keeps that order among equal priorities: with pawn 1, controller 0 and a pushed
	// component 0, the result is controller, pushed, pawn, so the pawn is asked first.
	InputStack.StableSort([](const UInputComponent& A, const UInputComponent& B) { return A.Priority < B.Priority; });
}

void APlayerController::ProcessPlayerInput(const float DeltaTime, const bool bGamePaused)
{
	if (!PlayerInput)
	{
		return;
	}
	TArray<UInputComponent*> InputStack;
	BuildInputStack(InputStack);
	PlayerInput->ProcessInputStack(InputStack, DeltaTime, bGamePaused);
}

bool APlayerController::IsInputKeyDown(FKey Key) const
{
	return PlayerInput && PlayerInput->IsPressed(Key);
}

bool APlayerController::WasInputKeyJustPressed(FKey Key) const
{
	return PlayerInput && PlayerInput->WasJustPressed(Key);
}

bool APlayerController::WasInputKeyJustReleased(FKey Key) const
{
	return PlayerInput && PlayerInput->WasJustReleased(Key);
}

float APlayerController::GetInputKeyTimeDown(FKey Key) const
{
	return PlayerInput ? PlayerInput->GetTimeDown(Key) : 0.0f;
}

float APlayerController::GetInputAnalogKeyState(FKey Key) const
{
	return PlayerInput ? PlayerInput->GetKeyValue(Key) : 0.0f;
}

float APlayerController::GetInputAxisValue(const FName InputAxisName) const
{
	float Value = 0.0f;
	if (PlayerInput)
	{
		for (const FInputAxisKeyMapping& Mapping : PlayerInput->GetKeysForAxis(InputAxisName))
		{
			// Opposed keys cancel out: 1 at scale 1 plus 1 at scale -1 gives 0. Keys consumed on
			// the stack still count here.
			Value += PlayerInput->GetKeyValue(Mapping.Key) * Mapping.Scale;
		}
	}
	return Value;
}

void APlayerController::FlushPressedKeys()
{
	if (PlayerInput)
	{
		PlayerInput->FlushPressedKeys();
	}
}

bool APlayerController::GetMousePosition(float& LocationX, float& LocationY) const
{
	const ULocalPlayer* LocalPlayer = GetLocalPlayer();
	FVector2D Position;
	// The outputs are written only on success.
	if (!LocalPlayer || !LocalPlayer->ViewportClient || !LocalPlayer->ViewportClient->GetMousePosition(Position))
	{
		return false;
	}
	LocationX = Position.X;
	LocationY = Position.Y;
	return true;
}
