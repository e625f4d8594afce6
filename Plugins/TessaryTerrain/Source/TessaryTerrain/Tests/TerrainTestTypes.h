#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "TessaryTerrain.h"
#include "UObject/Object.h"
#include "TerrainTestTypes.generated.h"

/** Counts the terrain's events, for tests that check when and how often they fire. */
UCLASS()
class UTerrainTestEventCounter : public UObject
{
	GENERATED_BODY()

public:
	void Listen(ATessaryTerrain& Terrain)
	{
		Terrain.OnWorldReady.AddDynamic(this, &UTerrainTestEventCounter::HandleWorldReady);
	}

	UFUNCTION()
	void HandleWorldReady() { ++WorldReadyCount; }

	int32 WorldReadyCount = 0;
};

/**
 * A terrain whose class defaults are small, so that a client's copy, which takes its streaming settings from the
 * class, streams as little as the host's: chunks of 1000 at 8 quads, view distance 2, collision half-width 1.
 */
UCLASS()
class ATerrainTestSmallTerrain : public ATessaryTerrain
{
	GENERATED_BODY()

public:
	ATerrainTestSmallTerrain()
	{
		ChunkSize = 1000.0f;
		ChunkResolution = 8;
		ViewDistance = 2;
		LodStep = 1;
		CollisionDistance = 1;
	}
};

/** Players of this game mode are characters, so that they have a place, fall and can be held over missing ground. */
UCLASS()
class ATerrainTestGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ATerrainTestGameMode() { DefaultPawnClass = ACharacter::StaticClass(); }
};

/** The small terrain applying no finished build: only what start of play builds is ever shown. */
UCLASS()
class ATerrainTestStillTerrain : public ATerrainTestSmallTerrain
{
	GENERATED_BODY()

public:
	ATerrainTestStillTerrain() { MaxChunkUploadsPerFrame = 0; }
};
