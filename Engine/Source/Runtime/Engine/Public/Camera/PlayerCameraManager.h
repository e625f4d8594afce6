/*
 * Keeps one player's view as a cached FMinimalViewInfo that the inline getters read, so they
 * compute nothing and agree with each other until the cache is next written.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Camera/CameraTypes.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;

// The camera of one player: the view of its view target, worked out each frame.
UCLASS(NotPlaceable, Transient)
class ENGINE_API APlayerCameraManager : public AActor
{
	GENERATED_BODY()

public:
	APlayerCameraManager();

	virtual void InitializeFor(APlayerController* PC);
	virtual void UpdateCamera(float DeltaTime);

	UFUNCTION(BlueprintPure, Category = "Camera")
	FVector GetCameraLocation() const { return CameraCache.Location; }
	UFUNCTION(BlueprintPure, Category = "Camera")
	FRotator GetCameraRotation() const { return CameraCache.Rotation; }
	UFUNCTION(BlueprintPure, Category = "Camera")
	float GetFOVAngle() const { return CameraCache.FOV; }
	void GetCameraViewPoint(FVector& OutCamLoc, FRotator& OutCamRot) const;
	// Returns the cache itself, not a copy: a caller that holds the reference sees later changes
	// and must copy the struct to keep one frame's view.
	const FMinimalViewInfo& GetCameraCachePOV() const { return CameraCache; }

	void SetViewTarget(AActor* NewViewTarget);
	AActor* GetViewTarget() const { return ViewTarget; }

	UPROPERTY(Transient)
	APlayerController* PCOwner = nullptr;

	UPROPERTY(EditDefaultsOnly, Category = "PlayerCameraManager")
	float DefaultFOV = 90.0f;

protected:
	// Reflected so that the garbage collector tracks the reference; null until a target is set.
	UPROPERTY(Transient)
	AActor* ViewTarget = nullptr;

	FMinimalViewInfo CameraCache;
};
