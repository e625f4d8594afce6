/*
 * Runs a terrain actor in a live game world and compares its chunks with what BuildChunkData
 * returns for the same inputs. The first test sets up its own world to look at the start of play;
 * the others use FTerrainWorld, which supplies the terrain, a pawn and a controller. Chunks arrive
 * over several frames, so a test usually moves the pawn or changes a setting, calls
 * TickUntilSettled and then reads Terrain->Chunks. Tests about the frames in between tick by hand
 * instead. A change to the profile is followed by Regenerate before the result is read.
 */
#include "TerrainTestProfiles.h"
#include "TerrainTestWorld.h"
#include "TessaryChunkData.h"
#include "TessaryTerrain.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "CoreGlobals.h"
#include "Engine/LocalPlayer.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace TerrainTestWorld;

namespace
{
	// The mesh section must be exactly what the builder makes for that chunk, placed at the chunk's corner.
	void ExpectMeshIsBuiltChunk(const ATessaryTerrain& Terrain, const FIntPoint& Key, const FTessaryChunkState& Chunk)
	{
		// Lod and bCollision come from the loaded chunk itself, so this proves that the mesh fits
		// the state the chunk records. Whether that state is the right one is for the calling test
		// to check.
		const FTessaryChunkDataPtr Expected = BuildChunkData(Terrain.Profile, Terrain.Seed, Key, ChunkSize, Resolution,
			Chunk.Lod, Chunk.bCollision, NoEdits, 0);
		// A failed ASSERT leaves only this helper; the caller's loop goes on with its next chunk.
		ASSERT_TRUE(Expected.IsValid());
		ASSERT_NE(Chunk.Mesh, nullptr);
		const FProcMeshSection* Section = Chunk.Mesh->GetProcMeshSection(0);
		ASSERT_NE(Section, nullptr);
		ASSERT_EQ(Section->ProcVertexBuffer.Num(), Expected->Vertices.Num());
		for (int32 Index = 0; Index < Expected->Vertices.Num(); ++Index)
		{
			// Compared without tolerance, since equal inputs must give equal floats. ASSERT stops
			// at the first wrong vertex instead of reporting thousands.
			ASSERT_EQ(Section->ProcVertexBuffer[Index].Position, Expected->Vertices[Index]) << Index;
			ASSERT_EQ(Section->ProcVertexBuffer[Index].Normal, Expected->Normals[Index]) << Index;
		}
		EXPECT_EQ(Section->ProcIndexBuffer.Num(), Expected->Triangles.Num());
		EXPECT_EQ(Section->bEnableCollision, Chunk.bCollision);
		// The location is relative to the actor: key (2, -1) sits at 2 * ChunkSize, -ChunkSize,
		// and the height is carried by the vertices alone.
		EXPECT_EQ(Chunk.Mesh->GetRelativeLocation(), FVector(Key.X * ChunkSize, Key.Y * ChunkSize, 0.0f));
	}
}

using TerrainActor = FTerrainProfileTest;

// The actor stands away from the origin, yet the keys are expected around (0, 0), because chunks
// are counted in the actor's own space.
TEST_F(TerrainActor, StartOfPlayBuildsTheCollisionSquareAroundTheActorWithoutPlayerStarts)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	ATessaryTerrain* Terrain = World->SpawnActor<ATessaryTerrain>(FVector(2500.0f, -500.0f, 0.0f), FRotator::ZeroRotator);
	// The settings have to be in place before BeginPlay, which builds the first chunks from them.
	Terrain->ChunkSize = ChunkSize;
	Terrain->ChunkResolution = Resolution;
	Terrain->CollisionDistance = 1;
	World->SetGameMode(FString());
	World->InitializeActorsForPlay(FString());
	World->BeginPlay();

	// A collision distance of 1 gives (2 * 1 + 1) squared = 9 chunks. No frame has been ticked
	// yet, so they must have been built during the start of play itself.
	EXPECT_EQ(Terrain->GetLoadedChunkCount(), 9);
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Terrain->Chunks)
	{
		EXPECT_LE(FMath::Abs(Chunk.Key.X), 1);
		EXPECT_LE(FMath::Abs(Chunk.Key.Y), 1);
		EXPECT_EQ(Chunk.Value.Lod, 0);
		EXPECT_TRUE(Chunk.Value.bCollision);
	}
	// Having the collision ground loaded is not enough for the world to count as ready.
	EXPECT_FALSE(Terrain->IsWorldReady());

	// Random seeds stay in the range players can type, and each one regenerates.
	for (int32 Round = 0; Round < 64; ++Round)
	{
		const int32 Generation = Terrain->Generation;
		Terrain->RandomizeSeed();
		EXPECT_GE(Terrain->Seed, 0);
		EXPECT_LE(Terrain->Seed, 32767);
		EXPECT_EQ(Terrain->Generation, Generation + 1);
		// No tick lies between the new seed and this check, so the old chunks must be dropped
		// within the call, not in a later frame.
		EXPECT_EQ(Terrain->GetLoadedChunkCount(), 0);
	}
	World->DestroyWorld();
}

