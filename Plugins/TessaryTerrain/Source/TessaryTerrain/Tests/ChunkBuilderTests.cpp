/*
 * Tests BuildChunkData, which turns a profile, seed, chunk key, detail level and edit list into
 * the mesh arrays and scatter lists of one chunk. Most tests go through Build, which fixes the
 * seed, chunk size and edit version, and then compare the arrays with direct calls to the profile,
 * with another build or with constants worked out by hand. Comparisons are mostly exact, because
 * neighbouring chunks and builds on different threads have to agree to the last bit. Several tests
 * also count the vertices or placements they really exercised, so that they cannot pass on a case
 * where nothing happens.
 */
#include "TerrainTestProfiles.h"
#include "TessaryChunkData.h"

#include "Async/Async.h"
#include "Async/ParallelFor.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/Actor.h"

#include <cstring>
#include <gtest/gtest.h>

using TerrainChunkBuilder = FTerrainProfileTest;

namespace
{
	constexpr int32 Seed = 20261221;
	// Divides evenly by the resolutions used here: 64 cells give a step of 50 and 2 cells a step
	// of 1600. Vertex offsets are therefore exact floats and can be compared with ==.
	constexpr float ChunkSize = 3200.0f;
	const TArray<FTessaryTerrainEdit> NoEdits;

	// Strength is a height change for Raise and Lower but a 0..1 blend for Flatten, the one mode
	// that uses the fixed TargetHeight. Scatter clearing stays off unless the caller sets it.
	FTessaryTerrainEdit MakeEdit(ETessaryEditMode Mode, float X, float Y, float Radius, float Strength)
	{
		FTessaryTerrainEdit Edit;
		Edit.Mode = Mode;
		Edit.Center = FVector2D(X, Y);
		Edit.Radius = Radius;
		Edit.Strength = Strength;
		Edit.TargetHeight = 900.0f;
		return Edit;
	}

	// Passes the fixed edit version 7, so two results of this helper can go straight to
	// ExpectIdentical; a test that checks the version calls BuildChunkData itself.
	FTessaryChunkDataPtr Build(const UTessaryTerrainProfile* Profile, FIntPoint Key, int32 Resolution = 16, int32 Lod = 0,
		bool bCollision = false, const TArray<FTessaryTerrainEdit>& Edits = NoEdits)
	{
		return BuildChunkData(Profile, Seed, Key, ChunkSize, Resolution, Lod, bCollision, Edits, 7);
	}

	/** Hills with biomes, a mesh rule and an actor rule: every part of the builder has work. */
	UTessaryTerrainProfile* MakeFullProfile()
	{
		// The order of the rules matters: tests address the mesh rule as Scatter[0] and the actor
		// rule as Scatter[1]. The seed offset of the second sets its placement seed apart from the
		// first.
		UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeHillsWithBiomes();
		FTessaryScatterRule Trees = TerrainTestProfiles::MakeDenseRule();
		Trees.Mesh = NewObject<UStaticMesh>();
		Trees.AlignToSlope = 0.5f;
		Profile->Scatter.Add(Trees);
		FTessaryScatterRule Rocks = TerrainTestProfiles::MakeDenseRule();
		Rocks.ActorClass = AActor::StaticClass();
		Rocks.SeedOffset = 3;
		Rocks.MaxLod = 1;
		Profile->Scatter.Add(Rocks);
		return Profile;
	}

	// Stricter than ==, since 0.0 and -0.0 count as different. T must have no padding, whose bytes
	// could differ between equal values. A failed ASSERT leaves only this helper, and the calling
	// test goes on.
	template <typename T>
	void ExpectSameBytes(const TArray<T>& Actual, const TArray<T>& Expected, const char* What)
	{
		ASSERT_EQ(Actual.Num(), Expected.Num()) << What;
		// An empty array may have no allocation, and memcmp must not be given a null pointer even
		// for zero bytes.
		if (Actual.Num() > 0)
		{
			EXPECT_EQ(std::memcmp(Actual.GetData(), Expected.GetData(), sizeof(T) * Actual.Num()), 0) << What;
		}
	}

	template <typename T>
	bool SameBytes(const T& A, const T& B)
	{
		return std::memcmp(&A, &B, sizeof(T)) == 0;
	}

