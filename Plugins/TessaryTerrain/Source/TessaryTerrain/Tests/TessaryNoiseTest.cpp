/*
 * Pins the noise functions to reference numbers, working upwards from integer hashing through the
 * single-octave noises to the fractal sums and the full sample with scale, seed and warp.
 * Comparisons are exact rather than approximate, so even a reordered float operation in the noise
 * code can fail a test. Other tests state rules instead of numbers: ranges hold, results repeat,
 * and out-of-range settings act like the nearest usable ones. The tests share no state; UnitNoise
 * builds the neutral settings that the fractal tests start from.
 */
#include "TessaryNoise.h"

#include <gtest/gtest.h>

// Reference values are worked out from the written formulas, not from this code.

TEST(TessaryNoise, HashesMatchReferenceValues)
{
	// Zero maps to zero here, while LatticeHash(0, 0, 0) below does not, so the lattice origin
	// still gets a nonzero hash under seed 0.
	EXPECT_EQ(MixHash(0u), 0u);
	EXPECT_EQ(MixHash(1u), 3979630085u);
	EXPECT_EQ(MixHash(0x12345678u), 2838851077u);
	EXPECT_EQ(MixHash(0xFFFFFFFFu), 624041220u);

	// Only the low 24 bits count, and both ends of 0..1 are reached.
	EXPECT_EQ(HashToUnit(0u), 0.0);
	EXPECT_EQ(HashToUnit(0x1000000u), 0.0);
	EXPECT_EQ(HashToUnit(0xFFFFFFu), 1.0);
	EXPECT_EQ(HashToUnit(0xFFFFFFFFu), 1.0);
	// The divisor is 0xFFFFFF and not 0x1000000, which is what lets 1.0 be reached: 8388608 /
	// 16777215 lands just above one half.
	EXPECT_EQ(HashToUnit(0x800000u), 0.50000002980232416);
	EXPECT_EQ(HashToUnit(1u), 5.9604648328104516e-08);

	EXPECT_EQ(LatticeHash(0, 0, 0), 1400774971u);
	EXPECT_EQ(LatticeHash(1, 2, 3), 3587148079u);
	EXPECT_EQ(LatticeHash(-5, 7, 1337), 3643688672u);
	// The extreme coordinates pin the hash at both ends of the int32 range, where cell indices end
	// up once they saturate.
	EXPECT_EQ(LatticeHash(MAX_int32, MIN_int32, -1), 3716770707u);
}

// One position and seed with the expected result of each base noise. The last two fields follow
// from F1 and F2.
struct FBaseNoiseCase
{
	double X;
	double Y;
	int32 Seed;
	float Perlin;
	float Value;
	float F1;
	float F2;
	// 2 * F1 - 1, kept within -1..1: an F1 of 0.290622443 gives -0.418755114.
	float Cellular;
	// 2 * (F2 - F1) - 1, kept in the same range: 1.0662452 - 0.290622443 is about 0.775623, which
	// gives about 0.551245.
	float CellularEdge;
};

