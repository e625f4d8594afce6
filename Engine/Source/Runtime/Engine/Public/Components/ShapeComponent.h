/*
 * Abstract base that adds an editable colour and a draw-only-when-selected flag to a primitive
 * component, leaving the geometry to subclasses such as the sphere.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "ShapeComponent.generated.h"

// A simple collision shape.
UCLASS(Abstract)
class ENGINE_API UShapeComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UShapeComponent();

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Shape")
	FColor ShapeColor = FColor(223, 149, 157, 255);

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Shape")
	bool bDrawOnlyIfSelected = false;
};
