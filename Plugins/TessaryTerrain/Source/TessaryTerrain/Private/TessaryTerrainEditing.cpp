#include "TessaryTerrain.h"

#include "Engine/World.h"
#include "EngineUtils.h"
#include "TessaryMath.h"
#include "TessaryTerrainProfile.h"
#include "TessaryTerrainVolume.h"

namespace
{
	// Strokes are never smaller than this, and heights are changed over at least this radius.
	constexpr float MinEditRadius = 10.0f;

	FTessaryTerrainEdit ClampStrength(FTessaryTerrainEdit Edit)
	{
		if (Edit.Mode == ETessaryEditMode::Flatten)
		{
			Edit.Strength = TessaryMath::Clamp01(Edit.Strength);
		}
		return Edit;
	}

	// How far from its centre an edit can change a chunk: its height radius, plus the normals and skirts that
	// sample a little beyond a chunk's own square.
	// In the precision of the caller: stamping works in float like every chunk key, chunk selection in double.
	template <typename T>
	T ReachOf(const FTessaryTerrainEdit& Edit, float ChunkSize)
	{
		return (T)FMath::Max(Edit.Radius, MinEditRadius) + (T)0.1 * (T)ChunkSize;
	}

	// The chunk index of a terrain-local coordinate, by the rule every chunk key follows.
	int32 ChunkIndexOf(float Coordinate, float ChunkSize)
	{
		return TessaryMath::FloorToInt32(Coordinate * (1.0f / ChunkSize));
	}

	bool IsSameEdit(const FTessaryTerrainEdit& A, const FTessaryTerrainEdit& B)
	{
		return A.Center == B.Center && A.Radius == B.Radius && A.Strength == B.Strength && A.Mode == B.Mode
			&& A.TargetHeight == B.TargetHeight && A.bClearScatter == B.bClearScatter;
	}

	// A held edit button repeats its stroke: one close to the last edit with the same settings grows that edit.
	bool ContinuesStroke(const FTessaryTerrainEdit& Last, const FTessaryTerrainEdit& Stroke)
	{
		return Last.Mode == Stroke.Mode && Last.bClearScatter == Stroke.bClearScatter
			&& FMath::Abs(Last.Radius - Stroke.Radius) <= 0.1f * Stroke.Radius
			&& FVector2D::Distance(Stroke.Center, Last.Center) < 0.3f * Stroke.Radius;
	}

	// After Changed was appended to the edit list or grown in it.
	void PublishEdit(ATessaryTerrain& Terrain, const FTessaryTerrainEdit& Changed)
	{
		Terrain.AppliedEditCount = Terrain.Edits.Num();
		Terrain.RefreshAppliedEdits();
		Terrain.MarkEditDirty(Changed);
		Terrain.OnTerrainEdited.Broadcast();
	}
}

bool ATessaryTerrain::AddEdit(const FTessaryTerrainEdit& Edit)
{
	if (!HasAuthority() || Edits.Num() >= MaxEdits || !Edit.IsFinite())
	{
		return false;
	}
	Edits.Add(Edit);
	PublishEdit(*this, Edits.Last());
	return true;
}

bool ATessaryTerrain::EditTerrain(FVector WorldLocation, float Radius, float Strength, ETessaryEditMode Mode, bool bClearScatter)
{
	if (!HasAuthority())
	{
		return false;
	}
	const FVector Origin = GetTerrainOrigin();
	FTessaryTerrainEdit Stroke;
	Stroke.Center = FVector2D(WorldLocation.X - Origin.X, WorldLocation.Y - Origin.Y);
	Stroke.Radius = Radius;
	Stroke.Strength = Strength;
	Stroke.Mode = Mode;
	Stroke.TargetHeight = WorldLocation.Z - Origin.Z;
	Stroke.bClearScatter = bClearScatter;
	// Tested before the floor and the clamp, which would turn a NaN into an ordinary number.
	if (!Stroke.IsFinite())
	{
		return false;
	}
	Stroke.Radius = FMath::Max(Stroke.Radius, MinEditRadius);
	Stroke = ClampStrength(Stroke);

	if (Edits.Num() > 0 && ContinuesStroke(Edits.Last(), Stroke))
	{
		FTessaryTerrainEdit Grown = Edits.Last();
		Grown.Strength += Stroke.Strength;
		// Only the cap: a last entry added as given keeps what it had below 0.
		if (Grown.Mode == ETessaryEditMode::Flatten)
		{
			Grown.Strength = FMath::Min(Grown.Strength, 1.0f);
		}
		if (!Grown.IsFinite())
		{
			return false;
		}
		Edits.Last() = Grown;
		PublishEdit(*this, Edits.Last());
		return true;
	}
	if (Edits.Num() >= MaxEdits)
	{
		return false;
	}
	Edits.Add(Stroke);
	PublishEdit(*this, Edits.Last());
	return true;
}

