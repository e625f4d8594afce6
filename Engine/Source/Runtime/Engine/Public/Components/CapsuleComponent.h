#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "CapsuleComponent.generated.h"

// A capsule along Z. The half height includes the hemispheres and is never below the radius.
UCLASS(ClassGroup = (Shapes), BlueprintType)
class ENGINE_API UCapsuleComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Components|Capsule")
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
	void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true) { SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps); }
	void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true) { SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps); }
	void InitCapsuleSize(float InRadius, float InHalfHeight);

	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
	// Scaled by the smaller of the X and Y scales, and the Z scale.
	UFUNCTION(BlueprintPure, Category = "Components|Capsule")
	float GetScaledCapsuleRadius() const;
	UFUNCTION(BlueprintPure, Category = "Components|Capsule")
	float GetScaledCapsuleHalfHeight() const;
	float GetShapeScale() const;
	void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const;

	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Shape")
	float CapsuleHalfHeight = 44.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Shape")
	float CapsuleRadius = 22.0f;
};
