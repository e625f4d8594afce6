/*
 * Tests what the terrain does around the first camera and the pawns: the sea plane, the tint under
 * water, the holding of characters over missing ground and the report that the world is ready. The
 * water tests place the camera through the pawn and compare the plane with worked positions.
 * Several pawn tests set the uploads per frame to 0, which freezes streaming at what the start of
 * play built, then raise them to let the ground arrive. Until they are raised, finished builds
 * stay pending and such a world cannot settle.
 */
#include "TerrainTestProfiles.h"
#include "TerrainTestTypes.h"
#include "TerrainTestWorld.h"
#include "TessaryTerrain.h"

#include "Components/PostProcessComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"

#include <gtest/gtest.h>

using namespace TerrainTestWorld;

namespace
{
	// A terrain in a game world that has not begun play: regenerating it only clears and rebuilds the water.
	struct FIdleTerrain
	{
		FIdleTerrain()
		{
			World = UWorld::CreateWorld(EWorldType::Game);
			Terrain = World->SpawnActor<ATessaryTerrain>(TerrainOrigin, FRotator::ZeroRotator);
		}

		~FIdleTerrain()
		{
			World->DestroyWorld();
			CollectGarbage();
		}

		UWorld* World = nullptr;
		ATessaryTerrain* Terrain = nullptr;
	};

	// The camera follows the pawn's eyes; a pawn without eye height puts it exactly where the pawn stands.
	void PlaceCamera(FTerrainWorld& Game, const FVector& Location)
	{
		Game.Pawn->BaseEyeHeight = 0.0f;
		Game.Pawn->SetActorLocation(Location);
		// One frame moves the camera to the pawn and another lets the terrain react, whichever of
		// the two is updated first.
		Game.Tick(2);
		ASSERT_EQ(Game.Controller->PlayerCameraManager->GetCameraLocation(), Location);
	}
}

using TerrainWater = FTerrainProfileTest;

TEST_F(TerrainWater, ThePlaneIsANineByNineGridFarBeyondTheViewDiscAtSeaLevel)
{
	FIdleTerrain Idle;
	UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeFlat(0.0f);
	Profile->SeaLevel = 250.0f;
	Idle.Terrain->Profile = Profile;
	Idle.Terrain->Regenerate();

	UProceduralMeshComponent* Water = Idle.Terrain->Water;
	ASSERT_NE(Water, nullptr);
	EXPECT_TRUE(Water->IsVisible());
	EXPECT_EQ(Water->GetNumSections(), 1);
	const FProcMeshSection* Section = Water->GetProcMeshSection(0);
	ASSERT_NE(Section, nullptr);
	EXPECT_FALSE(Section->bEnableCollision);

	// Defaults: half-extent (10 + 2) x 12800 x 4 = 614400, vertices 153600 apart.
	ASSERT_EQ(Section->ProcVertexBuffer.Num(), 81);
	for (int32 Row = 0; Row < 9; ++Row)
	{
		for (int32 Column = 0; Column < 9; ++Column)
		{
			// Vertices run along X first, then Y: row 1, column 2 is vertex 11, at (-307200,
			// -460800).
			const FProcMeshVertex& Vertex = Section->ProcVertexBuffer[9 * Row + Column];
			const FVector Expected(Column * 153600.0f - 614400.0f, Row * 153600.0f - 614400.0f, 0.0f);
			ASSERT_EQ(Vertex.Position, Expected) << Row << "," << Column;
			ASSERT_EQ(Vertex.Normal, FVector(0.0f, 0.0f, 1.0f));
			ASSERT_EQ(Vertex.UV0, FVector2D(Expected.X * 0.001f, Expected.Y * 0.001f));
		}
	}
	ASSERT_EQ(Section->ProcIndexBuffer.Num(), 128 * 3);
	// The first quad of the second row, and the last quad of the last row: counter-clockwise seen from above.
	const TArray<uint32> FirstQuad = {0, 9, 1, 1, 9, 10};
	// The quad at row 7, column 7 has its low corner at 9 x 7 + 7 = 70, with 71 beside it and 79
	// and 80 in the row after.
	const TArray<uint32> LastQuad = {70, 79, 71, 71, 79, 80};
	for (int32 Index = 0; Index < 6; ++Index)
	{
		EXPECT_EQ(Section->ProcIndexBuffer[Index], FirstQuad[Index]) << Index;
		EXPECT_EQ(Section->ProcIndexBuffer[128 * 3 - 6 + Index], LastQuad[Index]) << Index;
	}
	// The vertices stay at height 0 and the component carries the sea level, 250 above the actor;
	// the world height below adds the actor's own 100.
	EXPECT_EQ(Water->GetRelativeLocation(), FVector(0.0f, 0.0f, 250.0f));
	EXPECT_EQ(Idle.Terrain->GetSeaLevel(), 350.0f);
}