void ATessaryTerrain::ClearEdits()
{
	if (!HasAuthority())
	{
		return;
	}
	for (const FTessaryTerrainEdit& Edit : Edits)
	{
		MarkEditDirty(Edit);
	}
	Edits.Empty();
	AppliedEditCount = 0;
	RefreshAppliedEdits();
	OnTerrainEdited.Broadcast();
}

void ATessaryTerrain::OnRep_Edits()
{
	// The list received before is what is applied after the volume edits. Every index whose entry changed is
	// stamped for its old and its new area: counting entries alone misses a list replaced by one of equal or
	// greater length (a load of the same seed, or a clear and new edits within one update).
	const int32 VolumeCount = FMath::Min(VolumeEdits.Num(), AppliedEdits.Num());
	const int32 KnownCount = AppliedEdits.Num() - VolumeCount;
	const int32 Count = FMath::Max(KnownCount, Edits.Num());
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FTessaryTerrainEdit* Before = Index < KnownCount ? &AppliedEdits[VolumeCount + Index] : nullptr;
		const FTessaryTerrainEdit* After = Edits.IsValidIndex(Index) ? &Edits[Index] : nullptr;
		if (Before && After && IsSameEdit(*Before, *After))
		{
			continue;
		}
		if (Before)
		{
			MarkEditDirty(*Before);
		}
		if (After)
		{
			MarkEditDirty(*After);
		}
	}
	AppliedEditCount = Edits.Num();
	RefreshAppliedEdits();
	OnTerrainEdited.Broadcast();
}

void ATessaryTerrain::RefreshAppliedEdits()
{
	AppliedEdits = VolumeEdits;
	AppliedEdits.Append(Edits);
}

void ATessaryTerrain::MarkEditDirty(const FTessaryTerrainEdit& Edit)
{
	// A non-finite edit changes no height, and its chunk range would be meaningless.
	if (!Edit.IsFinite())
	{
		return;
	}
	++EditVersion;
	const float Reach = ReachOf<float>(Edit, ChunkSize);
	const int64 FirstX = ChunkIndexOf(Edit.Center.X - Reach, ChunkSize);
	const int64 LastX = ChunkIndexOf(Edit.Center.X + Reach, ChunkSize);
	const int64 FirstY = ChunkIndexOf(Edit.Center.Y - Reach, ChunkSize);
	const int64 LastY = ChunkIndexOf(Edit.Center.Y + Reach, ChunkSize);
	for (int64 Y = FirstY; Y <= LastY; ++Y)
	{
		for (int64 X = FirstX; X <= LastX; ++X)
		{
			ChunkEditVersions.FindOrAdd(FIntPoint((int32)X, (int32)Y)) = EditVersion;
		}
	}
}

TArray<FTessaryTerrainEdit> ATessaryTerrain::EditsForChunk(const FIntPoint& Key) const
{
	TArray<FTessaryTerrainEdit> Touching;
	const double Size = ChunkSize;
	const double X0 = Key.X * Size;
	const double Y0 = Key.Y * Size;
	for (const FTessaryTerrainEdit& Edit : AppliedEdits)
	{
		const double Reach = ReachOf<double>(Edit, ChunkSize);
		if (Edit.Center.X + Reach > X0 && Edit.Center.X - Reach < X0 + Size && Edit.Center.Y + Reach > Y0
			&& Edit.Center.Y - Reach < Y0 + Size)
		{
			Touching.Add(Edit);
		}
	}
	return Touching;
}

void ATessaryTerrain::GatherVolumeEdits()
{
	VolumeEdits.Empty();
	if (UWorld* World = GetWorld())
	{
		const UTessaryTerrainProfile* InUse = GetProfileInUse();
		const FVector Origin = GetTerrainOrigin();
		for (ATessaryTerrainVolume* Volume : TActorRange<ATessaryTerrainVolume>(World))
		{
			if (Volume->IsPendingKillPending())
			{
				continue;
			}
			if (Volume->bFollowTerrain && InUse)
			{
				const FVector At = Volume->GetActorLocation();
				const float Ground = InUse->EvaluateHeight(At.X - Origin.X, At.Y - Origin.Y, Seed);
				// Never below the water, where a flattened area would be invisible.
				const float Height = FMath::Max(InUse->SeaLevel + 50.0f, Ground);
				Volume->SetActorLocation(FVector(At.X, At.Y, Origin.Z + Height), false, nullptr, ETeleportType::TeleportPhysics);
			}
			const FVector At = Volume->GetActorLocation();
			FTessaryTerrainEdit Edit;
			Edit.Center = FVector2D(At.X - Origin.X, At.Y - Origin.Y);
			Edit.Radius = Volume->Radius;
			Edit.Strength = Volume->Strength;
			Edit.Mode = Volume->Mode;
			Edit.TargetHeight = At.Z - Origin.Z;
			Edit.bClearScatter = Volume->bClearScatter;
			if (Edit.IsFinite())
			{
				VolumeEdits.Add(ClampStrength(Edit));
			}
		}
	}
	RefreshAppliedEdits();
}
