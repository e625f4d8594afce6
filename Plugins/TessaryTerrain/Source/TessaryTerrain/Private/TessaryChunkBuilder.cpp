/*
 * Builds the mesh, surface data and scatter of one terrain chunk from a profile, a seed and a list
 * of edits. BuildChunkData checks the request, then samples heights on the vertex grid and cliffs
 * on a coarser fixed grid. From these it fills the result in a set order: grid vertices, skirt
 * vertices copied from them, triangles that index both, then scatter. Nothing is kept between
 * calls; each step gets what it needs as arguments.
 */
#include "TessaryChunkData.h"
#include "GameFramework/Actor.h"
#include "UObject/Class.h"
#include "TessaryMath.h"
#include "TessaryTerrainProfile.h"

namespace
{
	// Larger requests build nothing instead of running for minutes or overflowing the int32 vertex indices.
	constexpr int32 MaxQuadsPerSide = 1024;
	// With 8 extra samples per side, this allows chunks up to 1016 * 1600 = 1,625,600 units wide.
	constexpr int32 MaxCoarseSamplesPerSide = 1024;

	constexpr double CoarseCellSize = 1600.0;
	// The analysis reads two cells out in each direction, so its two outermost rows hold no
	// result. Three cells of border keep the chunk's own lookups clear of them.
	constexpr int32 CoarseBorder = 3;
	constexpr float MinSkirtDepth = 1000.0f;

	/** The chunk's vertex grid: N quads per side, n = N + 1 vertices, Step units apart. */
	struct FChunkGrid
	{
		int32 Quads = 0;
		int32 Side = 0;
		float Step = 0.0f;
		double OriginX = 0.0;
		double OriginY = 0.0;

		/** Terrain-local coordinate of grid line Index; heights and vertices share it, so they meet exactly. */
		static double Coordinate(double Origin, int32 Index, float Step) { return Origin + (double)((float)Index * Step); }
	};

	/** Ground heights on the vertex grid with one sample of border, with and without edits. */
	struct FHeightGrid
	{
		// Quads + 3: vertex (Row, Col) of the chunk is found at (Row + 1, Col + 1).
		int32 Side = 0;
		TArray<float> Heights;
		// Left empty when there are no edits, so UneditedAt may only be called when this has
		// entries.
		TArray<float> Unedited;

		float At(int32 Row, int32 Col) const { return Heights[Row * Side + Col]; }
		float UneditedAt(int32 Row, int32 Col) const { return Unedited[Row * Side + Col]; }
	};

	/** Cliff analysis on a fixed 1600-unit grid around the chunk, the same at every detail level. */
	struct FCoarseAnalysis
	{
		int64 FirstX = 0;
		int64 FirstY = 0;
		int32 Side = 0;
		// From -1 on a ridge to 1 in a hollow.
		TArray<float> Cavity;
		// From 0 to 1, highest on gentle ground beside a steep rise.
		TArray<float> RockFactor;

		/** Bilinear cavity and rock factor at a terrain-local point. */
		void Lookup(double X, double Y, float& OutCavity, float& OutRockFactor) const;
	};

	// Offset in coarse cells, and its length in the same unit.
	struct FRingOffset
	{
		int32 Dx;
		int32 Dy;
		float Distance;
	};

	const FRingOffset GInnerRing[8] = {
		{1, 0, 1.0f}, {-1, 0, 1.0f}, {0, 1, 1.0f}, {0, -1, 1.0f},
		{1, 1, UE_SQRT_2}, {1, -1, UE_SQRT_2}, {-1, 1, UE_SQRT_2}, {-1, -1, UE_SQRT_2},
	};

	const FRingOffset GOuterRing[8] = {
		{2, 0, 2.0f}, {-2, 0, 2.0f}, {0, 2, 2.0f}, {0, -2, 2.0f},
		{2, 2, 2.0f * UE_SQRT_2}, {2, -2, 2.0f * UE_SQRT_2}, {-2, 2, 2.0f * UE_SQRT_2}, {-2, -2, 2.0f * UE_SQRT_2},
	};