// Looks at each place of a 7 x 7 window around the pawn's chunk, then compares the total, so that
// a chunk loaded outside the window is noticed as well.
TEST_F(TerrainActor, StreamsDetailRingsAroundTheCameraAndCollisionNearThePawn)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	ASSERT_NE(Game.Controller->PlayerCameraManager, nullptr);
	Game.TickUntilSettled();

	// View disc of radius 3 (DX² + DY² <= 12, levels by ring capped at 2), collision square of half-width 1.
	const FIntPoint Centre = KeyOf(Game.Pawn->GetActorLocation());
	// Comes to 37: three rows of 7 chunks, two of 5 and two of 3.
	int32 Expected = 0;
	for (int32 DY = -3; DY <= 3; ++DY)
	{
		for (int32 DX = -3; DX <= 3; ++DX)
		{
			const bool bCollision = FMath::Abs(DX) <= 1 && FMath::Abs(DY) <= 1;
			const FTessaryChunkState* Chunk = Game.Terrain->Chunks.Find(FIntPoint(Centre.X + DX, Centre.Y + DY));
			// Offset (3, 1) gives 10 and is loaded; (3, 2) gives 13 and must be absent.
			if (DX * DX + DY * DY > 12)
			{
				EXPECT_EQ(Chunk, nullptr) << DX << "," << DY;
				continue;
			}
			++Expected;
			ASSERT_NE(Chunk, nullptr) << DX << "," << DY;
			EXPECT_EQ(Chunk->bCollision, bCollision) << DX << "," << DY;
			// The collision square covers rings 0 and 1 and forces level 0 there. Ring 2 gives
			// level 2 and ring 3 is capped to 2, so level 1 does not occur with these distances.
			EXPECT_EQ(Chunk->Lod, bCollision ? 0 : FMath::Min(2, FMath::Max(FMath::Abs(DX), FMath::Abs(DY))))
				<< DX << "," << DY;
		}
	}
	EXPECT_EQ(Game.Terrain->GetLoadedChunkCount(), Expected);
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
	{
		ExpectMeshIsBuiltChunk(*Game.Terrain, Chunk.Key, Chunk.Value);
	}
}

// Checks the physics side of a chunk: the collision surface must lie where the profile's height
// function says, raised by the actor's own height.
TEST_F(TerrainActor, ATraceDownNearThePawnHitsTheGroundAtTheComposedHeight)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	Game.TickUntilSettled();

	// Grid points of the finest level: the ground there is exactly the evaluated height above the actor.
	const float Spacing = ChunkSize / Resolution;
	// Between grid points the ground is a flat triangle and may differ from the evaluated height.
	// The same X and Y serve the profile and the world trace, which relies on the terrain having
	// no horizontal offset.
	for (const FVector2D Local : {FVector2D(1500.0f, 500.0f), FVector2D(1000.0f + 3.0f * Spacing, 5.0f * Spacing),
			 FVector2D(2000.0f - Spacing, 1000.0f + Spacing)})
	{
		const float Height = Game.Terrain->Profile->EvaluateHeight(Local.X, Local.Y, Game.Terrain->Seed);
		// The trace is 10000 long and starts 5000 above the expected height, so the ground lies at
		// its middle.
		const FVector Top(Local.X, Local.Y, TerrainOrigin.Z + Height + 5000.0f);
		FHitResult Hit;
		ASSERT_TRUE(Game.World->LineTraceSingleByChannel(Hit, Top, Top - FVector(0.0f, 0.0f, 10000.0f), ECC_Visibility));
		EXPECT_NEAR(Hit.ImpactPoint.Z, TerrainOrigin.Z + Height, 0.5f) << Local.X << "," << Local.Y;
	}
}

