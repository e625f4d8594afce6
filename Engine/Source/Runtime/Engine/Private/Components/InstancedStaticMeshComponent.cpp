/*
 * Keeps an array of instance transforms in component space and addresses each instance by its
 * array index. World-space input is converted by ToLocalSpace before it is stored, and
 * GetInstanceTransform converts back on request. Edits to the array end in MarkInstancesChanged,
 * which raises a version number and recomputes the bounds.
 */
#include "Components/InstancedStaticMeshComponent.h"

#include "Engine/StaticMesh.h"

FTransform UInstancedStaticMeshComponent::ToLocalSpace(const FTransform& Transform, bool bWorldSpace) const
{
	// The result times the component transform gives the world transform back, which is what
	// GetInstanceTransform relies on.
	return bWorldSpace ? Transform.GetRelativeTransform(GetComponentTransform()) : Transform;
}

void UInstancedStaticMeshComponent::MarkInstancesChanged()
{
	++InstanceDataVersion;
	// CalcBounds walks all the instances, so batch edits call this once after their loop rather
	// than for each element.
	UpdateBounds();
}

int32 UInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform)
{
	FInstancedStaticMeshInstanceData& Instance = PerInstanceSMData.AddDefaulted_GetRef();
	Instance.Transform = InstanceTransform;
	MarkInstancesChanged();
	return PerInstanceSMData.Num() - 1;
}

int32 UInstancedStaticMeshComponent::AddInstanceWorldSpace(const FTransform& WorldTransform)
{
	return AddInstance(ToLocalSpace(WorldTransform, true));
}

TArray<int32> UInstancedStaticMeshComponent::AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices)
{
	TArray<int32> NewIndices;
	// Without the flag the returned array is empty although the instances were added, so an empty
	// result does not mean failure.
	if (bShouldReturnIndices)
	{
		NewIndices.Reserve(InstanceTransforms.Num());
	}
	PerInstanceSMData.Reserve(PerInstanceSMData.Num() + InstanceTransforms.Num());
	for (const FTransform& Transform : InstanceTransforms)
	{
		PerInstanceSMData.AddDefaulted_GetRef().Transform = Transform;
		if (bShouldReturnIndices)
		{
			NewIndices.Add(PerInstanceSMData.Num() - 1);
		}
	}
	MarkInstancesChanged();
	return NewIndices;
}

bool UInstancedStaticMeshComponent::UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace,
	bool bMarkRenderStateDirty, bool bTeleport)
{
	if (!PerInstanceSMData.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	PerInstanceSMData[InstanceIndex].Transform = ToLocalSpace(NewInstanceTransform, bWorldSpace);
	MarkInstancesChanged();
	return true;
}

bool UInstancedStaticMeshComponent::BatchUpdateInstancesTransforms(int32 StartInstanceIndex, const TArray<FTransform>& NewInstancesTransforms,
	bool bWorldSpace, bool bMarkRenderStateDirty, bool bTeleport)
{
	// The whole range must fit or nothing is written: with 10 instances, start 8 accepts two
	// transforms, while three would reach 11 and fail.
	if (StartInstanceIndex < 0 || StartInstanceIndex + NewInstancesTransforms.Num() > PerInstanceSMData.Num())
	{
		return false;
	}
	for (int32 Offset = 0; Offset < NewInstancesTransforms.Num(); ++Offset)
	{
		PerInstanceSMData[StartInstanceIndex + Offset].Transform = ToLocalSpace(NewInstancesTransforms[Offset], bWorldSpace);
	}
	MarkInstancesChanged();
	return true;
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace) const
{
	if (!PerInstanceSMData.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	OutInstanceTransform = PerInstanceSMData[InstanceIndex].Transform;
	if (bWorldSpace)
	{
		OutInstanceTransform = OutInstanceTransform * GetComponentTransform();
	}
	return true;
}

bool UInstancedStaticMeshComponent::RemoveInstance(int32 InstanceIndex)
{
	if (!PerInstanceSMData.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	// RemoveAt keeps the order and closes the gap, so every later index drops by one: after
	// removing 2, the old 3 is 2.
	PerInstanceSMData.RemoveAt(InstanceIndex);
	MarkInstancesChanged();
	return true;
}

void UInstancedStaticMeshComponent::ClearInstances()
{
	PerInstanceSMData.Empty();
	MarkInstancesChanged();
}

void UInstancedStaticMeshComponent::SetCullDistances(int32 StartCullDistance, int32 EndCullDistance)
{
	InstanceStartCullDistance = StartCullDistance;
	InstanceEndCullDistance = EndCullDistance;
}

// The box of the instance origins, grown by the mesh's bounds around each instance.
FBoxSphereBounds UInstancedStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// With no instances there is no box to build, so the bounds are a point at the component's
	// location.
	if (PerInstanceSMData.Num() == 0)
	{
		return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0f);
	}
	const UStaticMesh* Mesh = GetStaticMesh();
	FBox Box(ForceInit);
	for (const FInstancedStaticMeshInstanceData& Instance : PerInstanceSMData)
	{
		Box += LocalToWorld.TransformPosition(Instance.Transform.GetLocation());
		if (Mesh)
		{
			// The instance transform applies first, then the component's. Without a mesh only the
			// origins count.
			Box += Mesh->GetBoundingBox().TransformBy(Instance.Transform * LocalToWorld);
		}
	}
	return FBoxSphereBounds(Box);
}
