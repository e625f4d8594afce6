#include "TessaryTerrainProfile.h"
#include "TessaryMath.h"
#include "TessaryNoise.h"

using TessaryMath::Clamp01;
using TessaryMath::SmoothStep;

namespace
{
	/** The layer's height before blending; Noise is the reshaped noise a multiply layer blends with. */
	float LayerHeight(const FTessaryTerrainLayer& Layer, double X, double Y, int32 Seed, float& OutNoise)
	{
		float N = Layer.Noise.Sample(X, Y, Seed);
		if (Layer.Exponent != 1.0f)
		{
			N = FMath::Pow(Clamp01((N + 1.0f) * 0.5f), Layer.Exponent) * 2.0f - 1.0f;
		}
		OutNoise = N;

		float H = Layer.Amplitude * N + Layer.Offset;
		if (Layer.TerraceStep > 0.0f)
		{
			// Each step is flat over the lower 45 % of its rise and climbs smoothly over the rest.
			const float T = H / Layer.TerraceStep;
			const float K = FMath::FloorToFloat(T);
			const float Q = T - K;
			H = (K + SmoothStep(0.45f, 1.0f, Q)) * Layer.TerraceStep;
		}
		return H;
	}

	double MaskWeight(const FTessaryTerrainLayer& Layer, double Sum)
	{
		if (!Layer.bMaskByHeight)
		{
			return 1.0;
		}
		const float InvFade = 1.0f / FMath::Max(Layer.MaskFade, 1.0f);
		return Clamp01((Sum - Layer.MaskMinHeight) * InvFade) * Clamp01((Layer.MaskMaxHeight - Sum) * InvFade);
	}

	double BlendLayer(ETessaryLayerBlend Blend, double Sum, float H, float N, double Weight)
	{
		switch (Blend)
		{
		case ETessaryLayerBlend::Max:
			return Sum + (FMath::Max((double)H, Sum) - Sum) * Weight;
		case ETessaryLayerBlend::Min:
			return Sum + (FMath::Min((double)H, Sum) - Sum) * Weight;
		case ETessaryLayerBlend::Multiply:
			return Sum + (Clamp01((N + 1.0f) * 0.5f) * Sum - Sum) * Weight;
		default:
			return Sum + Weight * H;
		}
	}

	// Rivers follow the borders of warped cells, where the two nearest feature points are about equally far.
	double CarveRivers(const FTessaryRiverSettings& Rivers, double X, double Y, int32 Seed, double Sum)
	{
		const double F = 1.0 / FMath::Max(Rivers.Spacing, 1000.0f);
		const int32 RiverSeed = (int32)(911u - (uint32)Seed * 0x7A143589u);
		const float WarpX = PerlinNoise(F * X * 0.7 + 3.1, F * Y * 0.7 - 7.9, RiverSeed ^ 0x51A5) * Rivers.Meander;
		const float WarpY = PerlinNoise(F * X * 0.7 - 11.3, F * Y * 0.7 + 5.7, RiverSeed ^ 0xA15A) * Rivers.Meander;

		float F1, F2;
		CellularNoise((X + WarpX) * F, (Y + WarpY) * F, RiverSeed, F1, F2);
		const float EdgeDistance = F2 - F1;

		const float Bank = SmoothStep(Rivers.Width, Rivers.Width + Rivers.BankWidth, EdgeDistance);
		const double Fade = SmoothStep((double)(Rivers.MaxHeight * 0.5f), (double)Rivers.MaxHeight, Sum);
		const double K = (1.0 - Fade) * (1.0 - Bank);
		if (K > 0.0)
		{
			// Pulls towards the bed only: ground already below it is left as it is.
			Sum = Sum + (FMath::Min((double)-Rivers.Depth, Sum) - Sum) * K;
		}
		return Sum;
	}

	float IslandDrop(float IslandRadius, float FalloffDepth, double X, double Y)
	{
		const float R = FMath::Sqrt((float)(X * X + Y * Y)) / IslandRadius;
		return SmoothStep(0.6f, 1.0f, R) * FalloffDepth;
	}
}

float UTessaryTerrainProfile::EvaluateHeight(double X, double Y, int32 Seed) const
{
	double Sum = 0.0;
	for (const FTessaryTerrainLayer& Layer : Layers)
	{
		if (!Layer.bEnabled)
		{
			continue;
		}
		float N;
		const float H = LayerHeight(Layer, X, Y, Seed, N);
		Sum = BlendLayer(Layer.Blend, Sum, H, N, MaskWeight(Layer, Sum));
	}

	if (Rivers.bEnabled)
	{
		Sum = CarveRivers(Rivers, X, Y, Seed, Sum);
	}

	if (IslandRadius > 0.0f)
	{
		Sum = Sum - IslandDrop(IslandRadius, IslandFalloffDepth, X, Y);
	}

	return (float)(SeaLevel + Sum);
}
