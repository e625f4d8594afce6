/*
 * Builds small terrain profiles whose heights can be worked out by hand and checks EvaluateHeight
 * on them. Layers of constant height or constant noise take the place of varying noise, so masks,
 * blends, terraces, the island falloff and rivers can each be tested alone; a few tests use the
 * default layers instead. The fixture makes a new profile before each test, so settings do not
 * carry over. Layers are blended in list order into a running sum, and the sea level shifts the
 * result.
 */
#include "TessaryTerrainProfile.h"

#include <gtest/gtest.h>

// Reference heights are worked out from the written formulas, not from this code.

namespace
{
	// A layer whose height is Offset everywhere.
	FTessaryTerrainLayer FlatLayer(float Offset)
	{
		// With Amplitude 0 the noise is multiplied away. The blend mode keeps its default, which
		// adds.
		FTessaryTerrainLayer Layer;
		Layer.Amplitude = 0.0f;
		Layer.Offset = Offset;
		return Layer;
	}

	// A layer whose reshaped noise is exactly -1 (Exponent huge) or +1 (Exponent 0) everywhere.
	FTessaryTerrainLayer ConstantNoiseLayer(ETessaryLayerBlend Blend, bool bNoiseAtMinusOne, float Amplitude = 0.0f, float Offset = 0.0f)
	{
		FTessaryTerrainLayer Layer;
		Layer.Blend = Blend;
		// The noise is raised to this power on a 0..1 scale: power 0 gives 1, and a huge power
		// drives anything below 1 to 0. Mapped back to -1..1 these become +1 and -1.
		Layer.Exponent = bNoiseAtMinusOne ? 1e30f : 0.0f;
		Layer.Amplitude = Amplitude;
		Layer.Offset = Offset;
		return Layer;
	}

	class TessaryTerrainHeight : public testing::Test
	{
	protected:
		UTessaryTerrainProfile* Profile = nullptr;

		void SetUp() override
		{
			// The new profile comes with the default layers, so a test that does not call
			// UseLayers evaluates those.
			Profile = NewObject<UTessaryTerrainProfile>();
		}

		void UseLayers(std::initializer_list<FTessaryTerrainLayer> Layers)
		{
			// The whole list is replaced, and the order given is the order of blending.
			Profile->Layers.Reset();
			for (const FTessaryTerrainLayer& Layer : Layers)
			{
				Profile->Layers.Add(Layer);
			}
		}
	};

	// The origin, mixed signs and distances in the millions, for rules that must hold wherever the
	// ground is sampled.
	const double SamplePoints[][2] = {{0.0, 0.0}, {12345.0, -6789.0}, {-250000.0, 990000.0}, {3.5e6, 1.25e6}};
}

TEST_F(TessaryTerrainHeight, DefaultProfileMatchesReferenceHeights)
{
	struct FCase
	{
		double X;
		double Y;
		int32 Seed;
		float Height;
	};
	const FCase Cases[] = {
		{0.0, 0.0, 1337, 1712.75208f},
		{123456.0, -654321.0, 1337, 4627.87451f},
		{-2500000.0, 1800000.0, 42, 1768.60034f},
		{50000.0, 50000.0, -7, 2087.26514f},
		{-485000.0, 249000.0, 1337, 6026.18506f},
		{-291000.0, 249000.0, 1337, -8675.14062f},
	};
	for (const FCase& Case : Cases)
	{
		// The mountains' exponent goes through the C library's pow: allow a few float steps of it.
		EXPECT_NEAR(Profile->EvaluateHeight(Case.X, Case.Y, Case.Seed), Case.Height, 0.01f) << Case.X << ", " << Case.Y;
	}
}

TEST_F(TessaryTerrainHeight, WithoutLayersTheGroundIsAtSeaLevel)
{
	Profile->SeaLevel = 250.0f;
	Profile->Layers.Reset();
	for (const auto& P : SamplePoints)
	{
		EXPECT_EQ(Profile->EvaluateHeight(P[0], P[1], 1337), 250.0f);
	}

	// A disabled layer must count for nothing, the same as a missing one.
	FTessaryTerrainLayer Disabled;
	Disabled.bEnabled = false;
	UseLayers({Disabled});
	EXPECT_EQ(Profile->EvaluateHeight(12345.0, -6789.0, 1337), 250.0f);
}

TEST_F(TessaryTerrainHeight, AFlatLayerAddsItsOffset)
{
	Profile->SeaLevel = -100.0f;
	UseLayers({FlatLayer(500.0f)});
	for (const auto& P : SamplePoints)
	{
		// -100 + 500 = 400: the sea level is added to the sum of the layers.
		EXPECT_EQ(Profile->EvaluateHeight(P[0], P[1], 9), 400.0f);
	}
}

