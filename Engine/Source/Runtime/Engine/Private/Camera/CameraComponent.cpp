/*
 * Fills a view description from the component's placement and lens settings, first turning the
 * component to the pawn's view rotation when that option is on. An additive offset, made of a
 * transform and a field-of-view change, builds up over calls and shifts the reported view without
 * moving the component, until it is cleared.
 */
#include "Camera/CameraComponent.h"

#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"

UCameraComponent::UCameraComponent()
{
	bAutoActivate = true;
}

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
	if (bUsePawnControlRotation)
	{
		const APawn* OwningPawn = Cast<APawn>(GetOwner());
		const AController* OwningController = OwningPawn ? OwningPawn->GetController() : nullptr;
		if (OwningController && OwningController->IsLocalPlayerController())
		{
			const FRotator PawnViewRotation = OwningPawn->GetViewRotation();
			// The rotation is written to the component itself, so the transform read further down
			// already includes it. The comparison saves the write when nothing has turned.
			if (!PawnViewRotation.Equals(GetComponentRotation()))
			{
				SetWorldRotation(PawnViewRotation);
			}
		}
	}
	if (bUseAdditiveOffset)
	{
		// The offset comes first in the product, so it works in the camera's own space: 10 along X
		// moves the view forward, whichever way the camera faces.
		const FTransform OffsetCamToWorld = AdditiveOffset * GetComponentTransform();
		DesiredView.Location = OffsetCamToWorld.GetLocation();
		DesiredView.Rotation = OffsetCamToWorld.Rotator();
	}
	else
	{
		DesiredView.Location = GetComponentLocation();
		DesiredView.Rotation = GetComponentRotation();
	}
	DesiredView.FOV = bUseAdditiveOffset ? FieldOfView + AdditiveFOVOffset : FieldOfView;
	DesiredView.AspectRatio = AspectRatio;
	DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
	DesiredView.ProjectionMode = ProjectionMode;
	DesiredView.OrthoWidth = OrthoWidth;
	DesiredView.PostProcessBlendWeight = PostProcessBlendWeight;
	// At zero weight the caller's settings stay as they were.
	if (PostProcessBlendWeight > 0.0f)
	{
		DesiredView.PostProcessSettings = PostProcessSettings;
	}
}

void UCameraComponent::AddAdditiveOffset(FTransform const& Transform, float FOV)
{
	bUseAdditiveOffset = true;
	// Transforms compose in call order, while the angles just add up: 5 and then -2 leave 3.
	AdditiveOffset = AdditiveOffset * Transform;
	AdditiveFOVOffset += FOV;
}

void UCameraComponent::ClearAdditiveOffset()
{
	bUseAdditiveOffset = false;
	AdditiveOffset = FTransform::Identity;
	AdditiveFOVOffset = 0.0f;
}

void UCameraComponent::GetAdditiveOffset(FTransform& OutAdditiveOffset, float& OutAdditiveFOVOffset) const
{
	OutAdditiveOffset = AdditiveOffset;
	OutAdditiveFOVOffset = AdditiveFOVOffset;
}
