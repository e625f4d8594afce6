/*
 * Tests how a terrain profile turns a place into climate, biome weights and a surface sample.
 * EvaluateClimate yields temperature and moisture, EvaluateBiome weighs the biomes by their
 * distance from that climate, and EvaluateSurface mixes colours and layer weights from height,
 * slope, edits and hollows. The helpers build profiles with a known climate, normals for a given
 * slope and a broad sweep of inputs. Some tests compare two profiles that must agree exactly, some
 * compare with worked-out values, and the last checks ranges over the whole sweep.
 */
#include "TerrainTestProfiles.h"

#include <gtest/gtest.h>

using TerrainClimate = FTerrainProfileTest;
using TerrainBiomes = FTerrainProfileTest;
using TerrainSurface = FTerrainProfileTest;

namespace
{
	constexpr int32 Seed = 1234;
	const FVector Up(0.0f, 0.0f, 1.0f);

	/** Climate noises that are exactly 0 on integer points, where temperature and moisture are then exactly 0.5. */
	UTessaryTerrainProfile* MakeCentredClimate()
	{
		UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeFlat(0.0f);
		// Without fractal layers and at scale 1 the noise is sampled at the world position itself,
		// so callers must pass whole coordinates, such as (3, -4), to get 0.
		for (FTessaryNoiseSettings* Noise : {&Profile->TemperatureNoise, &Profile->MoistureNoise})
		{
			Noise->Fractal = ETessaryFractalType::None;
			Noise->Scale = 1.0f;
		}
		return Profile;
	}

	FTessaryBiome MakeBiome(const TCHAR* Name, float Temperature, float Moisture)
	{
		FTessaryBiome Biome;
		Biome.Name = FName(Name);
		Biome.Temperature = Temperature;
		Biome.Moisture = Moisture;
		return Biome;
	}

	// A unit vector tilted from straight up towards +X: 0 degrees gives (0, 0, 1) and 30 degrees
	// about (0.5, 0, 0.87).
	FVector SlopeNormal(float Degrees)
	{
		const float Radians = FMath::DegreesToRadians(Degrees);
		return FVector(FMath::Sin(Radians), 0.0f, FMath::Cos(Radians));
	}

	// Compares without tolerance, alpha included, so it suits only values that must come out bit
	// for bit the same.
	void ExpectSameColor(const FLinearColor& Actual, const FLinearColor& Expected)
	{
		EXPECT_EQ(Actual.R, Expected.R);
		EXPECT_EQ(Actual.G, Expected.G);
		EXPECT_EQ(Actual.B, Expected.B);
		EXPECT_EQ(Actual.A, Expected.A);
	}

	void ExpectSameSample(const FTessarySurfaceSample& Actual, const FTessarySurfaceSample& Expected)
	{
		ExpectSameColor(Actual.Color, Expected.Color);
		EXPECT_EQ(Actual.Rock, Expected.Rock);
		EXPECT_EQ(Actual.Snow, Expected.Snow);
		EXPECT_EQ(Actual.Sand, Expected.Sand);
		EXPECT_EQ(Actual.Dirt, Expected.Dirt);
		EXPECT_EQ(Actual.Wet, Expected.Wet);
		EXPECT_EQ(Actual.Cavity, Expected.Cavity);
		EXPECT_EQ(Actual.Scree, Expected.Scree);
	}

	/** Inputs that reach every branch: under water, beach, open ground, slopes, snow, edits, hollows and ridges. */
	struct FSurfaceInput
	{
		float Height;
		float SlopeDegrees;
		// Zero means untouched ground; a change in either direction counts as an edit.
		float EditDelta;
		float Cavity;
		float RockFactor;
	};

