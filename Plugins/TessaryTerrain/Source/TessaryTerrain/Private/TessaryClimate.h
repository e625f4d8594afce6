#pragma once

#include "CoreMinimal.h"
#include "TessaryTerrainTypes.h"

// Climate helpers shared by the climate and biome queries and the surface sample, which reads the same moisture
// for its wet tint and the same biome weights for its palette.

/** Moisture 0..1 at a terrain-local point. */
float SampleMoisture(const FTessaryNoiseSettings& MoistureNoise, double X, double Y, int32 Seed);

/**
 * Blend weights of the biomes for a climate, one per biome in order, summing to 1: the nearest biome in climate
 * space weighs most, the others fade over the blend width. Empty without biomes.
 */
void ComputeBiomeWeights(const TArray<FTessaryBiome>& Biomes, float BiomeBlend, float Temperature, float Moisture,
	TArray<float, TInlineAllocator<16>>& OutWeights);
