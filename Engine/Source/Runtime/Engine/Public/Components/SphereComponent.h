/*
 * Sphere shape kept as one unscaled radius, from which the scaled radius is worked out on request.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "SphereComponent.generated.h"

UCLASS(ClassGroup = (Shapes), BlueprintType)
class ENGINE_API USphereComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Components|Sphere")
	void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);
	// Writes the field and nothing else, so it suits set-up before anything has used the radius.
	void InitSphereRadius(float InSphereRadius) { SphereRadius = InSphereRadius; }
	float GetUnscaledSphereRadius() const { return SphereRadius; }
	// Scaled by the smallest absolute axis scale.
	UFUNCTION(BlueprintPure, Category = "Components|Sphere")
	float GetScaledSphereRadius() const;
	float GetShapeScale() const;

	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

protected:
	// Unscaled: with axis scales (2, -0.5, 3) the scaled radius is 32 * 0.5 = 16.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Shape")
	float SphereRadius = 32.0f;
};
