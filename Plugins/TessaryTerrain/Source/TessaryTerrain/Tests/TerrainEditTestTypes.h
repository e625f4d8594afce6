#pragma once

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "TessaryTerrain.h"
#include "UObject/Object.h"
#include "TerrainEditTestTypes.generated.h"

/** Counts how often a terrain reports a change of its edits, and which chunks it applied. */
UCLASS()
class UTerrainEditTestListener : public UObject
{
	GENERATED_BODY()

public:
	void Listen(ATessaryTerrain& Terrain)
	{
		Terrain.OnTerrainEdited.AddDynamic(this, &UTerrainEditTestListener::HandleEdited);
		Terrain.OnChunkReady.AddDynamic(this, &UTerrainEditTestListener::HandleChunkReady);
	}

	UFUNCTION()
	void HandleEdited() { ++EditedCount; }

	UFUNCTION()
	void HandleChunkReady(FIntPoint Chunk) { AppliedChunks.Add(Chunk); }

	int32 EditedCount = 0;
	TArray<FIntPoint> AppliedChunks;
};

/** A save game of another kind, which a terrain must not take for its own. */
UCLASS()
class UTerrainEditTestOtherSave : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(SaveGame)
	int32 Seed = 0;
};
