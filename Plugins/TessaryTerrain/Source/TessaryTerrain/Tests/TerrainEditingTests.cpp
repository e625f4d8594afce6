/*
 * Tests how a terrain records edits and turns them into ground. A stroke or a ready-made edit
 * enters Edits, grows the last entry or adds one, raises EditVersion and stamps the chunks in
 * reach; AppliedEdits then holds the volume edits followed by the list, and EditsForChunk picks
 * from it what a build of one chunk uses. The tests on the TerrainEdits fixture read that
 * bookkeeping directly, in a world that has not begun play. The last two tests tick a running
 * world until its chunks settle, then compare the built meshes with the height query.
 */
#include "TerrainEditTestSupport.h"
#include "TerrainEditTestTypes.h"
#include "TerrainTestProfiles.h"
#include "TerrainTestWorld.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"
#include "TessaryTerrainVolume.h"

#include "Components/DrawSphereComponent.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace TerrainEditTest;

namespace
{
	class TerrainEdits : public FPlacedTerrainTest
	{
	protected:
		// Makes a stroke at a place given relative to the terrain, and returns whether the terrain
		// accepted it. EditTerrain takes world positions, so Placed is added here, and the stored
		// Center and TargetHeight should come back as LocalCenter and LocalZ. For example, LocalZ
		// 75 is sent as world height 175 and stored as 75.
		bool Stroke(const FVector2D& LocalCenter, float Radius, float Strength, ETessaryEditMode Mode = ETessaryEditMode::Raise,
			bool bClearScatter = false, float LocalZ = 0.0f)
		{
			const FVector At(Placed.X + LocalCenter.X, Placed.Y + LocalCenter.Y, Placed.Z + LocalZ);
			return Terrain->EditTerrain(At, Radius, Strength, Mode, bClearScatter);
		}
	};

	constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
	constexpr float Inf = std::numeric_limits<float>::infinity();
}

// Each case makes two strokes and expects one entry if the second continues the first, otherwise
// two. With a radius of 100 the limit on the distance of the centres lies between 20 and 31 units,
// and the limit on the difference of the radii lies between 10 and 11. A different mode or scatter
// flag keeps the strokes apart even at the same centre.
TEST_F(TerrainEdits, AStrokeThatContinuesTheLastEditGrowsItInsteadOfAddingOne)
{
	struct FCase
	{
		const char* Name;
		float FirstRadius;
		float SecondRadius;
		float Offset;
		ETessaryEditMode SecondMode;
		bool bSecondClears;
		int32 Entries;
	};
	const FCase Cases[] = {
		{"centres 20 apart", 100.0f, 100.0f, 20.0f, ETessaryEditMode::Raise, false, 1},
		{"centres 40 apart", 100.0f, 100.0f, 40.0f, ETessaryEditMode::Raise, false, 2},
		{"centres 31 apart", 100.0f, 100.0f, 31.0f, ETessaryEditMode::Raise, false, 2},
		{"radius 10 larger", 110.0f, 100.0f, 20.0f, ETessaryEditMode::Raise, false, 1},
		{"radius 11 larger", 111.0f, 100.0f, 20.0f, ETessaryEditMode::Raise, false, 2},
		{"another mode", 100.0f, 100.0f, 0.0f, ETessaryEditMode::Lower, false, 2},
		{"another scatter flag", 100.0f, 100.0f, 0.0f, ETessaryEditMode::Raise, true, 2},
	};
	for (const FCase& Case : Cases)
	{
		// The list must be empty here, or the first stroke could grow the entry left by the case
		// before.
		Terrain->ClearEdits();
		ASSERT_TRUE(Stroke(FVector2D(0.0f, 0.0f), Case.FirstRadius, 40.0f, ETessaryEditMode::Raise, false, 75.0f)) << Case.Name;
		// The second stroke comes with a height of 300 instead of 75, so a merge that took over
		// the newer target would show in the check of TargetHeight.
		ASSERT_TRUE(Stroke(FVector2D(Case.Offset, 0.0f), Case.SecondRadius, 25.0f, Case.SecondMode, Case.bSecondClears, 300.0f))
			<< Case.Name;
		// Asserted rather than expected, because the lines below index the list.
		ASSERT_EQ(Terrain->Edits.Num(), Case.Entries) << Case.Name;
		EXPECT_EQ(Terrain->AppliedEditCount, Case.Entries) << Case.Name;
		const FTessaryTerrainEdit& First = Terrain->Edits[0];
		// A merge adds the strengths, 40 + 25 = 65, while a separate second entry leaves the first
		// at 40.
		EXPECT_EQ(First.Strength, Case.Entries == 1 ? 65.0f : 40.0f) << Case.Name;
		// A grown edit keeps its place, size and target.
		EXPECT_EQ(First.Center, FVector2D(0.0f, 0.0f)) << Case.Name;
		EXPECT_EQ(First.Radius, Case.FirstRadius) << Case.Name;
		EXPECT_EQ(First.TargetHeight, 75.0f) << Case.Name;
	}
}

