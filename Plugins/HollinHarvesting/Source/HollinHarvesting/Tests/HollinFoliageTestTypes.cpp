/*
 * Implements the forest and the event listener of the foliage tests. The forest plants its
 * instances while constructing, and the listener turns the manager's events into short strings
 * that Count later searches by prefix.
 */
#include "HollinFoliageTestTypes.h"

AHollinTestForest::AHollinTestForest()
{
	Trees = CreateDefaultSubobject<UInstancedStaticMeshComponent>(TEXT("Trees"));
	SetRootComponent(Trees);
	// Planted once in the class defaults, which every copy on every machine starts from, as a placed stand of
	// trees does.
	for (int32 Index = 0; HasAnyFlags(RF_ClassDefaultObject) && Index < 4; ++Index)
	{
		Trees->AddInstance(FTransform(FVector(1000.0f + 500.0f * Index, 0.0f, 0.0f)));
	}
	bReplicates = true;
}

void UHollinTestFoliageListener::Listen(AHollinHarvestFoliageManager* Manager)
{
	// AddDynamic binds by function name, so the handlers must stay UFUNCTIONs and keep the
	// signatures of the delegates.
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
		// A prefix match: "Hit" counts the hits on every instance and "Hit 3" those on instance 3,
		// which is unambiguous while indices have one digit.
		Found += Entry.StartsWith(Event) ? 1 : 0;
	}
	return Found;
}
