// Instance records of the foliage manager: what a save keeps of damaged and depleted instances, and how it
// comes back.
#include "HollinHarvestFoliageManager.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "HollinHarvestSaveTypes.h"

namespace
{
	const FVector DefaultHitDirection(1.0f, 0.0f, 0.0f);

	// Every instanced mesh of the world's active levels by save key; a later one with the same key wins.
	TMap<FString, UInstancedStaticMeshComponent*> MapInstancedMeshesByKey(const UWorld& World)
	{
		TMap<FString, UInstancedStaticMeshComponent*> Map;
		for (const ULevel* Level : World.GetLevels())
		{
			if (!Level)
			{
				continue;
			}
			for (const AActor* Actor : Level->Actors)
			{
				if (!Actor || Actor->IsPendingKillPending())
				{
					continue;
				}
				TArray<UInstancedStaticMeshComponent*> Components;
				Actor->GetComponents(Components);
				for (UInstancedStaticMeshComponent* Component : Components)
				{
					Map.Add(HollinHarvestSaveKey(Component), Component);
				}
			}
		}
		return Map;
	}
}

void AHollinHarvestFoliageManager::GetSaveRecords(TArray<FHollinHarvestFoliageSaveRecord>& OutRecords) const
{
	const bool bAuthority = HasAuthority();
	const double GameNow = GetGameTimeNow();
	const double ServerNow = GetServerTimeNow();
	for (const FHollinHarvestFoliageInstance& Item : Instances.Items)
	{
		if (!Item.Component || Item.Component->IsPendingKill())
		{
			continue;
		}
		FHollinHarvestFoliageSaveRecord& Record = OutRecords.AddDefaulted_GetRef();
		Record.ComponentKey = HollinHarvestSaveKey(Item.Component);
		Record.InstanceIndex = Item.InstanceIndex;
		Record.Data.bDepleted = Item.bDepleted;
		Record.Data.Health = Item.Health;
		if (Item.bDepleted && bAuthority && Item.LocalRespawnTime > 0.0)
		{
			Record.Data.RespawnSecondsRemaining = (float)FMath::Max(Item.LocalRespawnTime - GameNow, 0.0);
		}
		else if (Item.bDepleted && !bAuthority && Item.RespawnServerTime > 0.0f)
		{
			Record.Data.RespawnSecondsRemaining = (float)FMath::Max((double)Item.RespawnServerTime - ServerNow, 0.0);
		}
	}
}

void AHollinHarvestFoliageManager::ApplySaveRecords(const TArray<FHollinHarvestFoliageSaveRecord>& Records)
{
	UWorld* World = GetWorld();
	if (!HasAuthority() || !World)
	{
		return;
	}
	for (int32 Index = Instances.Items.Num() - 1; Index >= 0; --Index)
	{
		RemoveInstanceItem(Index, false);
	}
	ScheduleInstanceTimer();
	const TMap<FString, UInstancedStaticMeshComponent*> Components =
		Records.Num() > 0 ? MapInstancedMeshesByKey(*World) : TMap<FString, UInstancedStaticMeshComponent*>();
	const double GameNow = GetGameTimeNow();
	const double ServerNow = GetServerTimeNow();
	for (const FHollinHarvestFoliageSaveRecord& Record : Records)
	{
		UInstancedStaticMeshComponent* const* Found = Components.Find(Record.ComponentKey);
		UInstancedStaticMeshComponent* Component = Found ? *Found : nullptr;
		const FHollinHarvestDefinition* Definition = IsValid(Component) ? FindInstanceDefinition(Component) : nullptr;
		if (!Definition || !IsValidInstance(Component, Record.InstanceIndex) || FindInstanceItem(Component, Record.InstanceIndex) != INDEX_NONE)
		{
			continue;
		}
		FHollinHarvestFoliageInstance& Item = Instances.Items[AddInstanceItem(Component, Record.InstanceIndex)];
		Item.bDepleted = Record.Data.bDepleted;
		// A saved health outside 1..max, NaN included, cannot make a damaged instance that is dead or overfull.
		Item.Health = Item.bDepleted ? 0.0f : FMath::Clamp(Record.Data.Health, 1.0f, Definition->GetMaxHealth());
		// An endless wait from a damaged file would arm a timer that never fires; it waits for a respawn call instead.
		const float RespawnSeconds = FMath::IsFinite(Record.Data.RespawnSecondsRemaining) ? Record.Data.RespawnSecondsRemaining : 0.0f;
		if (Item.bDepleted && RespawnSeconds > 0.0f)
		{
			Item.LocalRespawnTime = GameNow + RespawnSeconds;
			Item.RespawnServerTime = (float)(ServerNow + RespawnSeconds);
		}
		else if (!Item.bDepleted && Definition->HealthResetSeconds > 0.0f)
		{
			Item.HealthResetTime = GameNow + Definition->HealthResetSeconds;
		}
		Instances.MarkItemDirty(Item);
		if (Item.bDepleted)
		{
			ApplyInstanceState(Component, Record.InstanceIndex, true, false, DefaultHitDirection, nullptr);
		}
	}
	ScheduleInstanceTimer();
	ForceNetUpdate();
}
