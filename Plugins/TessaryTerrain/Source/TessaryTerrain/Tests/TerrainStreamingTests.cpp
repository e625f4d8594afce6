#include "TerrainTestProfiles.h"
#include "TerrainTestWorld.h"
#include "TessaryTerrain.h"
#include "TessaryViewDisc.h"

#include "GameFramework/PlayerStart.h"
#include "ProceduralMeshComponent.h"

#include <gtest/gtest.h>

using namespace TerrainTestWorld;

TEST(TerrainViewDisc, ReachesHalfAChunkPastTheViewDistanceAtAnyDistance)
{
	struct FCase
	{
		int32 DX;
		int32 DY;
		int32 ViewDistance;
		bool bInside;
	};
	const FCase Cases[] = {
		{10, 3, 10, true},
		{7, 7, 10, true},
		{10, 4, 10, false},
		{8, 7, 10, false},
		{1, 1, 1, true},
		{0, 0, 0, true},
		{1, 0, 0, false},
		// Beyond 46340 the squares no longer fit in 32 bits.
		{46341, 0, 46341, true},
		{46341, 1, 46341, true},
		{46342, 0, 46341, false},
		{-60000, 60000, 90000, true},
		{-70000, 70000, 90000, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(TessaryViewDisc::Contains(Case.DX, Case.DY, Case.ViewDistance), Case.bInside)
			<< Case.DX << "," << Case.DY << " within " << Case.ViewDistance;
	}

	// The default view distance of 10 covers 349 chunks.
	int32 Count = 0;
	for (int32 DY = -10; DY <= 10; ++DY)
	{
		for (int32 DX = -10; DX <= 10; ++DX)
		{
			Count += TessaryViewDisc::Contains(DX, DY, 10) ? 1 : 0;
		}
	}
	EXPECT_EQ(Count, 349);
}

using TerrainStreaming = FTerrainProfileTest;

TEST_F(TerrainStreaming, AChunkWhoseEditVersionRoseIsRebuiltInPlace)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	Game.TickUntilSettled();
	const FIntPoint Key = KeyOf(Game.Pawn->GetActorLocation());
	const FTessaryChunkState* Before = Game.Terrain->Chunks.Find(Key);
	ASSERT_NE(Before, nullptr);
	UProceduralMeshComponent* Mesh = Before->Mesh;
	const int32 Version = Before->EditVersion;

	Game.Terrain->ChunkEditVersions.Add(Key, Version + 3);
	Game.TickUntilSettled();
	const FTessaryChunkState* After = Game.Terrain->Chunks.Find(Key);
	ASSERT_NE(After, nullptr);
	EXPECT_EQ(After->EditVersion, Version + 3);
	EXPECT_EQ(After->Mesh, Mesh);
	EXPECT_TRUE(After->bCollision);

	// Up to date now: further frames start no build for it.
	Game.Tick(3);
	EXPECT_FALSE(Game.Terrain->PendingBuilds.Contains(Key));
}

TEST_F(TerrainStreaming, OverlappingPlayerStartsBuildEachSharedChunkOnceWithTheWaterBeforeTheFirstFrame)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	World->SpawnActor<APlayerStart>(FVector(500.0f, 500.0f, 0.0f), FRotator::ZeroRotator);
	World->SpawnActor<APlayerStart>(FVector(1500.0f, 500.0f, 0.0f), FRotator::ZeroRotator);
	ATessaryTerrain* Terrain = World->SpawnActor<ATessaryTerrain>(FVector::ZeroVector, FRotator::ZeroRotator);
	Terrain->Profile = TerrainTestProfiles::MakeHills();
	Terrain->ChunkSize = ChunkSize;
	Terrain->ChunkResolution = Resolution;
	Terrain->CollisionDistance = 1;
	World->SetGameMode(FString());
	World->InitializeActorsForPlay(FString());
	World->BeginPlay();

	// Squares around chunks (0, 0) and (1, 0): 4 columns by 3 rows.
	EXPECT_EQ(Terrain->GetLoadedChunkCount(), 12);
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Terrain->Chunks)
	{
		EXPECT_GE(Chunk.Key.X, -1);
		EXPECT_LE(Chunk.Key.X, 2);
		EXPECT_LE(FMath::Abs(Chunk.Key.Y), 1);
		EXPECT_TRUE(Chunk.Value.bCollision);
	}
	EXPECT_EQ(Terrain->Water->GetNumSections(), 1);
	EXPECT_FALSE(Terrain->IsWorldReady());
	World->DestroyWorld();
}

