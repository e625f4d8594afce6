#pragma once

#include "CoreMinimal.h"
#include "Components/SphereComponent.h"
#include "DrawSphereComponent.generated.h"

// A sphere that is drawn as a wire sphere in the editor and never collides.
UCLASS(ClassGroup = (Utility), BlueprintType)
class ENGINE_API UDrawSphereComponent : public USphereComponent
{
	GENERATED_BODY()

public:
	UDrawSphereComponent();
};
