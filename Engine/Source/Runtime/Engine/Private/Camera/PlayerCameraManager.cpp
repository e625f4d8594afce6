/*
 * Keeps the player's view in a cache that is recomputed from the view target on each update and
 * read back by the viewpoint query. The owning controller has to be set first, since updates
 * return without touching the cache until then.
 */
#include "Camera/PlayerCameraManager.h"

#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

APlayerCameraManager::APlayerCameraManager()
{
	// Ticking is off, so the view stays as it is until something calls UpdateCamera.
	PrimaryActorTick.bCanEverTick = false;
	bHidden = true;
}

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
	PCOwner = PC;
	CameraCache.FOV = DefaultFOV;
	SetViewTarget(PC);
	UpdateCamera(0.0f);
}

void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget)
{
	ViewTarget = NewViewTarget ? NewViewTarget : PCOwner;
}

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
	if (!PCOwner)
	{
		return;
	}
	// A view target that went away gives the view back to the controller's pawn, else the controller.
	if (!IsValid(ViewTarget) || ViewTarget->IsPendingKillPending())
	{
		ViewTarget = PCOwner->GetPawn() ? static_cast<AActor*>(PCOwner->GetPawn()) : static_cast<AActor*>(PCOwner);
	}
	FMinimalViewInfo View;
	// This value stands when the controller is its own view target, as that branch sets no field
	// of view.
	View.FOV = DefaultFOV;
	if (ViewTarget == PCOwner)
	{
		PCOwner->GetActorEyesViewPoint(View.Location, View.Rotation);
	}
	else
	{
		ViewTarget->CalcCamera(DeltaTime, View);
	}
	CameraCache = View;
}

void APlayerCameraManager::GetCameraViewPoint(FVector& OutCamLoc, FRotator& OutCamRot) const
{
	OutCamLoc = CameraCache.Location;
	OutCamRot = CameraCache.Rotation;
}
