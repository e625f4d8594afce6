#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "ParticleSystemComponent.generated.h"

class UParticleSystem;

// A particle effect placed in the world. Nothing simulates particles here; spawning is recorded instead.
UCLASS(ClassGroup = (Rendering), BlueprintType)
class ENGINE_API UParticleSystemComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Particles")
	UParticleSystem* Template = nullptr;
};
