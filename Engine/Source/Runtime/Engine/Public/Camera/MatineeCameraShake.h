#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraShakeBase.h"
#include "MatineeCameraShake.generated.h"

// A shake described by oscillations; the values are kept, the view is not moved (see UCameraShakeBase).
UCLASS(Blueprintable)
class ENGINE_API UMatineeCameraShake : public UCameraShakeBase
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Oscillation")
	float OscillationDuration = 0.2f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Oscillation")
	float OscillationBlendInTime = 0.1f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Oscillation")
	float OscillationBlendOutTime = 0.2f;
};
