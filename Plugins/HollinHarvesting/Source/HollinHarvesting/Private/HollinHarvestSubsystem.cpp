/*
 * Tracks the live harvestables of a world through weak pointers and keeps the state of those that
 * leave until a target with the same save key asks for it. UnregisterHarvestable stores a record
 * with the game time, and TakePendingSaveData removes it again, so a record is handed out once.
 * The stored time lets a respawn countdown run on while its target is absent.
 */
#include "HollinHarvestSubsystem.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "HollinHarvestableComponent.h"

UHollinHarvestSubsystem* UHollinHarvestSubsystem::Get(const UObject* WorldContextObject)
{
	const UWorld* World = GEngine && WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	return World ? World->GetSubsystem<UHollinHarvestSubsystem>() : nullptr;
}

void UHollinHarvestSubsystem::Deinitialize()
{
	Harvestables.Empty();
	PendingSaveRecords.Empty();
	SettingsPresets.Empty();
	FoliageManager.Reset();
	Super::Deinitialize();
}

TArray<UHollinHarvestableComponent*> UHollinHarvestSubsystem::GetAllHarvestables() const
{
	TArray<UHollinHarvestableComponent*> Live;
	for (const TWeakObjectPtr<UHollinHarvestableComponent>& Entry : Harvestables)
	{
		if (UHollinHarvestableComponent* Harvestable = Entry.Get())
		{
			Live.Add(Harvestable);
		}
	}
	return Live;
}

void UHollinHarvestSubsystem::RegisterHarvestable(UHollinHarvestableComponent* Harvestable)
{
	if (Harvestable)
	{
		Harvestables.AddUnique(TWeakObjectPtr<UHollinHarvestableComponent>(Harvestable));
	}
}

void UHollinHarvestSubsystem::UnregisterHarvestable(UHollinHarvestableComponent* Harvestable, bool bKeepState)
{
	if (!Harvestable)
	{
		return;
	}
	// Entries whose component is already gone are dropped in the same pass.
	Harvestables.RemoveAll([Harvestable](const TWeakObjectPtr<UHollinHarvestableComponent>& Entry)
		{ return !Entry.IsValid() || Entry.Get() == Harvestable; });
	if (bKeepState && Harvestable->IsDamagedOrDepleted())
	{
		PendingSaveRecords.Add(Harvestable->GetSaveKey(), FPendingSaveRecord{Harvestable->GetSaveData(), GetGameTimeNow()});
	}
}

bool UHollinHarvestSubsystem::TakePendingSaveData(const FString& SaveKey, FHollinHarvestableSaveData& OutData)
{
	FPendingSaveRecord Record;
	if (!PendingSaveRecords.RemoveAndCopyValue(SaveKey, Record))
	{
		return false;
	}
	OutData = Record.Data;
	// A record stored with 30 s left at game time 100 comes back with 18 s at time 112. Zero
	// seconds means that no respawn was running, so such a target stays depleted.
	if (OutData.bDepleted && OutData.RespawnSecondsRemaining > 0.0f)
	{
		const double Elapsed = FMath::Max(GetGameTimeNow() - Record.StoredGameTime, 0.0);
		OutData.RespawnSecondsRemaining = (float)(OutData.RespawnSecondsRemaining - Elapsed);
		if (OutData.RespawnSecondsRemaining <= 0.0f)
		{
			// Due to respawn while it was away: it comes back whole.
			return false;
		}
	}
	return OutData.bDepleted || OutData.Health > 0.0f;
}

double UHollinHarvestSubsystem::GetGameTimeNow() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetTimeSeconds() : 0.0;
}