	// Combines 8 heights, 5 slopes, 5 cavities and 3 edits into 600 inputs.
	TArray<FSurfaceInput> SweepInputs()
	{
		TArray<FSurfaceInput> Inputs;
		for (float Height : {-5000.0f, -400.0f, 0.0f, 250.0f, 600.0f, 5000.0f, 19000.0f, 40000.0f})
		{
			for (float Slope : {0.0f, 15.0f, 30.0f, 40.0f, 70.0f})
			{
				// The outer values lie beyond the -1 to 1 that a sample may report, so the clamp
				// is reached on both sides.
				for (float Cavity : {-1.5f, -0.4f, 0.0f, 0.7f, 1.5f})
				{
					for (float EditDelta : {0.0f, 60.0f, -300.0f})
					{
						// The rock factor follows the cavity, shifted by 0.5, and so runs from -1
						// to 2.
						Inputs.Add({Height, Slope, EditDelta, Cavity, Cavity + 0.5f});
					}
				}
			}
		}
		return Inputs;
	}
}

TEST_F(TerrainClimate, AltitudeCoolsOnlyAboveTheSea)
{
	UTessaryTerrainProfile* Profile = MakeCentredClimate();
	Profile->SeaLevel = 1000.0f;

	// Starts outside the valid range, so an output that is never written fails the test.
	float Temperature = -1.0f;
	float Moisture = -1.0f;
	// This is 800 below the sea; without the limit at sea level it would come out warmer than 0.5.
	Profile->EvaluateClimate(3.0, -4.0, 200.0f, Seed, Temperature, Moisture);
	EXPECT_EQ(Temperature, 0.5f);
	EXPECT_EQ(Moisture, 0.5f);

	Profile->EvaluateClimate(3.0, -4.0, 1000.0f + 50000.0f, Seed, Temperature, Moisture);
	// 50000 above the sea costs 0.25, which takes 0.5 down to 0.25.
	EXPECT_NEAR(Temperature, 0.25f, 1e-6f);
	EXPECT_EQ(Moisture, 0.5f);

	Profile->EvaluateClimate(3.0, -4.0, 1000.0f + 300000.0f, Seed, Temperature, Moisture);
	// At that rate 300000 would cost 1.5 and end at -1, so the result has to be clamped to 0.
	EXPECT_EQ(Temperature, 0.0f);
}

TEST_F(TerrainBiomes, WeightsFollowTheDistanceInClimateSpace)
{
	UTessaryTerrainProfile* Profile = MakeCentredClimate();
	TArray<float, TInlineAllocator<16>> Weights;
	// A leftover entry, to show that the array is cleared even when the profile has no biomes.
	Weights.Add(7.0f);
	Profile->EvaluateBiome(5.0, 6.0, 0.0f, Seed, Weights);
	EXPECT_EQ(Weights.Num(), 0);

	// A lone biome far from the climate still takes everything.
	Profile->Biomes.Add(MakeBiome(TEXT("Only"), 0.9f, 0.1f));
	Profile->EvaluateBiome(5.0, 6.0, 0.0f, Seed, Weights);
	ASSERT_EQ(Weights.Num(), 1);
	EXPECT_EQ(Weights[0], 1.0f);

	// The climate here is (0.5, 0.5): two biomes 0.25 to either side share it equally.
	Profile->Biomes = {MakeBiome(TEXT("Left"), 0.25f, 0.5f), MakeBiome(TEXT("Right"), 0.75f, 0.5f)};
	Profile->EvaluateBiome(5.0, 6.0, 0.0f, Seed, Weights);
	ASSERT_EQ(Weights.Num(), 2);
	EXPECT_EQ(Weights[0], 0.5f);
	EXPECT_EQ(Weights[1], 0.5f);

	// One biome farther than the nearest by twice the blend width keeps a raw weight of e^-16.
	Profile->BiomeBlend = 0.125f;
	Profile->Biomes = {MakeBiome(TEXT("Near"), 0.5f, 0.5f), MakeBiome(TEXT("Far"), 0.5f, 0.75f)};
	Profile->EvaluateBiome(5.0, 6.0, 0.0f, Seed, Weights);
	ASSERT_EQ(Weights.Num(), 2);
	// The weights are normalised, so the raw weight shows only in their ratio. The climate
	// distances are 0 and 0.25, and e^-16 is about 1.1e-7, which is why the tolerance has to be as
	// small as 1e-13.
	EXPECT_NEAR(Weights[1] / Weights[0], FMath::Exp(-16.0f), 1e-13f);
	EXPECT_FLOAT_EQ(Weights[0] + Weights[1], 1.0f);
}

