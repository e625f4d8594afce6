// The subsystem's side of the foliage manager: the world's one manager and the definitions of instanced meshes.
#include "HollinHarvestSubsystem.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "HollinHarvestFoliageManager.h"
#include "HollinHarvestPreset.h"
#include "HollinHarvestSettings.h"

AHollinHarvestFoliageManager* UHollinHarvestSubsystem::GetFoliageManager() const
{
	return FoliageManager.Get();
}

AHollinHarvestFoliageManager* UHollinHarvestSubsystem::GetOrSpawnFoliageManager()
{
	if (AHollinHarvestFoliageManager* Live = FoliageManager.Get())
	{
		return Live;
	}
	UWorld* World = GetWorld();
	// Clients, worlds that are not game worlds and worlds being torn down never spawn a manager
	// here; callers must cope with null.
	if (!World || World->GetNetMode() == NM_Client || !World->IsGameWorld() || World->bIsTearingDown)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	Parameters.ObjectFlags |= RF_Transient;
	AHollinHarvestFoliageManager* Spawned =
		World->SpawnActor<AHollinHarvestFoliageManager>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	// Spawning can run the actor's own start-up code, so the slot is filled only if nothing has
	// claimed it meanwhile.
	if (Spawned && !FoliageManager.IsValid())
	{
		FoliageManager = Spawned;
	}
	return Spawned;
}

void UHollinHarvestSubsystem::RegisterFoliageManager(AHollinHarvestFoliageManager* Manager)
{
	// The first live manager keeps the slot; a later one is ignored until it is free.
	if (Manager && !FoliageManager.IsValid())
	{
		FoliageManager = Manager;
	}
}

void UHollinHarvestSubsystem::UnregisterFoliageManager(AHollinHarvestFoliageManager* Manager)
{
	// Only the holder can free the slot, so a surplus manager going away leaves the registered one
	// in place.
	if (Manager && FoliageManager.Get() == Manager)
	{
		FoliageManager.Reset();
	}
}

const FHollinHarvestDefinition* UHollinHarvestSubsystem::FindFoliageDefinition(const UInstancedStaticMeshComponent* InstancedMesh)
{
	const UStaticMesh* Mesh = InstancedMesh ? InstancedMesh->GetStaticMesh() : nullptr;
	if (!Mesh)
	{
		return nullptr;
	}
	// The manager's own types come before the project settings, and it can shut the settings out
	// altogether. Without a manager the settings alone decide.
	if (const AHollinHarvestFoliageManager* Manager = FoliageManager.Get())
	{
		if (const FHollinHarvestDefinition* Own = Manager->FindHarvestTypeDefinition(Mesh))
		{
			return Own;
		}
		if (!Manager->bUseProjectSettingsTypes)
		{
			return nullptr;
		}
	}
	BuildSettingsPresets();
	// The cast only satisfies the map's key type; the mesh is not changed through it.
	UHollinHarvestPreset* const* Preset = SettingsPresets.Find(const_cast<UStaticMesh*>(Mesh));
	return Preset && *Preset ? &(*Preset)->Definition : nullptr;
}

void UHollinHarvestSubsystem::BuildSettingsPresets()
{
	if (bSettingsPresetsBuilt)
	{
		return;
	}
	// Set before the loading, so entries that fail to load are not tried again on each lookup.
	bSettingsPresetsBuilt = true;
	for (const FHollinHarvestFoliageEntry& Entry : UHollinHarvestSettings::Get()->FoliageHarvestTypes)
	{
		UStaticMesh* Mesh = Entry.Mesh.LoadSynchronous();
		UHollinHarvestPreset* Preset = Entry.Preset.LoadSynchronous();
		// If a mesh is listed twice, the first entry whose mesh and preset both load wins.
		if (Mesh && Preset && !SettingsPresets.Contains(Mesh))
		{
			SettingsPresets.Add(Mesh, Preset);
		}
	}
}
