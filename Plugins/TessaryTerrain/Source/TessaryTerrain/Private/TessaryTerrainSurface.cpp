/*
 * Works out the colour and material weights of one terrain point from its height, normal, climate,
 * noise and edits. EvaluateSurface first settles the palette, then lays ground, rock and snow over
 * one another, each blended onto the colour so far. The weights follow the same order, so a later
 * layer takes its share from those beneath it. LandColor supplies the ground colour at or above
 * sea level only.
 */
#include "TessaryTerrainProfile.h"
#include "TessaryClimate.h"
#include "TessaryMath.h"
#include "TessaryNoise.h"

namespace
{
	constexpr float DegreesPerRadian = 57.295776f;

	FLinearColor LerpColor(const FLinearColor& A, const FLinearColor& B, float T)
	{
		return FLinearColor(A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T, A.A + (B.A - A.A) * T);
	}

	// Weight 0 keeps the channel and 1 multiplies it fully: 0.4 with factor 1.5 and weight 0.5
	// gives 0.5.
	float TintChannel(float Channel, float Factor, float Weight)
	{
		return Channel + (Channel * Factor - Channel) * Weight;
	}

	/** Moves R, G and B towards themselves times a factor; alpha stays. */
	void Tint(FLinearColor& Color, float FactorR, float FactorG, float FactorB, float Weight)
	{
		Color.R = TintChannel(Color.R, FactorR, Weight);
		Color.G = TintChannel(Color.G, FactorG, Weight);
		Color.B = TintChannel(Color.B, FactorB, Weight);
	}

	/** Grass and forest patches, then the dry, wet and small light or dark tints of open ground. */
	FLinearColor LandColor(const FTessarySurfaceColors& Palette, float Moisture, double X, double Y, int32 Seed,
		float Cavity)
	{
		const float Forest = MakeFieldNoise(20000.0f, 101).Sample(X, Y, Seed);
		// Noise up to -0.1 stays pure grass, and from 0.3 it is pure forest.
		const float ForestWeight = TessaryMath::SmoothStep(0.45f, 0.65f, TessaryMath::Clamp01((Forest + 1.0f) * 0.5f));
		FLinearColor Color = LerpColor(Palette.Grass, Palette.Forest, ForestWeight);

		const float Dry = MakeFieldNoise(70000.0f, 113).Sample(X, Y, Seed);
		Tint(Color, 1.55f, 1.2f, 0.75f, 0.55f * TessaryMath::SmoothStep(-0.35f, 0.25f, Dry * 0.5f));

		// Moisture 0.5 on even ground is neutral; moisture 0.7 with cavity 0.2 gives 0.18 + 0.12 =
		// 0.3.
		const float Wet = FMath::Clamp((Moisture - 0.5f) * 0.9f + 0.6f * Cavity, -1.0f, 1.0f);
		if (Wet > 0.0f)
		{
			Tint(Color, 0.78f, 0.95f, 0.8f, 0.6f * Wet);
		}
		else
		{
			// Wet is zero or negative here, so the minus sign keeps the weight positive.
			Tint(Color, 1.3f, 1.12f, 0.72f, -0.55f * Wet);
		}

		const float Patch = MakeFieldNoise(3500.0f, 127).Sample(X, Y, Seed);
		Tint(Color, 1.18f, 1.1f, 0.85f, 0.45f * TessaryMath::SmoothStep(0.25f, 0.7f, Patch));
		// The negated noise keeps dark patches apart from the light ones.
		Tint(Color, 0.85f, 0.92f, 0.85f, 0.35f * TessaryMath::SmoothStep(0.25f, 0.7f, -Patch));
		return Color;
	}
}

