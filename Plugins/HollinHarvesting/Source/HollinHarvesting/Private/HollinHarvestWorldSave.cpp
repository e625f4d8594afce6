// Gathering and applying the harvest state of a whole world, present targets and absent ones alike.
#include "HollinHarvestSubsystem.h"

#include "Engine/World.h"
#include "HollinHarvestFoliageManager.h"
#include "HollinHarvestableComponent.h"

namespace
{
	// A pending respawn stays pending in a save, however late it is written.
	constexpr float MinSavedRespawnSeconds = 0.01f;
}

// Only damaged or depleted targets are written. A missing record therefore means a whole target,
// and ApplyWorldSaveData relies on that.
FHollinHarvestWorldSaveData UHollinHarvestSubsystem::GatherWorldSaveData() const
{
	FHollinHarvestWorldSaveData Out;
	for (const UHollinHarvestableComponent* Harvestable : GetAllHarvestables())
	{
		if (Harvestable->IsDamagedOrDepleted())
		{
			Out.Harvestables.Add(FHollinHarvestableSaveRecord{Harvestable->GetSaveKey(), Harvestable->GetSaveData()});
		}
	}
	const double Now = GetGameTimeNow();
	for (const TPair<FString, FPendingSaveRecord>& Pending : PendingSaveRecords)
	{
		FHollinHarvestableSaveRecord& Record = Out.Harvestables.Add_GetRef(FHollinHarvestableSaveRecord{Pending.Key, Pending.Value.Data});
		// With 10 s left at game time 50 and a save at 70, the result of -10 is raised to 0.01.
		// Zero would load as depleted with no respawn at all. The pending record itself keeps its
		// values, as this works on the copy in Out.
		if (Record.Data.bDepleted && Record.Data.RespawnSecondsRemaining > 0.0f)
		{
			const double Remaining = Record.Data.RespawnSecondsRemaining - (Now - Pending.Value.StoredGameTime);
			Record.Data.RespawnSecondsRemaining = FMath::Max((float)Remaining, MinSavedRespawnSeconds);
		}
	}
	if (const AHollinHarvestFoliageManager* Manager = FoliageManager.Get())
	{
		Manager->GetSaveRecords(Out.Foliage);
	}
	return Out;
}

void UHollinHarvestSubsystem::ApplyWorldSaveData(const FHollinHarvestWorldSaveData& Data)
{
	// The argument may be this subsystem's own output; nothing below may change it under us.
	const FHollinHarvestWorldSaveData Copy = Data;
	const UWorld* World = GetWorld();
	if (!World || World->GetNetMode() == NM_Client)
	{
		return;
	}
	TMap<FString, FHollinHarvestableSaveData> Records;
	// If a key occurs twice, the last record wins.
	for (const FHollinHarvestableSaveRecord& Record : Copy.Harvestables)
	{
		Records.Add(Record.Key, Record.Data);
	}
	TSet<FString> Applied;
	// Loading can destroy an owner and so change the subsystem's list; the loop runs over a
	// separate array.
	for (UHollinHarvestableComponent* Harvestable : GetAllHarvestables())
	{
		const FString Key = Harvestable->GetSaveKey();
		if (const FHollinHarvestableSaveData* Record = Records.Find(Key))
		{
			Harvestable->LoadSaveData(*Record);
			Applied.Add(Key);
		}
		else if (Harvestable->IsDamagedOrDepleted())
		{
			// No record means the target was whole when saved, so damage done since is
			// overwritten.
			Harvestable->LoadSaveData(FHollinHarvestableSaveData());
		}
	}
	// Older pending records belong to the state being replaced. Records without a present target
	// wait here, and their countdown starts now.
	PendingSaveRecords.Empty();
	const double Now = GetGameTimeNow();
	for (const TPair<FString, FHollinHarvestableSaveData>& Record : Records)
	{
		if (!Applied.Contains(Record.Key))
		{
			PendingSaveRecords.Add(Record.Key, FPendingSaveRecord{Record.Value, Now});
		}
	}
	// A manager is spawned only if there is foliage to restore, but an existing one receives an
	// empty list too.
	AHollinHarvestFoliageManager* Manager = Copy.Foliage.Num() > 0 ? GetOrSpawnFoliageManager() : FoliageManager.Get();
	if (Manager)
	{
		Manager->ApplySaveRecords(Copy.Foliage);
	}
}
