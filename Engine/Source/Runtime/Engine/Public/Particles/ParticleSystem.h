#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ParticleSystem.generated.h"

// A particle effect asset. Spawning one is recorded (Engine/PlayedEffectsLog.h): nothing here simulates particles.
UCLASS(BlueprintType)
class ENGINE_API UParticleSystem : public UObject
{
	GENERATED_BODY()
};
