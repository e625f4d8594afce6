#pragma once

#include "CoreMinimal.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "HierarchicalInstancedStaticMeshComponent.generated.h"

// Instanced mesh drawn through a cluster tree. Removing an instance moves the last instance into its index,
// so only the last index changes.
UCLASS(ClassGroup = (Rendering), BlueprintType)
class ENGINE_API UHierarchicalInstancedStaticMeshComponent : public UInstancedStaticMeshComponent
{
	GENERATED_BODY()

public:
	virtual bool RemoveInstance(int32 InstanceIndex) override;

	UPROPERTY(EditAnywhere, Category = "Culling")
	bool bDisableCollision = false;
};
