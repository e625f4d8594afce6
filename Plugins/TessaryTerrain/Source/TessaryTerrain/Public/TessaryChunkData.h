#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"
#include "TessaryTerrainTypes.h"

class UTessaryTerrainProfile;

/**
 * One built chunk: a grid mesh with skirts, its surface packed into vertex colours and UV channels, and the
 * scatter placements of every rule of the profile. Vertex positions and scatter transforms are chunk-local.
 */
struct TESSARYTERRAIN_API FTessaryChunkData
{
	/** Chunk coordinates (column, row). */
	FIntPoint Key = FIntPoint(0, 0);

	/** Detail level the data was built for, 0 = finest. */
	int32 Lod = 0;

	bool bCollision = false;

	/** Echoes the request, so the caller can tell stale results. */
	int32 EditVersion = 0;

	/** Grid vertices row by row, then the skirt vertices of the four edges. */
	TArray<FVector> Vertices;

	/** Three vertex indices per triangle. */
	TArray<int32> Triangles;

	TArray<FVector> Normals;

	/** Terrain-local XY times 0.001, continuous across chunks. */
	TArray<FVector2D> UV0;

	/** Surface colour, alpha = 1 - scree. */
	TArray<FLinearColor> Colors;

	/** (Rock, Snow). */
	TArray<FVector2D> UV1;

	/** (Sand, Dirt). */
	TArray<FVector2D> UV2;

	/** (Wet, Cavity * 0.48 + 0.5). */
	TArray<FVector2D> UV3;

	/** One list per scatter rule, at the rule's index. */
	TArray<TArray<FTransform>> ScatterTransforms;

	/** Parallel to ScatterTransforms: the scatter key of each placement. */
	TArray<TArray<FIntVector>> ScatterKeys;
};

// A worker builds the data and hands the pointer back through its task's future. The future's shared state may be
// released on the worker after the game thread has taken its copy, so the reference count is atomic: the two
// threads never race on it, whichever of them lets go last.
typedef TSharedPtr<FTessaryChunkData, ESPMode::ThreadSafe> FTessaryChunkDataPtr;

/**
 * Builds one chunk from the profile, the seed and the edits that touch it; pure, safe on any thread. A null
 * profile, a non-positive or oversized resolution, a negative detail level or a chunk size that is not a positive
 * finite number of sane size give a result with default fields and empty arrays.
 */
TESSARYTERRAIN_API FTessaryChunkDataPtr BuildChunkData(const UTessaryTerrainProfile* Profile, int32 Seed, FIntPoint Key,
	float ChunkSize, int32 Resolution, int32 Lod, bool bCollision, const TArray<FTessaryTerrainEdit>& Edits,
	int32 EditVersion);
