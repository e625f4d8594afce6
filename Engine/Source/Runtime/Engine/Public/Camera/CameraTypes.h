/*
 * Defines the view record that UCameraComponent::GetCameraView takes by reference as its output
 * and that APlayerCameraManager caches for its getters, together with the projection choice it
 * carries.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Engine/Scene.h"
#include "CameraTypes.generated.h"

// The namespace scopes the names of a plain enum, which is why fields of this type are wrapped in
// TEnumAsByte to be stored as one byte.
UENUM(BlueprintType)
namespace ECameraProjectionMode
{
	enum Type
	{
		Perspective,
		Orthographic,
	};
}

// One view: where the camera is, where it looks and how it projects.
USTRUCT(BlueprintType)
struct ENGINE_API FMinimalViewInfo
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	FVector Location = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	FRotator Rotation = FRotator::ZeroRotator;

	// Horizontal field of view in degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	float FOV = 90.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	float OrthoWidth = 512.0f;

	// Starts at 4:3, while UCameraComponent starts at 1.777778, or 16:9.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	float AspectRatio = 1.33333333f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	bool bConstrainAspectRatio = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	TEnumAsByte<ECameraProjectionMode::Type> ProjectionMode = ECameraProjectionMode::Perspective;

	UPROPERTY(BlueprintReadWrite, Category = "Camera")
	float PostProcessBlendWeight = 0.0f;

	UPROPERTY(BlueprintReadWrite, Category = "Camera")
	FPostProcessSettings PostProcessSettings;
};
