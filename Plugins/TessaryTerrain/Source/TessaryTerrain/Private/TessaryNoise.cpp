/*
 * Turns a position and a seed into repeatable pseudo-random values on an integer lattice. The
 * position is split into a cell and a fraction, the cell's corners or neighbours are hashed with
 * the seed, and the hashes become gradients, corner values or feature points that are blended or
 * measured. BaseNoise selects among the three noises and brings each to the same -1..1 range. No
 * call leaves state behind, so equal inputs give equal results in whatever order they are asked
 * for.
 */
#include "TessaryNoise.h"
#include "TessaryMath.h"

namespace
{
	struct FGradient
	{
		double X;
		double Y;
	};

	// Eight directions of unit length, so that the low three bits of a hash pick one directly. The
	// table size and the mask 7 in GradientDot must change together.
	const FGradient GGradients[8] = {
		{1.0, 0.0},
		{-1.0, 0.0},
		{0.0, 1.0},
		{0.0, -1.0},
		{0.70710678, 0.70710678},
		{-0.70710678, 0.70710678},
		{0.70710678, -0.70710678},
		{-0.70710678, -0.70710678},
	};

	// Neighbouring lattice indices wrap instead of overflowing where the cell index saturated.
	inline int32 OffsetIndex(int32 Index, int32 Offset)
	{
		return (int32)((uint32)Index + (uint32)Offset);
	}

	// The slope and curvature of this curve are 0 at both ends, so neighbouring cells join without
	// a visible crease. Halfway it gives 0.125 * (0.5 * -12 + 10) = 0.5.
	inline double Fade(double T)
	{
		return T * T * T * (T * (6.0 * T - 15.0) + 10.0);
	}

	inline double Lerp(double A, double B, double T)
	{
		return A + (B - A) * T;
	}

	/** The integer cell of a lattice position and the position's offset inside it. */
	struct FLatticeCell
	{
		int32 Xi;
		int32 Yi;
		double Fx;
		double Fy;

		// The fractions read Xi and Yi, so those must stay declared first. Flooring rounds down
		// for negatives too: X = -0.25 gives cell -1 and fraction 0.75.
		FLatticeCell(double X, double Y)
			: Xi(TessaryMath::FloorToInt32(X))
			, Yi(TessaryMath::FloorToInt32(Y))
			, Fx(X - Xi)
			, Fy(Y - Yi)
		{
		}
	};

	double GradientDot(int32 Xi, int32 Yi, int32 Seed, double OffsetX, double OffsetY)
	{
		const FGradient& G = GGradients[LatticeHash(Xi, Yi, Seed) & 7u];
		return G.X * OffsetX + G.Y * OffsetY;
	}

	double CornerValue(int32 Xi, int32 Yi, int32 Seed)
	{
		return HashToUnit(LatticeHash(Xi, Yi, Seed));
	}
}

// Each step can be undone (a shift-xor or an odd multiplier modulo 2^32), so different inputs
// never collide here.
uint32 MixHash(uint32 V)
{
	V ^= V >> 15;
	V *= 0x2C1B3C6Du;
	V ^= V >> 12;
	V *= 0x297A2D39u;
	V ^= V >> 15;
	return V;
}

double HashToUnit(uint32 V)
{
	constexpr double InvMaxUnit = 1.0 / 16777215.0;
	return (double)(V & 0xFFFFFFu) * InvMaxUnit;
}

// X is multiplied, mixed with the seed and rotated before Y enters, so swapping X and Y does not
// simply give the same hash.
uint32 LatticeHash(int32 Xi, int32 Yi, int32 Seed)
{
	const uint32 SeedTerm = 0x7F4A7C15u + (uint32)Seed * 0x9E3779B1u;
	const uint32 Column = TessaryMath::RotateLeft(((uint32)Xi * 0x85EBCA77u) ^ SeedTerm, 13);
	return MixHash(TessaryMath::RotateLeft(Column ^ ((uint32)Yi * 0xC2B2AE3Du), 17));
}