	void ExpectIdentical(const FTessaryChunkData& Actual, const FTessaryChunkData& Expected)
	{
		EXPECT_EQ(Actual.Key, Expected.Key);
		EXPECT_EQ(Actual.Lod, Expected.Lod);
		EXPECT_EQ(Actual.bCollision, Expected.bCollision);
		EXPECT_EQ(Actual.EditVersion, Expected.EditVersion);
		ExpectSameBytes(Actual.Vertices, Expected.Vertices, "vertices");
		ExpectSameBytes(Actual.Triangles, Expected.Triangles, "triangles");
		ExpectSameBytes(Actual.Normals, Expected.Normals, "normals");
		ExpectSameBytes(Actual.UV0, Expected.UV0, "UV0");
		ExpectSameBytes(Actual.Colors, Expected.Colors, "colours");
		ExpectSameBytes(Actual.UV1, Expected.UV1, "UV1");
		ExpectSameBytes(Actual.UV2, Expected.UV2, "UV2");
		ExpectSameBytes(Actual.UV3, Expected.UV3, "UV3");
		// The loop below indexes both sides with one rule number, so differing list counts have to
		// stop the comparison here.
		ASSERT_EQ(Actual.ScatterTransforms.Num(), Expected.ScatterTransforms.Num());
		for (int32 Rule = 0; Rule < Actual.ScatterTransforms.Num(); ++Rule)
		{
			ExpectSameBytes(Actual.ScatterKeys[Rule], Expected.ScatterKeys[Rule], "scatter keys");
			ASSERT_EQ(Actual.ScatterTransforms[Rule].Num(), Expected.ScatterTransforms[Rule].Num());
			for (int32 Index = 0; Index < Actual.ScatterTransforms[Rule].Num(); ++Index)
			{
				// Rotation, translation and scale are compared one by one, because a whole
				// FTransform can hold bytes that are not part of its value.
				const FTransform& A = Actual.ScatterTransforms[Rule][Index];
				const FTransform& B = Expected.ScatterTransforms[Rule][Index];
				EXPECT_TRUE(SameBytes(A.GetRotation(), B.GetRotation()) && SameBytes(A.GetTranslation(), B.GetTranslation())
					&& SameBytes(A.GetScale3D(), B.GetScale3D()));
			}
		}
	}

	// The reference is a default-constructed object, so key, detail level, collision flag and edit
	// version must be the defaults too, whatever the request asked for.
	void ExpectEmpty(const FTessaryChunkData& Data)
	{
		ExpectIdentical(Data, FTessaryChunkData());
	}
}

TEST_F(TerrainChunkBuilder, RequestsThatCannotBeBuiltGiveTheDefaultResult)
{
	const UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeHills();
	struct FCase
	{
		const char* What;
		const UTessaryTerrainProfile* Profile;
		float ChunkSize;
		int32 Resolution;
		int32 Lod;
	};
	// Each row breaks one input and keeps the others valid. NAN needs its own row because every
	// ordered comparison with it is false, so a plain "<= 0" check lets it through. A resolution
	// of 1 << 20 would need about 2^40 vertices, far more than an int32 can count.
	const FCase Cases[] = {
		{"no profile", nullptr, ChunkSize, 16, 0},
		{"zero resolution", Profile, ChunkSize, 0, 0},
		{"negative resolution", Profile, ChunkSize, -64, 0},
		{"resolution past the bound", Profile, ChunkSize, 1 << 20, 0},
		{"negative detail level", Profile, ChunkSize, 16, -1},
		{"most negative detail level", Profile, ChunkSize, 16, MIN_int32},
		{"zero chunk size", Profile, 0.0f, 16, 0},
		{"negative chunk size", Profile, -3200.0f, 16, 0},
		{"chunk size not a number", Profile, NAN, 16, 0},
		{"infinite chunk size", Profile, INFINITY, 16, 0},
		{"chunk size past the bound", Profile, 1.0e12f, 16, 0},
	};
	for (const FCase& Case : Cases)
	{
		const FTessaryChunkDataPtr Data = BuildChunkData(Case.Profile, Seed, FIntPoint(3, -4), Case.ChunkSize,
			Case.Resolution, Case.Lod, true, NoEdits, 9);
		// A refused request still gives a valid pointer to an empty result, so callers can tell it
		// by its contents and not by null.
		ASSERT_TRUE(Data.IsValid()) << Case.What;
		SCOPED_TRACE(Case.What);
		ExpectEmpty(*Data);
	}
}

