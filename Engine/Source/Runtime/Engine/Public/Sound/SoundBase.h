#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundBase.generated.h"

// A sound asset. Playing one is recorded (Engine/PlayedEffectsLog.h): nothing here outputs audio.
UCLASS(BlueprintType)
class ENGINE_API USoundBase : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Sound")
	float Duration = 0.0f;
};