TEST_F(TerrainSurface, TheProfilePaletteServesWithoutBiomesAndALoneBiomeIsUsedAsItIs)
{
	// Changes colours as well as thresholds, since all of them must come from the palette in use.
	FTessarySurfaceColors Custom;
	Custom.Grass = FLinearColor(0.3f, 0.1f, 0.2f, 0.9f);
	Custom.Seabed = FLinearColor(0.01f, 0.02f, 0.5f, 1.0f);
	Custom.RockSlope = 25.0f;
	Custom.SandCover = 0.3f;

	UTessaryTerrainProfile* Plain = TerrainTestProfiles::MakeHills();
	Plain->Surface = Custom;
	// The two profiles differ only in where Custom is stored: in the profile itself or in its
	// single biome. The samples must be identical, so a lone biome's palette may not pick up
	// rounding from blending.
	UTessaryTerrainProfile* OneBiome = TerrainTestProfiles::MakeHills();
	FTessaryBiome& Biome = OneBiome->Biomes.AddDefaulted_GetRef();
	Biome.Surface = Custom;

	for (const FSurfaceInput& In : SweepInputs())
	{
		const FVector Normal = SlopeNormal(In.SlopeDegrees);
		// The position is derived from the inputs, so the sweep also moves across the noise.
		const double X = In.Height * 0.7 - 3000.0;
		const double Y = In.Cavity * 9000.0 + 123.0;
		ExpectSameSample(OneBiome->EvaluateSurface(In.Height, Normal, X, Y, Seed, In.EditDelta, In.Cavity, In.RockFactor),
			Plain->EvaluateSurface(In.Height, Normal, X, Y, Seed, In.EditDelta, In.Cavity, In.RockFactor));
	}
	// Deep flat ground shows the seabed colour alone, which proves that the custom palette is
	// really read.
	ExpectSameColor(Plain->EvaluateSurface(-2000.0f, Up, 0.0, 0.0, Seed, 0.0f, 0.0f, 0.0f).Color, Custom.Seabed);
}

TEST_F(TerrainSurface, FlatGroundBelowTheSeaAndOnTheShore)
{
	// A default palette, which the flat profile is expected to use unchanged.
	const FTessarySurfaceColors Palette;
	struct FCase
	{
		float Altitude;
		FLinearColor Color;
		float Sand;
		float Dirt;
	};
	const FCase Cases[] = {
		{-901.0f, Palette.Seabed, 0.0f, 1.0f},
		{-50000.0f, Palette.Seabed, 0.0f, 1.0f},
		{0.0f, Palette.Beach, 1.0f, 0.0f},
	};
	UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeFlat(0.0f);
	// A sea level other than 0 shows that the altitudes are taken from the sea and not from height
	// 0.
	Profile->SeaLevel = 300.0f;
	for (const FCase& Case : Cases)
	{
		// Exact colours at three distant places show that no noise tints these surfaces.
		for (double X : {-70000.0, 15.5, 98765.0})
		{
			const FTessarySurfaceSample Sample =
				Profile->EvaluateSurface(Profile->SeaLevel + Case.Altitude, Up, X, -X * 0.5, Seed, 0.0f, 0.0f, 1.0f);
			ExpectSameColor(Sample.Color, Case.Color);
			EXPECT_EQ(Sample.Sand, Case.Sand);
			EXPECT_EQ(Sample.Dirt, Case.Dirt);
			EXPECT_EQ(Sample.Wet, 1.0f);
			// The rock factor passed in is 1, yet it may not bring out rock on level ground.
			EXPECT_EQ(Sample.Rock, 0.0f);
			EXPECT_EQ(Sample.Snow, 0.0f);
			EXPECT_EQ(Sample.Scree, 0.0f);
		}
	}
}

struct FOpenGroundCase
{
	double X;
	double Y;
	int32 Seed;
	FLinearColor Color;
};

