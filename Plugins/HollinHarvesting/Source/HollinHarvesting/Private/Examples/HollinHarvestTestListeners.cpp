/*
 * Counts harvest events for tests. One listener keeps separate tallies of hits, depletions and
 * respawns; the other sends component and instance events through one counter and collects garbage
 * inside the callback, so the broadcasting code has to cope with objects vanishing in mid-event.
 */
#include "Examples/HollinHarvestTestCollectListener.h"
#include "Examples/HollinHarvestTestListener.h"

#include "UObject/UObjectGlobals.h"

void UHollinHarvestTestListener::HandleHit(UHollinHarvestableComponent* Harvestable, AActor* Harvester, float Damage, float HealthAfter)
{
	++HitCount;
}

void UHollinHarvestTestListener::HandleDepleted(UHollinHarvestableComponent* Harvestable, AActor* Harvester)
{
	++DepletedCount;
}

void UHollinHarvestTestListener::HandleRespawned(UHollinHarvestableComponent* Harvestable)
{
	++RespawnedCount;
}

void UHollinHarvestTestCollectListener::HandleDepleted(UHollinHarvestableComponent* Harvestable, AActor* Harvester)
{
	CountAndCollect();
}

void UHollinHarvestTestCollectListener::HandleRespawned(UHollinHarvestableComponent* Harvestable)
{
	CountAndCollect();
}

void UHollinHarvestTestCollectListener::HandleInstanceDepleted(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, AActor* Harvester)
{
	CountAndCollect();
}

void UHollinHarvestTestCollectListener::HandleInstanceRespawned(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex)
{
	CountAndCollect();
}

void UHollinHarvestTestCollectListener::CountAndCollect()
{
	++EventCount;
	// RF_NoFlags spares no object for its flags alone, and true asks for a full purge before the
	// broadcaster resumes.
	CollectGarbage(RF_NoFlags, true);
}
