#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Scene.generated.h"

// Post-process values; each applies only where its override flag is set.
USTRUCT(BlueprintType)
struct ENGINE_API FPostProcessSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Overrides")
	bool bOverride_SceneColorTint = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Overrides")
	bool bOverride_VignetteIntensity = false;

	// Multiplies the scene colour.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Color Grading", meta = (EditCondition = "bOverride_SceneColorTint"))
	FLinearColor SceneColorTint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	// 0 is none, 1 darkens the corners fully.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lens", meta = (EditCondition = "bOverride_VignetteIntensity"))
	float VignetteIntensity = 0.4f;
};