// At key MAX_int32 the chunk starts near 6.9e12 units, where neighbouring floats are 524288 apart.
// Chunk origins therefore need double precision, and multiplying the key by the size in int32
// would overflow.
TEST_F(TerrainChunkBuilder, ChunksAtTheEdgeOfTheKeyRangeStillBuild)
{
	const UTessaryTerrainProfile* Profile = MakeFullProfile();
	for (const FIntPoint Key : {FIntPoint(MAX_int32, MIN_int32), FIntPoint(MIN_int32, MAX_int32)})
	{
		const FTessaryChunkDataPtr Data = Build(Profile, Key, 4, 0, true);
		EXPECT_EQ(Data->Key, Key);
		// A resolution of 4 gives 5 * 5 grid vertices plus 5 skirt vertices for each of the four
		// edges, 45 in all.
		ASSERT_EQ(Data->Vertices.Num(), 5 * 5 + 4 * 5);
		for (const FVector& Vertex : Data->Vertices)
		{
			EXPECT_TRUE(FMath::IsFinite(Vertex.Z));
		}
		// Only the number of lists is checked, one per rule; what they hold this far out is left
		// open.
		EXPECT_EQ(Data->ScatterTransforms.Num(), Profile->Scatter.Num());
	}
}

TEST_F(TerrainChunkBuilder, MeshLayoutAtEveryDetailLevel)
{
	const UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeHills();
	// Pairs of detail level and expected cells per side. Each level halves the 64 cells, but never
	// below 2: level 5 gives 64 >> 5 = 2, and level 6 would give 1 and is raised to 2. Levels from
	// 32 on matter because shifting a 32-bit value by its full width or more is undefined, so the
	// shift itself has to be bounded.
	const int32 Cases[][2] = {{0, 64}, {1, 32}, {2, 16}, {3, 8}, {4, 4}, {5, 2}, {6, 2}, {31, 2}, {40, 2}, {MAX_int32, 2}};
	for (const auto& Case : Cases)
	{
		const int32 Lod = Case[0];
		const int32 N = Case[1];
		const int32 Side = N + 1;
		const float Step = ChunkSize / (float)N;
		const FTessaryChunkDataPtr Data = BuildChunkData(Profile, Seed, FIntPoint(-2, 5), ChunkSize, 64, Lod, false, NoEdits, 11);
		SCOPED_TRACE(Lod);
		EXPECT_EQ(Data->Key, FIntPoint(-2, 5));
		EXPECT_EQ(Data->Lod, Lod);
		EXPECT_FALSE(Data->bCollision);
		EXPECT_EQ(Data->EditVersion, 11);

		const int32 VertexCount = Side * Side + 4 * Side;
		ASSERT_EQ(Data->Vertices.Num(), VertexCount);
		for (int32 Count : {Data->Normals.Num(), Data->UV0.Num(), Data->Colors.Num(), Data->UV1.Num(), Data->UV2.Num(), Data->UV3.Num()})
		{
			EXPECT_EQ(Count, VertexCount);
		}
		// A grid quad takes 6 indices. Each of the four edges has N skirt quads of 12 indices, two
		// windings of two triangles, hence 4 * 12 * N. For N = 64 that is 24576 + 3072 = 27648.
		ASSERT_EQ(Data->Triangles.Num(), 6 * N * N + 48 * N);
		for (int32 Index : Data->Triangles)
		{
			ASSERT_TRUE(Index >= 0 && Index < VertexCount);
		}

		// The first quad, then the first skirt quad along the first row, both windings.
		const int32 Grid = 6 * N * N;
		const int32 FirstQuad[] = {0, Side, 1, 1, Side, Side + 1};
		// The last six indices repeat the two triangles of the first six with the corner order
		// reversed, so the skirt is visible from both sides under back-face culling.
		const int32 FirstSkirt[] = {0, 1, Side * Side, 1, Side * Side + 1, Side * Side, 0, Side * Side, 1, 1, Side * Side, Side * Side + 1};
		for (int32 Index = 0; Index < 6; ++Index)
		{
			EXPECT_EQ(Data->Triangles[Index], FirstQuad[Index]);
		}
		for (int32 Index = 0; Index < 12; ++Index)
		{
			EXPECT_EQ(Data->Triangles[Grid + Index], FirstSkirt[Index]);
		}

		for (int32 Row = 0; Row < Side; ++Row)
		{
			for (int32 Col = 0; Col < Side; ++Col)
			{
				const FVector& Vertex = Data->Vertices[Row * Side + Col];
				// Positions are relative to the chunk's corner: X and Y run from 0 to 3200
				// although the key is (-2, 5).
				EXPECT_EQ(Vertex.X, (float)Col * Step);
				EXPECT_EQ(Vertex.Y, (float)Row * Step);
			}
		}

		// Skirts: first row, last row, first column, last column, each a lowered copy of its grid vertex.
		const float Depth = FMath::Max(4.0f * Step, 1000.0f);
		// The depth is four cells but at least 1000 units: N = 64 gives 200, raised to 1000, while
		// N = 2 gives 6400.
		for (int32 I = 0; I < Side; ++I)
		{
			// Grid vertices below the first row, last row, first column and last column. With Side
			// = 3 and I = 1 they are 1, 7, 3 and 5. A corner lies on two edges and so has two
			// skirt copies, which is why there are 4 * Side skirt vertices and not 4 * N.
			const int32 Sources[] = {I, Side * (Side - 1) + I, Side * I, (I + 1) * Side - 1};
			for (int32 Edge = 0; Edge < 4; ++Edge)
			{
				const int32 Skirt = Side * Side + Edge * Side + I;
				const int32 Source = Sources[Edge];
				EXPECT_EQ(Data->Vertices[Skirt], Data->Vertices[Source] - FVector(0.0f, 0.0f, Depth));
				EXPECT_EQ(Data->Normals[Skirt], Data->Normals[Source]);
				EXPECT_EQ(Data->UV0[Skirt], Data->UV0[Source]);
				EXPECT_EQ(Data->Colors[Skirt], Data->Colors[Source]);
				EXPECT_EQ(Data->UV3[Skirt], Data->UV3[Source]);
			}
		}
		for (const FVector2D& UV : Data->UV3)
		{
			// UV3.Y holds the packed cavity, with 0.5 for none; the limits keep it clear of 0 and
			// 1.
			EXPECT_TRUE(UV.Y >= 0.02f && UV.Y <= 0.98f);
		}
	}
}