	// Null tells the later steps that there are no edits, which also saves the second height
	// array.
	const TArray<FTessaryTerrainEdit>* EditsOrNull(const TArray<FTessaryTerrainEdit>& Edits)
	{
		return Edits.Num() > 0 ? &Edits : nullptr;
	}

	float LerpFloat(float A, float B, float T)
	{
		return A + (B - A) * T;
	}

	// The extra sample on each side lets vertices on the chunk's edge get their normals from both
	// neighbours, like those inside. With 64 quads the grid is 67 by 67.
	FHeightGrid SampleHeights(const UTessaryTerrainProfile& Profile, int32 Seed, const FChunkGrid& Grid,
		const TArray<FTessaryTerrainEdit>* Edits)
	{
		FHeightGrid Result;
		Result.Side = Grid.Quads + 3;
		Result.Heights.Reserve(Result.Side * Result.Side);
		if (Edits)
		{
			Result.Unedited.Reserve(Result.Side * Result.Side);
		}
		for (int32 Row = 0; Row < Result.Side; ++Row)
		{
			const double Y = FChunkGrid::Coordinate(Grid.OriginY, Row - 1, Grid.Step);
			for (int32 Col = 0; Col < Result.Side; ++Col)
			{
				const double X = FChunkGrid::Coordinate(Grid.OriginX, Col - 1, Grid.Step);
				const float Generated = Profile.EvaluateHeight(X, Y, Seed);
				Result.Heights.Add(ApplyEdits(Generated, X, Y, Edits));
				if (Edits)
				{
					Result.Unedited.Add(Generated);
				}
			}
		}
		return Result;
	}

	FCoarseAnalysis AnalyseCliffs(const UTessaryTerrainProfile& Profile, int32 Seed, const FChunkGrid& Grid,
		int32 Side, const TArray<FTessaryTerrainEdit>* Edits)
	{
		FCoarseAnalysis Result;
		// Sample points are multiples of 1600 in terrain space, not relative to the chunk, so
		// neighbouring chunks analyse the same points. An origin of -4000 lies in cell -3, so
		// sampling starts at cell -6.
		Result.FirstX = (int64)TessaryMath::FloorToInt32((float)(Grid.OriginX / CoarseCellSize)) - CoarseBorder;
		Result.FirstY = (int64)TessaryMath::FloorToInt32((float)(Grid.OriginY / CoarseCellSize)) - CoarseBorder;
		Result.Side = Side;
		Result.Cavity.SetNumZeroed(Side * Side);
		Result.RockFactor.SetNumZeroed(Side * Side);

		TArray<float> Heights;
		Heights.Reserve(Side * Side);
		for (int32 J = 0; J < Side; ++J)
		{
			const double Y = (double)(Result.FirstY + J) * CoarseCellSize;
			for (int32 I = 0; I < Side; ++I)
			{
				const double X = (double)(Result.FirstX + I) * CoarseCellSize;
				Heights.Add(ApplyEdits(Profile.EvaluateHeight(X, Y, Seed), X, Y, Edits));
			}
		}
		const auto H = [&Heights, Side](int32 I, int32 J) { return Heights[J * Side + I]; };

		// Scree collects at the foot of a cliff: a steep rise nearby on ground that is not steep itself.
		const float A = FMath::Tan(FMath::DegreesToRadians(FMath::Clamp(Profile.Surface.RockSlope, 5.0f, 80.0f)));
		// The outer ring reaches two cells away, so the two outermost rows and columns are skipped
		// and keep their zeros.
		for (int32 J = 2; J <= Side - 3; ++J)
		{
			for (int32 I = 2; I <= Side - 3; ++I)
			{
				const float Center = H(I, J);
				float Inner = 0.0f;
				float Outer = 0.0f;
				float Rise = 0.0f;
				for (const FRingOffset& Offset : GInnerRing)
				{
					const float Neighbour = H(I + Offset.Dx, J + Offset.Dy);
					Inner += Neighbour;
					// Starts from 0, so only neighbours above the centre count. Dividing by the
					// true distance makes diagonal and straight neighbours comparable.
					Rise = FMath::Max(Rise, (Neighbour - Center) / ((float)CoarseCellSize * Offset.Distance));
				}
				for (const FRingOffset& Offset : GOuterRing)
				{
					const float Neighbour = H(I + Offset.Dx, J + Offset.Dy);
					Outer += Neighbour;
					Rise = FMath::Max(Rise, (Neighbour - Center) / ((float)CoarseCellSize * Offset.Distance));
				}
				const float SlopeX = H(I + 1, J) - H(I - 1, J);
				const float SlopeY = H(I, J + 1) - H(I, J - 1);
				// The differences span two cells, hence 3200 units.
				const float Slope = FMath::Sqrt(SlopeX * SlopeX + SlopeY * SlopeY) / 3200.0f;

				const int32 Index = J * Side + I;
				// Positive where the surroundings lie higher. An outer mean 225 above the centre
				// and an inner mean 150 above it give 0.2 + 0.2 = 0.4.
				Result.Cavity[Index] = FMath::Clamp(
					(Outer / 8.0f - Center) / 1125.0f + (Inner / 8.0f - Center) / 750.0f, -1.0f, 1.0f);
				// For a rock slope of 45 degrees (A = 1), a rise of 1.5 beside ground with slope
				// 0.6 or less gives 1; ground at 0.95 or steeper gives 0, whatever rises next to
				// it.
				Result.RockFactor[Index] = TessaryMath::SmoothStep(0.75f * A, 1.5f * A, Rise)
					* (1.0f - TessaryMath::SmoothStep(0.6f * A, 0.95f * A, Slope));
			}
		}
		return Result;
	}

