#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "HollinHarvestTestListener.generated.h"

class AActor;
class UHollinHarvestableComponent;

/** Counts the hit, depletion and respawn events of the harvestables it is bound to. */
UCLASS(Transient)
class HOLLINHARVESTING_API UHollinHarvestTestListener : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void HandleHit(UHollinHarvestableComponent* Harvestable, AActor* Harvester, float Damage, float HealthAfter);

	UFUNCTION()
	void HandleDepleted(UHollinHarvestableComponent* Harvestable, AActor* Harvester);

	UFUNCTION()
	void HandleRespawned(UHollinHarvestableComponent* Harvestable);

	int32 HitCount = 0;
	int32 DepletedCount = 0;
	int32 RespawnedCount = 0;
};
