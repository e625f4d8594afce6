/*
 * Derives temperature and moisture from noise and turns them into biome weights. EvaluateBiome
 * samples the climate at a point and hands it to ComputeBiomeWeights, which measures how far each
 * biome lies from it.
 */
#include "TessaryTerrainProfile.h"
#include "TessaryClimate.h"
#include "TessaryMath.h"

float SampleMoisture(const FTessaryNoiseSettings& MoistureNoise, double X, double Y, int32 Seed)
{
	// Noise 0 becomes 0.5. The 0.75 overshoots on purpose of the clamp: noise above about 0.67
	// gives a full 1 and below about -0.67 a full 0.
	return TessaryMath::Clamp01(MoistureNoise.Sample(X, Y, Seed) * 0.75f + 0.5f);
}

void UTessaryTerrainProfile::EvaluateClimate(double X, double Y, float Height, int32 Seed, float& OutTemperature,
	float& OutMoisture) const
{
	// Temperature drops with altitude above the sea, never below it.
	const float Altitude = FMath::Max(Height - SeaLevel, 0.0f);
	// The factor 0.0001 turns centimetres into hundreds of metres: 20000 units above the sea with
	// a drop of 0.1 lowers the temperature by 0.2.
	OutTemperature = TessaryMath::Clamp01(
		TemperatureNoise.Sample(X, Y, Seed) * 0.75f + 0.5f - Altitude * 0.0001f * TemperatureDropPer100m);
	OutMoisture = SampleMoisture(MoistureNoise, X, Y, Seed);
}

void ComputeBiomeWeights(const TArray<FTessaryBiome>& Biomes, float BiomeBlend, float Temperature, float Moisture,
	TArray<float, TInlineAllocator<16>>& OutWeights)
{
	OutWeights.Reset();
	if (Biomes.Num() == 0)
	{
		return;
	}

	// The distances are kept in the output list until they become weights.
	float NearestDistance = 0.0f;
	for (int32 Index = 0; Index < Biomes.Num(); ++Index)
	{
		const float Dt = Temperature - Biomes[Index].Temperature;
		const float Dm = Moisture - Biomes[Index].Moisture;
		const float Distance = FMath::Sqrt(Dt * Dt + Dm * Dm);
		OutWeights.Add(Distance);
		NearestDistance = Index == 0 ? Distance : FMath::Min(NearestDistance, Distance);
	}

	// The floor keeps a zero or negative blend from dividing by zero and leaves a narrow
	// transition.
	const float Blend = FMath::Max(BiomeBlend, 0.01f);
	float Sum = 0.0f;
	for (float& Weight : OutWeights)
	{
		const float Excess = (Weight - NearestDistance) / Blend;
		// The nearest biome has excess 0 and weight 1, so the sum cannot be 0. With blend 0.2,
		// distances 0.1 and 0.3 give weights 1 and 0.018, normalised to about 0.982 and 0.018.
		Weight = FMath::Exp(-4.0f * (Excess * Excess));
		Sum += Weight;
	}
	for (float& Weight : OutWeights)
	{
		Weight = Weight / Sum;
	}
}

void UTessaryTerrainProfile::EvaluateBiome(double X, double Y, float Height, int32 Seed,
	TArray<float, TInlineAllocator<16>>& OutWeights) const
{
	OutWeights.Reset();
	// Returns before the climate is sampled, which would cost two noise evaluations for an empty
	// result.
	if (Biomes.Num() == 0)
	{
		return;
	}
	float Temperature = 0.0f;
	float Moisture = 0.0f;
	EvaluateClimate(X, Y, Height, Seed, Temperature, Moisture);
	ComputeBiomeWeights(Biomes, BiomeBlend, Temperature, Moisture, OutWeights);
}
