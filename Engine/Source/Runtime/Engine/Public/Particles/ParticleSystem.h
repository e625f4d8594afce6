#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ParticleSystem.generated.h"

// Base of the effect assets of both particle frameworks, so one reference can hold either.
UCLASS(Abstract, BlueprintType)
class ENGINE_API UFXSystemAsset : public UObject
{
	GENERATED_BODY()
};

// A particle effect asset. Spawning one is recorded (Engine/PlayedEffectsLog.h): nothing here simulates particles.
UCLASS(BlueprintType)
class ENGINE_API UParticleSystem : public UFXSystemAsset
{
	GENERATED_BODY()
};
