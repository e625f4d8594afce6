/*
 * Layers three lists of override values over a Parent, so a lookup that finds no override
 * continues up the chain to the root material's defaults.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "MaterialInstance.generated.h"

// A material with some parameters overridden; the others come from Parent.
UCLASS(Abstract, BlueprintType)
class ENGINE_API UMaterialInstance : public UMaterialInterface
{
	GENERATED_BODY()

public:
	virtual UMaterial* GetMaterial() override;
	virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
	virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
	virtual bool GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const override;

	// May itself be an instance: if it overrides a scalar to 2 and this one does not, the lookup
	// here gives 2 even when the root's default is 1.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "MaterialInstance")
	UMaterialInterface* Parent = nullptr;

	UPROPERTY(EditAnywhere, Category = "MaterialInstance")
	TArray<FScalarParameterValue> ScalarParameterValues;

	UPROPERTY(EditAnywhere, Category = "MaterialInstance")
	TArray<FVectorParameterValue> VectorParameterValues;

	UPROPERTY(EditAnywhere, Category = "MaterialInstance")
	TArray<FTextureParameterValue> TextureParameterValues;
};
