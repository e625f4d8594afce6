/*
 * Times line traces, a capsule sweep and a tree build over one generated height field. The same
 * section triangles feed two static worlds, each built once on first use: plain meshes searched
 * here directly, and components queried through the engine's channel trace. Benchmarks fetch their
 * world before the timing loop, so generating it is not measured. Paired traces start from equal
 * random seeds, so both routes draw the same ray sequence and their times can be compared.
 */
#include "Collision/CollisionConvex.h"
#include "Collision/TriangleMeshCollision.h"
#include "CollisionShape.h"
#include "CollisionTestWorld.h"
#include "Math/RandomStream.h"

#include <benchmark/benchmark.h>

// Collision queries over a terrain-sized world: 5 × 5 sections of 8192 triangles each (64 × 64 cells of two),
// hilly so that the tree's boxes are not flat. The world traces go through UWorld with one component per
// section; the others test the sections whose world box the query's box meets, then the section's tree, to show
// what the world adds.

namespace
{
	constexpr int32 SectionsPerSide = 5;
	constexpr int32 Cells = 64;
	constexpr float SectionSize = 6400.0f;

	struct FSection
	{
		FTriangleMeshCollision Mesh;
		FTransform ToWorld;
		FBox WorldBounds;
	};

	// The two terms reach at most 300 and 40, so heights stay within -340 to 340. The downward
	// traces and the capsule sweep rely on this range to start above all ground and end below it.
	float HeightAt(float X, float Y)
	{
		return 300.0f * FMath::Sin(X * 0.0011f) * FMath::Cos(Y * 0.0007f) + 40.0f * FMath::Sin(X * 0.013f + Y * 0.017f);
	}

	FVector SectionOrigin(int32 Index)
	{
		// Sections lie row by row: index 7 gives column 7 % 5 = 2 and row 7 / 5 = 1, so its origin
		// is (12800, 6400, 0).
		return FVector(float(Index % SectionsPerSide) * SectionSize, float(Index / SectionsPerSide) * SectionSize, 0.0f);
	}

	void MakeSectionTriangles(int32 Index, TArray<FVector>& OutVertices, TArray<int32>& OutIndices)
	{
		const FVector Origin = SectionOrigin(Index);
		const float Step = SectionSize / float(Cells);
		for (int32 Y = 0; Y <= Cells; ++Y)
		{
			for (int32 X = 0; X <= Cells; ++X)
			{
				const float LocalX = Step * float(X), LocalY = Step * float(Y);
				// The vertex is local but its height is sampled at the world position, so
				// neighbouring sections agree along their shared edge.
				OutVertices.Add(FVector(LocalX, LocalY, HeightAt(Origin.X + LocalX, Origin.Y + LocalY)));
			}
		}
		for (int32 Y = 0; Y < Cells; ++Y)
		{
			for (int32 X = 0; X < Cells; ++X)
			{
				// A row holds 65 vertices, one more than its cells. Cell X = 3, Y = 2 has corner 2
				// * 65 + 3 = 133 and makes triangles 133, 198, 134 and 134, 198, 199, both wound
				// the same way.
				const int32 Corner = Y * (Cells + 1) + X;
				for (const int32 Vertex : { Corner, Corner + Cells + 1, Corner + 1, Corner + 1, Corner + Cells + 1, Corner + Cells + 2 })
				{
					OutIndices.Add(Vertex);
				}
			}
		}
	}

	TArray<FSection>& World()
	{
		static TArray<FSection> Sections = [] {
			TArray<FSection> Result;
			Result.SetNum(SectionsPerSide * SectionsPerSide);
			for (int32 Index = 0; Index < Result.Num(); ++Index)
			{
				FSection& Section = Result[Index];
				TArray<FVector> Vertices;
				TArray<int32> Indices;
				MakeSectionTriangles(Index, Vertices, Indices);
				Section.Mesh.SetTriangles(MoveTemp(Vertices), MoveTemp(Indices));
				Section.ToWorld = FTransform(SectionOrigin(Index));
				// Needs the triangles and transform set above. As the mesh's first query, it also
				// puts that cost into setup.
				Section.WorldBounds = Section.Mesh.GetBounds().TransformBy(Section.ToWorld);
			}
			return Result;
		}();
		return Sections;
	}