FTessarySurfaceSample UTessaryTerrainProfile::EvaluateSurface(float Height, const FVector& Normal, double X, double Y,
	int32 Seed, float EditDelta, float Cavity, float RockFactor) const
{
	// The biome weights come from the same climate as the wet tint; without biomes it is only sampled on land.
	const bool bHasBiomes = Biomes.Num() > 0;
	float Temperature = 0.0f;
	float Moisture = 0.0f;
	FTessarySurfaceColors Blended(ForceInit);
	if (bHasBiomes)
	{
		EvaluateClimate(X, Y, Height, Seed, Temperature, Moisture);
		TArray<float, TInlineAllocator<16>> Weights;
		ComputeBiomeWeights(Biomes, BiomeBlend, Temperature, Moisture, Weights);
		for (int32 Index = 0; Index < Biomes.Num(); ++Index)
		{
			Blended.AddWeighted(Biomes[Index].Surface, Weights[Index]);
		}
	}
	const FTessarySurfaceColors& P = bHasBiomes ? Blended : Surface;

	// The clamp keeps rounding in Normal.Z from pushing Acos out of its domain; flat ground gives
	// 0 degrees.
	const float Slope = FMath::Acos(FMath::Clamp(Normal.Z, -1.0f, 1.0f)) * DegreesPerRadian;
	const float Altitude = Height - SeaLevel;

	const float SandBase = TessaryMath::Clamp01(P.SandCover);
	// Digging and raising both expose dirt, from a change of 25 up to full cover at 120.
	const float EditDirt = TessaryMath::SmoothStep(25.0f, 120.0f, FMath::Abs(EditDelta));
	const float DirtStrength = TessaryMath::Clamp01(P.DirtOnSlopes);
	// Dirt leads into rock: with RockSlope 40 it grows from 22 to 35 degrees, and rock from 34 to
	// 46.
	const float SlopeDirt = TessaryMath::SmoothStep(P.RockSlope - 18.0f, P.RockSlope - 5.0f, Slope) * DirtStrength;
	const float Dirt = FMath::Max(SlopeDirt, EditDirt);
	const float RidgeDirt = TessaryMath::Clamp01(-1.6f * Cavity) * DirtStrength * 0.7f
		* TessaryMath::SmoothStep(10.0f, 24.0f, Slope);

	FLinearColor Color;
	float Bare = 0.0f;
	float Sand = 0.0f;
	if (Altitude >= 0.0f)
	{
		if (!bHasBiomes)
		{
			Moisture = SampleMoisture(MoistureNoise, X, Y, Seed);
		}
		Color = LandColor(P, Moisture, X, Y, Seed, Cavity);
		Bare = FMath::Max(RidgeDirt, Dirt);
		Sand = SandBase;
		if (Altitude < P.BeachHeight)
		{
			// With BeachHeight 200, ground up to 120 is pure beach, then fades to land at 200.
			// Bare fades in too, so dirt does not cover the beach.
			const float Shore = TessaryMath::SmoothStep(0.6f * P.BeachHeight, P.BeachHeight, Altitude);
			Color = LerpColor(P.Beach, Color, Shore);
			Sand = 1.0f + (SandBase - 1.0f) * Shore;
			Bare = Bare * Shore;
		}
		Color = LerpColor(Color, P.Dirt, 0.85f * Bare);
	}
	else
	{
		// Under water the seabed replaces the land colour whole, so the land tints are not computed there.
		Color = P.Seabed;
		Bare = TessaryMath::SmoothStep(150.0f, 900.0f, -Altitude);
		Sand = 1.0f - Bare;
	}

	// Edited ground shows its dirt instead of rock, however steep it is.
	const float Rock = TessaryMath::SmoothStep(P.RockSlope - 6.0f, P.RockSlope + 6.0f, Slope) * (1.0f - EditDirt);
	Color = LerpColor(Color, P.Rock, Rock);

	// Steeper ground needs more altitude, hollows collect snow, and the highest ground holds it on steeper slopes.
	const float Peak = TessaryMath::Clamp01((Altitude - P.SnowHeight) * 0.00025f);
	const float SnowLine = P.SnowHeight + 80.0f * Slope;
	float Snow = TessaryMath::SmoothStep(SnowLine - 1500.0f, SnowLine + 500.0f, Altitude + 900.0f * Cavity)
		* (1.0f - TessaryMath::SmoothStep(P.RockSlope + 4.0f + 22.0f * Peak, P.RockSlope + 16.0f + 22.0f * Peak, Slope));
	if (Snow > 0.0f)
	{
		const float SnowPatch = MakeFieldNoise(6000.0f, 131).Sample(X, Y, Seed);
		const float Gaps = 0.75f * TessaryMath::SmoothStep(0.0f, 0.5f, SnowPatch)
			+ 0.6f * TessaryMath::Clamp01(-1.2f * Cavity);
		// Gaps remove at most 90% of the snow at Peak 0, but only 27% at Peak 1.
		Snow = Snow * (1.0f - (1.0f - 0.7f * Peak) * FMath::Clamp(Gaps, 0.0f, 0.9f));
	}

	FTessarySurfaceSample Sample;
	Sample.Color = LerpColor(Color, P.Snow, Snow);
	Sample.Snow = Snow;
	Sample.Rock = Rock * (1.0f - Snow);
	// Snow, rock, dirt and sand together stay within 1; above water, what they leave is the share
	// of plain land.
	Sample.Sand = (1.0f - Bare) * Sand * (1.0f - Rock) * (1.0f - Snow);
	Sample.Dirt = Bare * (1.0f - Rock) * (1.0f - Snow);
	Sample.Wet = (1.0f - TessaryMath::SmoothStep(0.0f, 140.0f, Altitude)) * (1.0f - Snow);
	Sample.Cavity = FMath::Clamp(Cavity, -1.0f, 1.0f);
	Sample.Scree = TessaryMath::SmoothStep(0.0f, 200.0f, Altitude) * (1.0f - EditDirt) * (1.0f - Snow) * (1.0f - Rock)
		* TessaryMath::Clamp01(RockFactor);
	return Sample;
}
