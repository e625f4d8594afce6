#include "TessaryTerrainProfile.h"
#include "TessaryMath.h"
#include "TessaryNoise.h"

namespace
{
	constexpr double SlopeProbeDistance = 60.0;
	constexpr double TwoPi = 6.283185307179586476925;

	// A rule so dense that one chunk would hold more cells than this (256 x 256) places nothing there, so an
	// absurd density cannot stall a build; the default density puts a few dozen cells in a chunk.
	constexpr int64 MaxCellsPerChunk = 65536;

	/** The one candidate of a cell: its hash decides position, biome draw, yaw and scale. */
	uint32 CellHash(uint32 RuleBase, int32 Cx, int32 Cy, int32 RuleIndex)
	{
		const uint32 Row = TessaryMath::RotateLeft(RuleBase ^ ((uint32)Cx * 0x85EBCA77u), 13) ^ ((uint32)Cy * 0xC2B2AE3Du);
		return MixHash(TessaryMath::RotateLeft(Row, 17) ^ ((uint32)RuleIndex * 0x27D4EB2Fu));
	}

	/** First and last cell index covered by [Origin, Origin + Size] on one axis. */
	void CellRange(double Origin, double Size, double CellSize, int32& OutFirst, int32& OutLast)
	{
		OutFirst = TessaryMath::FloorToInt32((float)(Origin / CellSize));
		OutLast = TessaryMath::FloorToInt32((float)((Origin + Size) / CellSize));
	}

	bool IsClearedByEdits(double Px, double Py, const TArray<FTessaryTerrainEdit>* Edits)
	{
		if (!Edits)
		{
			return false;
		}
		for (const FTessaryTerrainEdit& Edit : *Edits)
		{
			if (!Edit.bClearScatter)
			{
				continue;
			}
			const float Dx = (float)(Edit.Center.X - Px);
			const float Dy = (float)(Edit.Center.Y - Py);
			if (Dx * Dx + Dy * Dy < Edit.Radius * Edit.Radius)
			{
				return true;
			}
		}
		return false;
	}

	/** Share of the biome weight at a point that belongs to the biomes a rule names. */
	float ListedBiomeWeight(const UTessaryTerrainProfile& Profile, const FTessaryScatterRule& Rule, double Px, double Py,
		float Height, int32 Seed)
	{
		TArray<float, TInlineAllocator<16>> Weights;
		Profile.EvaluateBiome(Px, Py, Height, Seed, Weights);
		float Sum = 0.0f;
		for (int32 Index = 0; Index < Profile.Biomes.Num(); ++Index)
		{
			if (Rule.Biomes.Contains(Profile.Biomes[Index].Name))
			{
				Sum += Weights[Index];
			}
		}
		return Sum;
	}
}

