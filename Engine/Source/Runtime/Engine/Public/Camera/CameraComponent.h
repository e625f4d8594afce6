#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Camera/CameraTypes.h"
#include "CameraComponent.generated.h"

// A camera placed in an actor: the view of that actor when it is a view target.
UCLASS(ClassGroup = (Camera), BlueprintType)
class ENGINE_API UCameraComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UCameraComponent();

	// The view this camera gives now. With bUsePawnControlRotation it first turns to the view rotation of
	// the locally controlled pawn that owns it.
	UFUNCTION(BlueprintCallable, Category = "Camera")
	virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);

	UFUNCTION(BlueprintCallable, Category = "Camera")
	void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
	UFUNCTION(BlueprintCallable, Category = "Camera")
	void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
	UFUNCTION(BlueprintCallable, Category = "Camera")
	void SetProjectionMode(ECameraProjectionMode::Type InProjectionMode) { ProjectionMode = InProjectionMode; }
	UFUNCTION(BlueprintCallable, Category = "Camera")
	void SetPostProcessBlendWeight(float InPostProcessBlendWeight) { PostProcessBlendWeight = InPostProcessBlendWeight; }

	// An offset in the camera's own space and a field-of-view change, added on top of the view; they add up.
	void AddAdditiveOffset(FTransform const& Transform, float FOV);
	void ClearAdditiveOffset();
	void GetAdditiveOffset(FTransform& OutAdditiveOffset, float& OutAdditiveFOVOffset) const;

	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = "CameraSettings", meta = (UIMin = "5.0", UIMax = "170", ClampMin = "0.001", ClampMax = "360.0"))
	float FieldOfView = 90.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	float OrthoWidth = 512.0f;

	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	float AspectRatio = 1.777778f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	bool bConstrainAspectRatio = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	bool bUsePawnControlRotation = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
	TEnumAsByte<ECameraProjectionMode::Type> ProjectionMode = ECameraProjectionMode::Perspective;

	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
	float PostProcessBlendWeight = 1.0f;

	UPROPERTY(Interp, EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
	FPostProcessSettings PostProcessSettings;

protected:
	UPROPERTY(Transient)
	bool bUseAdditiveOffset = false;

	UPROPERTY(Transient)
	FTransform AdditiveOffset;

	UPROPERTY(Transient)
	float AdditiveFOVOffset = 0.0f;
};
