#pragma once

#include "CoreMinimal.h"
#include "HollinHarvestSaveTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "HollinHarvestSubsystem.generated.h"

class UHollinHarvestableComponent;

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

private:
	struct FPendingSaveRecord
	{
		FHollinHarvestableSaveData Data;
		double StoredGameTime = 0.0;
	};

	double GetGameTimeNow() const;

	TArray<TWeakObjectPtr<UHollinHarvestableComponent>> Harvestables;
	// Save keys compare without regard to case, as strings do.
	TMap<FString, FPendingSaveRecord> PendingSaveRecords;
};