TEST(TessaryNoise, BaseNoisesMatchReferenceValues)
{
	const FBaseNoiseCase Cases[] = {
		{0.3, 0.7, 1337, -0.245267943f, -0.361836344f, 0.290622443f, 1.0662452f, -0.418755114f, 0.551245451f},
		{-12.25, 3.5, -1, -0.0581088215f, -0.285486311f, 0.527806938f, 0.730839372f, 0.0556138754f, -0.593935132f},
		// A lattice point: gradient noise vanishes there.
		{3.0, -4.0, 99, 0.0f, 0.8780092f, 0.634962201f, 0.642722905f, 0.269924402f, -0.984478593f},
	};
	for (const FBaseNoiseCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "at (" << Case.X << ", " << Case.Y << ") seed " << Case.Seed);
		EXPECT_EQ(PerlinNoise(Case.X, Case.Y, Case.Seed), Case.Perlin);
		EXPECT_EQ(ValueNoise(Case.X, Case.Y, Case.Seed), Case.Value);
		float F1 = 0.0f;
		float F2 = 0.0f;
		CellularNoise(Case.X, Case.Y, Case.Seed, F1, F2);
		EXPECT_EQ(F1, Case.F1);
		EXPECT_EQ(F2, Case.F2);
		// Selecting a noise by type must return the same floats as the direct calls; for the
		// cellular types it also remaps the raw F1 and F2.
		EXPECT_EQ(BaseNoise(ETessaryNoiseType::Perlin, Case.X, Case.Y, Case.Seed), Case.Perlin);
		EXPECT_EQ(BaseNoise(ETessaryNoiseType::Value, Case.X, Case.Y, Case.Seed), Case.Value);
		EXPECT_EQ(BaseNoise(ETessaryNoiseType::Cellular, Case.X, Case.Y, Case.Seed), Case.Cellular);
		EXPECT_EQ(BaseNoise(ETessaryNoiseType::CellularEdge, Case.X, Case.Y, Case.Seed), Case.CellularEdge);
	}
}

TEST(TessaryNoise, GradientNoiseIsZeroOnEveryLatticePoint)
{
	for (int32 Seed : {0, 1337, -99})
	{
		// Steps of 1.0 are exact in a double, so X and 7 - X stay whole numbers and the zero can
		// be compared exactly.
		for (double X = -3.0; X <= 3.0; X += 1.0)
		{
			EXPECT_EQ(PerlinNoise(X, 7.0 - X, Seed), 0.0f);
		}
	}
}

// Cell indices saturate far from the origin: every noise stays defined, in range and repeatable there, and the
// neighbouring cells of a saturated index wrap instead of overflowing.
TEST(TessaryNoise, FarFromTheOriginNoisesStayInRangeAndRepeat)
{
	// 1e10, -3e9 and 1e300 lie outside int32, where a plain conversion is undefined in C++;
	// 2147483647.5 and -2147483648.5 sit right at its two ends.
	const double Positions[][2] = {{1e10, 5.5}, {-3e9, 2.5}, {2147483647.5, -2147483648.5}, {1e300, -1e300}};
	for (const auto& P : Positions)
	{
		for (ETessaryNoiseType Type : {ETessaryNoiseType::Perlin, ETessaryNoiseType::Value, ETessaryNoiseType::Cellular,
				 ETessaryNoiseType::CellularEdge})
		{
			const float N = BaseNoise(Type, P[0], P[1], 7);
			// A NaN would fail these checks too, since ordered and equality comparisons with NaN
			// are false.
			EXPECT_GE(N, -1.0f);
			EXPECT_LE(N, 1.0f);
			EXPECT_EQ(N, BaseNoise(Type, P[0], P[1], 7));
		}
	}
	// Far away no feature point is near: F1 stays at its start value and the cellular noise is exactly 1.
	float F1 = 0.0f;
	float F2 = 0.0f;
	CellularNoise(1e10, 5.5, 7, F1, F2);
	EXPECT_EQ(F1, 8.0f);
	EXPECT_EQ(F2, 8.0f);
	// 2 * 8 - 1 = 15 is cut to 1. For the edge noise the same start values give 2 * (8 - 8) - 1 =
	// -1.
	EXPECT_EQ(BaseNoise(ETessaryNoiseType::Cellular, 1e10, 5.5, 7), 1.0f);
}

TEST(TessaryNoise, CellularNoisesNeverLeaveTheUnitRange)
{
	// Position and seed change together: X runs from -30 to about 39 and Y from 11 to about -105,
	// so the samples fall into many different cells.
	for (int32 I = 0; I < 400; ++I)
	{
		const double X = I * 0.173 - 30.0;
		const double Y = I * -0.291 + 11.0;
		const float Cellular = BaseNoise(ETessaryNoiseType::Cellular, X, Y, I);
		const float Edge = BaseNoise(ETessaryNoiseType::CellularEdge, X, Y, I);
		EXPECT_GE(Cellular, -1.0f);
		EXPECT_LE(Cellular, 1.0f);
		EXPECT_GE(Edge, -1.0f);
		EXPECT_LE(Edge, 1.0f);
	}
}

