/*
 * Stores a box as one unscaled extent and applies the component's scale in GetScaledBoxExtent, so
 * rescaling the component leaves BoxExtent unchanged.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "BoxComponent.generated.h"

UCLASS(ClassGroup = (Shapes), BlueprintType)
class ENGINE_API UBoxComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Components|Box")
	void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
	/* Writes the field and nothing else, so no overlap update follows from it. */
	void InitBoxExtent(const FVector& InBoxExtent) { BoxExtent = InBoxExtent; }
	FVector GetUnscaledBoxExtent() const { return BoxExtent; }
	/* An extent of 32, 32, 32 at scale 2, 1, 0.5 gives 64, 32, 16. */
	UFUNCTION(BlueprintPure, Category = "Components|Box")
	FVector GetScaledBoxExtent() const { return BoxExtent * GetComponentTransform().GetScale3D(); }

	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Shape")
	FVector BoxExtent = FVector(32.0f, 32.0f, 32.0f);
};
