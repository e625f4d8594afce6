#pragma once

#include "Components/ActorComponent.h"
#include "Camera/CameraShakeBase.h"
#include "Components/BoxComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "HollinHarvestableComponent.h"
#include "HollinHarvesterComponent.h"
#include "HollinHarvesterTestTypes.generated.h"

// A pawn that harvests; it replicates like a player's pawn.
UCLASS()
class AHollinTestHarvesterPawn : public APawn
{
	GENERATED_BODY()

public:
	AHollinTestHarvesterPawn();

	UPROPERTY()
	USceneComponent* Root = nullptr;

	UPROPERTY()
	UHollinHarvesterComponent* Harvester = nullptr;
};

// A block that traces hit: a 100 cm box as root, with a harvestable.
UCLASS()
class AHollinTestBlockTarget : public AActor
{
	GENERATED_BODY()

public:
	AHollinTestBlockTarget();

	UPROPERTY()
	UBoxComponent* Box = nullptr;

	UPROPERTY()
	UHollinHarvestableComponent* Harvestable = nullptr;
};

// A block that only a tier 2 pickaxe breaks, on every machine alike.
UCLASS()
class AHollinTestRockTarget : public AHollinTestBlockTarget
{
	GENERATED_BODY()

public:
	AHollinTestRockTarget();
};

// A bush picked whole for three berries, on every machine alike.
UCLASS()
class AHollinTestBushTarget : public AHollinTestBlockTarget
{
	GENERATED_BODY()

public:
	AHollinTestBushTarget();
};

UCLASS()
class UHollinTestCameraShake : public UCameraShakeBase
{
	GENERATED_BODY()
};

UCLASS()
class AHollinTestHarvesterGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	AHollinTestHarvesterGameMode() { DefaultPawnClass = AHollinTestHarvesterPawn::StaticClass(); }
};

// The whole inventory protocol: an active tool with tags and stats, wear, and items up to a capacity.
UCLASS()
class UHollinTestToolInventory : public UActorComponent
{
	GENERATED_BODY()

public:
	UFUNCTION()
	int32 AddItemById(FName ItemId, int32 Count);

	UFUNCTION()
	TArray<FName> GetActiveItemTags();

	UFUNCTION()
	float GetActiveItemStat(FName Stat);

	UFUNCTION()
	void DamageActiveItem(float Amount);

	TArray<FName> Tags;
	TMap<FName, float> Stats;
	int32 Capacity = 1000;
	TMap<FName, int32> Items;
	TArray<float> Wear;
};

// Says that another interaction system owns the gather key.
UCLASS()
class UHollinTestInteractionSystem : public UActorComponent
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void HollinHandlesInteraction() {}
};

struct FHollinTestItemEvent
{
	FName ItemId;
	int32 Count = 0;
	int32 Received = 0;

	bool operator==(const FHollinTestItemEvent& Other) const
	{
		return ItemId == Other.ItemId && Count == Other.Count && Received == Other.Received;
	}
};

// Records the events of a harvester.
UCLASS()
class UHollinTestHarvesterListener : public UObject
{
	GENERATED_BODY()

public:
	void Listen(UHollinHarvesterComponent* Harvester);

	UFUNCTION()
	void HandleSwing();
	UFUNCTION()
	void HandleHit(AActor* Target, float Damage);
	UFUNCTION()
	void HandleItems(FName ItemId, int32 Count, int32 Received);
	UFUNCTION()
	void HandleLocalItems(FName ItemId, int32 Count);
	UFUNCTION()
	void HandleWrongTool(FName RequiredTag, int32 RequiredTier);
	UFUNCTION()
	void HandleFocus(FHollinHarvestTargetInfo Target);

	int32 Swings = 0;
	int32 Hits = 0;
	AActor* LastHitTarget = nullptr;
	float LastDamage = 0.0f;
	TArray<FHollinTestItemEvent> Items;
	TArray<FHollinTestItemEvent> LocalItems;
	int32 WrongTools = 0;
	FName LastRequiredTag;
	int32 LastRequiredTier = -1;
	int32 FocusChanges = 0;
	FHollinHarvestTargetInfo LastFocus;
};