namespace
{
	// At Scale 1, Seed 0 and SeedOffset 0 the octave seed is 1 and the lattice coordinates are the position itself.
	FTessaryNoiseSettings UnitNoise(ETessaryNoiseType Type, ETessaryFractalType Fractal, int32 Octaves)
	{
		// Fields not set here keep their defaults, so a changed default for gain, lacunarity, seed
		// offset or warp can show up in the reference values below.
		FTessaryNoiseSettings Noise;
		Noise.Type = Type;
		Noise.Fractal = Fractal;
		Noise.Scale = 1.0f;
		Noise.Octaves = Octaves;
		return Noise;
	}
}

// Expected is the value at (0.3, 0.7) with octave seed 1.
struct FFractalCase
{
	ETessaryNoiseType Type;
	ETessaryFractalType Fractal;
	int32 Octaves;
	float Expected;
};

TEST(TessaryNoise, FractalSumsMatchReferenceValues)
{
	const FFractalCase Cases[] = {
		{ETessaryNoiseType::Perlin, ETessaryFractalType::FBm, 5, 0.163532853f},
		{ETessaryNoiseType::Value, ETessaryFractalType::FBm, 5, -0.183730632f},
		{ETessaryNoiseType::Perlin, ETessaryFractalType::Ridged, 3, 0.0396189541f},
		{ETessaryNoiseType::Value, ETessaryFractalType::Ridged, 3, -0.632361054f},
		{ETessaryNoiseType::Perlin, ETessaryFractalType::Billow, 4, -0.456542671f},
		{ETessaryNoiseType::Value, ETessaryFractalType::Billow, 4, -0.128869727f},
		{ETessaryNoiseType::Perlin, ETessaryFractalType::None, 7, 0.181355312f},
		{ETessaryNoiseType::Value, ETessaryFractalType::None, 7, -0.55594641f},
		{ETessaryNoiseType::Perlin, ETessaryFractalType::Eroded, 4, 0.0770521462f},
		{ETessaryNoiseType::Value, ETessaryFractalType::Eroded, 4, -0.281844497f},
	};
	for (const FFractalCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << (int32)Case.Type << " fractal " << (int32)Case.Fractal);
		const FTessaryNoiseSettings Noise = UnitNoise(Case.Type, Case.Fractal, Case.Octaves);
		EXPECT_EQ(Noise.Sample(0.3, 0.7, 0), Case.Expected);
		// FractalSum with octave seed 1 has to agree with Sample under these neutral settings. The
		// eroded result is compared through Sample only.
		if (Case.Fractal != ETessaryFractalType::Eroded)
		{
			EXPECT_EQ(Noise.FractalSum(1, 0.3, 0.7), Case.Expected);
		}
	}
}

TEST(TessaryNoise, UnfractalNoiseIsTheBaseNoiseWhateverTheOctaveSettings)
{
	FTessaryNoiseSettings Noise = UnitNoise(ETessaryNoiseType::Perlin, ETessaryFractalType::None, 9);
	Noise.Lacunarity = 3.7f;
	Noise.Gain = 0.9f;
	// Seed 55 reaches PerlinNoise unchanged, and the octave count, lacunarity and gain have no
	// effect.
	EXPECT_EQ(Noise.FractalSum(55, 0.3, 0.7), PerlinNoise(0.3, 0.7, 55));
}

