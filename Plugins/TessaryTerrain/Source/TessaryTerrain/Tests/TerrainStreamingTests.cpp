/*
 * Drives the streaming of chunks and checks which ones are loaded, at what detail and with what
 * collision. After a first test of the view disc's arithmetic, the tests set up worlds, change a
 * setting, a version or the viewers, and read the terrain's Chunks and PendingBuilds maps
 * directly. Chunks arrive in three ways: at the start of play, on construction in an editor world,
 * and frame by frame from builds on workers, for which a test has to tick until settled or wait on
 * the futures.
 */
#include "TerrainTestProfiles.h"
#include "TerrainTestWorld.h"
#include "TessaryTerrain.h"
#include "TessaryViewDisc.h"

#include "GameFramework/PlayerStart.h"
#include "ProceduralMeshComponent.h"

#include <gtest/gtest.h>

using namespace TerrainTestWorld;

// Half a chunk past a distance of 10 means 10.5 squared, 110.25: (10, 3) sums to 109 and is
// inside, (10, 4) sums to 116 and is outside.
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
	// Offsets up to 10 are enough, since 11 squared is already 121, above 110.25.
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
	// The mesh and version are copied now because Before points into a map that the coming ticks
	// may change.
	UProceduralMeshComponent* Mesh = Before->Mesh;
	const int32 Version = Before->EditVersion;

	// A step of 3 rather than 1 shows that the rebuilt chunk takes over the wanted version instead
	// of counting its own up.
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
	// The settings go in before BeginPlay, which builds the ground. No frame is ticked in this
	// test, so all that is checked below comes from the start of play.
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
	// Player starts are not pawns, and without a pawn the world does not count as ready.
	EXPECT_FALSE(Terrain->IsWorldReady());
	World->DestroyWorld();
}

TEST_F(TerrainStreaming, FinishedGroundUnderThePawnIsAppliedBeforeFinishedViewChunks)
{
	// One upload a frame, and every build finished before each frame: there are always more results than
	// uploads, so only the order of taking them decides what shows first.
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f), APawn::StaticClass(),
		[](ATessaryTerrain& Terrain) { Terrain.MaxChunkUploadsPerFrame = 1; });
	// A new seed drops the chunks that the start of play built, so all ground has to pass through
	// the one upload a frame.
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
			// Each of the first nine chunks to show must have collision; a plain view chunk is
			// allowed only from the tenth on.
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
		// Deferred spawning holds construction back until FinishSpawning; a plain spawn would
		// construct the terrain before the small settings are in.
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
		// Rings 0 to 2 form a square of 5 x 5 chunks, which leaves 81 - 25 = 56 for the coarser
		// level.
		EXPECT_EQ(Levels[0], bPreview ? 25 : 0);
		EXPECT_EQ(Levels[1], bPreview ? 56 : 0);
		EXPECT_EQ(Terrain->Water->GetNumSections(), 1);
		World->DestroyWorld();
	}
}