TEST_F(TerrainChunkBuilder, EveryVertexStandsOnTheComposedHeight)
{
	const UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeHills();
	const FIntPoint Key(-1, 2);
	// The centres are about 1414 units apart and the radii add up to 2700, so the discs overlap.
	// Raising before flattening gives other heights there than the reverse, which makes the list
	// order part of the check.
	const TArray<FTessaryTerrainEdit> Edits = {
		MakeEdit(ETessaryEditMode::Raise, -2000.0f, 7000.0f, 1500.0f, 300.0f),
		MakeEdit(ETessaryEditMode::Flatten, -1000.0f, 8000.0f, 1200.0f, 1.0f),
	};
	const FTessaryChunkDataPtr Data = Build(Profile, Key, 32, 0, true, Edits);
	const int32 Side = 33;
	const float Step = ChunkSize / 32.0f;
	const double OriginX = (double)Key.X * ChunkSize;
	const double OriginY = (double)Key.Y * ChunkSize;
	int32 Edited = 0;
	for (int32 Row = 0; Row < Side; ++Row)
	{
		for (int32 Col = 0; Col < Side; ++Col)
		{
			// The offset is multiplied in float and only then widened and added to the double
			// origin. The test has to follow the same steps, since the heights are compared
			// exactly.
			const double X = OriginX + (double)((float)Col * Step);
			const double Y = OriginY + (double)((float)Row * Step);
			const float Generated = Profile->EvaluateHeight(X, Y, Seed);
			const float Expected = ApplyEdits(Generated, X, Y, &Edits);
			const int32 Index = Row * Side + Col;
			EXPECT_EQ(Data->Vertices[Index].Z, Expected);
			// UV0 comes from terrain-local coordinates, not chunk-relative ones, so texturing runs
			// on across chunk borders. The first vertex, at (-3200, 6400), gets (-3.2, 6.4).
			EXPECT_EQ(Data->UV0[Index], FVector2D((float)(X * 0.001), (float)(Y * 0.001)));
			Edited += Expected != Generated ? 1 : 0;
		}
	}
	// Makes sure the edits really moved a good part of the 1089 grid vertices; otherwise a builder
	// that ignored them would pass.
	EXPECT_GT(Edited, 50);
}

