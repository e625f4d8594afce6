#pragma once

#include "CoreMinimal.h"

/**
 * Vertex streams of one mesh section. Every non-empty stream has one entry per position; an empty stream reads
 * as its default (normal +Z, colour white, UV zero). Indices are triangle lists.
 */
struct FRenderMeshData
{
	static constexpr int32 NumUVChannels = 4;

	TArray<FVector> Positions;
	TArray<FVector> Normals;
	TArray<FLinearColor> Colors;
	TArray<FVector2D> UVs[NumUVChannels];
	TArray<uint32> Indices;

	/** True when every stream fits the positions and every index names a vertex. */
	RENDERCORE_API bool IsValid() const;
};