TEST_F(TerrainEdits, OnlyTheLastEditGrowsFlattenUpToFullStrengthAndRaiseWithoutLimit)
{
	// Alternating between two places never merges: each stroke is compared with the last entry only.
	for (int32 Repeat = 0; Repeat < 3; ++Repeat)
	{
		// The two places are 4000 apart with a radius of 500, so neither stroke continues the
		// other, and three rounds leave 3 * 2 = 6 entries although only two places were touched.
		ASSERT_TRUE(Stroke(FVector2D(0.0f, 0.0f), 500.0f, 0.3f, ETessaryEditMode::Flatten));
		ASSERT_TRUE(Stroke(FVector2D(4000.0f, 0.0f), 500.0f, 0.3f, ETessaryEditMode::Flatten));
	}
	EXPECT_EQ(Terrain->Edits.Num(), 6);

	Terrain->ClearEdits();
	// Ten strokes of 0.3 would sum to about 3, but the merged flatten strength stops at exactly 1.
	for (int32 Repeat = 0; Repeat < 5; ++Repeat)
	{
		ASSERT_TRUE(Stroke(FVector2D(0.0f, 0.0f), 500.0f, 0.3f, ETessaryEditMode::Flatten));
		ASSERT_TRUE(Stroke(FVector2D(0.0f, 0.0f), 500.0f, 0.3f, ETessaryEditMode::Flatten));
	}
	for (int32 Repeat = 0; Repeat < 5; ++Repeat)
	{
		// The first of these differs from the flatten entry in mode and place and so opens a
		// second entry; the other four grow it to 5 * 300 = 1500, as raising has no upper cap.
		ASSERT_TRUE(Stroke(FVector2D(0.0f, 4000.0f), 500.0f, 300.0f));
	}
	ASSERT_EQ(Terrain->Edits.Num(), 2);
	EXPECT_EQ(Terrain->Edits[0].Strength, 1.0f);
	EXPECT_EQ(Terrain->Edits[1].Strength, 1500.0f);
}

// A merged flatten strength is the smaller of 1 and the sum, with no lower bound: -5 + 0.5 stays
// at -4.5 instead of being lifted to 0, and 3 + 0.25 drops to 1. The strengths are exact in
// binary, which is why the results can be compared for equality.
TEST_F(TerrainEdits, AFlattenStrokeGrowsTheLastEditUpToOneWithoutRaisingWhatLiesBelowZero)
{
	// AddEdit stores any strength; a merged stroke only caps the sum.
	struct FCase
	{
		const char* Name;
		float Stored;
		float Stroke;
		float Grown;
	};
	const FCase Cases[] = {
		{"below zero", -5.0f, 0.5f, -4.5f},
		{"sum above one", 0.75f, 0.5f, 1.0f},
		{"stored above one", 3.0f, 0.25f, 1.0f},
		{"sum inside", 0.25f, 0.5f, 0.75f},
	};
	for (const FCase& Case : Cases)
	{
		Terrain->ClearEdits();
		// AddEdit is used to store the start value because a stroke would clamp a flatten strength
		// such as -5 or 3 before it reached the list.
		ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(0.0f, 0.0f), 500.0f, Case.Stored, ETessaryEditMode::Flatten))) << Case.Name;
		ASSERT_TRUE(Stroke(FVector2D(10.0f, 0.0f), 500.0f, Case.Stroke, ETessaryEditMode::Flatten)) << Case.Name;
		ASSERT_EQ(Terrain->Edits.Num(), 1) << Case.Name;
		EXPECT_EQ(Terrain->Edits[0].Strength, Case.Grown) << Case.Name;
	}
}

