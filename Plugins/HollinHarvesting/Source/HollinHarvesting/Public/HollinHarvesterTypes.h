#pragma once

#include "CoreMinimal.h"
#include "Engine/NetSerialization.h"
#include "HollinHarvestTypes.h"
#include "HollinHarvesterTypes.generated.h"

class AActor;
class UHollinHarvestableComponent;
class UInstancedStaticMeshComponent;
class UPrimitiveComponent;

/** One hit as a harvester asks the authority to apply it. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestRequest
{
	GENERATED_BODY()

	// An instanced mesh for an instance target, else a component of the harvestable actor.
	UPROPERTY(BlueprintReadWrite, Category = "Harvest")
	UPrimitiveComponent* HitComponent = nullptr;

	// -1 unless the target is an instance.
	UPROPERTY(BlueprintReadWrite, Category = "Harvest")
	int32 InstanceIndex = -1;

	UPROPERTY(BlueprintReadWrite, Category = "Harvest")
	FVector_NetQuantize HitLocation;

	// The view direction of the swing.
	UPROPERTY(BlueprintReadWrite, Category = "Harvest")
	FVector_NetQuantizeNormal Direction;
};

/** What a harvester sees of the target under its view. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestTargetInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	bool bValid = false;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	FText DisplayName;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	float Health = 0.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	float MaxHealth = 0.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	bool bDepleted = false;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	FName RequiredToolTag;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	int32 MinToolTier = 0;

	// The target's tool check for the harvester's current tool.
	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	EHollinHarvestToolCheck ToolCheck = EHollinHarvestToolCheck::Ok;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	AActor* Actor = nullptr;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	UHollinHarvestableComponent* Harvestable = nullptr;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	UInstancedStaticMeshComponent* InstancedMesh = nullptr;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	int32 InstanceIndex = -1;
};