TEST(TessaryNoise, OneRidgedOctaveIsOneWhereTheBaseIsZero)
{
	// (4, -2) is a lattice point, so the base noise is 0 there and the ridge is at its crest.
	const FTessaryNoiseSettings Noise = UnitNoise(ETessaryNoiseType::Perlin, ETessaryFractalType::Ridged, 1);
	EXPECT_EQ(Noise.FractalSum(1, 4.0, -2.0), 1.0f);

	// Far out the cellular edge noise is exactly -1, so one ridged octave gives -1.
	const FTessaryNoiseSettings Edge = UnitNoise(ETessaryNoiseType::CellularEdge, ETessaryFractalType::Ridged, 1);
	EXPECT_EQ(Edge.FractalSum(1, 1e10, 5.5), -1.0f);
}

TEST(TessaryNoise, OctaveAndScaleGuards)
{
	const double X = 1234.5;
	const double Y = -987.25;
	for (ETessaryFractalType Fractal : {ETessaryFractalType::FBm, ETessaryFractalType::Eroded})
	{
		FTessaryNoiseSettings Noise;
		Noise.Fractal = Fractal;
		Noise.Scale = 300.0f;
		// Octaves is set before each sample, so the two calls inside one EXPECT do not depend on
		// the order in which they are evaluated.
		auto SampleWith = [&](int32 Octaves) {
			Noise.Octaves = Octaves;
			return Noise.Sample(X, Y, 9);
		};
		// Octave counts are held to 1..12: 0 and -4 act as 1, and 40 acts as 12. The last check
		// shows that the twelfth octave still adds something, so the limit is not lower.
		EXPECT_EQ(SampleWith(0), SampleWith(1));
		EXPECT_EQ(SampleWith(-4), SampleWith(1));
		EXPECT_EQ(SampleWith(40), SampleWith(12));
		EXPECT_NE(SampleWith(12), SampleWith(11));
	}

	FTessaryNoiseSettings Noise;
	auto SampleAtScale = [&](float Scale) {
		Noise.Scale = Scale;
		return Noise.Sample(3.3, 4.4, 9);
	};
	// Zero and negative scales act as 1. Scale 2 must differ, or the equalities would also hold
	// for a sample that ignores Scale.
	EXPECT_EQ(SampleAtScale(0.0f), SampleAtScale(1.0f));
	EXPECT_EQ(SampleAtScale(-50.0f), SampleAtScale(1.0f));
	EXPECT_NE(SampleAtScale(2.0f), SampleAtScale(1.0f));
}

TEST(TessaryNoise, WarpedSampleMatchesReferenceValue)
{
	FTessaryNoiseSettings Noise;
	Noise.Scale = 1000.0f;
	Noise.Octaves = 3;
	Noise.SeedOffset = 3;
	Noise.WarpStrength = 500.0f;
	EXPECT_EQ(Noise.Sample(1234.5, -678.25, 42), 0.490973055f);

	// Zero strength gives the unwarped value, and a negative strength switches warping off rather
	// than reversing it.
	Noise.WarpStrength = 0.0f;
	EXPECT_EQ(Noise.Sample(1234.5, -678.25, 42), 0.441335291f);
	Noise.WarpStrength = -500.0f;
	EXPECT_EQ(Noise.Sample(1234.5, -678.25, 42), 0.441335291f);
}

TEST(TessaryNoise, SeedAndSeedOffsetChangeTheField)
{
	FTessaryNoiseSettings A;
	A.Scale = 500.0f;
	FTessaryNoiseSettings B = A;
	B.SeedOffset = 1;
	int32 Differences = 0;
	int32 SeedDifferences = 0;
	for (int32 I = 0; I < 16; ++I)
	{
		const double X = I * 137.0;
		const double Y = I * -59.0 + 13.0;
		// Each comparison adds 0 or 1. The + 13.0 keeps the first point off the origin, a lattice
		// point where gradient noise is zero under any seed.
		Differences += A.Sample(X, Y, 5) != B.Sample(X, Y, 5);
		SeedDifferences += A.Sample(X, Y, 5) != A.Sample(X, Y, 6);
	}
	EXPECT_EQ(Differences, 16);
	EXPECT_EQ(SeedDifferences, 16);
	EXPECT_NE(LatticeHash(3, 4, 5), LatticeHash(3, 4, 6));
}
