#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SaveGame.generated.h"

// What a game keeps between runs: subclasses mark the properties to keep with SaveGame.
UCLASS(Abstract, BlueprintType, Blueprintable)
class ENGINE_API USaveGame : public UObject
{
	GENERATED_BODY()
};