float PerlinNoise(double X, double Y, int32 Seed)
{
	const FLatticeCell Cell(X, Y);
	const int32 Xi1 = OffsetIndex(Cell.Xi, 1);
	const int32 Yi1 = OffsetIndex(Cell.Yi, 1);

	// Each corner's gradient is dotted with the offset from that corner to the point, hence the
	// -1.0 on the far sides. On a lattice point D00 and both blend factors are 0, which makes the
	// result 0.
	const double D00 = GradientDot(Cell.Xi, Cell.Yi, Seed, Cell.Fx, Cell.Fy);
	const double D10 = GradientDot(Xi1, Cell.Yi, Seed, Cell.Fx - 1.0, Cell.Fy);
	const double D01 = GradientDot(Cell.Xi, Yi1, Seed, Cell.Fx, Cell.Fy - 1.0);
	const double D11 = GradientDot(Xi1, Yi1, Seed, Cell.Fx - 1.0, Cell.Fy - 1.0);

	const double U = Fade(Cell.Fx);
	const double V = Fade(Cell.Fy);
	const double A = Lerp(D00, D10, U);
	const double B = Lerp(D01, D11, U);
	// 2-D gradient noise peaks near 0.7071; the fixed factor 1.4142 stretches it to about -1..1.
	const double N = Lerp(A, B, V) * 1.4142;
	return (float)(N < -1.0 ? -1.0 : FMath::Min(N, 1.0));
}

float ValueNoise(double X, double Y, int32 Seed)
{
	const FLatticeCell Cell(X, Y);
	const int32 Xi1 = OffsetIndex(Cell.Xi, 1);
	const int32 Yi1 = OffsetIndex(Cell.Yi, 1);

	const double U = Fade(Cell.Fx);
	const double V = Fade(Cell.Fy);
	const double Bottom = Lerp(CornerValue(Cell.Xi, Cell.Yi, Seed), CornerValue(Xi1, Cell.Yi, Seed), U);
	const double Top = Lerp(CornerValue(Cell.Xi, Yi1, Seed), CornerValue(Xi1, Yi1, Seed), U);
	// Where a cell index saturated far from the origin, the fraction leaves 0..1 and the blend would run off to
	// infinity; the clamp changes nothing anywhere else.
	const double N = 2.0 * Lerp(Bottom, Top, V) - 1.0;
	return (float)(N < -1.0 ? -1.0 : FMath::Min(N, 1.0));
}

void CellularNoise(double X, double Y, int32 Seed, float& OutF1, float& OutF2)
{
	const int32 Xi = TessaryMath::FloorToInt32(X);
	const int32 Yi = TessaryMath::FloorToInt32(Y);
	// Larger than a distance within the 3x3 block can be, about 2.83, so real distances replace
	// both start values.
	float F1 = 8.0f;
	float F2 = 8.0f;
	for (int32 Dy = -1; Dy <= 1; ++Dy)
	{
		const int32 Cy = OffsetIndex(Yi, Dy);
		for (int32 Dx = -1; Dx <= 1; ++Dx)
		{
			const int32 Cx = OffsetIndex(Xi, Dx);
			const uint32 H = LatticeHash(Cx, Cy, Seed);
			// Each cell holds one feature point. A point outside the searched block is at least 1
			// away, so a nearest distance below 1 is exact.
			const double PointX = Cx + HashToUnit(H);
			const double PointY = Cy + HashToUnit(H * 3635633u + 1u);
			const double DeltaX = X - PointX;
			const double DeltaY = Y - PointY;
			const float D = FMath::Sqrt((float)(DeltaX * DeltaX + DeltaY * DeltaY));
			if (D < F1)
			{
				// The old nearest becomes the second before it is overwritten: distances 0.6, 0.4,
				// 0.5 end as F1 = 0.4 and F2 = 0.5.
				F2 = F1;
				F1 = D;
			}
			else if (D < F2)
			{
				F2 = D;
			}
		}
	}
	OutF1 = F1;
	OutF2 = F2;
}

float BaseNoise(ETessaryNoiseType Type, double X, double Y, int32 Seed)
{
	switch (Type)
	{
	case ETessaryNoiseType::Value:
		return ValueNoise(X, Y, Seed);
	case ETessaryNoiseType::Cellular:
	{
		float F1, F2;
		CellularNoise(X, Y, Seed, F1, F2);
		return 2.0f * TessaryMath::Clamp01(F1) - 1.0f;
	}
	case ETessaryNoiseType::CellularEdge:
	{
		float F1, F2;
		CellularNoise(X, Y, Seed, F1, F2);
		// Where two feature points are equally near, the difference is 0 and the result -1, which
		// draws the cell borders as the lowest values.
		return 2.0f * TessaryMath::Clamp01(F2 - F1) - 1.0f;
	}
	default:
		return PerlinNoise(X, Y, Seed);
	}
}

FTessaryNoiseSettings MakeFieldNoise(float Scale, int32 SeedOffset)
{
	FTessaryNoiseSettings Noise;
	Noise.Type = ETessaryNoiseType::Perlin;
	Noise.Fractal = ETessaryFractalType::FBm;
	Noise.Scale = Scale;
	Noise.Octaves = 3;
	Noise.Lacunarity = 2.0f;
	Noise.Gain = 0.5f;
	Noise.WarpStrength = 0.0f;
	Noise.SeedOffset = SeedOffset;
	return Noise;
}
