#pragma once

#include "CoreMinimal.h"
#include "Particles/ParticleSystem.h"
#include "NiagaraSystem.generated.h"

// A particle system asset of the newer effects framework. Spawning one is recorded (Engine/PlayedEffectsLog.h).
UCLASS(BlueprintType)
class ENGINE_API UNiagaraSystem : public UFXSystemAsset
{
	GENERATED_BODY()
};