void UTessaryTerrainProfile::EvaluateScatter(int32 RuleIndex, double ChunkOriginX, double ChunkOriginY,
	double ChunkSize, int32 Seed, TArray<FTransform>& OutTransforms, const TArray<FTessaryTerrainEdit>* Edits,
	TArray<FIntVector>* OutKeys) const
{
	if (!Scatter.IsValidIndex(RuleIndex))
	{
		return;
	}
	const FTessaryScatterRule& Rule = Scatter[RuleIndex];
	if (!Rule.bEnabled || !(Rule.Density > 0.0f))
	{
		return;
	}

	const double CellSize = FMath::Sqrt(1.0e8f / Rule.Density);
	int32 FirstCx = 0;
	int32 LastCx = 0;
	int32 FirstCy = 0;
	int32 LastCy = 0;
	CellRange(ChunkOriginX, ChunkSize, CellSize, FirstCx, LastCx);
	CellRange(ChunkOriginY, ChunkSize, CellSize, FirstCy, LastCy);
	const int64 CellCount = ((int64)LastCx - FirstCx + 1) * ((int64)LastCy - FirstCy + 1);
	if (!(CellSize > 0.0) || CellCount > MaxCellsPerChunk)
	{
		return;
	}

	const uint32 RuleBase = ((uint32)RuleIndex + (uint32)Rule.SeedOffset * 131u) * 0x3B066307u
		- (uint32)Seed * 0x19339Fu + 0xD2CECFECu;
	const float SlopeLimit = FMath::Cos(FMath::DegreesToRadians(Rule.MaxSlope));
	const FTessaryNoiseSettings ClusterNoise = MakeFieldNoise(FMath::Max(Rule.ClusterScale, 1.0f),
		(int32)((uint32)Rule.SeedOffset + (uint32)RuleIndex + 500u));
	const bool bFilterByBiome = Rule.Biomes.Num() > 0 && Biomes.Num() > 0;
	const auto GroundHeight = [this, Seed, Edits](double X, double Y)
	{
		return ApplyEdits(EvaluateHeight(X, Y, Seed), X, Y, Edits);
	};

	// Rows, then columns: this order is the order of the output, which the per-chunk cap relies on.
	for (int64 Cy = FirstCy; Cy <= LastCy; ++Cy)
	{
		for (int64 Cx = FirstCx; Cx <= LastCx; ++Cx)
		{
			const uint32 Hash = CellHash(RuleBase, (int32)Cx, (int32)Cy, RuleIndex);
			const double Px = ((double)Cx + HashToUnit(Hash)) * CellSize;
			const double Py = ((double)Cy + HashToUnit(Hash * 3635633u + 3u)) * CellSize;

			// Cheap tests first: most candidates end here at the cost of one hash and at most one noise sample.
			if (!(Px >= ChunkOriginX && Px < ChunkOriginX + ChunkSize && Py >= ChunkOriginY && Py < ChunkOriginY + ChunkSize))
			{
				continue;
			}
			if (Rule.ClusterScale > 0.0f
				&& (ClusterNoise.Sample(Px, Py, Seed) + 1.0f) * 0.5f < 1.0f - Rule.ClusterCoverage)
			{
				continue;
			}
			if (IsClearedByEdits(Px, Py, Edits))
			{
				continue;
			}
			const float Z = GroundHeight(Px, Py);
			const float Altitude = Z - SeaLevel;
			if (!(Altitude >= Rule.MinHeight && Altitude <= Rule.MaxHeight))
			{
				continue;
			}

			const FVector Normal = TessaryMath::SafeNormal(FVector(
				GroundHeight(Px - SlopeProbeDistance, Py) - GroundHeight(Px + SlopeProbeDistance, Py),
				GroundHeight(Px, Py - SlopeProbeDistance) - GroundHeight(Px, Py + SlopeProbeDistance),
				(float)(2.0 * SlopeProbeDistance)));
			if (Normal.Z < SlopeLimit)
			{
				continue;
			}
			if (bFilterByBiome && HashToUnit(Hash * 2876843u + 17u) >= ListedBiomeWeight(*this, Rule, Px, Py, Z, Seed))
			{
				continue;
			}

			// Turned about its own up axis first, then tilted towards the ground normal.
			const uint32 YawHash = 11u - Hash * 0x7A143589u;
			const FQuat Yaw(FVector(0.0f, 0.0f, 1.0f), (float)(HashToUnit(YawHash) * TwoPi));
			const FVector Up(0.0f, 0.0f, 1.0f);
			const FVector Direction = TessaryMath::SafeNormal(Up + (Normal - Up) * Rule.AlignToSlope);
			const FQuat Tilt = FQuat::FindBetweenNormals(Up, Direction);

			const uint32 ScaleHash = 5u - YawHash * 0x4D51C3u;
			const float Scale = (float)(Rule.MinScale + HashToUnit(ScaleHash) * (Rule.MaxScale - Rule.MinScale));

			OutTransforms.Add(FTransform(Tilt * Yaw,
				FVector((float)(Px - ChunkOriginX), (float)(Py - ChunkOriginY), Z - Rule.Sink), FVector(Scale)));
			if (OutKeys)
			{
				OutKeys->Add(FIntVector((int32)Cx, (int32)Cy, RuleIndex));
			}
		}
	}
}
