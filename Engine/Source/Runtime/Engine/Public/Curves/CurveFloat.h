#pragma once

#include "CoreMinimal.h"
#include "Curves/RichCurve.h"
#include "UObject/Object.h"
#include "CurveFloat.generated.h"

// A curve asset mapping a time to one value.
UCLASS(BlueprintType)
class ENGINE_API UCurveFloat : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Math|Curves")
	float GetFloatValue(float InTime) const { return FloatCurve.Eval(InTime); }

	UPROPERTY(EditAnywhere, Category = "Curve")
	FRichCurve FloatCurve;
};
