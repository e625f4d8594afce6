#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"
#include "MaterialInstanceDynamic.generated.h"

// A material instance made at run time, whose parameters the game sets.
UCLASS(BlueprintType)
class ENGINE_API UMaterialInstanceDynamic : public UMaterialInstance
{
	GENERATED_BODY()

public:
	// Null without a parent. Outer defaults to the transient package.
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name = NAME_None);

	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	void SetScalarParameterValue(FName ParameterName, float Value);
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	void SetTextureParameterValue(FName ParameterName, UTexture* Value);

	// The value in the chain, or zero (black, null) for a parameter that no material in it declares.
	UFUNCTION(BlueprintPure, Category = "Rendering|Material", meta = (DisplayName = "GetScalarParameterValue"))
	float K2_GetScalarParameterValue(FName ParameterName) const;
	UFUNCTION(BlueprintPure, Category = "Rendering|Material", meta = (DisplayName = "GetVectorParameterValue"))
	FLinearColor K2_GetVectorParameterValue(FName ParameterName) const;
	UFUNCTION(BlueprintPure, Category = "Rendering|Material", meta = (DisplayName = "GetTextureParameterValue"))
	UTexture* K2_GetTextureParameterValue(FName ParameterName) const;

	// The parent's values again.
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material")
	void ClearParameterValues();
};
