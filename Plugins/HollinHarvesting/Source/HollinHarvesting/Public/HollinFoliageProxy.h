#pragma once

#include "CoreMinimal.h"
#include "HollinHarvestDefinition.h"
#include "HollinHarvestMotion.h"
#include "Math/Transform.h"
#include "Templates/TypeHash.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UInstancedStaticMeshComponent;
class UStaticMeshComponent;

/** One instance of one instanced mesh component. */
struct HOLLINHARVESTING_API FHollinFoliageInstanceKey
{
	TWeakObjectPtr<UInstancedStaticMeshComponent> Mesh;
	int32 InstanceIndex = -1;

	bool operator==(const FHollinFoliageInstanceKey& Other) const
	{
		return Mesh == Other.Mesh && InstanceIndex == Other.InstanceIndex;
	}

	friend uint32 GetTypeHash(const FHollinFoliageInstanceKey& Key)
	{
		return HashCombine(GetTypeHash(Key.Mesh), GetTypeHash(Key.InstanceIndex));
	}
};

/** A static mesh component that stands in for an instance while it moves. */
struct HOLLINHARVESTING_API FHollinFoliageProxy
{
	TWeakObjectPtr<UStaticMeshComponent> ProxyComponent;
	TWeakObjectPtr<UInstancedStaticMeshComponent> Mesh;
	int32 InstanceIndex = -1;
	// The instance's world transform when the proxy took its place.
	FTransform BaseTransform;
	// The bottom centre of the mesh's bounds, in mesh space.
	FVector MotionPivot = FVector::ZeroVector;
	float SinkDepth = 50.0f;
	FHollinHarvestMotionState MotionState;
	FHollinHarvestMotionSettings Motion;
};
