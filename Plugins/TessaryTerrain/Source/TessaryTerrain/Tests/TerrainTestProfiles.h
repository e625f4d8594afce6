#pragma once

#include "CoreMinimal.h"
#include "TessaryTerrainProfile.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

/** Collects the profiles a test made once it ends, so that no test leaves objects behind. */
class FTerrainProfileTest : public testing::Test
{
protected:
	void TearDown() override { CollectGarbage(); }
};

// Small profiles that keep the generation tests fast while still giving varied ground.
namespace TerrainTestProfiles
{
	/** A new profile with no layers, biomes or scatter: flat ground at sea level + Offset of one constant layer. */
	inline UTessaryTerrainProfile* MakeFlat(float Height)
	{
		UTessaryTerrainProfile* Profile = NewObject<UTessaryTerrainProfile>();
		Profile->Layers.Reset();
		FTessaryTerrainLayer& Layer = Profile->Layers.AddDefaulted_GetRef();
		Layer.Amplitude = 0.0f;
		Layer.Offset = Height;
		return Profile;
	}

	/** Rolling hills of one two-octave layer, mostly above the beach, with hollows and slopes. */
	inline UTessaryTerrainProfile* MakeHills()
	{
		UTessaryTerrainProfile* Profile = MakeFlat(0.0f);
		FTessaryTerrainLayer& Layer = Profile->Layers[0];
		Layer.Noise.Scale = 6000.0f;
		Layer.Noise.Octaves = 2;
		Layer.Amplitude = 1500.0f;
		Layer.Offset = 1200.0f;
		return Profile;
	}

	/** Hills with two biomes of distinct palettes, so colours vary across a chunk. */
	inline UTessaryTerrainProfile* MakeHillsWithBiomes()
	{
		UTessaryTerrainProfile* Profile = MakeHills();
		Profile->TemperatureNoise.Scale = 8000.0f;
		FTessaryBiome& Cold = Profile->Biomes.AddDefaulted_GetRef();
		Cold.Name = FName(TEXT("Cold"));
		Cold.Temperature = 0.2f;
		Cold.Surface.Grass = FLinearColor(0.2f, 0.25f, 0.3f, 1.0f);
		Cold.Surface.RockSlope = 30.0f;
		FTessaryBiome& Warm = Profile->Biomes.AddDefaulted_GetRef();
		Warm.Name = FName(TEXT("Warm"));
		Warm.Temperature = 0.8f;
		Warm.Surface.Grass = FLinearColor(0.3f, 0.2f, 0.05f, 1.0f);
		Warm.Surface.SandCover = 0.4f;
		return Profile;
	}

	/** A dense scatter rule that takes nearly every candidate on gentle ground. */
	inline FTessaryScatterRule MakeDenseRule()
	{
		FTessaryScatterRule Rule;
		Rule.Density = 2000.0f;
		Rule.MinHeight = -100000.0f;
		Rule.MaxHeight = 100000.0f;
		Rule.MaxSlope = 89.0f;
		return Rule;
	}
}
