/*
 * Checks how a terrain profile turns scatter rules into placements, by calling EvaluateScatter
 * directly on small profiles with no world or terrain actor. A typical test builds a flat or hilly
 * profile with one rule, evaluates a square chunk, changes a setting and compares the two runs.
 * Evaluate returns chunk-local transforms with their keys, and Placements shifts them by the chunk
 * origin so that runs over different chunks can be compared. The runs share one seed, so
 * differences come from the rule, the edits, the profile or the chunk alone. Nearly all
 * comparisons are exact, because a placement must come out the same whenever its cell is
 * evaluated.
 */
#include "TerrainTestProfiles.h"

#include <gtest/gtest.h>

using TerrainScatter = FTerrainProfileTest;

namespace
{
	// Shared by the runs and by the height samples in ScaleYawAndTilt; sampling the ground with
	// another seed there would measure different hills. Being negative, it also takes the hashes
	// through signed input.
	constexpr int32 Seed = -77;
	constexpr double ChunkSize = 2000.0;

	/** One placement in terrain-local terms, comparable between chunks of different origins. */
	struct FPlacement
	{
		FIntVector Key;
		FVector Position;
		FQuat Rotation;
		FVector Scale;
	};

	// The arrays are parallel: Keys[i] names the cell and rule that produced Transforms[i].
	// Placements depends on that when it indexes both with one counter.
	struct FScatterRun
	{
		TArray<FTransform> Transforms;
		TArray<FIntVector> Keys;
	};

	// Starts from empty arrays on each call, so counts are those of a single evaluation. Edits
	// left null means unedited ground.
	FScatterRun Evaluate(const UTessaryTerrainProfile& Profile, double OriginX, double OriginY, double Size = ChunkSize,
		const TArray<FTessaryTerrainEdit>* Edits = nullptr, int32 RuleIndex = 0)
	{
		FScatterRun Result;
		Profile.EvaluateScatter(RuleIndex, OriginX, OriginY, Size, Seed, Result.Transforms, Edits, &Result.Keys);
		return Result;
	}

	TArray<FPlacement> Placements(const FScatterRun& Run, double OriginX, double OriginY)
	{
		TArray<FPlacement> Result;
		for (int32 Index = 0; Index < Run.Transforms.Num(); ++Index)
		{
			const FTransform& Transform = Run.Transforms[Index];
			const FVector Local = Transform.GetTranslation();
			// The origin is added in double and the sum rounded to float once, which keeps the
			// error small. Z takes no offset, because heights do not depend on the chunk's origin.
			Result.Add({Run.Keys[Index], FVector((float)(Local.X + OriginX), (float)(Local.Y + OriginY), Local.Z),
				Transform.GetRotation(), Transform.GetScale3D()});
		}
		return Result;
	}

	UTessaryTerrainProfile* MakeProfile(UTessaryTerrainProfile* Profile, const FTessaryScatterRule& Rule)
	{
		// Appended, so the rule gets index 0 only on a profile that has no rules yet. The tests
		// rely on this when they use Scatter[0] and the default RuleIndex.
		Profile->Scatter.Add(Rule);
		return Profile;
	}

	UTessaryTerrainProfile* MakeHillsWithRule()
	{
		return MakeProfile(TerrainTestProfiles::MakeHills(), TerrainTestProfiles::MakeDenseRule());
	}

	double CellSizeOf(const FTessaryScatterRule& Rule)
	{
		// Density counts candidates per 1.0e8 square units, with one candidate to a square cell,
		// so the cell's edge is the root of the area each one gets. A density of 2000 gives 1.0e8
		// / 2000 = 50000 square units, an edge of about 223.6.
		return FMath::Sqrt(1.0e8f / Rule.Density);
	}

	FTessaryTerrainEdit MakeEdit(float X, float Y, float Radius, float Strength, bool bClearScatter)
	{
		FTessaryTerrainEdit Edit;
		Edit.Center = FVector2D(X, Y);
		Edit.Radius = Radius;
		Edit.Strength = Strength;
		Edit.bClearScatter = bClearScatter;
		return Edit;
	}

