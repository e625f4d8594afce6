/*
 * Holds the name and value pairs that materials and their instances store, with two templates that
 * work on a list of them. SetParameterValue looks a name up through FindParameterValue. It adds an
 * entry only when there is none, so it creates no duplicates.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "MaterialParameters.generated.h"

class UTexture;

USTRUCT(BlueprintType)
struct ENGINE_API FScalarParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Parameter")
	FName ParameterName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Parameter")
	float ParameterValue = 0.0f;
};

USTRUCT(BlueprintType)
struct ENGINE_API FVectorParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Parameter")
	FName ParameterName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Parameter")
	FLinearColor ParameterValue = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
};

USTRUCT(BlueprintType)
struct ENGINE_API FTextureParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Parameter")
	FName ParameterName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Parameter")
	UTexture* ParameterValue = nullptr;
};

// One list of named values: a material's defaults or an instance's overrides.
template <class TParameterValue>
const TParameterValue* FindParameterValue(const TArray<TParameterValue>& Values, FName ParameterName)
{
	for (const TParameterValue& Value : Values)
	{
		// The first match wins, so a later entry with the same name in a hand-edited list is not
		// read.
		if (Value.ParameterName == ParameterName)
		{
			return &Value;
		}
	}
	return nullptr;
}

template <class TParameterValue, class TValue>
void SetParameterValue(TArray<TParameterValue>& Values, FName ParameterName, const TValue& NewValue)
{
	TParameterValue* Found = const_cast<TParameterValue*>(FindParameterValue(Values, ParameterName));
	if (!Found)
	{
		// Adding may move the array's storage, so pointers got earlier from FindParameterValue
		// must not be kept across this call.
		Found = &Values.AddDefaulted_GetRef();
		Found->ParameterName = ParameterName;
	}
	Found->ParameterValue = NewValue;
}