	void FCoarseAnalysis::Lookup(double X, double Y, float& OutCavity, float& OutRockFactor) const
	{
		const double U = X / CoarseCellSize - (double)FirstX;
		const double V = Y / CoarseCellSize - (double)FirstY;
		// Clamped as doubles, so that no out-of-range value is ever converted to an integer.
		const int32 Iu = (int32)FMath::Clamp(FMath::FloorToDouble(U), 0.0, (double)(Side - 2));
		const int32 Iv = (int32)FMath::Clamp(FMath::FloorToDouble(V), 0.0, (double)(Side - 2));
		const float Fu = (float)TessaryMath::Clamp01(U - Iu);
		const float Fv = (float)TessaryMath::Clamp01(V - Iv);

		const auto Bilinear = [this, Iu, Iv, Fu, Fv](const TArray<float>& Values)
		{
			const int32 Base = Iv * Side + Iu;
			return LerpFloat(LerpFloat(Values[Base], Values[Base + 1], Fu),
				LerpFloat(Values[Base + Side], Values[Base + Side + 1], Fu), Fv);
		};
		OutCavity = Bilinear(Cavity);
		OutRockFactor = Bilinear(RockFactor);
	}

	void BuildVertices(const UTessaryTerrainProfile& Profile, int32 Seed, const FChunkGrid& Grid,
		const FHeightGrid& Heights, const FCoarseAnalysis& Coarse, FTessaryChunkData& Data)
	{
		const bool bEdited = Heights.Unedited.Num() > 0;
		for (int32 Row = 0; Row <= Grid.Quads; ++Row)
		{
			const double Y = FChunkGrid::Coordinate(Grid.OriginY, Row, Grid.Step);
			for (int32 Col = 0; Col <= Grid.Quads; ++Col)
			{
				const double X = FChunkGrid::Coordinate(Grid.OriginX, Col, Grid.Step);
				// The + 1 skips the border sample.
				const float H = Heights.At(Row + 1, Col + 1);
				const float Left = Heights.At(Row + 1, Col);
				const float Right = Heights.At(Row + 1, Col + 2);
				const float Down = Heights.At(Row, Col + 1);
				const float Up = Heights.At(Row + 2, Col + 1);

				// Central differences over two steps; flat ground gives straight up. With a step
				// of 100 and the right side 200 above the left, (-200, 0, 200) leans 45 degrees
				// away from the rise.
				const FVector Normal = TessaryMath::SafeNormal(FVector(Left - Right, Down - Up, 2.0f * Grid.Step));
				// How far the edits moved the ground: above zero where it was raised, below where
				// it was dug.
				const float EditDelta = bEdited ? H - Heights.UneditedAt(Row + 1, Col + 1) : 0.0f;

				float CoarseCavity = 0.0f;
				float RockFactor = 0.0f;
				Coarse.Lookup(X, Y, CoarseCavity, RockFactor);
				// Measured against a quarter of the step, so it depends on the detail level: at
				// step 100, neighbours 25 higher on average already give 1.
				const float LocalCavity =
					FMath::Clamp(((Left + Right + Down + Up) / 4.0f - H) / (0.25f * Grid.Step), -1.0f, 1.0f);
				// The coarse part, the same at every detail level, weighs more, which limits how
				// much the look changes when the level does.
				const float Cavity = FMath::Clamp(0.65f * CoarseCavity + 0.35f * LocalCavity, -1.0f, 1.0f);

				const FTessarySurfaceSample Sample =
					Profile.EvaluateSurface(H, Normal, X, Y, Seed, EditDelta, Cavity, RockFactor);

				// X and Y are relative to the chunk's corner, while the height is the terrain's
				// own.
				Data.Vertices.Add(FVector((float)Col * Grid.Step, (float)Row * Grid.Step, H));
				Data.Normals.Add(Normal);
				// Taken from terrain coordinates, not chunk ones, so textures run on across chunk
				// borders, repeating every 1000 units.
				Data.UV0.Add(FVector2D((float)(X * 0.001), (float)(Y * 0.001)));
				// Scree travels inverted in the alpha channel: 1 means none.
				Data.Colors.Add(FLinearColor(Sample.Color.R, Sample.Color.G, Sample.Color.B, 1.0f - Sample.Scree));
				Data.UV1.Add(FVector2D(Sample.Rock, Sample.Snow));
				Data.UV2.Add(FVector2D(Sample.Sand, Sample.Dirt));
				// Packs a cavity of -1 to 1 into 0.02 to 0.98. Whatever reads UV3 has to undo the
				// same scale and offset.
				Data.UV3.Add(FVector2D(Sample.Wet, Sample.Cavity * 0.48f + 0.5f));
			}
		}
	}

