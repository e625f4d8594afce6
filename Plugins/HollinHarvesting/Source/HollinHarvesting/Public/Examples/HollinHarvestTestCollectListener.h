#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "HollinHarvestTestCollectListener.generated.h"

class AActor;
class UHollinHarvestableComponent;
class UInstancedStaticMeshComponent;

/**
 * Counts depletion and respawn events of harvestables and of foliage instances, and collects all garbage in each,
 * so that a broadcaster proves it survives a collection in the middle of its own event.
 */
UCLASS(Transient, HideDropDown)
class HOLLINHARVESTING_API UHollinHarvestTestCollectListener : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void HandleDepleted(UHollinHarvestableComponent* Harvestable, AActor* Harvester);

	UFUNCTION()
	void HandleRespawned(UHollinHarvestableComponent* Harvestable);

	UFUNCTION()
	void HandleInstanceDepleted(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, AActor* Harvester);

	UFUNCTION()
	void HandleInstanceRespawned(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex);

	int32 EventCount = 0;

private:
	void CountAndCollect();
};
