#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "MeshComponent.generated.h"

// A primitive drawn with materials, one per element; an element without an override uses the mesh's own.
UCLASS(Abstract)
class ENGINE_API UMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	virtual int32 GetNumMaterials() const override { return OverrideMaterials.Num(); }
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;

	UPROPERTY(EditAnywhere, Category = "Rendering")
	TArray<UMaterialInterface*> OverrideMaterials;
};