	/** Grid index of the I-th vertex along edge Edge: first row, last row, first column, last column. */
	int32 EdgeVertex(int32 Edge, int32 I, int32 Side)
	{
		// With Side = 3 the edges are 0 1 2, then 6 7 8, then 0 3 6, then 2 5 8. Corners belong to
		// two edges.
		switch (Edge)
		{
		case 0:
			return I;
		case 1:
			return Side * (Side - 1) + I;
		case 2:
			return Side * I;
		default:
			return (I + 1) * Side - 1;
		}
	}

	void AddSkirtVertices(const FChunkGrid& Grid, FTessaryChunkData& Data)
	{
		// Coarser levels can leave larger gaps, so the skirt deepens with the step: 1000 up to a
		// step of 250, four steps beyond that.
		const float Depth = FMath::Max(4.0f * Grid.Step, MinSkirtDepth);
		for (int32 Edge = 0; Edge < 4; ++Edge)
		{
			for (int32 I = 0; I < Grid.Side; ++I)
			{
				const int32 Source = EdgeVertex(Edge, I, Grid.Side);
				// These are copies on purpose: a TArray must not be given a reference to one of
				// its own elements to add. The skirt keeps the edge's normal and surface values,
				// so it blends in with the ground above it.
				const FVector Position = Data.Vertices[Source] - FVector(0.0f, 0.0f, Depth);
				const FVector Normal = Data.Normals[Source];
				const FVector2D UV0 = Data.UV0[Source];
				const FLinearColor Color = Data.Colors[Source];
				const FVector2D UV1 = Data.UV1[Source];
				const FVector2D UV2 = Data.UV2[Source];
				const FVector2D UV3 = Data.UV3[Source];
				Data.Vertices.Add(Position);
				Data.Normals.Add(Normal);
				Data.UV0.Add(UV0);
				Data.Colors.Add(Color);
				Data.UV1.Add(UV1);
				Data.UV2.Add(UV2);
				Data.UV3.Add(UV3);
			}
		}
	}