TEST_F(TerrainChunkBuilder, NeighboursMatchAlongTheirCommonEdge)
{
	const UTessaryTerrainProfile* Profile = MakeFullProfile();
	const int32 Side = 17;
	struct FPair
	{
		FIntPoint First;
		FIntPoint Second;
		bool bAlongX;
	};
	// The first two pairs meet at coordinate 0 with a negative key on one side, where rounding
	// towards zero would show. The second pair shares a row instead of a column.
	const FPair Pairs[] = {
		{FIntPoint(-1, -1), FIntPoint(0, -1), true},
		{FIntPoint(-1, -1), FIntPoint(-1, 0), false},
		{FIntPoint(4, 2), FIntPoint(5, 2), true},
	};
	for (const FPair& Pair : Pairs)
	{
		const FTessaryChunkDataPtr A = Build(Profile, Pair.First);
		const FTessaryChunkDataPtr B = Build(Profile, Pair.Second);
		for (int32 I = 0; I < Side; ++I)
		{
			// A's last column (or row) is B's first.
			const int32 Ia = Pair.bAlongX ? I * Side + Side - 1 : (Side - 1) * Side + I;
			// For I = 2, a pair along X compares A's vertex 2 * 17 + 16 = 50 with B's 34, and a
			// pair along Y compares 274 with 2.
			const int32 Ib = Pair.bAlongX ? I * Side : I;
			const FVector Offset = Pair.bAlongX ? FVector(ChunkSize, 0.0f, 0.0f) : FVector(0.0f, ChunkSize, 0.0f);
			// Vertices are chunk-relative, so B's are moved by one chunk size first. The match
			// must be exact, as any difference in height opens a crack between the chunks.
			EXPECT_EQ(A->Vertices[Ia], B->Vertices[Ib] + Offset);
			// Border normals can only agree if both chunks take the slope from ground on both
			// sides of the edge. A one-sided slope would give each chunk its own normal and a
			// visible lighting seam.
			EXPECT_EQ(A->Normals[Ia], B->Normals[Ib]);
			EXPECT_EQ(A->Colors[Ia], B->Colors[Ib]);
			EXPECT_EQ(A->UV0[Ia], B->UV0[Ib]);
			EXPECT_EQ(A->UV1[Ia], B->UV1[Ib]);
			EXPECT_EQ(A->UV2[Ia], B->UV2[Ib]);
			EXPECT_EQ(A->UV3[Ia], B->UV3[Ib]);
		}
	}
}

TEST_F(TerrainChunkBuilder, MovedGroundBecomesDirtAndUntouchedGroundDoesNot)
{
	// Rock from a gentle slope on, so that the hills have rock for the dig to turn into dirt.
	UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeHills();
	Profile->Surface.RockSlope = 12.0f;
	const FIntPoint Key(0, 0);
	const FTessaryChunkDataPtr Plain = Build(Profile, Key);

	// An edit that misses the chunk leaves every byte as it was.
	const TArray<FTessaryTerrainEdit> FarAway = {MakeEdit(ETessaryEditMode::Lower, 90000.0f, 0.0f, 500.0f, 200.0f)};
	// The edit ends at X = 89500 while the chunk stops at 3200. An edit out of reach must not
	// disturb even the last bit of any array.
	ExpectIdentical(*Build(Profile, Key, 16, 0, false, FarAway), *Plain);

	// The radius of 6000 reaches well past the chunk's corners, about 2263 units from the centre,
	// so the whole chunk sinks.
	const TArray<FTessaryTerrainEdit> Dig = {MakeEdit(ETessaryEditMode::Lower, 1600.0f, 1600.0f, 6000.0f, 200.0f)};
	const FTessaryChunkDataPtr Dug = Build(Profile, Key, 16, 0, false, Dig);
	int32 Checked = 0;
	int32 RockBefore = 0;
	for (int32 Index = 0; Index < 17 * 17; ++Index)
	{
		const float Moved = Plain->Vertices[Index].Z - Dug->Vertices[Index].Z;
		// Vertices lowered by less than 120 units are skipped because they need not have turned
		// fully to dirt, and those below the beach height because sand applies there.
		if (Moved < 120.0f || Dug->Vertices[Index].Z - Profile->SeaLevel < Profile->Surface.BeachHeight)
		{
			continue;
		}
		++Checked;
		RockBefore += Plain->UV1[Index].X > 0.5f ? 1 : 0;
		// Dug ground loses all its rock, and dirt takes whatever share snow leaves: UV1 holds rock
		// and snow, UV2 sand and dirt.
		EXPECT_EQ(Dug->UV1[Index].X, 0.0f);
		EXPECT_FLOAT_EQ(Dug->UV2[Index].Y, 1.0f - Dug->UV1[Index].Y);
	}
	EXPECT_GT(Checked, 100);
	// Without rock before the dig, finding none afterwards would prove nothing.
	EXPECT_GT(RockBefore, 0);
}

