/*
 * Fills a new profile with its two climate noise fields and a starting stack of height layers. The
 * stack comes from a constant table, which the reset copies row by row into Layers. EvaluateHeight
 * later runs through Layers in that same order.
 */
#include "TessaryTerrainProfile.h"
#include "TessaryNoise.h"

namespace
{
	struct FDefaultLayer
	{
		const TCHAR* Name;
		ETessaryFractalType Fractal;
		float Scale;
		int32 Octaves;
		float WarpStrength;
		int32 SeedOffset;
		float Amplitude;
		float Offset;
		// With 2.2, a noise value of 0 becomes 0.5^2.2 * 2 - 1, about -0.56, so high ground gets
		// rarer.
		float Exponent;
		bool bMaskByHeight;
		float MaskMinHeight;
		float MaskMaxHeight;
		float MaskFade;
	};

	// Broad warped continents, hills on the land, and ridged mountains that rise only above 2500.
	const FDefaultLayer GDefaultLayers[] = {
		{TEXT("Continents"), ETessaryFractalType::FBm, 400000.0f, 4, 60000.0f, 0, 6000.0f, 1500.0f, 1.0f, false, 0.0f, 100000.0f, 2000.0f},
		{TEXT("Hills"), ETessaryFractalType::FBm, 60000.0f, 5, 0.0f, 11, 1800.0f, 0.0f, 1.0f, true, 0.0f, 100000.0f, 1500.0f},
		{TEXT("Mountains"), ETessaryFractalType::Ridged, 160000.0f, 6, 20000.0f, 23, 22000.0f, 0.0f, 2.2f, true, 2500.0f, 200000.0f, 3000.0f},
	};
}

UTessaryTerrainProfile::UTessaryTerrainProfile()
	: TemperatureNoise(MakeFieldNoise(700000.0f, 301))
	, MoistureNoise(MakeFieldNoise(450000.0f, 307))
{
	ResetToDefaultLayers();
}

void UTessaryTerrainProfile::ResetToDefaultLayers()
{
	Layers.Reset();
	// Row order matters: a masked layer is weighted by the height summed from the layers before
	// it.
	for (const FDefaultLayer& Row : GDefaultLayers)
	{
		FTessaryTerrainLayer Layer;
		Layer.Name = FName(Row.Name);
		Layer.Noise.Fractal = Row.Fractal;
		Layer.Noise.Scale = Row.Scale;
		Layer.Noise.Octaves = Row.Octaves;
		Layer.Noise.WarpStrength = Row.WarpStrength;
		Layer.Noise.SeedOffset = Row.SeedOffset;
		Layer.Amplitude = Row.Amplitude;
		Layer.Offset = Row.Offset;
		Layer.Exponent = Row.Exponent;
		Layer.bMaskByHeight = Row.bMaskByHeight;
		Layer.MaskMinHeight = Row.MaskMinHeight;
		Layer.MaskMaxHeight = Row.MaskMaxHeight;
		Layer.MaskFade = Row.MaskFade;
		Layers.Add(Layer);
	}
}