	void AddTriangle(TArray<int32>& Triangles, int32 A, int32 B, int32 C)
	{
		Triangles.Add(A);
		Triangles.Add(B);
		Triangles.Add(C);
	}

	void AddTriangles(const FChunkGrid& Grid, TArray<int32>& Triangles)
	{
		const int32 Side = Grid.Side;
		for (int32 Row = 0; Row < Grid.Quads; ++Row)
		{
			for (int32 Col = 0; Col < Grid.Quads; ++Col)
			{
				const int32 C = Row * Side + Col;
				// Splits the quad along the diagonal from C + 1 to C + Side. With Side = 3 the
				// first quad becomes 0 3 1 and 1 3 4.
				AddTriangle(Triangles, C, C + Side, C + 1);
				AddTriangle(Triangles, C + 1, C + Side, C + Side + 1);
			}
		}

		// Both windings, so that the skirt hides cracks towards coarser neighbours from either side.
		const int32 FirstSkirt = Side * Side;
		for (int32 Edge = 0; Edge < 4; ++Edge)
		{
			for (int32 I = 1; I < Side; ++I)
			{
				const int32 B = EdgeVertex(Edge, I - 1, Side);
				const int32 C = EdgeVertex(Edge, I, Side);
				// Relies on the order in AddSkirtVertices: Side vertices per edge, right after the
				// grid. A and D hang below B and C. With Side = 3, edge 1 starts at 9 + 3 = 12.
				const int32 A = FirstSkirt + Edge * Side + I - 1;
				const int32 D = FirstSkirt + Edge * Side + I;
				AddTriangle(Triangles, B, C, A);
				AddTriangle(Triangles, C, D, A);
				AddTriangle(Triangles, B, A, C);
				AddTriangle(Triangles, C, A, D);
			}
		}
	}

	/** Actor rules also stand on every collision chunk, whatever its detail level; mesh rules need a mesh. */
	bool IsRulePlaced(const FTessaryScatterRule& Rule, int32 Lod, bool bCollision)
	{
		// A rule with both an actor class and a mesh counts as an actor rule.
		if (Rule.ActorClass != nullptr)
		{
			return bCollision || Rule.MaxLod >= Lod;
		}
		return Rule.Mesh != nullptr && Rule.MaxLod >= Lod;
	}

	void PlaceScatter(const UTessaryTerrainProfile& Profile, int32 Seed, const FChunkGrid& Grid, float ChunkSize,
		const TArray<FTessaryTerrainEdit>* Edits, FTessaryChunkData& Data)
	{
		const int32 RuleCount = Profile.Scatter.Num();
		// One slot per rule, also for rules skipped below, so a slot's index is the rule's index
		// in the profile.
		Data.ScatterTransforms.SetNum(RuleCount);
		Data.ScatterKeys.SetNum(RuleCount);
		for (int32 RuleIndex = 0; RuleIndex < RuleCount; ++RuleIndex)
		{
			const FTessaryScatterRule& Rule = Profile.Scatter[RuleIndex];
			if (!IsRulePlaced(Rule, Data.Lod, Data.bCollision))
			{
				continue;
			}
			TArray<FTransform>& Transforms = Data.ScatterTransforms[RuleIndex];
			TArray<FIntVector>& Keys = Data.ScatterKeys[RuleIndex];
			Profile.EvaluateScatter(RuleIndex, Grid.OriginX, Grid.OriginY, ChunkSize, Seed, Transforms, Edits, &Keys);
			// A limit below 1 means no limit. Both arrays are cut to the same length, as a
			// transform and its key share an index.
			if (Rule.MaxPerChunk >= 1 && Transforms.Num() > Rule.MaxPerChunk)
			{
				Transforms.SetNum(Rule.MaxPerChunk);
				Keys.SetNum(Rule.MaxPerChunk);
			}
		}
	}
}