TEST_F(TerrainStreaming, FinishedGroundUnderThePawnIsAppliedBeforeFinishedViewChunks)
{
	// One upload a frame, and every build finished before each frame: there are always more results than
	// uploads, so only the order of taking them decides what shows first.
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f), APawn::StaticClass(),
		[](ATessaryTerrain& Terrain) { Terrain.MaxChunkUploadsPerFrame = 1; });
	Game.Terrain->SetSeed(99);
	int32 Frames = 0;
	while (!Game.Terrain->IsWorldReady() && Frames < 200)
	{
		for (const TPair<FIntPoint, TFuture<FTessaryChunkDataPtr>>& Pending : Game.Terrain->PendingBuilds)
		{
			Pending.Value.Wait();
		}
		Game.Tick();
		++Frames;
		for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
		{
			ASSERT_TRUE(Chunk.Value.bCollision || Game.Terrain->GetLoadedChunkCount() > 9)
				<< "view chunk " << Chunk.Key.X << "," << Chunk.Key.Y << " before the ground, frame " << Frames;
		}
	}
	EXPECT_TRUE(Game.Terrain->IsWorldReady());
	// Nine collision chunks at one a frame, and a frame to notice.
	EXPECT_LE(Frames, 12);
}

TEST_F(TerrainStreaming, TheEditorPreviewBuildsItsSquareWithoutCollisionAndCoarserOutside)
{
	for (const bool bPreview : {true, false})
	{
		UWorld* World = UWorld::CreateWorld(EWorldType::Editor);
		const FTransform At(FVector(2500.0f, -500.0f, 0.0f));
		ATessaryTerrain* Terrain = World->SpawnActorDeferred<ATessaryTerrain>(ATessaryTerrain::StaticClass(), At);
		ASSERT_NE(Terrain, nullptr);
		Terrain->Profile = TerrainTestProfiles::MakeHills();
		Terrain->ChunkSize = ChunkSize;
		Terrain->ChunkResolution = Resolution;
		Terrain->bPreviewInEditor = bPreview;
		Terrain->FinishSpawning(At);

		// Defaults: 9 x 9 chunks, rings 0 to 2 at level 0 and rings 3 and 4 at level 1; the water is there too.
		EXPECT_EQ(Terrain->GetLoadedChunkCount(), bPreview ? 81 : 0);
		int32 Levels[2] = {0, 0};
		const FIntPoint Centre = Terrain->GetChunkAt(At.GetLocation());
		for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Terrain->Chunks)
		{
			const int32 Ring = FMath::Max(FMath::Abs(Chunk.Key.X - Centre.X), FMath::Abs(Chunk.Key.Y - Centre.Y));
			EXPECT_LE(Ring, 4);
			EXPECT_FALSE(Chunk.Value.bCollision);
			EXPECT_EQ(Chunk.Value.Lod, Ring / 3);
			++Levels[FMath::Clamp(Chunk.Value.Lod, 0, 1)];
		}
		EXPECT_EQ(Levels[0], bPreview ? 25 : 0);
		EXPECT_EQ(Levels[1], bPreview ? 56 : 0);
		EXPECT_EQ(Terrain->Water->GetNumSections(), 1);
		World->DestroyWorld();
	}
}