	// Exact comparison with zero tolerance, order included. The ASSERT lines leave only this
	// helper, not the calling test; they stop the loop from indexing past the shorter array when
	// the lengths differ.
	void ExpectSameRun(const FScatterRun& Actual, const FScatterRun& Expected)
	{
		ASSERT_EQ(Actual.Keys, Expected.Keys);
		ASSERT_EQ(Actual.Transforms.Num(), Expected.Transforms.Num());
		for (int32 Index = 0; Index < Actual.Transforms.Num(); ++Index)
		{
			EXPECT_TRUE(Actual.Transforms[Index].Equals(Expected.Transforms[Index], 0.0f)) << Index;
		}
	}
}

TEST_F(TerrainScatter, RulesThatCannotPlaceAppendNothing)
{
	struct FCase
	{
		const char* What;
		int32 RuleIndex;
		bool bEnabled;
		float Density;
	};
	// The profile holds one rule, so index 1 is the first invalid one. The last two densities
	// would shrink the cell towards nothing, and the cell count of a chunk would grow without
	// bound if they were accepted.
	const FCase Cases[] = {
		{"negative index", -1, true, 2000.0f},
		{"index past the end", 1, true, 2000.0f},
		{"disabled", 0, false, 2000.0f},
		{"zero density", 0, true, 0.0f},
		{"negative density", 0, true, -5.0f},
		{"not a number", 0, true, NAN},
		{"absurd density", 0, true, 1.0e15f},
		{"infinite density", 0, true, INFINITY},
	};
	for (const FCase& Case : Cases)
	{
		FTessaryScatterRule Rule = TerrainTestProfiles::MakeDenseRule();
		Rule.bEnabled = Case.bEnabled;
		Rule.Density = Case.Density;
		UTessaryTerrainProfile* Profile = MakeProfile(TerrainTestProfiles::MakeFlat(1000.0f), Rule);

		// Each array starts with one dummy entry, so a final count of 1 proves both that nothing
		// was appended and that the caller's contents were not cleared.
		TArray<FTransform> Transforms = {FTransform::Identity};
		TArray<FIntVector> Keys = {FIntVector(9, 9, 9)};
		Profile->EvaluateScatter(Case.RuleIndex, 0.0, 0.0, ChunkSize, Seed, Transforms, nullptr, &Keys);
		EXPECT_EQ(Transforms.Num(), 1) << Case.What;
		EXPECT_EQ(Keys.Num(), 1) << Case.What;
	}
}

TEST_F(TerrainScatter, ExtremeOffsetsAndOriginsWrapInsteadOfOverflowing)
{
	UTessaryTerrainProfile* Profile = MakeHillsWithRule();
	// Adding MIN_int32 to the seed of -77 does not fit in int32, so these offsets catch seed
	// mixing done in plain signed arithmetic. ClusterScale is set as well so that the cluster
	// noise runs with the same offsets.
	for (int32 SeedOffset : {MAX_int32, MIN_int32})
	{
		Profile->Scatter[0].SeedOffset = SeedOffset;
		Profile->Scatter[0].ClusterScale = 5000.0f;
		EXPECT_GT(Evaluate(*Profile, 0.0, 0.0).Keys.Num(), 0);
		// So far out the cell indices saturate: nothing lands in the chunk, and nothing overflows on the way.
		for (double Origin : {-1.0e13, 1.0e13})
		{
			EXPECT_EQ(Evaluate(*Profile, Origin, -Origin).Keys.Num(), 0);
		}
	}
}

