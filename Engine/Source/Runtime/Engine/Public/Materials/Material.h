/*
 * Stands at the root of an instance chain, holding the shader name and three lists of default
 * parameter values, one list per value type.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "Material.generated.h"

// A shader the renderer knows by name, and the parameters it declares with their defaults.
UCLASS(BlueprintType)
class ENGINE_API UMaterial : public UMaterialInterface
{
	GENERATED_BODY()

public:
	// A material is its own root, which ends the walk up from an instance through its Parent.
	virtual UMaterial* GetMaterial() override { return this; }
	virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
	virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
	virtual bool GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Material")
	FString ShaderName;

	UPROPERTY(EditAnywhere, Category = "Material")
	bool bTwoSided = false;

	// An instance reaches these defaults when nothing nearer overrides the name.
	UPROPERTY(EditAnywhere, Category = "Parameters")
	TArray<FScalarParameterValue> ScalarParameters;

	UPROPERTY(EditAnywhere, Category = "Parameters")
	TArray<FVectorParameterValue> VectorParameters;

	UPROPERTY(EditAnywhere, Category = "Parameters")
	TArray<FTextureParameterValue> TextureParameters;
};
