/*
 * Checks the terrain's point queries (height, normal, biome, climate, chunk key, sea level and
 * spawn point) against the profile's own evaluation. Most tests use an actor in a world where
 * nothing is streamed: they set its Profile, AppliedEdits or location directly and read the answer
 * back at once. Expected values are worked out in terrain-local coordinates, which are world
 * coordinates less the actor's location, and are mostly compared exactly. The last test runs a
 * streaming world instead and holds the built mesh vertices to the same height query.
 */
#include "TerrainTestProfiles.h"
#include "TerrainTestWorld.h"
#include "TessaryMath.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"

#include "ProceduralMeshComponent.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace TerrainTestWorld;

namespace
{
	// A terrain placed in a world that has not begun play: queries need no chunks.
	class TerrainQueries : public FTerrainProfileTest
	{
	protected:
		void SetUp() override
		{
			World = UWorld::CreateWorld(EWorldType::Game);
			Terrain = World->SpawnActor<ATessaryTerrain>(TerrainOrigin, FRotator::ZeroRotator);
			Terrain->Profile = TerrainTestProfiles::MakeHillsWithBiomes();
		}

		void TearDown() override
		{
			World->DestroyWorld();
			FTerrainProfileTest::TearDown();
		}

		// Valid from SetUp to TearDown. The terrain lives in this world, so neither pointer may be
		// used once the world is destroyed. Each test gets a fresh pair and may change the terrain
		// without restoring it.
		UWorld* World = nullptr;
		ATessaryTerrain* Terrain = nullptr;
	};

	FTessaryTerrainEdit MakeRaise(const FVector2D& Center, float Radius, float Strength)
	{
		FTessaryTerrainEdit Edit;
		Edit.Center = Center;
		Edit.Radius = Radius;
		Edit.Strength = Strength;
		Edit.Mode = ETessaryEditMode::Raise;
		return Edit;
	}
}

TEST_F(TerrainQueries, HeightsAreTheGeneratedGroundWithTheAppliedEditsAboveTheActor)
{
	const UTessaryTerrainProfile* Profile = Terrain->Profile;
	const FVector2D Points[] = {FVector2D(0.0f, 0.0f), FVector2D(1234.5f, -987.25f), FVector2D(-40000.0f, 250000.0f)};
	for (const FVector2D& Point : Points)
	{
		const FVector World(Point.X + TerrainOrigin.X, Point.Y + TerrainOrigin.Y, -77.0f);
		EXPECT_EQ(Terrain->GetHeightAt(World), Profile->EvaluateHeight(Point.X, Point.Y, Terrain->Seed) + TerrainOrigin.Z);
	}

	// An edit shows at once, before any chunk is rebuilt; the query's Z is ignored.
	const float Before = Terrain->GetHeightAt(FVector(300.0f, 400.0f, 0.0f));
	// The centre of a raise gets the full strength, hence exactly 250 more. The point checked
	// after it lies 2700 units away, far outside the radius of 200, and must still be bare
	// generated ground. Local and world positions share the same numbers here, which relies on
	// TerrainOrigin having no X or Y part.
	Terrain->AppliedEdits.Add(MakeRaise(FVector2D(300.0f, 400.0f), 200.0f, 250.0f));
	EXPECT_EQ(Terrain->GetHeightAt(FVector(300.0f, 400.0f, 1.0e6f)), Before + 250.0f);
	EXPECT_EQ(Terrain->GetHeightAt(FVector(3000.0f, 400.0f, 0.0f)),
		Profile->EvaluateHeight(3000.0, 400.0, Terrain->Seed) + TerrainOrigin.Z);
}

TEST_F(TerrainQueries, MovingTheActorMovesEveryAnswerWithIt)
{
	const FVector Query(2500.0f, -1500.0f, 0.0f);
	const float Height = Terrain->GetHeightAt(Query);
	const FVector Normal = Terrain->GetNormalAt(Query);
	const FName Biome = Terrain->GetBiomeAt(Query);
	const FIntPoint Chunk = Terrain->GetChunkAt(Query);
	const float Sea = Terrain->GetSeaLevel();

	const FVector Offset(4096.0f, -2048.0f, 512.0f);
	Terrain->SetActorLocation(TerrainOrigin + Offset);
	// Only X and Y follow the actor, because a query's Z has no effect. The 512 must show up in
	// the height and the sea level, while normal, biome and chunk key depend on local values and
	// stay the same.
	const FVector Moved = Query + FVector(Offset.X, Offset.Y, 0.0f);
	EXPECT_EQ(Terrain->GetHeightAt(Moved), Height + Offset.Z);
	EXPECT_EQ(Terrain->GetNormalAt(Moved), Normal);
	EXPECT_EQ(Terrain->GetBiomeAt(Moved), Biome);
	EXPECT_EQ(Terrain->GetChunkAt(Moved), Chunk);
	EXPECT_EQ(Terrain->GetSeaLevel(), Sea + Offset.Z);
}