TEST_F(TerrainScatter, ResultsAreAppendedAndKeysAreOptional)
{
	UTessaryTerrainProfile* Profile = MakeHillsWithRule();
	const FScatterRun Fresh = Evaluate(*Profile, 0.0, 0.0);
	ASSERT_GT(Fresh.Transforms.Num(), 20);

	// The identity entry must survive at index 0, which is why fresh results are compared one
	// place further on. Passing no key array must not change the transforms.
	TArray<FTransform> Transforms = {FTransform::Identity};
	Profile->EvaluateScatter(0, 0.0, 0.0, ChunkSize, Seed, Transforms, nullptr, nullptr);
	ASSERT_EQ(Transforms.Num(), Fresh.Transforms.Num() + 1);
	for (int32 Index = 0; Index < Fresh.Transforms.Num(); ++Index)
	{
		EXPECT_TRUE(Transforms[Index + 1].Equals(Fresh.Transforms[Index], 0.0f));
	}
	// A repeated evaluation gives the same run, so nothing carries over from one call to the next.
	ExpectSameRun(Evaluate(*Profile, 0.0, 0.0), Fresh);
}

TEST_F(TerrainScatter, KeysNameTheirCellsInRowOrder)
{
	UTessaryTerrainProfile* Profile = MakeHillsWithRule();
	// Puts another rule in front, so the rule under test has index 1 and Key.Z can be told apart
	// from a constant 0.
	Profile->Scatter.Insert(TerrainTestProfiles::MakeDenseRule(), 0);
	const double CellSize = CellSizeOf(Profile->Scatter[1]);
	const double OriginX = -3.0 * ChunkSize;
	const double OriginY = 5.0 * ChunkSize;
	const FScatterRun Result = Evaluate(*Profile, OriginX, OriginY, ChunkSize, nullptr, 1);
	const TArray<FPlacement> Found = Placements(Result, OriginX, OriginY);
	ASSERT_GT(Found.Num(), 20);
	for (int32 Index = 0; Index < Found.Num(); ++Index)
	{
		const FPlacement& Placement = Found[Index];
		EXPECT_EQ(Placement.Key.Z, 1);
		// Floor matters because OriginX is -6000: a position of -100 with cells of 223.6 lies in
		// cell -1, while a plain cast would give 0.
		EXPECT_EQ(Placement.Key.X, (int32)FMath::FloorToDouble(Placement.Position.X / CellSize));
		EXPECT_EQ(Placement.Key.Y, (int32)FMath::FloorToDouble(Placement.Position.Y / CellSize));
		if (Index > 0)
		{
			const FIntVector& Previous = Found[Index - 1].Key;
			// Strictly increasing by Y, then by X, which also rules out the same cell appearing
			// twice.
			EXPECT_TRUE(Previous.Y < Placement.Key.Y || (Previous.Y == Placement.Key.Y && Previous.X < Placement.Key.X));
		}
	}
}

// Neighbouring chunks must agree on the cells they share: a point near a border belongs to the
// chunk its position lies in. Slope alignment and clusters are switched on because both sample
// beyond the single point and could otherwise differ at a seam.
TEST_F(TerrainScatter, FourChunksPlaceWhatOneChunkOfTwiceTheSizePlaces)
{
	FTessaryScatterRule Rule = TerrainTestProfiles::MakeDenseRule();
	Rule.AlignToSlope = 0.6f;
	Rule.ClusterScale = 3000.0f;
	Rule.ClusterCoverage = 0.7f;
	UTessaryTerrainProfile* Profile = MakeProfile(TerrainTestProfiles::MakeHills(), Rule);

	const TArray<FPlacement> Whole = Placements(Evaluate(*Profile, -ChunkSize, -ChunkSize, 2.0 * ChunkSize), -ChunkSize, -ChunkSize);
	ASSERT_GT(Whole.Num(), 80);

	TArray<FPlacement> Parts;
	for (double OriginY : {-ChunkSize, 0.0})
	{
		for (double OriginX : {-ChunkSize, 0.0})
		{
			Parts.Append(Placements(Evaluate(*Profile, OriginX, OriginY), OriginX, OriginY));
		}
	}
	ASSERT_EQ(Parts.Num(), Whole.Num());
	for (const FPlacement& Part : Parts)
	{
		const FPlacement* Match = Whole.FindByPredicate([&Part](const FPlacement& Candidate) { return Candidate.Key == Part.Key; });
		ASSERT_NE(Match, nullptr) << Part.Key.X << "," << Part.Key.Y;
		// X and Y get a tolerance because each is stored relative to its own chunk's origin and
		// rounds differently. Height, rotation and scale do not involve the origin, so they must
		// match exactly.
		EXPECT_NEAR(Part.Position.X, Match->Position.X, 1e-3f);
		EXPECT_NEAR(Part.Position.Y, Match->Position.Y, 1e-3f);
		EXPECT_EQ(Part.Position.Z, Match->Position.Z);
		EXPECT_TRUE(Part.Rotation.Equals(Match->Rotation, 0.0f));
		EXPECT_EQ(Part.Scale, Match->Scale);
	}
}

