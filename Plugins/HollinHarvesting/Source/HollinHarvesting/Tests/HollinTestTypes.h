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

// Inventories whose functions differ from the protocol in the ways the bridge must cope with.
UCLASS()
class UHollinTestOddInventory : public UActorComponent
{
	GENERATED_BODY()

public:
	// Other parameter names: bound by position. Answers Reply whatever it is asked.
	UFUNCTION()
	int32 AddItemById(FName Item, int32 Amount);

	// Answers through an output parameter.
	UFUNCTION()
	void AddItemByIdOut(FName ItemId, int32 Count, int32& Added);

	// No result at all.
	UFUNCTION()
	void AddItemByIdSilent(FName ItemId, int32 Count);

	// The id as an integer.
	UFUNCTION()
	int32 AddItemByIdMistyped(int32 ItemId, int32 Count);

	// A stat of the wrong type.
	UFUNCTION()
	FName GetActiveItemStat(FName Stat);

	UFUNCTION()
	TArray<FName> GetActiveItemTags();

	// A map taken by const reference is an input.
	UFUNCTION()
	bool ApplyItemEffects(FName ItemId, const TMap<FName, float>& Effects);

	int32 Reply = 0;
	int32 Calls = 0;
	TArray<FName> Tags;
	TMap<FName, float> LastEffects;
	FName LastItem;
	int32 LastAmount = 0;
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
