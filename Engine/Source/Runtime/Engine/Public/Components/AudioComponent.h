#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "AudioComponent.generated.h"

class USoundBase;

// A sound placed in the world. Nothing outputs audio here; the calls that play sounds are recorded instead.
UCLASS(ClassGroup = (Audio), BlueprintType)
class ENGINE_API UAudioComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Sound")
	USoundBase* Sound = nullptr;
};