TEST_F(TerrainScatter, OnlyClearingEditsDropPointsDirectly)
{
	UTessaryTerrainProfile* Profile = MakeHillsWithRule();
	const FScatterRun Plain = Evaluate(*Profile, 0.0, 0.0);

	// Edits that neither move the ground nor clear anything change nothing.
	for (const FTessaryTerrainEdit& Edit : {MakeEdit(1000.0f, 1000.0f, 700.0f, 0.0f, false), MakeEdit(1000.0f, 1000.0f, 0.0f, 0.0f, true)})
	{
		const TArray<FTessaryTerrainEdit> Edits = {Edit};
		ExpectSameRun(Evaluate(*Profile, 0.0, 0.0, ChunkSize, &Edits), Plain);
	}

	const TArray<FTessaryTerrainEdit> Clearing = {MakeEdit(1000.0f, 1000.0f, 700.0f, 0.0f, true)};
	const FScatterRun Cleared = Evaluate(*Profile, 0.0, 0.0, ChunkSize, &Clearing);
	int32 Outside = 0;
	for (const FPlacement& Placement : Placements(Plain, 0.0, 0.0))
	{
		// The comparison is strict, so a point exactly on the radius counts as outside and stays.
		// Strength is 0 here, so the ground does not move and only the clearing can remove points.
		const bool bInside = FVector2D::DistSquared(FVector2D(Placement.Position.X, Placement.Position.Y), Clearing[0].Center) < 700.0f * 700.0f;
		EXPECT_EQ(Cleared.Keys.Contains(Placement.Key), !bInside);
		Outside += bInside ? 0 : 1;
	}
	// Together with the loop this shows that clearing adds no new keys; the next check makes sure
	// that the circle really held some points.
	EXPECT_EQ(Cleared.Keys.Num(), Outside);
	EXPECT_LT(Outside, Plain.Keys.Num());
}

TEST_F(TerrainScatter, HeightBandAndSlopeLimit)
{
	struct FCase
	{
		float Ground;
		float MaxSlope;
		bool bPlaces;
	};
	// Both height limits are inclusive: 200 and 15000 place, 199 and 15001 do not. The last case
	// shows the same for slope, as level ground passes a limit of 0.
	const FCase Cases[] = {
		{199.0f, 30.0f, false},
		{200.0f, 30.0f, true},
		{15000.0f, 30.0f, true},
		{15001.0f, 30.0f, false},
		{-10.0f, 30.0f, false},
		{1000.0f, 0.0f, true},
	};
	for (const FCase& Case : Cases)
	{
		FTessaryScatterRule Rule = TerrainTestProfiles::MakeDenseRule();
		Rule.MinHeight = 200.0f;
		Rule.MaxHeight = 15000.0f;
		Rule.MaxSlope = Case.MaxSlope;
		UTessaryTerrainProfile* Profile = MakeProfile(TerrainTestProfiles::MakeFlat(Case.Ground), Rule);
		Profile->SeaLevel = 0.0f;
		EXPECT_EQ(Evaluate(*Profile, 0.0, 0.0).Keys.Num() > 0, Case.bPlaces) << Case.Ground;
	}

	// Hills are nowhere exactly level.
	UTessaryTerrainProfile* Hills = MakeHillsWithRule();
	Hills->Scatter[0].MaxSlope = 0.0f;
	EXPECT_EQ(Evaluate(*Hills, 0.0, 0.0).Keys.Num(), 0);
}