TEST_F(TerrainChunkBuilder, SurfaceIsPackedIntoColoursAndUVChannels)
{
	// Flat ground has an upright normal and no cavity or scree, so each vertex carries the plain surface sample: on
	// the shore (sand, wet) and high above the snow line (snow).
	for (const float Height : {0.0f, 30000.0f})
	{
		SCOPED_TRACE(Height);
		const UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeFlat(Height);
		const FIntPoint Key(3, -4);
		const FTessaryChunkDataPtr Data = Build(Profile, Key, 8);
		const float Step = ChunkSize / 8.0f;
		// Covers the 9 * 9 grid vertices and leaves out the skirts behind them. Index 10 is row 1,
		// column 1, which for key (3, -4) lies at X = 9600 + 400 and Y = -12800 + 400.
		for (int32 Index = 0; Index < 81; ++Index)
		{
			const double X = (double)Key.X * ChunkSize + (double)((float)(Index % 9) * Step);
			const double Y = (double)Key.Y * ChunkSize + (double)((float)(Index / 9) * Step);
			const FTessarySurfaceSample Sample =
				Profile->EvaluateSurface(Height, FVector(0.0f, 0.0f, 1.0f), X, Y, Seed, 0.0f, 0.0f, 0.0f);
			EXPECT_EQ(Data->Normals[Index], FVector(0.0f, 0.0f, 1.0f));
			EXPECT_EQ(Data->Colors[Index], FLinearColor(Sample.Color.R, Sample.Color.G, Sample.Color.B, 1.0f - Sample.Scree));
			EXPECT_EQ(Data->UV1[Index], FVector2D(Sample.Rock, Sample.Snow));
			EXPECT_EQ(Data->UV2[Index], FVector2D(Sample.Sand, Sample.Dirt));
			// A cavity of 0 is packed as 0.5, the middle of the channel, so hollows and ridges
			// both fit into 0..1.
			EXPECT_EQ(Data->UV3[Index], FVector2D(Sample.Wet, 0.5f));
		}
		const bool bShore = Height == 0.0f;
		// The loop above compares with EvaluateSurface itself and would not notice if that
		// returned zeros everywhere. These fixed values make sure that sand, wetness and snow
		// really appear.
		EXPECT_EQ(Data->UV2[0].X, bShore ? 1.0f : 0.0f);
		EXPECT_EQ(Data->UV3[0].X, bShore ? 1.0f : 0.0f);
		EXPECT_EQ(Data->UV1[0].X, 0.0f);
		EXPECT_EQ(Data->UV1[0].Y > 0.0f, !bShore);
	}
}

TEST_F(TerrainChunkBuilder, CavityBlendsTheCoarseBowlWithTheLocalHollow)
{
	// A wide shallow dip in flat ground: both the 1600-unit analysis grid and the vertex grid see a hollow, and
	// UV3.y carries their blend. Worked out from the written formulas.
	const UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeFlat(1000.0f);
	const TArray<FTessaryTerrainEdit> Edits = {MakeEdit(ETessaryEditMode::Lower, 1500.0f, 1700.0f, 9000.0f, 300.0f)};
	const FTessaryChunkDataPtr Data = Build(Profile, FIntPoint(0, 0), 8, 0, false, Edits);
	// The values fall with distance from the edit's centre: vertex (4, 4), at (1600, 1600), lies
	// about 141 units away and has the highest, while (0, 0) lies about 2267 away and has the
	// lowest. All exceed 0.5, the side for hollows.
	const struct
	{
		int32 Row;
		int32 Col;
		float PackedCavity;
	} Cases[] = {{4, 4, 0.550888002f}, {0, 0, 0.537770092f}, {8, 3, 0.543006659f}, {2, 6, 0.543297529f}};
	for (const auto& Case : Cases)
	{
		// Compared exactly, so even reordering the float operations in the builder can change the
		// last digit and fail this test.
		EXPECT_EQ(Data->UV3[Case.Row * 9 + Case.Col].Y, Case.PackedCavity) << Case.Row << ", " << Case.Col;
	}
}