	bool LineTrace(const FVector& Start, const FVector& End, float& OutTime)
	{
		FBox RayBox(ForceInit);
		RayBox += Start;
		RayBox += End;
		bool bHit = false;
		OutTime = 1.0f;
		for (const FSection& Section : World())
		{
			if (!Section.WorldBounds.Intersect(RayBox))
			{
				continue;
			}
			// The direction is the whole segment, not normalised, so hit times from different
			// sections measure the same segment and compare directly. A hit at exactly 1.0 is not
			// counted, because it must beat the starting OutTime.
			const FVector LocalStart = Section.ToWorld.InverseTransformPosition(Start);
			FTriangleMeshCollision::FRayHit Hit;
			if (Section.Mesh.RayCast(LocalStart, Section.ToWorld.InverseTransformPosition(End) - LocalStart, Hit) && Hit.Time < OutTime)
			{
				OutTime = Hit.Time;
				bHit = true;
			}
		}
		return bHit;
	}

	// The same sections as components of a game world.
	FTestWorld& GameWorld()
	{
		static FTestWorld* TestWorld = [] {
			FTestWorld* Result = new FTestWorld();
			for (int32 Index = 0; Index < SectionsPerSide * SectionsPerSide; ++Index)
			{
				TArray<FVector> Vertices;
				TArray<int32> Indices;
				MakeSectionTriangles(Index, Vertices, Indices);
				CollisionTest::Spawn<UCollisionTestTriangleComponent>(*Result, FTransform(SectionOrigin(Index)),
					[&](UCollisionTestTriangleComponent& Section) { Section.SetTriangles(MoveTemp(Vertices), MoveTemp(Indices)); });
			}
			return Result;
		}();
		return *TestWorld;
	}

	void WorldLineTraceDown(benchmark::State& State)
	{
		FTestWorld& TestWorld = GameWorld();
		FRandomStream Random(7);
		const float Extent = SectionSize * SectionsPerSide;
		const FCollisionQueryParams Params(TEXT("Benchmark"));
		for (auto _ : State)
		{
			const float X = Random.FRandRange(0.0f, Extent), Y = Random.FRandRange(0.0f, Extent);
			FHitResult Hit;
			benchmark::DoNotOptimize(TestWorld->LineTraceSingleByChannel(Hit, FVector(X, Y, 2000.0f), FVector(X, Y, -2000.0f), ECC_Visibility, Params));
		}
	}

	void WorldLineTraceAcross(benchmark::State& State)
	{
		FTestWorld& TestWorld = GameWorld();
		FRandomStream Random(11);
		const float Extent = SectionSize * SectionsPerSide;
		const FCollisionQueryParams Params(TEXT("Benchmark"));
		for (auto _ : State)
		{
			const FVector Start(Random.FRandRange(0.0f, Extent), Random.FRandRange(0.0f, Extent), 400.0f);
			// Pitched 2 degrees down, a 20000-unit trace drops about 698 units, from 400, above
			// all terrain, to about -298. It may pass the world's edge and hit nothing.
			const FVector Direction = FRotator(-2.0f, Random.FRandRange(0.0f, 360.0f), 0.0f).Vector();
			FHitResult Hit;
			benchmark::DoNotOptimize(TestWorld->LineTraceSingleByChannel(Hit, Start, Start + Direction * 20000.0f, ECC_Visibility, Params));
		}
	}

