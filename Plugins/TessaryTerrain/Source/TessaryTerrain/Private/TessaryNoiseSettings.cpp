/*
 * Layers base noise into the fractal noise that a settings object describes. Sample derives one
 * seed, scales the position to the feature size, warps it if asked, and passes it to ErodedSum or
 * FractalSum. Both step through octaves whose frequency, amplitude and seed change each time, then
 * divide by the summed amplitudes so that the octave count does not set the range.
 */
#include "TessaryNoise.h"
#include "TessaryMath.h"

namespace
{
	constexpr int32 MaxOctaves = 12;
	constexpr uint32 OctaveSeedStep = 1013u;

	int32 OctaveCount(const FTessaryNoiseSettings& Noise)
	{
		return Noise.Octaves < 1 ? 1 : FMath::Min(Noise.Octaves, MaxOctaves);
	}

	int32 NextOctaveSeed(int32 Seed)
	{
		return (int32)((uint32)Seed + OctaveSeedStep);
	}

	// Octaves damped by the slope accumulated over the coarser ones, so that steep ground stays smooth.
	float ErodedSum(const FTessaryNoiseSettings& Noise, int32 Seed, double Fx, double Fy)
	{
		const int32 Count = OctaveCount(Noise);
		double Dx = 0.0;
		double Dy = 0.0;
		double Amplitude = 1.0;
		double Multiplier = 1.0;
		double Sum = 0.0;
		double Total = 0.0;
		for (int32 Octave = 0; Octave < Count; ++Octave)
		{
			const double U = Fx * Multiplier;
			const double V = Fy * Multiplier;
			const float W = BaseNoise(Noise.Type, U, V, Seed);
			// A forward difference over 0.01, scaled by 100 to a slope. It is added before the
			// octave is summed, so an octave is also damped by its own slope: a total of Dx = 1,
			// Dy = 0 halves it.
			Dx += (BaseNoise(Noise.Type, U + 0.01, V, Seed) - W) * 100.0;
			Dy += (BaseNoise(Noise.Type, U, V + 0.01, Seed) - W) * 100.0;
			Sum += W * Amplitude / (1.0 + Dx * Dx + Dy * Dy);
			Total += Amplitude;
			Seed = NextOctaveSeed(Seed);
			Multiplier *= Noise.Lacunarity;
			Amplitude *= Noise.Gain;
		}
		if (Total <= 0.0)
		{
			return 0.0f;
		}
		// Damping only shrinks octaves, so the mean is stretched again and then clamped.
		const double R = Sum / Total * 1.6;
		return (float)(R < -1.0 ? -1.0 : FMath::Min(R, 1.0));
	}
}

float FTessaryNoiseSettings::FractalSum(int32 OctaveSeed, double Fx, double Fy) const
{
	if (Fractal == ETessaryFractalType::None)
	{
		return BaseNoise(Type, Fx, Fy, OctaveSeed);
	}

	const int32 Count = OctaveCount(*this);
	double Amplitude = 1.0;
	double Multiplier = 1.0;
	double Sum = 0.0;
	double Total = 0.0;
	double RidgeWeight = 1.0;
	for (int32 Octave = 0; Octave < Count; ++Octave)
	{
		double V = BaseNoise(Type, Fx * Multiplier, Fy * Multiplier, OctaveSeed);
		if (Fractal == ETessaryFractalType::Ridged)
		{
			const double R = FMath::Abs(V);
			// Zero crossings of the noise become crests of height 1. The result weights the next
			// octave: V = 0.5 gives 0.25 and so a weight of 0.5, while 0.5 or more gives full
			// weight, keeping fine detail near the crests.
			V = RidgeWeight * ((1.0 - R) * (1.0 - R));
			RidgeWeight = FMath::Clamp(2.0 * V, 0.0, 1.0);
		}
		else if (Fractal == ETessaryFractalType::Billow)
		{
			V = 2.0 * FMath::Abs(V) - 1.0;
		}
		Sum += V * Amplitude;
		Total += Amplitude;
		OctaveSeed = NextOctaveSeed(OctaveSeed);
		Amplitude *= Gain;
		Multiplier *= Lacunarity;
	}

	double Result = Total > 0.0 ? Sum / Total : 0.0;
	if (Fractal == ETessaryFractalType::Ridged)
	{
		// Ridged octaves lie in 0..1, unlike the others, and are spread to -1..1 here.
		Result = 2.0 * Result - 1.0;
	}
	return (float)Result;
}

float FTessaryNoiseSettings::Sample(double X, double Y, int32 Seed) const
{
	// Unsigned arithmetic lets the products wrap. SeedOffset gives fields sharing one world seed
	// different patterns.
	const int32 OctaveSeed = (int32)((uint32)Seed * 0x2C9277B5u + (uint32)SeedOffset * 0xAC564B05u + 1u);
	// A scale below 1, including 0 or a negative one, counts as 1, so the division stays finite.
	const double Frequency = 1.0 / FMath::Max(Scale, 1.0f);

	if (WarpStrength > 0.0f)
	{
		const float WarpX = PerlinNoise(Frequency * X * 0.5 + 17.3, Frequency * Y * 0.5 - 9.1, OctaveSeed ^ (int32)0xA5A5A5A5u);
		// The shift is added before the frequency is applied, so WarpStrength is in the same units
		// as X and Y.
		X = X + WarpX * WarpStrength;
		// The Y warp is sampled at the already warped X.
		const float WarpY = PerlinNoise(Frequency * X * 0.5 - 31.7, Frequency * Y * 0.5 + 4.9, OctaveSeed ^ (int32)0x5A5A5A5Au);
		Y = Y + WarpY * WarpStrength;
	}

	const double Fx = Frequency * X;
	const double Fy = Frequency * Y;
	if (Fractal == ETessaryFractalType::Eroded)
	{
		return ErodedSum(*this, OctaveSeed, Fx, Fy);
	}
	return FractalSum(OctaveSeed, Fx, Fy);
}
