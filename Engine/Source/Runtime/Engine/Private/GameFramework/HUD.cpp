/*
 * Draws a player's overlay while it is switched on and a Canvas is set.
 */
#include "GameFramework/HUD.h"

#include "GameFramework/PlayerController.h"

AHUD::AHUD()
{
	PrimaryActorTick.bCanEverTick = false;
	bHidden = true;
}

void AHUD::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	PlayerOwner = Cast<APlayerController>(GetOwner());
}

void AHUD::PostRender()
{
	if (bShowHUD && Canvas)
	{
		DrawHUD();
	}
}

APawn* AHUD::GetOwningPawn() const
{
	return PlayerOwner ? PlayerOwner->GetPawn() : nullptr;
}

void AHUD::ShowHUD()
{
	// Toggles, so two calls leave the visibility as it was.
	bShowHUD = !bShowHUD;
}