TEST_F(TerrainEdits, StampingFindsChunksByTheSingleReciprocalRuleOfEveryChunkKey)
{
	// Chunks of 1000 and a margin of 200: the bound 1999.99988 is chunk 1 by exact division, but chunk 2 by the
	// reciprocal of the size, as the streaming and the queries key that point.
	Terrain->ChunkSize = 1000.0f;
	// The largest float below 1800. Adding the margin of 100 + 1000 / 10 = 200 gives the upper
	// bound that lies just under the border of chunk 2.
	const float JustBelow = std::nextafter(1800.0f, 0.0f);
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(JustBelow, 500.0f), 100.0f, 10.0f)));
	// FindRef gives 0 for a key that is not in the map, and the version is above 0 after an
	// accepted edit, so equality also proves that the chunk was stamped.
	EXPECT_EQ(Terrain->ChunkEditVersions.FindRef(FIntPoint(2, 0)), Terrain->EditVersion);
	EXPECT_EQ(Terrain->ChunkEditVersions.FindRef(FIntPoint(1, 0)), Terrain->EditVersion);
	// The lower bound in X is just under 1600, which is chunk 1, and Y runs from 300 to 700, which
	// is row 0. Chunk column 0 and row 1 must therefore stay without a stamp.
	EXPECT_FALSE(Terrain->ChunkEditVersions.Contains(FIntPoint(0, 0)));
	EXPECT_FALSE(Terrain->ChunkEditVersions.Contains(FIntPoint(1, 1)));
}

TEST_F(TerrainEdits, StrokesAreStoredTerrainLocalWithARadiusFloorAndFlattenStrengthInZeroToOne)
{
	// The radius of 3 is lifted to the floor of 10, whereas a strength of 250 passes unchanged
	// because only flatten strengths are clamped. The height is stored as the target in Lower mode
	// too.
	ASSERT_TRUE(Stroke(FVector2D(500.0f, 700.0f), 3.0f, 250.0f, ETessaryEditMode::Lower, true, 200.0f));
	ASSERT_TRUE(Stroke(FVector2D(9000.0f, 0.0f), 800.0f, 5.0f, ETessaryEditMode::Flatten, false, -40.0f));
	// Clamped to 0, yet still accepted and stored as an entry of its own.
	ASSERT_TRUE(Stroke(FVector2D(-9000.0f, 0.0f), 800.0f, -2.0f, ETessaryEditMode::Flatten));
	ASSERT_EQ(Terrain->Edits.Num(), 3);
	const FTessaryTerrainEdit& Small = Terrain->Edits[0];
	EXPECT_EQ(Small.Center, FVector2D(500.0f, 700.0f));
	EXPECT_EQ(Small.Radius, 10.0f);
	EXPECT_EQ(Small.Strength, 250.0f);
	EXPECT_EQ(Small.Mode, ETessaryEditMode::Lower);
	EXPECT_EQ(Small.TargetHeight, 200.0f);
	EXPECT_TRUE(Small.bClearScatter);
	EXPECT_EQ(Terrain->Edits[1].Strength, 1.0f);
	EXPECT_EQ(Terrain->Edits[1].TargetHeight, -40.0f);
	EXPECT_EQ(Terrain->Edits[2].Strength, 0.0f);

	// AddEdit takes the edit exactly as given.
	const FTessaryTerrainEdit Given = MakeEdit(FVector2D(-3.0f, 4.0f), 3.0f, 7.0f, ETessaryEditMode::Flatten, 12.0f);
	ASSERT_TRUE(Terrain->AddEdit(Given));
	EXPECT_EQ(Terrain->Edits.Last().Radius, 3.0f);
	EXPECT_EQ(Terrain->Edits.Last().Strength, 7.0f);
	EXPECT_EQ(Terrain->AppliedEditCount, 4);
	// Three strokes and one AddEdit, with one report for each.
	EXPECT_EQ(Listener->EditedCount, 4);
}

// The limit applies to new entries only. A stroke that continues the last entry needs no room, so
// the test for a merge has to come before the refusal of a full list.
TEST_F(TerrainEdits, AFullListRefusesNewEditsButStillGrowsItsLastOne)
{
	Terrain->MaxEdits = 2;
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(0.0f, 0.0f), 100.0f, 10.0f)));
	ASSERT_TRUE(Stroke(FVector2D(5000.0f, 0.0f), 100.0f, 10.0f));
	const int32 VersionWhenFull = Terrain->EditVersion;
	EXPECT_FALSE(Terrain->AddEdit(MakeEdit(FVector2D(0.0f, 0.0f), 100.0f, 10.0f)));
	EXPECT_FALSE(Stroke(FVector2D(-5000.0f, 0.0f), 100.0f, 10.0f));
	// A refused edit must leave no trace: a raised version or an event would announce a change
	// that did not happen.
	EXPECT_EQ(Terrain->EditVersion, VersionWhenFull);
	EXPECT_EQ(Listener->EditedCount, 2);

	// Only 10 units from the last centre at 5000, so it merges: the strength becomes 10 + 10 = 20,
	// the count stays at 2, and the version and the event count each go up by one.
	EXPECT_TRUE(Stroke(FVector2D(5010.0f, 0.0f), 100.0f, 10.0f));
	ASSERT_EQ(Terrain->Edits.Num(), 2);
	EXPECT_EQ(Terrain->Edits[1].Strength, 20.0f);
	EXPECT_EQ(Terrain->EditVersion, VersionWhenFull + 1);
	EXPECT_EQ(Listener->EditedCount, 3);
}

