#pragma once

#include "Components/ActorComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "HollinHarvestableComponent.h"
#include "HollinTestTypes.generated.h"

// An actor with a mesh as its root and a harvestable, replicated like a placed resource.
UCLASS()
class AHollinTestTarget : public AActor
{
	GENERATED_BODY()

public:
	AHollinTestTarget();

	UPROPERTY()
	UStaticMeshComponent* Mesh = nullptr;

	UPROPERTY()
	UHollinHarvestableComponent* Harvestable = nullptr;
};

// An inventory the bridge finds by function name; it accepts up to Capacity units in all.
UCLASS()
class UHollinTestInventory : public UActorComponent
{
	GENERATED_BODY()

public:
	UFUNCTION()
	int32 AddItemById(FName ItemId, int32 Count);

	int32 Capacity = 1000;
	TMap<FName, int32> Items;
};

// Counts the events of a harvestable and keeps the last values they carried.
UCLASS()
class UHollinTestListener : public UObject
{
	GENERATED_BODY()

public:
	void Listen(UHollinHarvestableComponent* Harvestable);

	UFUNCTION()
	void HandleHit(UHollinHarvestableComponent* Harvestable, AActor* Harvester, float Damage, float HealthAfter);
	UFUNCTION()
	void HandleDepleted(UHollinHarvestableComponent* Harvestable, AActor* Harvester);
	UFUNCTION()
	void HandleRespawned(UHollinHarvestableComponent* Harvestable);
	UFUNCTION()
	void HandleHealthChanged(UHollinHarvestableComponent* Harvestable, float Health, float MaxHealth);

	int32 Hits = 0;
	int32 Depleted = 0;
	int32 Respawned = 0;
	int32 HealthChanged = 0;
	float LastDamage = 0.0f;
	float LastHealth = 0.0f;
	float LastMaxHealth = 0.0f;
};
