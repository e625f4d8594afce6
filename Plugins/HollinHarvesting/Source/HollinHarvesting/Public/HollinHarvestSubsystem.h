#pragma once

#include "CoreMinimal.h"
#include "HollinHarvestSaveTypes.h"
#include "HollinHarvestWorldSaveData.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "HollinHarvestSubsystem.generated.h"

class AHollinHarvestFoliageManager;
class UHollinHarvestPreset;
class UHollinHarvestableComponent;
class UInstancedStaticMeshComponent;
class UStaticMesh;
struct FHollinHarvestDefinition;

/** The world's registry of harvest targets, and the state of targets that are not present at the moment. */
UCLASS()
class HOLLINHARVESTING_API UHollinHarvestSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	// The subsystem of the context's world; null without an engine or a world.
	static UHollinHarvestSubsystem* Get(const UObject* WorldContextObject);

	virtual void Deinitialize() override;

	// The registered harvestables that still live, in registration order.
	UFUNCTION(BlueprintPure, Category = "Harvest")
	TArray<UHollinHarvestableComponent*> GetAllHarvestables() const;

	void RegisterHarvestable(UHollinHarvestableComponent* Harvestable);
	// With bKeepState a damaged or depleted harvestable leaves its state behind for when it comes back.
	void UnregisterHarvestable(UHollinHarvestableComponent* Harvestable, bool bKeepState);

	// Takes the record left under SaveKey. True when OutData is to be applied: the respawn time has the game
	// time since the record was left deducted, and a record that is whole by now is not applied.
	bool TakePendingSaveData(const FString& SaveKey, FHollinHarvestableSaveData& OutData);

	// The world's foliage manager; may be null.
	UFUNCTION(BlueprintPure, Category = "Harvest")
	AHollinHarvestFoliageManager* GetFoliageManager() const;

	// The live manager, else a new one on the authority of a game world that is not being torn down.
	AHollinHarvestFoliageManager* GetOrSpawnFoliageManager();

	// The first manager to begin play is the world's; its end of play clears it.
	void RegisterFoliageManager(AHollinHarvestFoliageManager* Manager);
	void UnregisterFoliageManager(AHollinHarvestFoliageManager* Manager);

	// The manager's entry for the component's mesh, else (unless the manager refuses) the project settings' preset.
	const FHollinHarvestDefinition* FindFoliageDefinition(const UInstancedStaticMeshComponent* InstancedMesh);

	// Loads the settings' foliage presets once; the first entry per mesh counts.
	void BuildSettingsPresets();

	// Every damaged or depleted harvest target, including those of levels not present.
	FHollinHarvestWorldSaveData GatherWorldSaveData() const;

	// Authority only. Targets without a record become whole; records of absent targets wait for them.
	void ApplyWorldSaveData(const FHollinHarvestWorldSaveData& Data);

private:
	struct FPendingSaveRecord
	{
		FHollinHarvestableSaveData Data;
		double StoredGameTime = 0.0;
	};

	double GetGameTimeNow() const;

	TArray<TWeakObjectPtr<UHollinHarvestableComponent>> Harvestables;
	TWeakObjectPtr<AHollinHarvestFoliageManager> FoliageManager;
	// Save keys compare without regard to case, as strings do.
	TMap<FString, FPendingSaveRecord> PendingSaveRecords;

	UPROPERTY(Transient)
	TMap<UStaticMesh*, UHollinHarvestPreset*> SettingsPresets;

	bool bSettingsPresetsBuilt = false;
};