TEST_F(TerrainQueries, NormalsComeFromHeightsFiftyUnitsEitherSide)
{
	const FVector Query(777.0f, 333.0f, 0.0f);
	const auto H = [this, &Query](float DX, float DY) { return Terrain->GetHeightAt(Query + FVector(DX, DY, 0.0f)); };
	// Each slope is the lower-side height minus the upper-side one, and Z is the 100 units between
	// the two samples. Ground that rises 10 along +X over that span gives (-10, 0, 100) before
	// normalising, which leans back towards -X.
	const FVector Expected = TessaryMath::SafeNormal(FVector(H(-50.0f, 0.0f) - H(50.0f, 0.0f), H(0.0f, -50.0f) - H(0.0f, 50.0f), 100.0f));
	EXPECT_EQ(Terrain->GetNormalAt(Query), Expected);
	EXPECT_NEAR(Expected.Size(), 1.0f, 1e-6f);
	// Proves that the chosen point is not level, so the match above is more than two vectors
	// pointing straight up.
	EXPECT_LT(Expected.Z, 1.0f);

	// Level ground gives straight up, exactly.
	Terrain->Profile = TerrainTestProfiles::MakeFlat(300.0f);
	EXPECT_EQ(Terrain->GetNormalAt(Query), FVector(0.0f, 0.0f, 1.0f));
}

TEST_F(TerrainQueries, ChunkKeysFloorTheTerrainLocalPosition)
{
	// With the actor at X and Y zero, the positions in the table are local ones as they stand.
	Terrain->SetActorLocation(FVector(0.0f, 0.0f, 500.0f));
	Terrain->ChunkSize = 10000.0f;
	struct FCase
	{
		FVector At;
		FIntPoint Key;
	};
	// Keys round down, not towards zero: -0.5 / 10000 gives -1, where truncation would give 0 and
	// make chunk 0 twice as wide. A chunk owns its lower edge, so -10000 is still in -1 while
	// -10000.5 falls in -2.
	const FCase Cases[] = {
		{FVector(9999.0f, -1.0f, 3.0f), FIntPoint(0, -1)},
		{FVector(10000.0f, 0.0f, 3.0f), FIntPoint(1, 0)},
		{FVector(-0.5f, -10000.0f, 3.0f), FIntPoint(-1, -1)},
		{FVector(-10000.5f, 25000.0f, 3.0f), FIntPoint(-2, 2)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Terrain->GetChunkAt(Case.At), Case.Key) << Case.At.X << "," << Case.At.Y;
	}
}

TEST_F(TerrainQueries, BiomeAndClimateAreThoseOfTheGroundHeightAtThePoint)
{
	const UTessaryTerrainProfile* Profile = Terrain->Profile;
	int32 Seen[2] = {0, 0};
	for (int32 Step = 0; Step < 40; ++Step)
	{
		// Walks a diagonal from (-50000, 0) to (47500, 50700), long enough to meet both biomes.
		const FVector Query(Step * 2500.0f - 50000.0f, Step * 1300.0f, 0.0f);
		const double X = Query.X - TerrainOrigin.X;
		const double Y = Query.Y - TerrainOrigin.Y;
		// The profile works with heights relative to the actor, so the origin's Z comes off before
		// the biome and climate are evaluated.
		const float Height = Terrain->GetHeightAt(Query) - TerrainOrigin.Z;

		TArray<float, TInlineAllocator<16>> Weights;
		Profile->EvaluateBiome(X, Y, Height, Terrain->Seed, Weights);
		ASSERT_EQ(Weights.Num(), 2);
		// The comparison is strict, so equal weights go to the first biome.
		const int32 Dominant = Weights[1] > Weights[0] ? 1 : 0;
		++Seen[Dominant];
		EXPECT_EQ(Terrain->GetBiomeAt(Query), Profile->Biomes[Dominant].Name) << Step;

		float Temperature = -1.0f;
		float Moisture = -1.0f;
		Profile->EvaluateClimate(X, Y, Height, Terrain->Seed, Temperature, Moisture);
		float GotTemperature = -1.0f;
		float GotMoisture = -1.0f;
		Terrain->GetClimateAt(Query, GotTemperature, GotMoisture);
		EXPECT_EQ(GotTemperature, Temperature) << Step;
		EXPECT_EQ(GotMoisture, Moisture) << Step;
	}
	// The walk crosses both biomes, so both branches of the choice were taken.
	EXPECT_GT(Seen[0], 0);
	EXPECT_GT(Seen[1], 0);
}