// Open flat land above the beach shows only the grass and forest mix and its dry, wet and patch tints; the
// cases cover wet and dry moisture and light and dark patches. Worked out from the written formulas.
TEST_F(TerrainSurface, OpenGroundIsTintedGrassAndForest)
{
	// Uses the class defaults, so a changed default colour, threshold or noise setting also
	// changes the expected numbers below.
	const UTessaryTerrainProfile* Profile = NewObject<UTessaryTerrainProfile>();
	const FOpenGroundCase Cases[] = {
		{1234.5, -9876.25, 77, FLinearColor(0.0493889377f, 0.084490262f, 0.0290788058f, 1.0f)},
		{7000.0, 7000.0, -5, FLinearColor(0.0587937161f, 0.0938180313f, 0.0284922011f, 1.0f)},
		{8108.0, 3152.0, 77, FLinearColor(0.051509887f, 0.0847220346f, 0.0264541246f, 1.0f)},
		{11662.0, 4978.0, 77, FLinearColor(0.0501859672f, 0.0820616633f, 0.0263720118f, 1.0f)},
	};
	for (const FOpenGroundCase& Case : Cases)
	{
		// Adds the place and seed to any failure, as the loop would otherwise hide which case it
		// was.
		SCOPED_TRACE(testing::Message() << "at (" << Case.X << ", " << Case.Y << ") seed " << Case.Seed);
		const FTessarySurfaceSample Sample =
			Profile->EvaluateSurface(1000.0f, FVector(0.0f, 0.0f, 1.0f), Case.X, Case.Y, Case.Seed, 0.0f, 0.0f, 0.0f);
		EXPECT_EQ(Sample.Color, Case.Color);
		// Cavity is left out, because it is a signed measure of shape and not the weight of a
		// layer.
		for (const float Weight : {Sample.Rock, Sample.Snow, Sample.Sand, Sample.Dirt, Sample.Wet, Sample.Scree})
		{
			EXPECT_EQ(Weight, 0.0f);
		}
	}
}

struct FSnowCase
{
	float Height;
	double X;
	double Y;
	float Snow;
	FLinearColor Color;
};

// Flat ground around the snow line: the cover rises from 1500 below the line to 500 above it, the patch noise opens
// gaps where it is positive, and the highest ground keeps more of its cover. Worked out from the written formulas.
TEST_F(TerrainSurface, SnowCoverAndItsGapsOnFlatGround)
{
	const UTessaryTerrainProfile* Profile = NewObject<UTessaryTerrainProfile>();
	// The first three cases share a place without a gap. Half cover at 17500 is the middle of the
	// ramp, which therefore runs from 16500 to 18500: 16000 is bare and 19000 fully white. The
	// half-covered colour is the mean of those two, for red (0.0494 + 0.27) / 2 = 0.1597. At the
	// other two places gaps cut the cover at 17500 from 0.5 to 0.23 and 0.16, while at 20000 0.65
	// and 0.56 remain.
	const FSnowCase Cases[] = {
		{16000.0f, 1234.5, -9876.25, 0.0f, FLinearColor(0.0493889377f, 0.084490262f, 0.0290788058f, 1.0f)},
		{17500.0f, 1234.5, -9876.25, 0.5f, FLinearColor(0.159694463f, 0.187245131f, 0.179539412f, 1.0f)},
		{19000.0f, 1234.5, -9876.25, 1.0f, FLinearColor(0.27f, 0.29f, 0.33f, 1.0f)},
		{17500.0f, 14366.0, 7446.0, 0.230307549f, FLinearColor(0.113490447f, 0.146648496f, 0.0986477062f, 1.0f)},
		{20000.0f, 14366.0, 7446.0, 0.649399817f, FLinearColor(0.198708832f, 0.224702403f, 0.224617437f, 1.0f)},
		{17500.0f, 18988.0, 10028.0, 0.160357773f, FLinearColor(0.0973598957f, 0.130967662f, 0.0771186426f, 1.0f)},
		{20000.0f, 18988.0, 10028.0, 0.558465123f, FLinearColor(0.179215342f, 0.206371129f, 0.197019622f, 1.0f)},
	};
	for (const FSnowCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Height << " at (" << Case.X << ", " << Case.Y << ")");
		const FTessarySurfaceSample Sample =
			Profile->EvaluateSurface(Case.Height, FVector(0.0f, 0.0f, 1.0f), Case.X, Case.Y, 77, 0.0f, 0.0f, 0.0f);
		EXPECT_EQ(Sample.Snow, Case.Snow);
		EXPECT_EQ(Sample.Color, Case.Color);
		EXPECT_EQ(Sample.Rock, 0.0f);
		EXPECT_EQ(Sample.Scree, 0.0f);
	}
}

