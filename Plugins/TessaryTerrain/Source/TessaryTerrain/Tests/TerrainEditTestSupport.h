#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "ProceduralMeshComponent.h"
#include "TerrainEditTestTypes.h"
#include "TerrainTestProfiles.h"
#include "TessaryTerrain.h"

#include <gtest/gtest.h>

// What the edit, save and replication tests share: edits made in one line, and the check that shown chunks are
// the ground that a terrain's height query answers.
namespace TerrainEditTest
{
	inline FTessaryTerrainEdit MakeEdit(const FVector2D& Center, float Radius, float Strength,
		ETessaryEditMode Mode = ETessaryEditMode::Raise, float TargetHeight = 0.0f)
	{
		FTessaryTerrainEdit Edit;
		Edit.Center = Center;
		Edit.Radius = Radius;
		Edit.Strength = Strength;
		Edit.Mode = Mode;
		Edit.TargetHeight = TargetHeight;
		return Edit;
	}

	const FVector Placed(1000.0f, -500.0f, 100.0f);

	/** A terrain of hills at Placed in a game world that has not begun play, with a listener of its events. */
	class FPlacedTerrainTest : public FTerrainProfileTest
	{
	protected:
		void SetUp() override
		{
			World = UWorld::CreateWorld(EWorldType::Game);
			Terrain = World->SpawnActor<ATessaryTerrain>(Placed, FRotator::ZeroRotator);
			Terrain->Profile = TerrainTestProfiles::MakeHills();
			Listener = NewObject<UTerrainEditTestListener>();
			Listener->AddToRoot();
			Listener->Listen(*Terrain);
		}

		void TearDown() override
		{
			Listener->RemoveFromRoot();
			World->DestroyWorld();
			FTerrainProfileTest::TearDown();
		}

		UWorld* World = nullptr;
		ATessaryTerrain* Terrain = nullptr;
		UTerrainEditTestListener* Listener = nullptr;
	};

	/** Every grid vertex of every chunk Shown has loaded lies at Source's height query (the skirts are not ground). */
	inline testing::AssertionResult ChunksMatchHeightQuery(const ATessaryTerrain& Shown, const ATessaryTerrain& Source)
	{
		if (Shown.Chunks.Num() == 0)
		{
			return testing::AssertionFailure() << "no chunk is loaded";
		}
		const FVector Origin = Shown.GetActorLocation();
		for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Shown.Chunks)
		{
			const FProcMeshSection* Section = Chunk.Value.Mesh ? Chunk.Value.Mesh->GetProcMeshSection(0) : nullptr;
			const int32 Side = (Shown.ChunkResolution >> Chunk.Value.Lod) + 1;
			if (!Section || Section->ProcVertexBuffer.Num() < Side * Side)
			{
				return testing::AssertionFailure() << "chunk " << Chunk.Key.X << "," << Chunk.Key.Y << " has no ground section";
			}
			const FVector Corner = Origin + Chunk.Value.Mesh->GetRelativeLocation();
			for (int32 Index = 0; Index < Side * Side; ++Index)
			{
				const FVector& Vertex = Section->ProcVertexBuffer[Index].Position;
				const float Expected = Source.GetHeightAt(FVector(Corner.X + Vertex.X, Corner.Y + Vertex.Y, 0.0f));
				if (Vertex.Z + Origin.Z != Expected)
				{
					return testing::AssertionFailure() << "chunk " << Chunk.Key.X << "," << Chunk.Key.Y << " vertex " << Index
						<< " at " << Vertex.Z + Origin.Z << ", the query says " << Expected;
				}
			}
		}
		return testing::AssertionSuccess();
	}
}
