#pragma once

#include "CoreMinimal.h"
#include "HollinHarvestDefinition.h"
#include "Net/Serialization/FastArraySerializer.h"
#include "HollinHarvestFoliageTypes.generated.h"

class AHollinHarvestFoliageManager;
class UHollinHarvestPreset;
class UInstancedStaticMeshComponent;
class UStaticMesh;
struct FHollinHarvestFoliageInstanceArray;

/** Makes every instance of one static mesh harvestable. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestFoliageType
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Foliage")
	UStaticMesh* Mesh = nullptr;

	// When set, its definition is used instead of Settings.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Foliage")
	UHollinHarvestPreset* Preset = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Foliage")
	FHollinHarvestDefinition Settings;

	const FHollinHarvestDefinition& GetDefinition() const;
};

/** The state of one damaged or depleted instance; an instance without one is whole. */
USTRUCT()
struct HOLLINHARVESTING_API FHollinHarvestFoliageInstance : public FFastArraySerializerItem
{
	GENERATED_BODY()

	UPROPERTY()
	UInstancedStaticMeshComponent* Component = nullptr;

	UPROPERTY()
	int32 InstanceIndex = -1;

	// 0 once depleted.
	UPROPERTY()
	float Health = 0.0f;

	UPROPERTY()
	bool bDepleted = false;

	// Server world time of the respawn; 0 when it does not respawn by itself.
	UPROPERTY()
	float RespawnServerTime = 0.0f;

	// The authority's game time of the respawn and of the return to full health; 0 for none.
	double LocalRespawnTime = 0.0;
	double HealthResetTime = 0.0;

	void PreReplicatedRemove(const FHollinHarvestFoliageInstanceArray& InArraySerializer) const;
	void PostReplicatedAdd(const FHollinHarvestFoliageInstanceArray& InArraySerializer) const;
	void PostReplicatedChange(const FHollinHarvestFoliageInstanceArray& InArraySerializer) const;
};

/** The damaged and depleted instances of a world, sent to clients as deltas. */
USTRUCT()
struct HOLLINHARVESTING_API FHollinHarvestFoliageInstanceArray : public FFastArraySerializer
{
	GENERATED_BODY()

	UPROPERTY()
	TArray<FHollinHarvestFoliageInstance> Items;

	// Hears the item callbacks on clients.
	AHollinHarvestFoliageManager* Owner = nullptr;

	bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms)
	{
		return FFastArraySerializer::FastArrayDeltaSerialize<FHollinHarvestFoliageInstance, FHollinHarvestFoliageInstanceArray>(Items,
			DeltaParms, *this);
	}
};

template <>
struct TStructOpsTypeTraits<FHollinHarvestFoliageInstanceArray> : public TStructOpsTypeTraitsBase2<FHollinHarvestFoliageInstanceArray>
{
	enum
	{
		WithNetDeltaSerializer = true,
	};
};