TEST_F(TerrainScatter, ClusterCoverageBounds)
{
	UTessaryTerrainProfile* Profile = MakeHillsWithRule();
	const int32 Unclustered = Evaluate(*Profile, 0.0, 0.0).Keys.Num();
	Profile->Scatter[0].ClusterScale = 2500.0f;
	Profile->Scatter[0].ClusterCoverage = 1.0f;
	// Full coverage must keep every candidate, exactly as if clustering were off, and zero
	// coverage below must keep none, so neither end may lose or leak a point to the noise.
	EXPECT_EQ(Evaluate(*Profile, 0.0, 0.0).Keys.Num(), Unclustered);
	Profile->Scatter[0].ClusterCoverage = 0.5f;
	const int32 Half = Evaluate(*Profile, 0.0, 0.0).Keys.Num();
	EXPECT_GT(Half, 0);
	EXPECT_LT(Half, Unclustered);
	Profile->Scatter[0].ClusterCoverage = 0.0f;
	EXPECT_EQ(Evaluate(*Profile, 0.0, 0.0).Keys.Num(), 0);
}

TEST_F(TerrainScatter, ScaleYawAndTilt)
{
	UTessaryTerrainProfile* Profile = MakeHillsWithRule();
	// A reference into the profile's array, so later changes to Rule reach the next Evaluate.
	// Adding a rule to Scatter while it is in use could move the array and leave it dangling.
	FTessaryScatterRule& Rule = Profile->Scatter[0];
	Rule.MinScale = 1.5f;
	Rule.MaxScale = 1.5f;
	const FScatterRun Upright = Evaluate(*Profile, 0.0, 0.0);
	ASSERT_GT(Upright.Transforms.Num(), 0);
	for (const FTransform& Transform : Upright.Transforms)
	{
		EXPECT_EQ(Transform.GetScale3D(), FVector(1.5f));
		EXPECT_EQ(Transform.GetRotation().X, 0.0f);
		EXPECT_EQ(Transform.GetRotation().Y, 0.0f);
	}

	// Fully aligned placements stand along the ground normal, sampled 60 units around them (here at the position
	// as the transform carries it, rounded to float).
	Rule.AlignToSlope = 1.0f;
	const FScatterRun Aligned = Evaluate(*Profile, 0.0, 0.0);
	// Tilting changes only the rotation; it must not alter which candidates are kept.
	ASSERT_EQ(Aligned.Keys, Upright.Keys);
	for (const FPlacement& Placement : Placements(Aligned, 0.0, 0.0))
	{
		const auto Ground = [Profile](double X, double Y) { return Profile->EvaluateHeight(X, Y, Seed); };
		const double X = Placement.Position.X;
		const double Y = Placement.Position.Y;
		// Central differences over a span of 120 units, which is also the Z part. Ground rising by
		// 12 from X - 60 to X + 60 gives (-12, 0, 120) before normalizing, a normal leaning away
		// from the climb.
		const FVector Normal = FVector(Ground(X - 60.0, Y) - Ground(X + 60.0, Y), Ground(X, Y - 60.0) - Ground(X, Y + 60.0), 120.0f).GetSafeNormal();
		EXPECT_TRUE((Placement.Rotation * FVector(0.0f, 0.0f, 1.0f)).Equals(Normal, 1e-3f));
		EXPECT_NEAR(Placement.Position.Z, Ground(X, Y) - Rule.Sink, 0.5f);
	}
}

struct FReferencePlacement
{
	int32 Cx;
	int32 Cy;
	float X;
	float Y;
	float Yaw;
	float Scale;
};