TEST_F(TerrainQueries, BiomeNamesWithOneOrNoBiomes)
{
	UTessaryTerrainProfile* Single = TerrainTestProfiles::MakeHills();
	Single->Biomes.AddDefaulted_GetRef().Name = FName(TEXT("Only"));
	Terrain->Profile = Single;
	for (const float X : {0.0f, 12345.0f, -99999.0f})
	{
		EXPECT_EQ(Terrain->GetBiomeAt(FVector(X, 0.0f, 0.0f)), FName(TEXT("Only")));
	}
	Terrain->Profile = TerrainTestProfiles::MakeHills();
	// An empty biome list must answer NAME_None instead of reading a first entry that does not
	// exist.
	EXPECT_EQ(Terrain->GetBiomeAt(FVector(100.0f, 0.0f, 0.0f)), NAME_None);
}

TEST_F(TerrainQueries, SpawnPointsAreSearchedRingByRing)
{
	// Ground level with the sea everywhere, so only raised bumps are above the beach.
	Terrain->Profile = TerrainTestProfiles::MakeFlat(0.0f);
	const FVector Near(0.0f, 0.0f, 0.0f);
	// A recognisable value that no search would produce, to show that a failed search leaves the
	// output as it was.
	const FVector Untouched(-1.0f, -2.0f, -3.0f);
	FVector Found = Untouched;
	EXPECT_FALSE(Terrain->FindSpawnPoint(Near, 20000.0f, 30.0f, Found));
	EXPECT_EQ(Found, Untouched);
	EXPECT_FALSE(Terrain->FindSpawnPoint(Near, -1.0f, 90.0f, Found));

	// Dry ground everywhere: still no answer for a radius that is no number or has no end.
	Terrain->Profile = TerrainTestProfiles::MakeFlat(500.0f);
	// The centre would qualify on this ground, so a false result can only come from the radius
	// being refused.
	EXPECT_FALSE(Terrain->FindSpawnPoint(Near, NAN, 90.0f, Found));
	EXPECT_FALSE(Terrain->FindSpawnPoint(Near, INFINITY, 90.0f, Found));
	EXPECT_EQ(Found, Untouched);
	Terrain->Profile = TerrainTestProfiles::MakeFlat(0.0f);

	// A bump on the first ring, straight along +X: a radius below 500 searches only the centre.
	Terrain->AppliedEdits.Add(MakeRaise(FVector2D(500.0f, 0.0f), 100.0f, 400.0f));
	EXPECT_FALSE(Terrain->FindSpawnPoint(Near, 499.0f, 30.0f, Found));
	// The limit includes the ring that lies exactly at it. The centre fails because a bump of
	// radius 100 does not reach it from 500 units away.
	ASSERT_TRUE(Terrain->FindSpawnPoint(Near, 500.0f, 30.0f, Found));
	EXPECT_EQ(Found, FVector(500.0f, 0.0f, TerrainOrigin.Z + 400.0f));

	// The ring of radius 4000 has 10 points: the second one is 36 degrees round.
	Terrain->AppliedEdits.Reset();
	const float Angle = 2.0f * PI / 10.0f;
	// About (3236, 2351). Neighbouring points on this ring are some 2472 units apart, so a bump of
	// radius 100 lifts only this one.
	const FVector2D Second(4000.0f * FMath::Cos(Angle), 4000.0f * FMath::Sin(Angle));
	Terrain->AppliedEdits.Add(MakeRaise(Second, 100.0f, 400.0f));
	ASSERT_TRUE(Terrain->FindSpawnPoint(Near, 4000.0f, 30.0f, Found));
	// The search computes its own sine and cosine, so X and Y get a tolerance. Z needs none, since
	// it is compared with the height at the very point found.
	EXPECT_NEAR(Found.X, Second.X, 0.01f);
	EXPECT_NEAR(Found.Y, Second.Y, 0.01f);
	EXPECT_EQ(Found.Z, Terrain->GetHeightAt(Found));
	EXPECT_GT(Found.Z, Terrain->GetSeaLevel() + 100.0f);

	// The centre itself when it is dry; a bump of only 100 above the sea is not enough.
	Terrain->AppliedEdits.Reset();
	Terrain->AppliedEdits.Add(MakeRaise(FVector2D(0.0f, 0.0f), 100.0f, 100.0f));
	EXPECT_FALSE(Terrain->FindSpawnPoint(Near, 0.0f, 30.0f, Found));
	Terrain->AppliedEdits.Reset();
	Terrain->Profile = TerrainTestProfiles::MakeFlat(150.0f);
	// A radius of zero still tests the centre. The result keeps the X and Y asked for, but its Z
	// is the ground's and not the 9999 passed in.
	ASSERT_TRUE(Terrain->FindSpawnPoint(FVector(10.0f, 20.0f, 9999.0f), 0.0f, 0.0f, Found));
	EXPECT_EQ(Found, FVector(10.0f, 20.0f, TerrainOrigin.Z + 150.0f));
}

