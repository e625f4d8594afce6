#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "CameraShakeBase.generated.h"

// A camera shake, named by its class. Starting one is recorded (Engine/PlayedEffectsLog.h): the view is not moved.
UCLASS(Abstract, Blueprintable)
class ENGINE_API UCameraShakeBase : public UObject
{
	GENERATED_BODY()
};
