#pragma once

#include "Components/InstancedStaticMeshComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "GameFramework/SaveGame.h"
#include "HollinHarvestFoliageManager.h"
#include "HollinFoliageTestTypes.generated.h"

// A replicated actor whose root draws four instances 500 cm apart along X from X = 1000, without a mesh until given one.
UCLASS()
class AHollinTestForest : public AActor
{
	GENERATED_BODY()

public:
	AHollinTestForest();

	UPROPERTY()
	UInstancedStaticMeshComponent* Trees = nullptr;
};

// Records the manager's events in the order they came.
UCLASS()
class UHollinTestFoliageListener : public UObject
{
	GENERATED_BODY()

public:
	void Listen(AHollinHarvestFoliageManager* Manager);

	UFUNCTION()
	void HandleHit(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, AActor* Harvester, float Damage, float HealthAfter);
	UFUNCTION()
	void HandleDepleted(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, AActor* Harvester);
	UFUNCTION()
	void HandleRespawned(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex);

	int32 Count(const TCHAR* Event) const;

	// "Hit 3", "Depleted 3", "Respawned 3".
	TArray<FString> Events;
	float LastHealthAfter = -1.0f;
};

// A save of some other part of a game, in a slot the harvest state is asked to load from.
UCLASS()
class UHollinTestOtherSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(SaveGame)
	int32 Score = 7;
};