TEST_F(TerrainQueries, SpawnPointsAvoidSlopesSteeperThanAsked)
{
	// Level dry ground passes even the tightest limit.
	Terrain->Profile = TerrainTestProfiles::MakeFlat(5000.0f);
	FVector Found;
	ASSERT_TRUE(Terrain->FindSpawnPoint(FVector::ZeroVector, 0.0f, 0.0f, Found));

	// Half-way up the side of a wide bump the ground leans, so a limit just below its slope refuses it.
	Terrain->AppliedEdits.Add(MakeRaise(FVector2D(0.0f, 0.0f), 2000.0f, 1500.0f));
	const FVector Side(1000.0f, 0.0f, 0.0f);
	// The slope is the angle between the normal and straight up, so level ground has Acos(1) = 0
	// degrees.
	const float Slope = FMath::RadiansToDegrees(FMath::Acos(Terrain->GetNormalAt(Side).Z));
	ASSERT_GT(Slope, 10.0f);
	// The ground is far above the sea and the radius allows only this point, so the slope limit
	// alone decides between the two answers.
	EXPECT_FALSE(Terrain->FindSpawnPoint(Side, 0.0f, Slope - 1.0f, Found));
	EXPECT_TRUE(Terrain->FindSpawnPoint(Side, 0.0f, Slope + 1.0f, Found));
}

TEST_F(TerrainQueries, HeightQueriesEqualTheHeightsOfTheBuiltChunks)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	Game.TickUntilSettled();
	ASSERT_GT(Game.Terrain->GetLoadedChunkCount(), 0);
	int32 FinestChunks = 0;
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
	{
		const FProcMeshSection* Section = Chunk.Value.Mesh->GetProcMeshSection(0);
		ASSERT_NE(Section, nullptr);
		// Each LOD halves the cells along a side, and a row of cells has one more vertex than
		// cells: a resolution of 32 at LOD 1 would give 16 cells and 17 vertices.
		const int32 Side = (Resolution >> Chunk.Value.Lod) + 1;
		ASSERT_GE(Section->ProcVertexBuffer.Num(), Side * Side);
		FinestChunks += Chunk.Value.Lod == 0 ? 1 : 0;
		// Vertices are relative to their chunk's mesh, and the mesh to the actor, so both offsets
		// are needed to reach world X and Y.
		const FVector Corner = TerrainOrigin + Chunk.Value.Mesh->GetRelativeLocation();
		// The grid vertices come first; the skirts below the edges are not ground.
		for (int32 Index = 0; Index < Side * Side; ++Index)
		{
			const FVector& Vertex = Section->ProcVertexBuffer[Index].Position;
			const FVector World(Corner.X + Vertex.X, Corner.Y + Vertex.Y, 0.0f);
			ASSERT_EQ(Game.Terrain->GetHeightAt(World), Vertex.Z + TerrainOrigin.Z) << Chunk.Key.X << "," << Chunk.Key.Y << " " << Index;
		}
	}
	// Keeps the comparison from passing on coarse chunks alone.
	EXPECT_GE(FinestChunks, 9);
}
