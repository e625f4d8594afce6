#include "HollinFoliageTestTypes.h"

AHollinTestForest::AHollinTestForest()
{
	Trees = CreateDefaultSubobject<UInstancedStaticMeshComponent>(TEXT("Trees"));
	SetRootComponent(Trees);
	bReplicates = true;
}

void UHollinTestFoliageListener::Listen(AHollinHarvestFoliageManager* Manager)
{
	Manager->OnInstanceHit.AddDynamic(this, &UHollinTestFoliageListener::HandleHit);
	Manager->OnInstanceDepleted.AddDynamic(this, &UHollinTestFoliageListener::HandleDepleted);
	Manager->OnInstanceRespawned.AddDynamic(this, &UHollinTestFoliageListener::HandleRespawned);
}

void UHollinTestFoliageListener::HandleHit(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, AActor* Harvester, float Damage,
	float HealthAfter)
{
	Events.Add(FString::Printf(TEXT("Hit %d"), InstanceIndex));
	LastHealthAfter = HealthAfter;
}

void UHollinTestFoliageListener::HandleDepleted(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, AActor* Harvester)
{
	Events.Add(FString::Printf(TEXT("Depleted %d"), InstanceIndex));
}

void UHollinTestFoliageListener::HandleRespawned(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex)
{
	Events.Add(FString::Printf(TEXT("Respawned %d"), InstanceIndex));
}

int32 UHollinTestFoliageListener::Count(const TCHAR* Event) const
{
	int32 Found = 0;
	for (const FString& Entry : Events)
	{
		Found += Entry.StartsWith(Event) ? 1 : 0;
	}
	return Found;
}
