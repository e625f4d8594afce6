#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/Scene.h"
#include "PostProcessComponent.generated.h"

// Post-process settings applied to views inside its bounds, or to every view when unbound, with a weight.
UCLASS(ClassGroup = (Rendering), BlueprintType)
class ENGINE_API UPostProcessComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
	FPostProcessSettings Settings;

	// 0 applies nothing, 1 the full settings.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess", meta = (UIMin = "0.0", UIMax = "1.0"))
	float BlendWeight = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
	float BlendRadius = 100.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
	float Priority = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
	bool bEnabled = true;

	// Applies to every view, wherever it is.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
	bool bUnbound = true;
};