TEST_F(TerrainEdits, EditsWithANonFiniteNumberAreRefusedBeforeTheyReachTheListOrTheChunks)
{
	// The strength is finite by itself but close to the top of the float range, so that the last
	// of the strokes below can overflow it: 3.0e38 + 3.0e38 is infinite as a float.
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(0.0f, 0.0f), 100.0f, 3.0e38f)));
	const TArray<FTessaryTerrainEdit> Before = Terrain->Edits;
	const TMap<FIntPoint, int32> StampsBefore = Terrain->ChunkEditVersions;
	const int32 VersionBefore = Terrain->EditVersion;

	struct FBadEdit
	{
		const char* Name;
		FTessaryTerrainEdit Edit;
	};
	const FBadEdit BadEdits[] = {
		{"centre X", MakeEdit(FVector2D(NaN, 0.0f), 100.0f, 10.0f)},
		{"centre Y", MakeEdit(FVector2D(0.0f, -Inf), 100.0f, 10.0f)},
		{"radius", MakeEdit(FVector2D(0.0f, 0.0f), NaN, 10.0f)},
		{"infinite radius", MakeEdit(FVector2D(0.0f, 0.0f), Inf, 10.0f)},
		{"strength", MakeEdit(FVector2D(0.0f, 0.0f), 100.0f, NaN)},
		{"target height", MakeEdit(FVector2D(0.0f, 0.0f), 100.0f, 1.0f, ETessaryEditMode::Flatten, NaN)},
	};
	for (const FBadEdit& Bad : BadEdits)
	{
		EXPECT_FALSE(Terrain->AddEdit(Bad.Edit)) << Bad.Name;
	}

	struct FBadStroke
	{
		const char* Name;
		FVector At;
		float Radius;
		float Strength;
		ETessaryEditMode Mode;
	};
	// The floor of the radius and the clamp of flatten strengths would turn a NaN into an ordinary number.
	const FBadStroke BadStrokes[] = {
		{"location X", FVector(NaN, 0.0f, 0.0f), 100.0f, 10.0f, ETessaryEditMode::Raise},
		{"location Y", FVector(0.0f, Inf, 0.0f), 100.0f, 10.0f, ETessaryEditMode::Raise},
		{"location Z", FVector(0.0f, 0.0f, NaN), 100.0f, 1.0f, ETessaryEditMode::Flatten},
		{"radius", FVector(0.0f, 0.0f, 0.0f), NaN, 10.0f, ETessaryEditMode::Raise},
		{"flatten strength", FVector(0.0f, 0.0f, 0.0f), 100.0f, NaN, ETessaryEditMode::Flatten},
		{"strength", FVector(0.0f, 0.0f, 0.0f), 100.0f, -Inf, ETessaryEditMode::Lower},
		// Grows the last edit's strength past the float range.
		{"grown strength", Placed, 100.0f, 3.0e38f, ETessaryEditMode::Raise},
	};
	// EditTerrain is called directly since these positions are world positions. The world origin
	// is (-1000, 500) relative to the terrain, too far from the stored edit for a merge, so those
	// cases test the stroke's own numbers. Only the case at Placed reaches the stored edit and
	// tests the sum.
	for (const FBadStroke& Bad : BadStrokes)
	{
		EXPECT_FALSE(Terrain->EditTerrain(Bad.At, Bad.Radius, Bad.Strength, Bad.Mode, false)) << Bad.Name;
	}

	// Stamping, which a client runs on what it receives, passes over such an edit as well.
	for (const FBadEdit& Bad : BadEdits)
	{
		Terrain->MarkEditDirty(Bad.Edit);
	}

	// Nothing may have moved after all these calls: not the list, the strength, the version, the
	// stamps, the applied edits or the event count, which still stands at the one good edit.
	ASSERT_EQ(Terrain->Edits.Num(), Before.Num());
	EXPECT_EQ(Terrain->Edits[0].Strength, Before[0].Strength);
	EXPECT_EQ(Terrain->EditVersion, VersionBefore);
	EXPECT_EQ(Terrain->ChunkEditVersions.Num(), StampsBefore.Num());
	EXPECT_EQ(Terrain->AppliedEdits.Num(), 1);
	EXPECT_EQ(Listener->EditedCount, 1);
}