// Flat ground keeps every candidate of the default rule, so the cell hashes alone decide keys, positions, yaw
// and scale; the values are worked out from the written formulas, not from this code.
TEST_F(TerrainScatter, DefaultRuleOnFlatGroundMatchesReferencePlacements)
{
	UTessaryTerrainProfile* Profile = MakeProfile(TerrainTestProfiles::MakeFlat(1000.0f), FTessaryScatterRule());
	// Cells 0 to 3 appear in full, which makes 16. Row and column 4 straddle the chunk's edge at
	// 10000, so only cells (4, 1) and (4, 4), whose points fall inside, are added, for 18 in all.
	const FReferencePlacement Expected[] = {
		{0, 0, 130.899521f, 276.917267f, 0.623871803f, 1.19130802f},
		{1, 0, 2729.31299f, 702.900269f, 3.40770936f, 1.00457525f},
		{2, 0, 5878.83496f, 1842.4082f, 4.72472525f, 0.899994612f},
		{3, 0, 8553.7832f, 875.312134f, 3.32983947f, 0.845954239f},
		{0, 1, 188.313095f, 2490.80176f, 6.2150979f, 1.09445465f},
		{1, 1, 3947.47559f, 3616.72192f, 4.33972788f, 0.884024978f},
		{2, 1, 5200.31592f, 2615.46411f, 2.17112708f, 0.957545638f},
		{3, 1, 7998.13477f, 3576.26831f, 4.77978992f, 0.807443082f},
		{4, 1, 9260.94531f, 2626.43481f, 3.37150264f, 1.24923706f},
		{0, 2, 2166.95801f, 5770.80127f, 6.09922504f, 1.24095249f},
		{1, 2, 4237.10791f, 5190.02246f, 0.881898165f, 0.912983596f},
		{2, 2, 5276.46094f, 6516.06592f, 3.18270469f, 1.24218309f},
		{3, 2, 7953.54199f, 5720.29395f, 5.64648676f, 1.21402192f},
		{0, 3, 1899.53284f, 8870.03809f, 0.420011908f, 1.18230963f},
		{1, 3, 2354.95776f, 7710.54199f, 2.97387242f, 1.24976265f},
		{2, 3, 6025.81494f, 8668.80957f, 3.2247386f, 1.19161999f},
		{3, 3, 7495.36523f, 8144.80615f, 3.04218745f, 0.806131959f},
		{4, 4, 9052.83789f, 9023.51465f, 1.46095204f, 1.03191578f},
	};
	const FScatterRun Result = Evaluate(*Profile, 0.0, 0.0, 10000.0);
	ASSERT_EQ(Result.Transforms.Num(), (int32)UE_ARRAY_COUNT(Expected));
	for (int32 Index = 0; Index < Result.Transforms.Num(); ++Index)
	{
		const FReferencePlacement& Case = Expected[Index];
		const FTransform& Transform = Result.Transforms[Index];
		const FQuat Rotation = Transform.GetRotation();
		SCOPED_TRACE(testing::Message() << "cell " << Case.Cx << ", " << Case.Cy);
		EXPECT_EQ(Result.Keys[Index], FIntVector(Case.Cx, Case.Cy, 0));
		// The chunk starts at the origin, so local and terrain positions agree. Z is the ground at
		// 1000 less the rule's Sink, which comes to 10 here.
		EXPECT_EQ(Transform.GetTranslation(), FVector(Case.X, Case.Y, 990.0f));
		EXPECT_EQ(Transform.GetScale3D(), FVector(Case.Scale));
		EXPECT_EQ(Rotation.X, 0.0f);
		EXPECT_EQ(Rotation.Y, 0.0f);
		// A pure yaw has Z = sin(yaw / 2) and W = cos(yaw / 2), so doubling the arctangent
		// recovers it in radians. For yaws from 0 to a full turn Z is not negative, so 6.215 comes
		// back as 2 * 3.1075 rather than as a small negative angle.
		EXPECT_NEAR(2.0f * FMath::Atan2(Rotation.Z, Rotation.W), Case.Yaw, 1e-5f);
	}

	// Clusters of half coverage drop the two candidates where their noise lies below the middle.
	Profile->Scatter[0].ClusterScale = 9000.0f;
	TArray<FIntVector> Clustered;
	for (const FReferencePlacement& Case : Expected)
	{
		if (!(Case.Cx == 0 && Case.Cy == 1) && !(Case.Cx == 4 && Case.Cy == 1))
		{
			Clustered.Add(FIntVector(Case.Cx, Case.Cy, 0));
		}
	}
	EXPECT_EQ(Evaluate(*Profile, 0.0, 0.0, 10000.0).Keys, Clustered);

	// Two biomes either side of the climate here, the rule listing the cooler one: each candidate draws against
	// that biome's share (0.51 to 0.80 across these cells).
	Profile->Scatter[0].ClusterScale = 0.0f;
	Profile->Scatter[0].Biomes = {FName(TEXT("Cool"))};
	FTessaryBiome& Cool = Profile->Biomes.AddDefaulted_GetRef();
	Cool.Name = FName(TEXT("Cool"));
	Cool.Temperature = 0.4f;
	// Cool must be filled in before this call, since growing the array can move its elements and
	// invalidate the earlier reference.
	FTessaryBiome& Warm = Profile->Biomes.AddDefaulted_GetRef();
	Warm.Name = FName(TEXT("Warm"));
	Warm.Temperature = 0.6f;
	const TArray<FIntVector> InCoolBiome = {FIntVector(3, 0, 0), FIntVector(1, 1, 0), FIntVector(4, 1, 0),
		FIntVector(0, 2, 0), FIntVector(2, 2, 0), FIntVector(0, 3, 0), FIntVector(1, 3, 0), FIntVector(2, 3, 0),
		FIntVector(3, 3, 0), FIntVector(4, 4, 0)};
	EXPECT_EQ(Evaluate(*Profile, 0.0, 0.0, 10000.0).Keys, InCoolBiome);
}

