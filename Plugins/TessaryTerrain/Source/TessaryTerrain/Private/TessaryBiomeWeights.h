#pragma once

#include "CoreMinimal.h"
#include "TessaryTerrainTypes.h"

/**
 * Blend weights of the biomes for a climate, one per biome in order, summing to 1: the nearest biome in climate
 * space weighs most, the others fade over the blend width. Shared by the biome query and the surface sample, which
 * already holds the climate it needs for its own wet tint.
 */
void ComputeBiomeWeights(const TArray<FTessaryBiome>& Biomes, float BiomeBlend, float Temperature, float Moisture,
	TArray<float, TInlineAllocator<16>>& OutWeights);
