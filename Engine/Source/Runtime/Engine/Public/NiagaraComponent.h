#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "NiagaraComponent.generated.h"

class UNiagaraSystem;

// A Niagara effect placed in the world. Nothing simulates particles here; spawning is recorded instead.
UCLASS(ClassGroup = (Rendering), BlueprintType)
class ENGINE_API UNiagaraComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Niagara")
	UNiagaraSystem* Asset = nullptr;
};
