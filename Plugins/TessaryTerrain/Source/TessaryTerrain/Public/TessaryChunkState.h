#pragma once

#include "CoreMinimal.h"

class UHierarchicalInstancedStaticMeshComponent;
class UProceduralMeshComponent;

/** The instances of one scatter rule in one loaded chunk. */
struct FTessaryChunkScatter
{
	/** Null when the rule has no instances, no mesh or too coarse a detail level here. */
	UHierarchicalInstancedStaticMeshComponent* Component = nullptr;

	/** Scatter key of each instance; empty when the built keys did not match the transforms. */
	TArray<FIntVector> Keys;

	/** Chunk-local transforms as built; kept for actor rules and once an instance is hidden. */
	TArray<FTransform> Transforms;

	/** 1 where the instance is drawn at zero scale. */
	TArray<uint8> Hidden;
};

/** A loaded chunk. */
struct FTessaryChunkState
{
	UProceduralMeshComponent* Mesh = nullptr;
	int32 Lod = 0;
	bool bCollision = false;
	int32 EditVersion = 0;

	/** One record per scatter rule of the profile in use. */
	TArray<FTessaryChunkScatter> Scatter;
};

/** What one frame wants of a chunk. */
struct FTessaryWantedChunk
{
	int32 Lod = 0;
	bool bCollision = false;

	/** Chebyshev distance in chunks from the nearest camera's chunk. */
	int32 Ring = 0;
};
