#pragma once

#include "CoreMinimal.h"
#include "Components/StaticMeshComponent.h"
#include "InstancedStaticMeshComponent.generated.h"

// One instance: its transform relative to the component.
USTRUCT()
struct ENGINE_API FInstancedStaticMeshInstanceData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Instances")
	FTransform Transform;
};

// Draws many copies of one mesh. Instance indices are positions in PerInstanceSMData: adding appends, removing
// closes the gap, and an instance scaled to zero stays (it is only not drawn and not hit).
UCLASS(ClassGroup = (Rendering), BlueprintType)
class ENGINE_API UInstancedStaticMeshComponent : public UStaticMeshComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Instances")
	TArray<FInstancedStaticMeshInstanceData> PerInstanceSMData;

	// Instances nearer than the start draw fully; they fade out up to the end. 0 means no culling.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Culling")
	int32 InstanceStartCullDistance = 0;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Culling")
	int32 InstanceEndCullDistance = 0;

	UFUNCTION(BlueprintCallable, Category = "Components|InstancedStaticMesh")
	virtual int32 AddInstance(const FTransform& InstanceTransform);
	UFUNCTION(BlueprintCallable, Category = "Components|InstancedStaticMesh")
	int32 AddInstanceWorldSpace(const FTransform& WorldTransform);
	// The new indices when asked for, else an empty array.
	UFUNCTION(BlueprintCallable, Category = "Components|InstancedStaticMesh")
	virtual TArray<int32> AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices);
	UFUNCTION(BlueprintCallable, Category = "Components|InstancedStaticMesh")
	virtual bool UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace = false,
		bool bMarkRenderStateDirty = false, bool bTeleport = false);
	UFUNCTION(BlueprintCallable, Category = "Components|InstancedStaticMesh")
	virtual bool BatchUpdateInstancesTransforms(int32 StartInstanceIndex, const TArray<FTransform>& NewInstancesTransforms,
		bool bWorldSpace = false, bool bMarkRenderStateDirty = false, bool bTeleport = false);
	UFUNCTION(BlueprintCallable, Category = "Components|InstancedStaticMesh")
	bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;
	UFUNCTION(BlueprintCallable, Category = "Components|InstancedStaticMesh")
	virtual bool RemoveInstance(int32 InstanceIndex);
	UFUNCTION(BlueprintCallable, Category = "Components|InstancedStaticMesh")
	virtual void ClearInstances();
	UFUNCTION(BlueprintPure, Category = "Components|InstancedStaticMesh")
	int32 GetInstanceCount() const { return PerInstanceSMData.Num(); }
	bool IsValidInstance(int32 InstanceIndex) const { return PerInstanceSMData.IsValidIndex(InstanceIndex); }
	UFUNCTION(BlueprintCallable, Category = "Components|InstancedStaticMesh")
	void SetCullDistances(int32 StartCullDistance, int32 EndCullDistance);

	// Bumped by every change of the instances, so that a renderer can tell when to upload them again.
	int32 GetInstanceDataVersion() const { return InstanceDataVersion; }

	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

protected:
	void MarkInstancesChanged();

private:
	FTransform ToLocalSpace(const FTransform& Transform, bool bWorldSpace) const;

	int32 InstanceDataVersion = 0;
};