// Adding, stroking and clearing all do nothing once the actor's role is not authority, so a
// client's list changes only through what it receives.
TEST_F(TerrainEdits, WithoutAuthorityTheEditListStaysAsReceived)
{
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(0.0f, 0.0f), 100.0f, 10.0f)));
	Terrain->SetRole(ROLE_SimulatedProxy);
	EXPECT_FALSE(Terrain->AddEdit(MakeEdit(FVector2D(0.0f, 0.0f), 100.0f, 10.0f)));
	// With authority this stroke would merge with the stored edit and make its strength 20, so the
	// 10 checked below shows that growing is refused as well as adding.
	EXPECT_FALSE(Stroke(FVector2D(0.0f, 0.0f), 100.0f, 10.0f));
	Terrain->ClearEdits();
	EXPECT_EQ(Terrain->Edits.Num(), 1);
	EXPECT_EQ(Terrain->Edits[0].Strength, 10.0f);
	EXPECT_EQ(Terrain->EditVersion, 1);
	EXPECT_EQ(Listener->EditedCount, 1);
	Terrain->SetRole(ROLE_Authority);
}

// Clearing steps the version once for each removed edit, in list order, but reports a single
// event. Three adds end at version 3, the three cleared areas get 4, 5 and 6, and the event count
// becomes 3 + 1 = 4.
TEST_F(TerrainEdits, ClearingStampsTheAreaOfEveryEditWithAVersionOfItsOwn)
{
	Terrain->ChunkSize = 1000.0f;
	// Radius 100 plus a margin of 100 spans 300 to 700 inside a chunk of 1000, so each of the
	// three edits stamps one chunk and the versions cannot overwrite one another.
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(500.0f, 500.0f), 100.0f, 10.0f)));
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(5500.0f, 500.0f), 100.0f, 10.0f)));
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(500.0f, 9500.0f), 100.0f, 10.0f)));
	ASSERT_EQ(Terrain->EditVersion, 3);
	Terrain->ClearEdits();
	EXPECT_EQ(Terrain->EditVersion, 6);
	EXPECT_TRUE(Terrain->Edits.IsEmpty());
	EXPECT_TRUE(Terrain->AppliedEdits.IsEmpty());
	EXPECT_EQ(Terrain->AppliedEditCount, 0);
	EXPECT_EQ(Listener->EditedCount, 4);
	EXPECT_EQ(Terrain->ChunkEditVersions.FindRef(FIntPoint(0, 0)), 4);
	EXPECT_EQ(Terrain->ChunkEditVersions.FindRef(FIntPoint(5, 0)), 5);
	EXPECT_EQ(Terrain->ChunkEditVersions.FindRef(FIntPoint(0, 9)), 6);
}

// In the first case the reach is 720 + 1280 = 2000, which from -2000 ends exactly at 0 and does
// not touch chunk 0; a radius of 721 goes one unit past and does. The negative radius counts as
// 10, so the reach is 1290 and ends at -1285 + 1290 = 5, just inside chunk 0.
TEST_F(TerrainEdits, AnEditReachesTheChunksWithinItsRadiusAndATenthOfAChunk)
{
	// Chunks of 12800: the margin is the radius + 1280, and the box test is strict on every side.
	struct FCase
	{
		const char* Name;
		FTessaryTerrainEdit Edit;
		TArray<FIntPoint> Reached;
		TArray<FIntPoint> NotReached;
	};
	const FCase Cases[] = {
		{"margin ends on the border", MakeEdit(FVector2D(-2000.0f, 6400.0f), 720.0f, 10.0f), {FIntPoint(-1, 0)},
			{FIntPoint(0, 0)}},
		{"margin crosses the border", MakeEdit(FVector2D(-2000.0f, 6400.0f), 721.0f, 10.0f), {FIntPoint(-1, 0), FIntPoint(0, 0)},
			{FIntPoint(1, 0)}},
		{"centred on a corner", MakeEdit(FVector2D(12800.0f, 0.0f), 100.0f, 10.0f),
			{FIntPoint(0, 0), FIntPoint(1, 0), FIntPoint(0, -1), FIntPoint(1, -1)}, {FIntPoint(2, 0), FIntPoint(0, 1)}},
		// Heights change over at least 10 units, so a smaller or negative stored radius still reaches that far.
		{"negative radius", MakeEdit(FVector2D(-1285.0f, 6400.0f), -5000.0f, 10.0f), {FIntPoint(-1, 0), FIntPoint(0, 0)},
			{FIntPoint(1, 0)}},
	};
	for (const FCase& Case : Cases)
	{
		// The list, the count and the stamps start empty for each case, so that the stamps found
		// below come from this case's edit alone. EditVersion goes on counting, hence the
		// comparison with its current value instead of 1.
		Terrain->Edits.Reset();
		Terrain->ChunkEditVersions.Empty();
		Terrain->AppliedEditCount = 0;
		ASSERT_TRUE(Terrain->AddEdit(Case.Edit)) << Case.Name;
		for (const FIntPoint& Key : Case.Reached)
		{
			EXPECT_EQ(Terrain->EditsForChunk(Key).Num(), 1) << Case.Name << " " << Key.X << "," << Key.Y;
			EXPECT_EQ(Terrain->ChunkEditVersions.FindRef(Key), Terrain->EditVersion) << Case.Name << " " << Key.X << "," << Key.Y;
		}
		for (const FIntPoint& Key : Case.NotReached)
		{
			// Only the edits given to a build are checked here. A stamp on one chunk too many
			// merely costs a rebuild, whereas a missing one would leave old ground on show.
			EXPECT_TRUE(Terrain->EditsForChunk(Key).IsEmpty()) << Case.Name << " " << Key.X << "," << Key.Y;
		}
		// Stamping never misses a chunk that a build would give the edit to.
		for (int32 Y = -3; Y <= 3; ++Y)
		{
			for (int32 X = -3; X <= 3; ++X)
			{
				if (Terrain->EditsForChunk(FIntPoint(X, Y)).Num() > 0)
				{
					// The check runs one way only: a chunk that gets the edit must have a stamp,
					// but a stamped chunk need not get the edit.
					EXPECT_TRUE(Terrain->ChunkEditVersions.Contains(FIntPoint(X, Y))) << Case.Name << " " << X << "," << Y;
				}
			}
		}
	}
}