TEST_F(TerrainWater, AHiddenSeaStaysEmptyAndNeverMoves)
{
	FTerrainWorld Game(FVector(2500.0f, 2500.0f, 3000.0f), APawn::StaticClass(),
		[](ATessaryTerrain& Terrain) { Terrain.bShowWater = false; });
	Game.Tick(3);
	EXPECT_FALSE(Game.Terrain->Water->IsVisible());
	EXPECT_EQ(Game.Terrain->Water->GetNumSections(), 0);
	// The camera's chunk starts at (2000, 2000), so a plane that still followed it would not be at
	// zero.
	EXPECT_EQ(Game.Terrain->Water->GetRelativeLocation(), FVector::ZeroVector);
}

TEST_F(TerrainWater, ThePlaneFollowsTheFirstCameraInWholeChunkSteps)
{
	FTerrainWorld Game(FVector::ZeroVector);
	struct FCase
	{
		FVector2D Camera;
		FVector2D Water;
	};
	// Floor, not truncation: one unit left of the origin is in the chunk to the left.
	const FCase Cases[] = {
		{FVector2D(-1.0f, 0.0f), FVector2D(-1000.0f, 0.0f)},
		{FVector2D(999.5f, -0.5f), FVector2D(0.0f, -1000.0f)},
		{FVector2D(2000.0f, 1000.0f), FVector2D(2000.0f, 1000.0f)},
		{FVector2D(-3500.0f, 7250.0f), FVector2D(-4000.0f, 7000.0f)},
	};
	// The plane snaps to the low corner of the camera's chunk: 7250 / 1000 floors to 7, giving
	// 7000, while -3500 / 1000 floors to -4, giving -4000. Its Z is 0 because it is relative to
	// the actor and the hills' sea level is 0.
	for (const FCase& Case : Cases)
	{
		PlaceCamera(Game, FVector(Case.Camera.X, Case.Camera.Y, 5000.0f));
		EXPECT_EQ(Game.Terrain->Water->GetRelativeLocation(), FVector(Case.Water.X, Case.Water.Y, 0.0f))
			<< Case.Camera.X << "," << Case.Camera.Y;
	}
}

