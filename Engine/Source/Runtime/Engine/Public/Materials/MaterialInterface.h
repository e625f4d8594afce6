#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialParameters.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

class UMaterial;
class UTexture;

// Base of materials and material instances: a shader and its named parameters, kept as data for the renderer.
// A parameter lookup fails (false, the value untouched) for a name that no material in the chain declares.
UCLASS(Abstract, BlueprintType)
class ENGINE_API UMaterialInterface : public UObject
{
	GENERATED_BODY()

public:
	// The material at the root of the instance chain; null for an instance without one.
	virtual UMaterial* GetMaterial() { return nullptr; }
	const UMaterial* GetMaterial() const { return const_cast<UMaterialInterface*>(this)->GetMaterial(); }

	virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const { return false; }
	virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const { return false; }
	virtual bool GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const { return false; }
};