// The order decides the ground: a flatten at full strength sets the height at its centre to the
// target, so a raise applied before it would be lost there.
TEST_F(TerrainEdits, BuildsApplyTheVolumeEditsFirstThenTheEditsInOrder)
{
	Terrain->ChunkSize = 1000.0f;
	// Put straight into VolumeEdits, without a volume actor. The AddEdit calls that follow bring
	// it into AppliedEdits, which then holds 1 + 3 = 4 entries.
	Terrain->VolumeEdits.Add(MakeEdit(FVector2D(100.0f, 100.0f), 300.0f, 1.0f, ETessaryEditMode::Flatten, 50.0f));
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(200.0f, 100.0f), 300.0f, 40.0f)));
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(8000.0f, 100.0f), 300.0f, 40.0f)));
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(300.0f, 100.0f), 300.0f, 40.0f, ETessaryEditMode::Lower)));
	ASSERT_EQ(Terrain->AppliedEdits.Num(), 4);
	EXPECT_EQ(Terrain->AppliedEdits[0].Mode, ETessaryEditMode::Flatten);
	const TArray<FTessaryTerrainEdit> Touching = Terrain->EditsForChunk(FIntPoint(0, 0));
	// The edit at X 8000 reaches only 300 + 100 = 400 units and misses chunk (0, 0). The others
	// keep their order, so the indices below can name them.
	ASSERT_EQ(Touching.Num(), 3);
	EXPECT_EQ(Touching[0].Mode, ETessaryEditMode::Flatten);
	EXPECT_EQ(Touching[1].Center.X, 200.0f);
	EXPECT_EQ(Touching[2].Center.X, 300.0f);
}

