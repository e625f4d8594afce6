#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "RichCurve.generated.h"

UENUM(BlueprintType)
enum ERichCurveInterpMode
{
	RCIM_Linear,
	RCIM_Constant,
	RCIM_Cubic,
	RCIM_None,
};

// A key: from it to the next key the curve follows InterpMode; cubic segments use the tangents (value per second).
USTRUCT(BlueprintType)
struct ENGINE_API FRichCurveKey
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Key")
	TEnumAsByte<ERichCurveInterpMode> InterpMode = RCIM_Linear;

	UPROPERTY(EditAnywhere, Category = "Key")
	float Time = 0.0f;

	UPROPERTY(EditAnywhere, Category = "Key")
	float Value = 0.0f;

	UPROPERTY(EditAnywhere, Category = "Key")
	float ArriveTangent = 0.0f;

	UPROPERTY(EditAnywhere, Category = "Key")
	float LeaveTangent = 0.0f;
};

// Keys in time order. Before the first key and after the last the curve holds their value.
USTRUCT(BlueprintType)
struct ENGINE_API FRichCurve
{
	GENERATED_BODY()

	// Keeps the keys in time order; a key at a time already keyed replaces its value.
	void AddKey(float InTime, float InValue, ERichCurveInterpMode InterpMode = RCIM_Linear);
	// DefaultValue when there are no keys.
	float Eval(float InTime, float DefaultValue = 0.0f) const;
	void GetTimeRange(float& MinTime, float& MaxTime) const;

	UPROPERTY(EditAnywhere, Category = "Curve")
	TArray<FRichCurveKey> Keys;
};
