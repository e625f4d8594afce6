#include "TessaryTerrain.h"

#include "Kismet/GameplayStatics.h"
#include "TessaryTerrainSaveGame.h"

FTessaryTerrainSaveData ATessaryTerrain::GetSaveData() const
{
	FTessaryTerrainSaveData Data;
	Data.Version = 1;
	Data.Seed = Seed;
	Data.Edits = Edits;
	Data.RemovedScatter = RemovedKeys.Array();
	return Data;
}

bool ATessaryTerrain::SaveToSlot(FString SlotName, int32 UserIndex)
{
	UTessaryTerrainSaveGame* Save =
		Cast<UTessaryTerrainSaveGame>(UGameplayStatics::CreateSaveGameObject(UTessaryTerrainSaveGame::StaticClass()));
	if (!Save)
	{
		return false;
	}
	Save->Data = GetSaveData();
	return UGameplayStatics::SaveGameToSlot(Save, SlotName, UserIndex);
}

bool ATessaryTerrain::LoadFromSlot(FString SlotName, int32 UserIndex)
{
	// Only the host's world can be replaced: a client that loaded the file would change nothing.
	if (!HasAuthority())
	{
		return false;
	}
	const UTessaryTerrainSaveGame* Save = Cast<UTessaryTerrainSaveGame>(UGameplayStatics::LoadGameFromSlot(SlotName, UserIndex));
	if (!Save)
	{
		return false;
	}
	LoadSaveData(Save->Data);
	return true;
}

void ATessaryTerrain::LoadSaveData(const FTessaryTerrainSaveData& Data)
{
	if (!HasAuthority())
	{
		return;
	}
	const int32 PreviousSeed = Seed;
	Seed = Data.Seed;
	// A damaged or hand-made save may hold non-finite numbers; such edits are left out. The edit cap does not
	// apply: a saved world comes back whole.
	Edits.Reset();
	for (const FTessaryTerrainEdit& Edit : Data.Edits)
	{
		if (Edit.IsFinite())
		{
			Edits.Add(Edit);
		}
	}
	AppliedEditCount = Edits.Num();
	RemovedKeys.Reset();
	RemovedKeys.Append(Data.RemovedScatter);
	RebuildRemovedList();
	ChunkEditVersions.Empty();
	RefreshAppliedEdits();
	// Scatter actors of the same world stay where they are.
	RegenerateInternal(Seed == PreviousSeed);
	OnTerrainEdited.Broadcast();
}