TEST_F(TerrainActor, ANewSeedDropsEverythingOfTheOldWorldAndStreamsTheNewOne)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	Game.Terrain->MaxChunkUploadsPerFrame = 0;
	// Two frames do not wait for the world to settle, so the seed changes while work for the old
	// one may still be under way. A chunk made from the old seed would fail the mesh comparison at
	// the end.
	Game.Tick(2);
	const int32 OldGeneration = Game.Terrain->Generation;

	Game.Terrain->SetSeed(Game.Terrain->Seed + 1);
	EXPECT_EQ(Game.Terrain->Generation, OldGeneration + 1);
	EXPECT_EQ(Game.Terrain->GetLoadedChunkCount(), 0);
	EXPECT_FALSE(Game.Terrain->IsWorldReady());

	// A few uploads per frame, however many builds have finished.
	Game.Terrain->MaxChunkUploadsPerFrame = 3;
	for (int32 Frame = 1; Frame <= 3; ++Frame)
	{
		Game.Tick();
		// An upper bound only, since builds may not have finished yet: after the second frame at
		// most 6 chunks may be loaded.
		EXPECT_LE(Game.Terrain->GetLoadedChunkCount(), 3 * Frame);
	}
	Game.TickUntilSettled();
	ASSERT_GT(Game.Terrain->GetLoadedChunkCount(), 0);
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
	{
		ExpectMeshIsBuiltChunk(*Game.Terrain, Chunk.Key, Chunk.Value);
	}
}

TEST_F(TerrainActor, ChunksThatScrollOutLendTheirMeshesToTheChunksThatScrollIn)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	Game.TickUntilSettled();
	// Holds the component pointers of the first settled world. A mesh created later would not be
	// in this set, which is how reuse is told from a new allocation.
	TSet<UProceduralMeshComponent*> Meshes;
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
	{
		Meshes.Add(Chunk.Value.Mesh);
	}
	const int32 Loaded = Game.Terrain->GetLoadedChunkCount();

	// First a jump far away, then back to the start, so meshes are handed over in both directions.
	for (const FVector& PawnAt : {FVector(40500.0f, -20500.0f, 0.0f), FVector(1500.0f, 500.0f, 0.0f)})
	{
		Game.Pawn->SetActorLocation(PawnAt);
		Game.TickUntilSettled();
		ASSERT_EQ(Game.Terrain->GetLoadedChunkCount(), Loaded);
		TSet<UProceduralMeshComponent*> Now;
		for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
		{
			EXPECT_TRUE(Meshes.Contains(Chunk.Value.Mesh));
			// A mesh that was put aside must be shown again when another chunk takes it.
			EXPECT_TRUE(Chunk.Value.Mesh->IsVisible());
			Now.Add(Chunk.Value.Mesh);
			ExpectMeshIsBuiltChunk(*Game.Terrain, Chunk.Key, Chunk.Value);
		}
		// The set drops duplicates, so its size equals the chunk count only if no two chunks share
		// a mesh.
		EXPECT_EQ(Now.Num(), Loaded);
	}
}

TEST_F(TerrainActor, TheTerrainMaterialFallsBackFromTheActorToTheProfileOnEveryChunkMesh)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	UMaterial* FromProfile = NewObject<UMaterial>();
	UMaterial* Override = NewObject<UMaterial>();
	Game.Terrain->Profile->TerrainMaterial = FromProfile;
	Game.Terrain->Regenerate();
	Game.TickUntilSettled();
	ASSERT_EQ(Game.Terrain->GetTerrainMaterialInUse(), FromProfile);

	// Moving away pools some meshes; they must follow the change too, so that they come back with it.
	Game.Pawn->SetActorLocation(FVector(3500.0f, 500.0f, 0.0f));
	// Two frames, not a full settle: chunks left behind have given up their meshes while the new
	// ones have not all taken them. The ASSERT below makes sure that such spare meshes exist,
	// without which the test would not reach the pool.
	Game.Tick(2);
	TArray<UProceduralMeshComponent*> Meshes;
	Game.Terrain->GetComponents(Meshes);
	// The water is a procedural mesh of the same actor but has its own material, so it would spoil
	// both the count and the comparison.
	Meshes.Remove(Game.Terrain->Water);
	ASSERT_GT(Meshes.Num(), Game.Terrain->GetLoadedChunkCount());

	// The order matters: the override has to be set first, so that the null round proves the
	// return to the profile's material. The casts give both entries one type for the list.
	for (UMaterialInterface* Chosen : {static_cast<UMaterialInterface*>(Override), static_cast<UMaterialInterface*>(nullptr)})
	{
		Game.Terrain->SetTerrainMaterial(Chosen);
		UMaterialInterface* Expected = Chosen ? Chosen : FromProfile;
		EXPECT_EQ(Game.Terrain->GetTerrainMaterialInUse(), Expected);
		for (const UProceduralMeshComponent* Mesh : Meshes)
		{
			EXPECT_EQ(Mesh->GetMaterial(0), Expected);
		}
	}
}