	// Straight down at random points, as ground and placement traces go.
	void LineTraceDown(benchmark::State& State)
	{
		World();
		FRandomStream Random(7);
		const float Extent = SectionSize * SectionsPerSide;
		for (auto _ : State)
		{
			const float X = Random.FRandRange(0.0f, Extent), Y = Random.FRandRange(0.0f, Extent);
			float Time = 0.0f;
			benchmark::DoNotOptimize(LineTrace(FVector(X, Y, 2000.0f), FVector(X, Y, -2000.0f), Time));
		}
	}

	// Long, nearly level traces across several sections, as a player's view trace over the terrain goes.
	void LineTraceAcross(benchmark::State& State)
	{
		World();
		FRandomStream Random(11);
		const float Extent = SectionSize * SectionsPerSide;
		for (auto _ : State)
		{
			const FVector Start(Random.FRandRange(0.0f, Extent), Random.FRandRange(0.0f, Extent), 400.0f);
			const FVector Direction = FRotator(-2.0f, Random.FRandRange(0.0f, 360.0f), 0.0f).Vector();
			float Time = 0.0f;
			benchmark::DoNotOptimize(LineTrace(Start, Start + Direction * 20000.0f, Time));
		}
	}

	// A character's capsule swept down onto one section: its floor query.
	void CapsuleSweepDown(benchmark::State& State)
	{
		const FSection& Section = World()[12];
		FRandomStream Random(13);
		const FCollisionShape Capsule = FCollisionShape::MakeCapsule(34.0f, 88.0f);
		for (auto _ : State)
		{
			// The margin of 100 exceeds the capsule's radius of 34, which keeps it over this
			// section, the middle one of the grid. Its lower end starts at 600 - 88 = 512, above
			// the highest ground.
			const FVector Start = Section.ToWorld.TransformPosition(
				FVector(Random.FRandRange(100.0f, SectionSize - 100.0f), Random.FRandRange(100.0f, SectionSize - 100.0f), 600.0f));
			const FVector Delta(0.0f, 0.0f, -1200.0f);
			const FCollisionConvex Shape = FCollisionConvex::MakeQueryShape(Capsule, Start, FQuat::Identity);
			FBox Swept = Shape.GetBounds();
			// Joins the box at the start with the box at the end, so the tree query covers the
			// whole path.
			Swept += Swept.ShiftBy(Delta);
			float BestTime = 1.0f;
			Section.Mesh.ForEachTriangleInBox(Swept.InverseTransformBy(Section.ToWorld), [&](int32 Triangle)
			{
				FVector A, B, C;
				Section.Mesh.GetTriangle(Triangle, A, B, C);
				FConvexContact Contact;
				if (CollisionConvex::Sweep(Shape, Delta, FCollisionConvex::MakeTriangle(Section.ToWorld.TransformPosition(A),
					Section.ToWorld.TransformPosition(B), Section.ToWorld.TransformPosition(C)), Contact))
				{
					// The visitor does not count on triangles arriving in order of time, so it
					// keeps the earliest hit.
					BestTime = FMath::Min(BestTime, Contact.Time);
				}
				return true;
			});
			benchmark::DoNotOptimize(BestTime);
		}
	}

	// Building one section's tree, as the first query after a section changes does.
	void BuildSectionTree(benchmark::State& State)
	{
		TArray<FVector> Vertices;
		TArray<int32> Indices;
		MakeSectionTriangles(0, Vertices, Indices);
		for (auto _ : State)
		{
			State.PauseTiming();
			FTriangleMeshCollision Mesh;
			// Copies the arrays, since every iteration needs them again, while timing is paused.
			// The timed part is the first bounds query and the mesh's destruction at the end of
			// the iteration.
			Mesh.SetTriangles(Vertices, Indices);
			State.ResumeTiming();
			benchmark::DoNotOptimize(Mesh.GetBounds());
		}
	}
}

BENCHMARK(WorldLineTraceDown);
BENCHMARK(WorldLineTraceAcross);
BENCHMARK(LineTraceDown);
BENCHMARK(LineTraceAcross);
BENCHMARK(CapsuleSweepDown);
BENCHMARK(BuildSectionTree);
