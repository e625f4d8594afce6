/*
 * Answers questions about the terrain at a world position: chunk, height, normal, sea level,
 * biome, climate and a place to spawn. The answers are computed from the profile, the seed and the
 * applied edits, so no chunk has to be built first. Positions are made relative to the terrain
 * origin before the profile sees them, and heights get the origin's Z added back. The normal,
 * biome, climate and spawn queries all build on GetHeightAt.
 */
#include "TessaryTerrain.h"

#include "TessaryMath.h"
#include "TessaryTerrainProfile.h"

namespace
{
	// Normals are taken over this distance either side, about the spacing of the finest chunk vertices.
	constexpr float NormalProbe = 50.0f;

	// Spawn points are searched on rings this far apart; a point must stand this high above the sea.
	constexpr float SpawnRingStep = 500.0f;
	constexpr float SpawnClearanceAboveSea = 100.0f;

	// Terrain-local X and Y as the generator takes them: the difference in single precision, then widened.
	void ToTerrainLocal(const FVector& WorldLocation, const FVector& Origin, double& OutX, double& OutY)
	{
		OutX = static_cast<double>(WorldLocation.X - Origin.X);
		OutY = static_cast<double>(WorldLocation.Y - Origin.Y);
	}

	int32 SpawnRingPointCount(float Radius)
	{
		// At radius 500 the minimum of 8 applies; at 10000 there are 25 points, about 2500 units
		// apart.
		return Radius == 0.0f ? 1 : FMath::Max(8, FMath::FloorToInt(Radius * 0.0025f));
	}
}

FIntPoint ATessaryTerrain::GetChunkAt(FVector WorldLocation) const
{
	const FVector Local = WorldLocation - GetTerrainOrigin();
	const float InvSize = 1.0f / ChunkSize;
	// Floor, not truncation: with a chunk size of 1000, local X -1 belongs to chunk -1, not 0.
	return FIntPoint(FMath::FloorToInt(Local.X * InvSize), FMath::FloorToInt(Local.Y * InvSize));
}

float ATessaryTerrain::GetHeightAt(FVector WorldLocation) const
{
	const FVector Origin = GetTerrainOrigin();
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (!InUse)
	{
		// Without a profile the ground and the sea share this height, so FindSpawnPoint finds
		// nothing.
		return Origin.Z;
	}
	double X = 0.0;
	double Y = 0.0;
	ToTerrainLocal(WorldLocation, Origin, X, Y);
	return ApplyEdits(InUse->EvaluateHeight(X, Y, Seed), X, Y, &AppliedEdits) + Origin.Z;
}

FVector ATessaryTerrain::GetNormalAt(FVector WorldLocation) const
{
	const float Left = GetHeightAt(WorldLocation - FVector(NormalProbe, 0.0f, 0.0f));
	const float Right = GetHeightAt(WorldLocation + FVector(NormalProbe, 0.0f, 0.0f));
	const float Back = GetHeightAt(WorldLocation - FVector(0.0f, NormalProbe, 0.0f));
	const float Front = GetHeightAt(WorldLocation + FVector(0.0f, NormalProbe, 0.0f));
	// Ground rising 100 units along X between the two probes gives (-100, 0, 100), a 45 degree
	// slope.
	return TessaryMath::SafeNormal(FVector(Left - Right, Back - Front, 2.0f * NormalProbe));
}

float ATessaryTerrain::GetSeaLevel() const
{
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	return (InUse ? InUse->SeaLevel : 0.0f) + GetTerrainOrigin().Z;
}

FName ATessaryTerrain::GetBiomeAt(FVector WorldLocation) const
{
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (!InUse)
	{
		return NAME_None;
	}
	const FVector Origin = GetTerrainOrigin();
	double X = 0.0;
	double Y = 0.0;
	ToTerrainLocal(WorldLocation, Origin, X, Y);
	TArray<float, TInlineAllocator<16>> Weights;
	// GetHeightAt returns a world height; the profile expects it without the origin's Z.
	InUse->EvaluateBiome(X, Y, GetHeightAt(WorldLocation) - Origin.Z, Seed, Weights);

	int32 Dominant = INDEX_NONE;
	for (int32 Index = 0; Index < Weights.Num() && Index < InUse->Biomes.Num(); ++Index)
	{
		// Strictly greater: on a tie the first biome wins.
		if (Dominant == INDEX_NONE || Weights[Index] > Weights[Dominant])
		{
			Dominant = Index;
		}
	}
	return Dominant == INDEX_NONE ? NAME_None : InUse->Biomes[Dominant].Name;
}

void ATessaryTerrain::GetClimateAt(FVector WorldLocation, float& Temperature, float& Moisture) const
{
	// Set first, so that the caller gets middle values when there is no profile.
	Temperature = 0.5f;
	Moisture = 0.5f;
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (!InUse)
	{
		return;
	}
	const FVector Origin = GetTerrainOrigin();
	double X = 0.0;
	double Y = 0.0;
	ToTerrainLocal(WorldLocation, Origin, X, Y);
	InUse->EvaluateClimate(X, Y, GetHeightAt(WorldLocation) - Origin.Z, Seed, Temperature, Moisture);
}

bool ATessaryTerrain::FindSpawnPoint(FVector Near, float MaxRadius, float MaxSlopeDegrees, FVector& OutLocation) const
{
	const float Sea = GetSeaLevel();
	// The Z of a unit normal is the cosine of the slope: a 30 degree limit asks for at least
	// 0.866.
	const float MinNormalZ = FMath::Cos(FMath::DegreesToRadians(MaxSlopeDegrees));
	// A negative or NaN radius searches nothing; an infinite one would never end.
	if (!(MaxRadius >= 0.0f) || !FMath::IsFinite(MaxRadius))
	{
		return false;
	}
	// Nearest ring first, starting with Near itself; a MaxRadius of 1200 tries 0, 500 and 1000.
	for (int32 Ring = 0; static_cast<float>(Ring) * SpawnRingStep <= MaxRadius; ++Ring)
	{
		const float Radius = static_cast<float>(Ring) * SpawnRingStep;
		const int32 Count = SpawnRingPointCount(Radius);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const float Angle = static_cast<float>(Index) * (2.0f * PI) / static_cast<float>(Count);
			const FVector Point(Near.X + Radius * FMath::Cos(Angle), Near.Y + Radius * FMath::Sin(Angle), Near.Z);
			const float Height = GetHeightAt(Point);
			// The height test comes first because the normal costs four more height evaluations.
			if (Height > Sea + SpawnClearanceAboveSea && GetNormalAt(Point).Z >= MinNormalZ)
			{
				OutLocation = FVector(Point.X, Point.Y, Height);
				return true;
			}
		}
	}
	// OutLocation is left untouched on failure.
	return false;
}
