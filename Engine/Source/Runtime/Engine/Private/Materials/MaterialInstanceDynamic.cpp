/*
 * Creates material instances at run time and lets callers override their parameters. Setters write
 * to the instance's own arrays; the K2 getters use the inherited lookup, which tries those arrays
 * first and then the parent.
 */
#include "Materials/MaterialInstanceDynamic.h"

#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

// Without an outer the instance goes into the transient package, which is not saved. The parent is
// set on a brand new object, so the parent's chain cannot already contain it.
UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name)
{
	if (!ParentMaterial)
	{
		return nullptr;
	}
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter ? InOuter : GetTransientPackage(), Name);
	Instance->Parent = ParentMaterial;
	return Instance;
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
	SetParameterValue(ScalarParameterValues, ParameterName, Value);
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
	SetParameterValue(VectorParameterValues, ParameterName, Value);
}

void UMaterialInstanceDynamic::SetTextureParameterValue(FName ParameterName, UTexture* Value)
{
	SetParameterValue(TextureParameterValues, ParameterName, Value);
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName) const
{
	// The lookup's result is ignored because a miss leaves this default in place.
	float Value = 0.0f;
	GetScalarParameterValue(ParameterName, Value);
	return Value;
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName) const
{
	FLinearColor Value(0.0f, 0.0f, 0.0f, 0.0f);
	GetVectorParameterValue(ParameterName, Value);
	return Value;
}

UTexture* UMaterialInstanceDynamic::K2_GetTextureParameterValue(FName ParameterName) const
{
	UTexture* Value = nullptr;
	GetTextureParameterValue(ParameterName, Value);
	return Value;
}

// Drops only the overrides; Parent stays, so lookups fall back to its values.
void UMaterialInstanceDynamic::ClearParameterValues()
{
	ScalarParameterValues.Reset();
	VectorParameterValues.Reset();
	TextureParameterValues.Reset();
}