// A volume that follows the terrain is first moved onto the ground and only then turned into an
// edit, so its target is the new height and not the one it was spawned at. Its numbers go through
// other rules than a stroke's: flatten strength is clamped, but the radius has no floor.
TEST_F(TerrainEdits, VolumesBecomeEditsOfTheirOwnAfterFollowingTheGroundAboveTheSea)
{
	Terrain->Profile = TerrainTestProfiles::MakeFlat(-500.0f);
	ATessaryTerrainVolume* Submerged = World->SpawnActor<ATessaryTerrainVolume>(Placed + FVector(300.0f, 200.0f, 9000.0f), FRotator::ZeroRotator);
	Submerged->Strength = 3.0f;
	ATessaryTerrainVolume* Fixed = World->SpawnActor<ATessaryTerrainVolume>(Placed + FVector(-4000.0f, 0.0f, 70.0f), FRotator::ZeroRotator);
	Fixed->bFollowTerrain = false;
	Fixed->Mode = ETessaryEditMode::Raise;
	Fixed->Strength = 3.0f;
	Fixed->Radius = 3.0f;
	Fixed->bClearScatter = false;
	// A destroyed volume must not be gathered, which the count of 2 below confirms.
	ATessaryTerrainVolume* Gone = World->SpawnActor<ATessaryTerrainVolume>(Placed, FRotator::ZeroRotator);
	Gone->Destroy();
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(0.0f, 0.0f), 100.0f, 10.0f)));
	const int32 VersionBefore = Terrain->EditVersion;
	const int32 EditedBefore = Listener->EditedCount;

	Terrain->GatherVolumeEdits();

	// Ground below the sea puts the volume just above the water.
	EXPECT_EQ(Submerged->GetActorLocation(), Placed + FVector(300.0f, 200.0f, 50.0f));
	EXPECT_EQ(Fixed->GetActorLocation(), Placed + FVector(-4000.0f, 0.0f, 70.0f));
	ASSERT_EQ(Terrain->VolumeEdits.Num(), 2);
	const FTessaryTerrainEdit& Flatten = Terrain->VolumeEdits[0];
	EXPECT_EQ(Flatten.Center, FVector2D(300.0f, 200.0f));
	EXPECT_EQ(Flatten.Radius, 2500.0f);
	// The strength of 3 is cut to 1 because this volume flattens; the raising volume below keeps
	// its 3.
	EXPECT_EQ(Flatten.Strength, 1.0f);
	EXPECT_EQ(Flatten.Mode, ETessaryEditMode::Flatten);
	EXPECT_EQ(Flatten.TargetHeight, 50.0f);
	EXPECT_TRUE(Flatten.bClearScatter);
	const FTessaryTerrainEdit& Raise = Terrain->VolumeEdits[1];
	EXPECT_EQ(Raise.Radius, 3.0f);
	EXPECT_EQ(Raise.Strength, 3.0f);
	EXPECT_EQ(Raise.TargetHeight, 70.0f);
	EXPECT_FALSE(Raise.bClearScatter);

	// Volume edits come first; gathering neither stamps chunks nor reports an edit.
	ASSERT_EQ(Terrain->AppliedEdits.Num(), 3);
	// The two volume edits take the indices 0 and 1, so the edit added by AddEdit, with strength
	// 10, has moved to index 2.
	EXPECT_EQ(Terrain->AppliedEdits[2].Strength, 10.0f);
	EXPECT_EQ(Terrain->EditVersion, VersionBefore);
	EXPECT_EQ(Listener->EditedCount, EditedBefore);
	EXPECT_EQ(Terrain->Edits.Num(), 1);
}

