/*
 * Gives an actor an input component when input is first enabled and places it on a player
 * controller's stack. Disabling input only takes it off the stack, so its bindings are still there
 * when input is enabled again.
 */
#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"

void AActor::EnableInput(APlayerController* PlayerController)
{
	if (!PlayerController)
	{
		return;
	}
	if (!InputComponent)
	{
		InputComponent = NewObject<UInputComponent>(this, FName(TEXT("InputComponent")), RF_Transient);
		InputComponent->RegisterComponent();
		InputComponent->bBlockInput = bBlockInput;
		InputComponent->Priority = InputPriority;
	}
	// Pushing again moves the component to the top.
	PlayerController->PushInputComponent(InputComponent);
}

void AActor::DisableInput(APlayerController* PlayerController)
{
	if (!InputComponent)
	{
		return;
	}
	if (PlayerController)
	{
		PlayerController->PopInputComponent(InputComponent);
		return;
	}
	// With no controller named, the component is taken off each controller in the world.
	if (UWorld* World = GetWorld())
	{
		for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
		{
			if (APlayerController* Controller = It->Get())
			{
				Controller->PopInputComponent(InputComponent);
			}
		}
	}
}
