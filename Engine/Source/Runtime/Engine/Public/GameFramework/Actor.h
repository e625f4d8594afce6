#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Actor.generated.h"

/** An object that can be placed or spawned in a world. */
UCLASS(BlueprintType, Blueprintable)
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()
};
