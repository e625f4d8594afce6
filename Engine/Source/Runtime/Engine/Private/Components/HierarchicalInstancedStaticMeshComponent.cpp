/*
 * Removes by moving the last instance into the gap, so that instance's index changes.
 */
#include "Components/HierarchicalInstancedStaticMeshComponent.h"

bool UHierarchicalInstancedStaticMeshComponent::RemoveInstance(int32 InstanceIndex)
{
	if (!PerInstanceSMData.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	PerInstanceSMData.RemoveAtSwap(InstanceIndex);
	MarkInstancesChanged();
	return true;
}