TEST_F(TerrainChunkBuilder, ScreeGathersAtTheFootOfACliff)
{
	// A tall narrow mound west of the chunk: flat untouched ground near its foot collects scree (colour alpha
	// 1 - scree) where the coarse grid sees a steep rise nearby but no slope of its own. Worked out from the
	// written formulas.
	const UTessaryTerrainProfile* Profile = TerrainTestProfiles::MakeFlat(1000.0f);
	// The mound ends at X = -3200 + 3000 = -200, just short of the chunk, so no vertex is raised
	// and the scree comes only from ground outside the chunk.
	const TArray<FTessaryTerrainEdit> Edits = {MakeEdit(ETessaryEditMode::Raise, -3200.0f, 1600.0f, 3000.0f, 6000.0f)};
	const FTessaryChunkDataPtr Data = Build(Profile, FIntPoint(0, 0), 8, 0, false, Edits);
	// An alpha of 0 is full scree and 1 is none. Scree does not simply fade with distance: column
	// 2 of row 4, at X = 800, has about 0.21, and column 4, at X = 1600, about 0.41.
	const struct
	{
		int32 Row;
		int32 Col;
		float Alpha;
	} Cases[] = {{4, 4, 0.58931458f}, {4, 2, 0.79465729f}, {0, 0, 0.0f}, {8, 8, 1.0f}, {6, 1, 0.573664308f}};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Data->Colors[Case.Row * 9 + Case.Col].A, Case.Alpha) << Case.Row << ", " << Case.Col;
	}
}

TEST_F(TerrainChunkBuilder, ScatterListsFollowTheRulesAndTheDetailLevel)
{
	UTessaryTerrainProfile* Profile = MakeFullProfile();
	// Rules 2 and 3 are copies of the mesh rule that can place nothing: one is disabled, the other
	// has neither a mesh nor an actor class.
	FTessaryScatterRule Disabled = Profile->Scatter[0];
	Disabled.bEnabled = false;
	FTessaryScatterRule NoMesh = Profile->Scatter[0];
	NoMesh.Mesh = nullptr;
	Profile->Scatter.Add(Disabled);
	Profile->Scatter.Add(NoMesh);
	Profile->Scatter[0].MaxLod = 1;
	const int32 RuleCount = Profile->Scatter.Num();

	struct FCase
	{
		int32 Lod;
		bool bCollision;
		bool bMeshRulePlaced;
		bool bActorRulePlaced;
	};
	// Both placing rules have MaxLod 1, so level 2 without collision gets nothing. At level 3 the
	// collision flag still brings in the actor rule, whose actors may be needed there, but not the
	// mesh rule.
	const FCase Cases[] = {
		{0, false, true, true},
		{1, false, true, true},
		{2, false, false, false},
		{3, true, false, true},
	};
	const FIntPoint Key(-3, 1);
	for (const FCase& Case : Cases)
	{
		const FTessaryChunkDataPtr Data = Build(Profile, Key, 16, Case.Lod, Case.bCollision);
		SCOPED_TRACE(Case.Lod);
		// Rules that place nothing keep an empty list, so that a list's index is always the index
		// of its rule.
		ASSERT_EQ(Data->ScatterTransforms.Num(), RuleCount);
		ASSERT_EQ(Data->ScatterKeys.Num(), RuleCount);
		EXPECT_EQ(Data->ScatterTransforms[0].Num() > 0, Case.bMeshRulePlaced);
		EXPECT_EQ(Data->ScatterTransforms[1].Num() > 0, Case.bActorRulePlaced);
		EXPECT_EQ(Data->ScatterTransforms[2].Num(), 0);
		EXPECT_EQ(Data->ScatterTransforms[3].Num(), 0);
		for (int32 Rule = 0; Rule < RuleCount; ++Rule)
		{
			EXPECT_EQ(Data->ScatterKeys[Rule].Num(), Data->ScatterTransforms[Rule].Num());
		}
	}

	// The lists are the rule's placements for the chunk's square, relative to its origin.
	FTessaryScatterRule& Trees = Profile->Scatter[0];
	TArray<FTransform> Expected;
	TArray<FIntVector> ExpectedKeys;
	// Key (-3, 1) puts the chunk's origin at (-9600, 3200). The null edit list matches the empty
	// one that Build passes.
	Profile->EvaluateScatter(0, Key.X * ChunkSize, Key.Y * ChunkSize, ChunkSize, Seed, Expected, nullptr, &ExpectedKeys);
	const FTessaryChunkDataPtr Data = Build(Profile, Key);
	ExpectSameBytes(Data->ScatterKeys[0], ExpectedKeys, "keys");
	ASSERT_EQ(Data->ScatterTransforms[0].Num(), Expected.Num());

	// A cap keeps the first placements in cell order, with their keys.
	ASSERT_GE(Expected.Num(), 12);
	// Trees refers to the rule inside the profile, so this changes the next build. It is allowed
	// here because the earlier builds have already returned.
	Trees.MaxPerChunk = 5;
	const FTessaryChunkDataPtr Capped = Build(Profile, Key);
	ASSERT_EQ(Capped->ScatterTransforms[0].Num(), 5);
	ExpectSameBytes(Capped->ScatterKeys[0], TArray<FIntVector>(ExpectedKeys.GetData(), 5), "capped keys");
	for (int32 Index = 0; Index < 5; ++Index)
	{
		// The tolerance of 0 means the cap may only cut the list short, not move the placements it
		// keeps.
		EXPECT_TRUE(Capped->ScatterTransforms[0][Index].Equals(Expected[Index], 0.0f));
	}

	// Clearing edits reach the placement: one disc over the whole chunk leaves every list empty.
	FTessaryTerrainEdit Clear = MakeEdit(ETessaryEditMode::Lower, Key.X * ChunkSize, Key.Y * ChunkSize, 2.0f * ChunkSize, 0.0f);
	// The disc is centred on the chunk's corner with a radius of 6400, and the opposite corner is
	// about 4525 away. Its strength of 0 leaves the ground as it was, so only the clearing can
	// empty the lists.
	Clear.bClearScatter = true;
	const FTessaryChunkDataPtr Cleared = Build(Profile, Key, 16, 0, true, {Clear});
	for (const TArray<FTransform>& List : Cleared->ScatterTransforms)
	{
		EXPECT_EQ(List.Num(), 0);
	}

	// Trees refers to an element of this array and must not be used from here on.
	Profile->Scatter.Reset();
	const FTessaryChunkDataPtr Bare = Build(Profile, Key);
	EXPECT_EQ(Bare->ScatterTransforms.Num(), 0);
	EXPECT_EQ(Bare->ScatterKeys.Num(), 0);
}