TEST_F(TessaryTerrainHeight, HeightMaskFadesAtBothEnds)
{
	// The mask looks at the sum of the layers before it. Its weight climbs from 0 at 1000 to 1 at
	// 1500 and falls again from 4500 to 5000, so a sum of 1250 takes half of the 100 and becomes
	// 1300.
	FTessaryTerrainLayer Masked = FlatLayer(100.0f);
	Masked.bMaskByHeight = true;
	Masked.MaskMinHeight = 1000.0f;
	Masked.MaskMaxHeight = 5000.0f;
	Masked.MaskFade = 500.0f;
	const float Cases[][2] = {
		{900.0f, 900.0f}, {1000.0f, 1000.0f}, {1250.0f, 1300.0f}, {1500.0f, 1600.0f}, {3000.0f, 3100.0f},
		{4500.0f, 4600.0f}, {4750.0f, 4800.0f}, {5000.0f, 5000.0f}, {7000.0f, 7000.0f},
	};
	for (const auto& Case : Cases)
	{
		UseLayers({FlatLayer(Case[0]), Masked});
		EXPECT_EQ(Profile->EvaluateHeight(777.0, 888.0, 1), Case[1]) << "running sum " << Case[0];
	}

	// A fade below 1 is used as 1.
	Masked.MaskFade = 0.0f;
	// With a fade of 1 the sum 1000.5 is half way up, which adds 50.
	UseLayers({FlatLayer(1000.5f), Masked});
	EXPECT_EQ(Profile->EvaluateHeight(777.0, 888.0, 1), 1050.5f);
}

TEST_F(TessaryTerrainHeight, BlendModes)
{
	struct FCase
	{
		const char* What;
		FTessaryTerrainLayer Layer;
		float Expected;
	};
	// A sum of 800 is half way through the 1600 fade, so the factor lies midway between 1, no
	// effect, and 0: 800 * 0.5 = 400.
	FTessaryTerrainLayer HalfMaskedMultiply = ConstantNoiseLayer(ETessaryLayerBlend::Multiply, true);
	HalfMaskedMultiply.bMaskByHeight = true;
	HalfMaskedMultiply.MaskMinHeight = 0.0f;
	HalfMaskedMultiply.MaskFade = 1600.0f;
	// Each layer meets a sum of 800. Multiply scales it by (noise + 1) / 2 and ignores Amplitude
	// and Offset. The other modes use noise * Amplitude + Offset, as in 800 + (-1000 + 50) = -150.
	// Max and Min keep the 800 where the layer does not beat it.
	const FCase Cases[] = {
		{"multiply at -1 empties the sum", ConstantNoiseLayer(ETessaryLayerBlend::Multiply, true, 5000.0f, 300.0f), 0.0f},
		{"multiply at +1 keeps the sum", ConstantNoiseLayer(ETessaryLayerBlend::Multiply, false, 5000.0f, 300.0f), 800.0f},
		{"multiply at half mask weight", HalfMaskedMultiply, 400.0f},
		{"max above the sum", ConstantNoiseLayer(ETessaryLayerBlend::Max, false, 1000.0f, 200.0f), 1200.0f},
		{"max below the sum", ConstantNoiseLayer(ETessaryLayerBlend::Max, false, 100.0f, 200.0f), 800.0f},
		{"min below the sum", ConstantNoiseLayer(ETessaryLayerBlend::Min, false, 100.0f, 200.0f), 300.0f},
		{"min above the sum", ConstantNoiseLayer(ETessaryLayerBlend::Min, true, 1000.0f, 2000.0f), 800.0f},
		{"add of noise -1", ConstantNoiseLayer(ETessaryLayerBlend::Add, true, 1000.0f, 50.0f), -150.0f},
	};
	for (const FCase& Case : Cases)
	{
		UseLayers({FlatLayer(800.0f), Case.Layer});
		EXPECT_EQ(Profile->EvaluateHeight(4321.0, -1234.0, 77), Case.Expected) << Case.What;
	}
}

TEST_F(TessaryTerrainHeight, TerracesAreFlatLowAndRiseSmoothlyHigh)
{
	// The expected rise is a smoothstep from 45 percent of a step to its top. 190 is 0.9 into its
	// step, so t = 0.45 / 0.55 = 0.818 and the rise is 91.28. Negative heights round down: -130
	// sits 0.7 above -200, which rises by 43.2 to -156.8.
	const float Cases[][2] = {{130.0f, 100.0f}, {100.0f, 100.0f}, {145.0f, 100.0f}, {190.0f, 191.284744f}, {-130.0f, -156.799393f}};
	for (const auto& Case : Cases)
	{
		FTessaryTerrainLayer Layer = FlatLayer(Case[0]);
		Layer.TerraceStep = 100.0f;
		UseLayers({Layer});
		EXPECT_EQ(Profile->EvaluateHeight(0.0, 0.0, 1), Case[1]) << "layer height " << Case[0];
	}
}