TEST_F(TerrainStreaming, TwoCamerasWantTheUnionOfTheirDiscsAtTheFinerLevelOfTheTwo)
{
	FTerrainWorld Game(FVector(500.0f, 500.0f, 0.0f));
	// A second local player whose pawn stands four chunks further along X.
	FString Error;
	APlayerController* Second = Game.World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
	Second->SetPlayer(NewObject<ULocalPlayer>(Second, FName(TEXT("SecondTerrainTestPlayer"))));
	Game.World->GetAuthGameMode()->PostLogin(Second);
	APawn* Other = Game.World->SpawnActor<APawn>(FVector::ZeroVector, FRotator::ZeroRotator);
	USceneComponent* Root = NewObject<USceneComponent>(Other, FName(TEXT("Root")));
	Other->SetRootComponent(Root);
	Root->RegisterComponent();
	Second->Possess(Other);
	Other->SetActorLocation(FVector(4500.0f, 500.0f, 0.0f));
	Game.TickUntilSettled();

	const TArray<FIntPoint> Centres = {KeyOf(Game.Controller->PlayerCameraManager->GetCameraLocation()),
		KeyOf(Second->PlayerCameraManager->GetCameraLocation())};
	ASSERT_EQ(Centres[1].X - Centres[0].X, 4);
	int32 Expected = 0;
	// Both ranges reach two chunks past the discs, so that chunks which should be absent are
	// checked too.
	for (int32 Y = -5; Y <= 5; ++Y)
	{
		for (int32 X = -5; X <= 9; ++X)
		{
			// View distance 3, one ring per level up to level 2; each pawn's 3 x 3 square has collision at level 0.
			int32 Lod = MAX_int32;
			bool bCollision = false;
			for (const FIntPoint& Centre : Centres)
			{
				const int32 DX = X - Centre.X;
				const int32 DY = Y - Centre.Y;
				// The disc rule again: 3.5 squared is 12.25, so whole sums up to 12 are inside.
				if (DX * DX + DY * DY <= 12)
				{
					Lod = FMath::Min(Lod, FMath::Min(2, FMath::Max(FMath::Abs(DX), FMath::Abs(DY))));
				}
				bCollision |= FMath::Abs(DX) <= 1 && FMath::Abs(DY) <= 1;
			}
			const FTessaryChunkState* Chunk = Game.Terrain->Chunks.Find(FIntPoint(X, Y));
			if (Lod == MAX_int32)
			{
				EXPECT_EQ(Chunk, nullptr) << X << "," << Y;
				continue;
			}
			++Expected;
			ASSERT_NE(Chunk, nullptr) << X << "," << Y;
			EXPECT_EQ(Chunk->bCollision, bCollision) << X << "," << Y;
			// Collision overrides distance. Chunk (3, 0) is ring 3 for the first camera, capped to
			// level 2, and ring 1 for the second, so the finer level is 1; yet it lies in the
			// second pawn's square and is built at level 0.
			EXPECT_EQ(Chunk->Lod, bCollision ? 0 : Lod) << X << "," << Y;
		}
	}
	EXPECT_EQ(Game.Terrain->GetLoadedChunkCount(), Expected);
}

TEST_F(TerrainStreaming, WithoutAnyViewerNothingIsUnloadedAppliedOrStarted)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	Game.TickUntilSettled();
	const int32 Loaded = Game.Terrain->GetLoadedChunkCount();
	const FIntPoint Key = KeyOf(Game.Pawn->GetActorLocation());
	const int32 Version = Game.Terrain->Chunks.FindChecked(Key).EditVersion;

	Game.Controller->UnPossess();
	Game.Controller->Destroy();
	// The pawn left behind must not count as a viewer: if it did, moving it this far would unload
	// the chunks around its old place.
	Game.Pawn->SetActorLocation(FVector(90000.0f, 0.0f, 0.0f));
	// With a viewer present, the raised version would start a rebuild.
	Game.Terrain->ChunkEditVersions.Add(Key, Version + 1);
	const float Timer = Game.Terrain->ScatterUpdateTimer;
	Game.Tick(10);
	EXPECT_EQ(Game.Terrain->GetLoadedChunkCount(), Loaded);
	EXPECT_EQ(Game.Terrain->PendingBuilds.Num(), 0);
	EXPECT_EQ(Game.Terrain->Chunks.FindChecked(Key).EditVersion, Version);
	EXPECT_EQ(Game.Terrain->ScatterUpdateTimer, Timer);
}

TEST_F(TerrainStreaming, BelowOneRingPerLevelEveryChunkIsBuiltAtFullDetail)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f), APawn::StaticClass(),
		[](ATessaryTerrain& Terrain) { Terrain.LodStep = 0; });
	Game.TickUntilSettled();
	// A view distance of 3 gives rows of 7, 7, 7, 5, 5, 3 and 3 chunks, 37 in all.
	ASSERT_EQ(Game.Terrain->GetLoadedChunkCount(), 37);
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
	{
		EXPECT_EQ(Chunk.Value.Lod, 0) << Chunk.Key.X << "," << Chunk.Key.Y;
	}
}