TEST_F(TerrainChunkBuilder, SerialPooledAndParallelBuildsAreIdentical)
{
	const UTessaryTerrainProfile* Profile = MakeFullProfile();
	const TArray<FTessaryTerrainEdit> Edits = {MakeEdit(ETessaryEditMode::Raise, 0.0f, 0.0f, 2500.0f, 400.0f)};
	const TArray<FIntPoint> Keys = {FIntPoint(0, 0), FIntPoint(-1, 0), FIntPoint(0, -1), FIntPoint(-1, -1),
		FIntPoint(7, -9), FIntPoint(-12, 3), FIntPoint(2, 2), FIntPoint(1, -1)};
	const auto BuildKey = [Profile, &Edits, &Keys](int32 Index)
	{
		// The index also picks detail level, collision and edit version, so the eight builds
		// differ in more than their key and a result stored under the wrong index would show.
		return BuildChunkData(Profile, Seed, Keys[Index], ChunkSize, 16, Index % 3, Index % 2 == 0, Edits, Index);
	};

	TArray<FTessaryChunkDataPtr> Serial;
	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		Serial.Add(BuildKey(Index));
	}

	TArray<TFuture<FTessaryChunkDataPtr>> Futures;
	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		// Index is captured by value because the loop may have moved on before the task runs.
		Futures.Add(Async(EAsyncExecution::ThreadPool, [BuildKey, Index]() { return BuildKey(Index); }));
	}

	TArray<FTessaryChunkDataPtr> Parallel;
	// The slots exist before the parallel loop starts, so each task writes only its own element
	// and the array never reallocates under another task.
	Parallel.SetNum(Keys.Num());
	ParallelFor(Keys.Num(), [&Parallel, &BuildKey](int32 Index) { Parallel[Index] = BuildKey(Index); });

	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		// Guards against comparing empty scatter lists. Index 5 is built at level 2 without
		// collision, where the actor rule places nothing, so there the mesh rule alone has to
		// supply placements.
		ASSERT_GT(Serial[Index]->ScatterKeys[0].Num() + Serial[Index]->ScatterKeys[1].Num(), 0);
		// Get waits for the pooled task to finish, so the result is complete before it is
		// compared.
		const FTessaryChunkDataPtr Pooled = Futures[Index].Get();
		ExpectIdentical(*Pooled, *Serial[Index]);
		ExpectIdentical(*Parallel[Index], *Serial[Index]);
	}
}
