#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "StaticMeshComponent.generated.h"

class UStaticMesh;

// Draws one static mesh asset.
UCLASS(ClassGroup = (Rendering), BlueprintType)
class ENGINE_API UStaticMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	UStaticMeshComponent();

	// False when the mesh cannot be changed (a static component in a running game) or is the same.
	UFUNCTION(BlueprintCallable, Category = "Components|StaticMesh")
	virtual bool SetStaticMesh(UStaticMesh* NewMesh);
	UFUNCTION(BlueprintPure, Category = "Components|StaticMesh")
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

	// The mesh's slots, with the component's overrides first.
	virtual int32 GetNumMaterials() const override;
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "StaticMesh")
	UStaticMesh* StaticMesh = nullptr;
};
