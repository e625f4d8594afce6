#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "NiagaraComponent.h"
#include "NiagaraFunctionLibrary.generated.h"

class UNiagaraSystem;

UCLASS()
class ENGINE_API UNiagaraFunctionLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Records the system (Engine/PlayedEffectsLog.h); there is no component to return, so the result is null.
	UFUNCTION(BlueprintCallable, Category = "Niagara", meta = (WorldContext = "WorldContextObject"))
	static UNiagaraComponent* SpawnSystemAtLocation(const UObject* WorldContextObject, UNiagaraSystem* SystemTemplate,
		FVector Location, FRotator Rotation = FRotator::ZeroRotator, FVector Scale = FVector(1.0f), bool bAutoDestroy = true,
		bool bAutoActivate = true, bool bPreCullCheck = true);
};