TEST_F(TerrainSurface, SteepGroundIsRockUnlessItWasDug)
{
	UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeFlat(0.0f);
	// Six degrees past the threshold is far enough for rock to take all that snow leaves free.
	const float Steep = Profile->Surface.RockSlope + 6.0f;
	struct FCase
	{
		float Altitude;
		float Slope;
		float EditDelta;
		bool bRock;
	};
	// The cases come in pairs of the same kind of ground, untouched and edited. Raised and lowered
	// ground both show dirt, at 75 degrees as well.
	const FCase Cases[] = {
		{1000.0f, Steep, 0.0f, true},
		{1000.0f, 75.0f, 0.0f, true},
		{30000.0f, Steep, 0.0f, true},
		{1000.0f, Steep, 120.0f, false},
		{1000.0f, 75.0f, -400.0f, false},
		{30000.0f, Steep, 150.0f, false},
	};
	for (const FCase& Case : Cases)
	{
		const FTessarySurfaceSample Sample =
			Profile->EvaluateSurface(Case.Altitude, SlopeNormal(Case.Slope), 4000.0, -2500.0, Seed, Case.EditDelta, 0.0f, 0.0f);
		// The slope read back from the normal may fall an ulp short of the threshold.
		EXPECT_NEAR(Sample.Rock, Case.bRock ? 1.0f - Sample.Snow : 0.0f, 1e-6f) << Case.Altitude << " " << Case.EditDelta;
		// Snow takes its share first and rock or dirt gets the rest: with snow at 0.7, the other
		// would be 0.3.
		EXPECT_NEAR(Sample.Dirt, Case.bRock ? 0.0f : 1.0f - Sample.Snow, 1e-6f) << Case.Altitude << " " << Case.EditDelta;
	}
	// High steep ground holds snow, which the rock weight then yields to.
	EXPECT_GT(Profile->EvaluateSurface(30000.0f, SlopeNormal(Steep), 4000.0, -2500.0, Seed, 0.0f, 0.0f, 0.0f).Snow, 0.5f);
}

TEST_F(TerrainSurface, WeightsStayInRangeAndLayersNeverExceedTheWhole)
{
	// The second profile has biomes, so blended palettes must keep to the same limits as a single
	// one.
	for (UTessaryTerrainProfile* Profile : {TerrainTestProfiles::MakeHills(), TerrainTestProfiles::MakeHillsWithBiomes()})
	{
		for (const FSurfaceInput& In : SweepInputs())
		{
			const FTessarySurfaceSample Sample = Profile->EvaluateSurface(In.Height, SlopeNormal(In.SlopeDegrees),
				In.Cavity * 4000.0, In.Height * 3.0, Seed, In.EditDelta, In.Cavity, In.RockFactor);
			for (float Weight : {Sample.Rock, Sample.Snow, Sample.Sand, Sample.Dirt, Sample.Wet, Sample.Scree})
			{
				EXPECT_GE(Weight, 0.0f);
				EXPECT_LE(Weight, 1.0f);
			}
			// Cavity is signed, so its range is -1 to 1, although the sweep feeds in up to 1.5
			// either way.
			EXPECT_GE(Sample.Cavity, -1.0f);
			EXPECT_LE(Sample.Cavity, 1.0f);
			// These four share the ground between them. Wet is not part of the sum, as it can be 1
			// on top of full sand, which is the case on the shore. The small excess allows for
			// rounding.
			EXPECT_LE(Sample.Rock + Sample.Snow + Sample.Sand + Sample.Dirt, 1.0f + 1e-6f);
		}
	}
}