TEST_F(TerrainEdits, AVolumeIsAHiddenSphereWithoutCollisionThatFlattensByDefault)
{
	// The class defaults are enough here; no volume has to be spawned.
	const ATessaryTerrainVolume* Volume = GetDefault<ATessaryTerrainVolume>();
	EXPECT_EQ(Volume->Mode, ETessaryEditMode::Flatten);
	EXPECT_EQ(Volume->Radius, 2500.0f);
	EXPECT_EQ(Volume->Strength, 1.0f);
	EXPECT_TRUE(Volume->bClearScatter);
	EXPECT_TRUE(Volume->bFollowTerrain);
	const UDrawSphereComponent* Shape = Cast<UDrawSphereComponent>(Volume->GetRootComponent());
	ASSERT_NE(Shape, nullptr);
	EXPECT_EQ(Shape->GetUnscaledSphereRadius(), 2500.0f);
	EXPECT_EQ(Shape->ShapeColor, FColor(120, 220, 140, 255));
	EXPECT_TRUE(Shape->bHiddenInGame);
	EXPECT_EQ(Shape->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_EQ(Shape->Mobility, EComponentMobility::Movable);
}

namespace
{
	using TerrainTestWorld::FTerrainWorld;

	// The chunks a frame applied, each once.
	TSet<FIntPoint> Applied(const UTerrainEditTestListener& Listener)
	{
		return TSet<FIntPoint>(Listener.AppliedChunks);
	}
}

// Runs an edit through the whole path, from the stroke over the stamps to rebuilt meshes, and back
// again by clearing. Chunks outside the edit's reach must not be applied again, and the ground
// must return to exactly the generated height.
TEST_F(FTerrainProfileTest, AnEditAndItsClearingRebuildOnlyTheChunksTheyTouch)
{
	FTerrainWorld Game(FVector(500.0f, 500.0f, 0.0f));
	Game.TickUntilSettled();
	UTerrainEditTestListener* Listener = NewObject<UTerrainEditTestListener>();
	// Nothing else that the garbage collector follows holds the listener, so it is rooted while
	// the world ticks. It starts to listen only after the first chunks have settled, so their
	// loading is not counted.
	Listener->AddToRoot();
	Listener->Listen(*Game.Terrain);
	const int32 Loaded = Game.Terrain->GetLoadedChunkCount();
	// Far more chunks than the two that get touched must be loaded, or a rebuild of everything
	// would pass unnoticed.
	ASSERT_GT(Loaded, 9);
	const FVector Centre = TerrainTestWorld::TerrainOrigin + FVector(1000.0f, 500.0f, 0.0f);
	const float Generated = Game.Terrain->GetHeightAt(Centre);

	// On the border of chunks (0, 0) and (1, 0); radius and margin stay inside their row.
	ASSERT_TRUE(Game.Terrain->EditTerrain(Centre, 200.0f, 300.0f, ETessaryEditMode::Raise, false));
	// The reach is 200 + 100 = 300 units: X 700 to 1300 crosses the border at 1000, and Y 200 to
	// 800 stays in row 0, which makes two stamps.
	EXPECT_EQ(Game.Terrain->ChunkEditVersions.Num(), 2);
	Game.TickUntilSettled();
	const TSet<FIntPoint> Touched = {FIntPoint(0, 0), FIntPoint(1, 0)};
	EXPECT_EQ(Applied(*Listener).Num(), 2);
	EXPECT_TRUE(Applied(*Listener).Includes(Touched));
	EXPECT_EQ(Game.Terrain->GetLoadedChunkCount(), Loaded);
	EXPECT_GT(Game.Terrain->GetHeightAt(Centre), Generated + 250.0f);
	EXPECT_TRUE(ChunksMatchHeightQuery(*Game.Terrain, *Game.Terrain));

	// Forgets the chunks applied for the edit, so that the counts below belong to the clearing
	// alone.
	Listener->AppliedChunks.Reset();
	Game.Terrain->ClearEdits();
	Game.TickUntilSettled();
	EXPECT_EQ(Applied(*Listener).Num(), 2);
	EXPECT_TRUE(Applied(*Listener).Includes(Touched));
	EXPECT_EQ(Game.Terrain->GetHeightAt(Centre), Generated);
	EXPECT_TRUE(ChunksMatchHeightQuery(*Game.Terrain, *Game.Terrain));
	Listener->RemoveFromRoot();
}

// Covers volumes in a running world: they are gathered before the first chunks are built and again
// on each Regenerate, but moving one does not change the ground by itself.
TEST_F(FTerrainProfileTest, VolumeEditsShapeTheGroundFromTheFirstBuildAndFollowEveryRegeneration)
{
	ATessaryTerrainVolume* Volume = nullptr;
	// The volume is spawned in the callback because it has to exist before the terrain builds its
	// first chunks.
	FTerrainWorld Game(FVector(500.0f, 500.0f, 0.0f), APawn::StaticClass(), [&Volume](ATessaryTerrain& Terrain) {
		Volume = Terrain.GetWorld()->SpawnActor<ATessaryTerrainVolume>(
			TerrainTestWorld::TerrainOrigin + FVector(700.0f, 300.0f, 5000.0f), FRotator::ZeroRotator);
		Volume->Radius = 400.0f;
	});
	const UTessaryTerrainProfile* Profile = Game.Terrain->Profile;
	// The profile alone gives the generated height without edits, which is what the volume has to
	// follow. If the ground were lower than 50 above the sea level, that height would be expected
	// instead.
	const float Ground = Profile->EvaluateHeight(700.0, 300.0, Game.Terrain->Seed);
	const float Expected = TerrainTestWorld::TerrainOrigin.Z + FMath::Max(Profile->SeaLevel + 50.0f, Ground);
	// A move goes by the offset from the old place, so the new place is exact only to float rounding.
	EXPECT_NEAR(Volume->GetActorLocation().Z, Expected, 0.01f);
	// The chunks built before the first frame already have the flattened ground.
	EXPECT_TRUE(ChunksMatchHeightQuery(*Game.Terrain, *Game.Terrain));
	EXPECT_NEAR(Game.Terrain->GetHeightAt(Volume->GetActorLocation()), Expected, 0.01f);

	// A moved volume counts from the next regeneration on, on the ground of the new place.
	Volume->SetActorLocation(TerrainTestWorld::TerrainOrigin + FVector(-600.0f, 200.0f, 0.0f));
	Game.Terrain->Regenerate();
	// Still one entry: gathering replaces the earlier volume edits, so the flattened ground at the
	// old place does not stay behind.
	ASSERT_EQ(Game.Terrain->VolumeEdits.Num(), 1);
	EXPECT_EQ(Game.Terrain->VolumeEdits[0].Center, FVector2D(-600.0f, 200.0f));
	Game.TickUntilSettled();
	EXPECT_TRUE(ChunksMatchHeightQuery(*Game.Terrain, *Game.Terrain));
	EXPECT_NEAR(Game.Terrain->GetHeightAt(Volume->GetActorLocation()), Volume->GetActorLocation().Z, 0.01f);
}