TEST_F(TerrainWater, TheViewIsTintedOnlyWhileTheFirstCameraIsBelowSeaLevel)
{
	// The hills' sea level is the profile's 0, so the sea surface is at the actor's Z of 100.
	FTerrainWorld Game(FVector::ZeroVector);
	ASSERT_EQ(Game.Terrain->GetSeaLevel(), 100.0f);
	// Set after play has begun, so the checks below also prove that the terrain takes over a new
	// tint while running.
	Game.Terrain->UnderwaterTint = FLinearColor(0.1f, 0.2f, 0.3f, 1.0f);
	struct FCase
	{
		float CameraZ;
		bool bEffect;
		float Weight;
	};
	const FCase Cases[] = {
		{5000.0f, true, 0.0f},
		{100.0f, true, 0.0f},  // at the surface is not under it
		{99.0f, true, 1.0f},
		{-3000.0f, true, 1.0f},
		{99.0f, false, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		Game.Terrain->bUnderwaterEffect = Case.bEffect;
		PlaceCamera(Game, FVector(0.0f, 0.0f, Case.CameraZ));
		const UPostProcessComponent* Underwater = Game.Terrain->Underwater;
		EXPECT_EQ(Underwater->BlendWeight, Case.Weight) << Case.CameraZ << " " << Case.bEffect;
		// Unbound means that the settings reach the camera wherever it is, so the weight alone
		// turns the tint on and off.
		EXPECT_TRUE(Underwater->bUnbound);
		EXPECT_TRUE(Underwater->Settings.bOverride_SceneColorTint);
		EXPECT_EQ(Underwater->Settings.SceneColorTint, FLinearColor(0.1f, 0.2f, 0.3f, 1.0f));
		EXPECT_TRUE(Underwater->Settings.bOverride_VignetteIntensity);
		EXPECT_EQ(Underwater->Settings.VignetteIntensity, 0.8f);
	}
}

TEST_F(TerrainWater, TheWaterMaterialFallsBackFromTheActorToTheProfileToTheDefault)
{
	FTerrainWorld Game(FVector::ZeroVector);
	ATessaryTerrain& Terrain = *Game.Terrain;
	UMaterialInterface* Default = LoadObject<UMaterialInterface>(nullptr, TEXT("/TessaryTerrain/Materials/M_Tessary_Water.M_Tessary_Water"));
	ASSERT_NE(Default, nullptr);
	EXPECT_EQ(Terrain.Water->GetMaterial(0), Default);

	UMaterial* Profiles = NewObject<UMaterial>();
	UMaterial* Actors = NewObject<UMaterial>();
	Terrain.Profile->WaterMaterial = Profiles;
	// Passing null clears the actor's own choice and makes the plane look its material up again,
	// this time finding the profile's.
	Terrain.SetWaterMaterial(nullptr);
	EXPECT_EQ(Terrain.Water->GetMaterial(0), Profiles);
	Terrain.SetWaterMaterial(Actors);
	EXPECT_EQ(Terrain.GetWaterMaterialInUse(), Actors);
	EXPECT_EQ(Terrain.Water->GetMaterial(0), Actors);
	// A rebuilt plane takes the material in use again.
	Terrain.Regenerate();
	EXPECT_EQ(Terrain.Water->GetMaterial(0), Actors);
	Terrain.Profile->WaterMaterial = nullptr;
	Terrain.SetWaterMaterial(nullptr);
	EXPECT_EQ(Terrain.Water->GetMaterial(0), Default);
}

using TerrainHeldPawns = FTerrainProfileTest;

TEST_F(TerrainHeldPawns, ACharacterOverGroundWithoutCollisionWaitsThenFallsOntoIt)
{
	// Start of play builds the ground around the actor only; the character stands two chunks away, and no
	// upload happens until the test lets it.
	const FVector Above(2500.0f, 500.0f, 6000.0f);
	FTerrainWorld Game(Above, ACharacter::StaticClass(),
		[](ATessaryTerrain& Terrain) { Terrain.MaxChunkUploadsPerFrame = 0; });
	ACharacter* Character = Cast<ACharacter>(Game.Pawn);
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Game.Tick();
	ASSERT_TRUE(Game.Terrain->HeldPawns.Contains(TWeakObjectPtr<APawn>(Character)));
	EXPECT_EQ(Movement->MovementMode, MOVE_None);
	const FVector HeldAt = Character->GetActorLocation();
	Game.Tick(20);
	EXPECT_EQ(Character->GetActorLocation(), HeldAt);
	EXPECT_EQ(Movement->MovementMode, MOVE_None);

	Game.Terrain->MaxChunkUploadsPerFrame = 3;
	// The loop stops at the frame of release, while the character is still in the air, so that
	// falling can be seen next. The sleeps give the workers real time to build.
	for (int32 Frame = 0; Frame < 5000 && Game.Terrain->HeldPawns.Num() > 0; ++Frame)
	{
		Game.Tick();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	ASSERT_EQ(Game.Terrain->HeldPawns.Num(), 0);
	EXPECT_EQ(Movement->MovementMode, MOVE_Falling);
	const FTessaryChunkState* Under = Game.Terrain->Chunks.Find(Game.Terrain->GetChunkAt(Character->GetActorLocation()));
	ASSERT_NE(Under, nullptr);
	EXPECT_TRUE(Under->bCollision);

	// At the default gravity a fall from 6000 takes about 3.5 seconds, some 105 frames of 1/30
	// second, well within 600.
	for (int32 Frame = 0; Frame < 600 && Movement->MovementMode != MOVE_Walking; ++Frame)
	{
		Game.Tick();
	}
	EXPECT_EQ(Movement->MovementMode, MOVE_Walking);
	const float Ground = Game.Terrain->GetHeightAt(Character->GetActorLocation());
	// A character's location is the centre of its capsule, so it rests above the ground by about
	// half the capsule's height.
	EXPECT_GT(Character->GetActorLocation().Z, Ground);
	EXPECT_LT(Character->GetActorLocation().Z, Ground + 200.0f);
}

TEST_F(TerrainHeldPawns, FlyingCharactersAndCharactersOnReadyGroundAreLeftAlone)
{
	struct FCase
	{
		FVector At;
		EMovementMode Mode;
	};
	// Over missing ground but flying; and over the ground that start of play built with collision.
	const FCase Cases[] = {
		{FVector(2500.0f, 500.0f, 6000.0f), MOVE_Flying},
		{FVector(500.0f, 500.0f, 6000.0f), MOVE_Falling},
	};
	for (const FCase& Case : Cases)
	{
		FTerrainWorld Game(Case.At, ACharacter::StaticClass(),
			[](ATessaryTerrain& Terrain) { Terrain.MaxChunkUploadsPerFrame = 0; });
		UCharacterMovementComponent* Movement = Cast<ACharacter>(Game.Pawn)->GetCharacterMovement();
		// The constructor ticks no frame, so this mode is already in force when the first frame
		// looks at the character.
		Movement->SetMovementMode(Case.Mode);
		Game.Tick(5);
		EXPECT_EQ(Game.Terrain->HeldPawns.Num(), 0) << Case.At.X;
		EXPECT_NE(Movement->MovementMode, MOVE_None) << Case.At.X;
	}
}

TEST_F(TerrainHeldPawns, TurningHoldingOffNeitherHoldsNorReleases)
{
	FTerrainWorld Game(FVector(2500.0f, 500.0f, 6000.0f), ACharacter::StaticClass(),
		[](ATessaryTerrain& Terrain) { Terrain.MaxChunkUploadsPerFrame = 0; });
	Game.Tick();
	ASSERT_EQ(Game.Terrain->HeldPawns.Num(), 1);
	Game.Terrain->bHoldPawnsUntilGroundReady = false;
	// Ground now arrives under the character, which would release it if holding were still on.
	Game.Terrain->MaxChunkUploadsPerFrame = 3;
	Game.TickUntilSettled();
	EXPECT_EQ(Game.Terrain->HeldPawns.Num(), 1);
	EXPECT_EQ(Cast<ACharacter>(Game.Pawn)->GetCharacterMovement()->MovementMode, MOVE_None);
}

TEST_F(TerrainHeldPawns, ADestroyedCharacterLeavesTheHeldSet)
{
	FTerrainWorld Game(FVector(2500.0f, 500.0f, 6000.0f), ACharacter::StaticClass(),
		[](ATessaryTerrain& Terrain) { Terrain.MaxChunkUploadsPerFrame = 0; });
	Game.Tick();
	ASSERT_EQ(Game.Terrain->HeldPawns.Num(), 1);
	Game.Pawn->Destroy();
	// The held set is keyed by weak pointers; collecting the garbage frees the character for good,
	// so the next frame meets a stale entry and has to drop it.
	CollectGarbage();
	Game.Tick();
	EXPECT_EQ(Game.Terrain->HeldPawns.Num(), 0);
}

using TerrainWorldReady = FTerrainProfileTest;

TEST_F(TerrainWorldReady, TheWorldIsReadyOnceEveryChunkAroundThePawnHasCollisionAndAgainAfterANewSeed)
{
	// The pawn's collision square (chunks 1..3 by -1..1) is only partly built by start of play.
	FTerrainWorld Game(FVector(2500.0f, 500.0f, 3000.0f), APawn::StaticClass(),
		[](ATessaryTerrain& Terrain) { Terrain.MaxChunkUploadsPerFrame = 0; });
	UTerrainTestEventCounter* Counter = NewObject<UTerrainTestEventCounter>();
	Counter->AddToRoot();
	Counter->Listen(*Game.Terrain);

	// Plain ticks, because waiting for the world to settle would fail while finished builds cannot
	// be applied.
	Game.Tick(10);
	// The start of play built chunks -1..1 around the actor, so of the nine that the pawn needs
	// only the column at X 1 is there.
	EXPECT_FALSE(Game.Terrain->IsWorldReady());
	EXPECT_EQ(Counter->WorldReadyCount, 0);

	Game.Terrain->MaxChunkUploadsPerFrame = 3;
	Game.TickUntilSettled();
	// One more frame, since readiness may be noticed only after the frame of the last upload.
	Game.Tick();
	EXPECT_TRUE(Game.Terrain->IsWorldReady());
	for (int32 DY = -1; DY <= 1; ++DY)
	{
		for (int32 DX = 1; DX <= 3; ++DX)
		{
			const FTessaryChunkState* Chunk = Game.Terrain->Chunks.Find(FIntPoint(DX, DY));
			ASSERT_NE(Chunk, nullptr);
			EXPECT_TRUE(Chunk->bCollision);
		}
	}
	Game.Tick(5);
	EXPECT_EQ(Counter->WorldReadyCount, 1);

	Game.Terrain->SetSeed(Game.Terrain->Seed + 1);
	// Readiness is lost at once, without a frame in between, together with all chunks; getting it
	// back fires the event a second time.
	EXPECT_FALSE(Game.Terrain->IsWorldReady());
	EXPECT_EQ(Game.Terrain->GetLoadedChunkCount(), 0);
	Game.TickUntilSettled();
	Game.Tick();
	EXPECT_TRUE(Game.Terrain->IsWorldReady());
	EXPECT_EQ(Counter->WorldReadyCount, 2);
	Counter->RemoveFromRoot();
}

TEST_F(TerrainWorldReady, AWorldWithoutPawnsIsNeverReady)
{
	FTerrainWorld Game(FVector::ZeroVector);
	// The player stays without a pawn, so its camera still streams chunks, and readiness fails for
	// want of a pawn, not of ground.
	Game.Controller->UnPossess();
	Game.Pawn->Destroy();
	Game.TickUntilSettled();
	Game.Tick(5);
	EXPECT_GT(Game.Terrain->GetLoadedChunkCount(), 0);
	EXPECT_FALSE(Game.Terrain->IsWorldReady());
}