// Rebuilds each chunk's scatter as a reference and compares it with the instanced components, for
// one rule limited to the finest level and one that is not.
TEST_F(TerrainActor, EachMeshRuleDrawsTheBuiltPlacementsUpToItsDetailLevel)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	FTessaryScatterRule NearOnly = TerrainTestProfiles::MakeDenseRule();
	NearOnly.Mesh = NewObject<UStaticMesh>();
	NearOnly.MaxLod = 0;
	// The fraction shows that distances are cut off, not rounded: the end is expected at 1000 and
	// the start, four fifths of the distance, at 800.
	NearOnly.CullDistance = 1000.9f;
	NearOnly.bCollision = true;
	FTessaryScatterRule Everywhere = TerrainTestProfiles::MakeDenseRule();
	Everywhere.Mesh = NewObject<UStaticMesh>();
	Everywhere.SeedOffset = 5;
	Game.Terrain->Profile->Scatter = {NearOnly, Everywhere};
	Game.Terrain->Regenerate();
	Game.TickUntilSettled();

	int32 Components[2] = {0, 0};
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
	{
		const FTessaryChunkDataPtr Built = BuildChunkData(Game.Terrain->Profile, Game.Terrain->Seed, Chunk.Key, ChunkSize,
			Resolution, Chunk.Value.Lod, Chunk.Value.bCollision, NoEdits, 0);
		ASSERT_EQ(Chunk.Value.Scatter.Num(), 2);
		for (int32 RuleIndex = 0; RuleIndex < 2; ++RuleIndex)
		{
			const FTessaryScatterRule& Rule = Game.Terrain->Profile->Scatter[RuleIndex];
			const TArray<FTransform>& Placements = Built->ScatterTransforms[RuleIndex];
			const FTessaryChunkScatter& Scatter = Chunk.Value.Scatter[RuleIndex];
			// The chunk keeps an entry for the rule even without a component, so rule indices
			// match those of the profile. With MaxLod 0, a chunk of level 2 gets no component for
			// the first rule.
			if (Placements.Num() == 0 || Rule.MaxLod < Chunk.Value.Lod)
			{
				EXPECT_EQ(Scatter.Component, nullptr);
				continue;
			}
			ASSERT_NE(Scatter.Component, nullptr);
			++Components[RuleIndex];
			EXPECT_EQ(Scatter.Component->GetStaticMesh(), Rule.Mesh);
			EXPECT_EQ(Scatter.Component->GetAttachParent(), Chunk.Value.Mesh);
			EXPECT_EQ(Scatter.Component->GetCollisionEnabled(),
				Rule.bCollision ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
			// Zero for both distances means that the instances are not culled by distance.
			EXPECT_EQ(Scatter.Component->InstanceStartCullDistance, RuleIndex == 0 ? 800 : 0);
			EXPECT_EQ(Scatter.Component->InstanceEndCullDistance, RuleIndex == 0 ? 1000 : 0);
			EXPECT_EQ(Scatter.Keys, Built->ScatterKeys[RuleIndex]);
			ASSERT_EQ(Scatter.Hidden.Num(), Placements.Num());
			// Hidden has one entry per placement, and finding no 1 in it means that no instance
			// has been taken away.
			EXPECT_EQ(Scatter.Hidden.Find(1), INDEX_NONE);
			ASSERT_EQ(Scatter.Component->GetInstanceCount(), Placements.Num());
			for (int32 Index = 0; Index < Placements.Num(); ++Index)
			{
				FTransform Instance;
				ASSERT_TRUE(Scatter.Component->GetInstanceTransform(Index, Instance));
				EXPECT_TRUE(Instance.Equals(Placements[Index], 0.0f)) << Index;
			}
		}
	}
	// Both kinds of chunk took part: fine ones with both rules, coarse ones with the second only.
	EXPECT_GT(Components[0], 0);
	EXPECT_GT(Components[1], Components[0]);
}

TEST_F(TerrainActor, GroundUnderThePawnIsBuiltBeforeAnyViewChunk)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	// Nine is the size of the 3 x 3 collision square, so the first batch of builds has room for
	// that square and nothing else.
	Game.Terrain->MaxPendingBuilds = 9;
	// Set well above nine, so the upload limit does not decide which chunks appear first.
	Game.Terrain->MaxChunkUploadsPerFrame = 100;
	Game.Terrain->Regenerate();

	// The first frame's builds are the only ones that can land in the next frame that applies anything.
	for (int32 Frame = 0; Frame < 5000 && Game.Terrain->GetLoadedChunkCount() == 0; ++Frame)
	{
		Game.Tick();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	ASSERT_GT(Game.Terrain->GetLoadedChunkCount(), 0);
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
	{
		// A view chunk queued ahead of the square would have taken one of the nine places and
		// would show up here without collision.
		EXPECT_TRUE(Chunk.Value.bCollision) << Chunk.Key.X << "," << Chunk.Key.Y;
	}
}