TEST_F(TerrainScatter, ListedBiomesGateByTheirWeight)
{
	// Temperature is 0 everywhere above the sea, so the cold biome has the whole weight.
	UTessaryTerrainProfile* Profile = MakeProfile(TerrainTestProfiles::MakeFlat(1000.0f), TerrainTestProfiles::MakeDenseRule());
	Profile->TemperatureDropPer100m = 1000.0f;
	Profile->BiomeBlend = 0.01f;
	FTessaryBiome& Cold = Profile->Biomes.AddDefaulted_GetRef();
	Cold.Name = FName(TEXT("Cold"));
	Cold.Temperature = 0.0f;
	FTessaryBiome& Hot = Profile->Biomes.AddDefaulted_GetRef();
	Hot.Name = FName(TEXT("Hot"));
	Hot.Temperature = 1.0f;

	const int32 Everywhere = Evaluate(*Profile, 0.0, 0.0).Keys.Num();
	ASSERT_GT(Everywhere, 20);
	struct FCase
	{
		TArray<FName> Biomes;
		int32 Expected;
	};
	// The weights of the listed biomes count together, so adding Hot to Cold changes nothing. A
	// name the profile does not have contributes no weight, and a list with only such names places
	// nothing.
	const FCase Cases[] = {
		{{FName(TEXT("Cold"))}, Everywhere},
		{{FName(TEXT("Hot"))}, 0},
		{{FName(TEXT("Hot")), FName(TEXT("Cold"))}, Everywhere},
		{{FName(TEXT("Swamp"))}, 0},
	};
	for (const FCase& Case : Cases)
	{
		Profile->Scatter[0].Biomes = Case.Biomes;
		EXPECT_EQ(Evaluate(*Profile, 0.0, 0.0).Keys.Num(), Case.Expected);
	}

	// Without profile biomes a rule's biome list does not filter.
	Profile->Biomes.Reset();
	// The same list placed nothing in the table above; with the profile's biomes gone it must
	// place everything again.
	Profile->Scatter[0].Biomes = {FName(TEXT("Hot"))};
	EXPECT_EQ(Evaluate(*Profile, 0.0, 0.0).Keys.Num(), Everywhere);
}