TEST_F(TessaryTerrainHeight, IslandSinksFromSixtyPercentOfItsRadius)
{
	UseLayers({FlatLayer(3000.0f)});
	Profile->IslandRadius = 100000.0f;
	Profile->IslandFalloffDepth = 20000.0f;
	// The distances are 50000, 60000, 80000, 150000 and 1000000. The drop starts at 60000 and is
	// complete at 100000, so 80000 loses half the depth: 3000 - 10000 = -7000. Further out it
	// stays at the full 20000.
	const double Cases[][3] = {
		{30000.0, 40000.0, 3000.0}, {0.0, 60000.0, 3000.0}, {48000.0, 64000.0, -7000.0},
		{90000.0, 120000.0, -17000.0}, {-1e6, 0.0, -17000.0},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Profile->EvaluateHeight(Case[0], Case[1], 5), (float)Case[2]) << Case[0] << ", " << Case[1];
	}

	Profile->IslandRadius = 0.0f;
	// Radius 0 switches the falloff off, even this far out.
	EXPECT_EQ(Profile->EvaluateHeight(-1e6, 0.0, 5), 3000.0f);
}

TEST_F(TessaryTerrainHeight, RiversCarveTowardsTheirBedAndNeverRaise)
{
	Profile->Rivers.bEnabled = true;
	UseLayers({FlatLayer(1000.0f)});
	// The first point is cut all the way to the bed at -350, the second only part of the way.
	EXPECT_EQ(Profile->EvaluateHeight(88000.0, 171000.0, 1337), -350.0f);
	EXPECT_EQ(Profile->EvaluateHeight(145000.0, 0.0, 1337), -172.822601f);

	// Rivers fade out with height: at or above MaxHeight nothing is carved, and half way the cut is smaller.
	UseLayers({FlatLayer(3500.0f)});
	EXPECT_EQ(Profile->EvaluateHeight(88000.0, 171000.0, 1337), 3500.0f);
	UseLayers({FlatLayer(2625.0f)});
	const float HalfFaded = Profile->EvaluateHeight(88000.0, 171000.0, 1337);
	EXPECT_LT(HalfFaded, 2625.0f);
	EXPECT_GT(HalfFaded, -350.0f);

	// Ground already below the bed stays where it is.
	UseLayers({FlatLayer(-900.0f)});
	EXPECT_EQ(Profile->EvaluateHeight(88000.0, 171000.0, 1337), -900.0f);

	// Over the default layers: never above the uncarved height, and carved somewhere.
	Profile->ResetToDefaultLayers();
	int32 Carved = 0;
	for (int32 I = 0; I < 60; ++I)
	{
		for (int32 J = 0; J < 60; ++J)
		{
			const double X = I * 3100.0 - 90000.0;
			const double Y = J * 2900.0 + 40000.0;
			// Both heights come from the same profile, so the switch must be set before each
			// evaluation.
			Profile->Rivers.bEnabled = false;
			const float Uncarved = Profile->EvaluateHeight(X, Y, 1337);
			Profile->Rivers.bEnabled = true;
			const float WithRivers = Profile->EvaluateHeight(X, Y, 1337);
			EXPECT_LE(WithRivers, Uncarved);
			if (Uncarved >= Profile->Rivers.MaxHeight)
			{
				EXPECT_EQ(WithRivers, Uncarved);
			}
			Carved += WithRivers < Uncarved;
		}
	}
	// If nothing were carved, the comparisons in the loop would hold without testing the rivers.
	EXPECT_GT(Carved, 0);
}

TEST_F(TessaryTerrainHeight, SameInputsGiveTheSameHeight)
{
	// Rivers and the island falloff are switched on so that repeatability covers them too.
	Profile->Rivers.bEnabled = true;
	Profile->IslandRadius = 400000.0f;
	for (const auto& P : SamplePoints)
	{
		EXPECT_EQ(Profile->EvaluateHeight(P[0], P[1], 31), Profile->EvaluateHeight(P[0], P[1], 31));
	}
	EXPECT_NE(Profile->EvaluateHeight(12345.0, -6789.0, 31), Profile->EvaluateHeight(12345.0, -6789.0, 32));
}