// The result is never null. A rejected request returns it without geometry and before the key,
// level and edit version are filled in.
FTessaryChunkDataPtr BuildChunkData(const UTessaryTerrainProfile* Profile, int32 Seed, FIntPoint Key, float ChunkSize,
	int32 Resolution, int32 Lod, bool bCollision, const TArray<FTessaryTerrainEdit>& Edits, int32 EditVersion)
{
	FTessaryChunkDataPtr Data = MakeShared<FTessaryChunkData, ESPMode::ThreadSafe>();
	// Written as a negated comparison next to the finite check, so that NaN is turned away as
	// well.
	if (!Profile || Resolution <= 0 || Lod < 0 || !FMath::IsFinite(ChunkSize) || !(ChunkSize > 0.0f))
	{
		return Data;
	}

	// Shifting by the full width or more is undefined; every such level is as coarse as it gets.
	FChunkGrid Grid;
	// Resolution 64 at level 2 gives 16 quads; at level 6 it would give 1 and is raised to 2.
	Grid.Quads = FMath::Max(Lod < 31 ? Resolution >> Lod : 0, 2);
	// A chunk of 6400 units needs 8 + 4 = 12 samples per side: the chunk itself and the border
	// around it.
	const int64 CoarseSide = 8 + (int64)FMath::CeilToInt(ChunkSize / (float)CoarseCellSize);
	if (Grid.Quads > MaxQuadsPerSide || CoarseSide > MaxCoarseSamplesPerSide)
	{
		return Data;
	}
	Grid.Side = Grid.Quads + 1;
	Grid.Step = ChunkSize / (float)Grid.Quads;
	// Multiplied as doubles, so chunks far from the origin keep their precision.
	Grid.OriginX = (double)Key.X * ChunkSize;
	Grid.OriginY = (double)Key.Y * ChunkSize;

	Data->Key = Key;
	Data->Lod = Lod;
	Data->bCollision = bCollision;
	Data->EditVersion = EditVersion;

	const TArray<FTessaryTerrainEdit>* ChunkEdits = EditsOrNull(Edits);
	const FHeightGrid Heights = SampleHeights(*Profile, Seed, Grid, ChunkEdits);
	const FCoarseAnalysis Coarse = AnalyseCliffs(*Profile, Seed, Grid, (int32)CoarseSide, ChunkEdits);

	// The grid plus one skirt row per edge: 64 quads give 4225 + 260 = 4485.
	const int32 VertexCount = Grid.Side * Grid.Side + 4 * Grid.Side;
	Data->Vertices.Reserve(VertexCount);
	Data->Normals.Reserve(VertexCount);
	Data->UV0.Reserve(VertexCount);
	Data->Colors.Reserve(VertexCount);
	Data->UV1.Reserve(VertexCount);
	Data->UV2.Reserve(VertexCount);
	Data->UV3.Reserve(VertexCount);
	// Six indices per quad, and per edge segment four skirt triangles on four edges: 4 * 4 * 3 =
	// 48. For 64 quads that is 24576 + 3072 = 27648.
	Data->Triangles.Reserve(6 * Grid.Quads * Grid.Quads + 48 * Grid.Quads);

	// The order matters here: the skirt copies finished grid vertices, and the triangles expect
	// the skirt directly after them.
	BuildVertices(*Profile, Seed, Grid, Heights, Coarse, *Data);
	AddSkirtVertices(Grid, *Data);
	AddTriangles(Grid, Data->Triangles);
	PlaceScatter(*Profile, Seed, Grid, ChunkSize, ChunkEdits, *Data);
	return Data;
}
