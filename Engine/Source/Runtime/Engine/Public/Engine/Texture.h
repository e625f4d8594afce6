/*
 * Gives texture assets such as UTexture2D a common abstract base with one editable colour setting.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Texture.generated.h"

// Base of texture assets.
UCLASS(Abstract, BlueprintType)
class ENGINE_API UTexture : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Texture")
	bool SRGB = true;
};
