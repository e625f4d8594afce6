/*
 * Checks what a new seed, a new profile or a plain regenerate does to a streamed terrain, and what
 * the end of play leaves behind. The main test is a table: each case settles a fresh world, gives
 * it edits and a removed scatter key, performs one action as host or client, and compares the
 * state before any further tick. Only then does it let the world stream again. Clearing the edits
 * and discarding the chunks are judged separately, because an action can do the second without the
 * first.
 */
#include "TerrainTestProfiles.h"
#include "TerrainTestWorld.h"
#include "TessaryTerrain.h"

#include "ProceduralMeshComponent.h"

#include <gtest/gtest.h>

using namespace TerrainTestWorld;

namespace
{
	const FIntVector RemovedKey(3, -4, 0);

	// A streamed world that has edits and removed scatter, so that a regeneration shows what it clears.
	void GiveIdentity(ATessaryTerrain& Terrain)
	{
		FTessaryTerrainEdit Edit;
		Edit.Center = FVector2D(200.0f, 300.0f);
		Edit.Mode = ETessaryEditMode::Raise;
		Terrain.Edits = {Edit, Edit};
		Terrain.AppliedEditCount = 2;
		// Has to follow the two assignments above, so that Edits, AppliedEditCount and
		// AppliedEdits all stand at two before a case acts.
		Terrain.RefreshAppliedEdits();
		Terrain.RemovedKeys.Empty();
		Terrain.RemovedKeys.Add(RemovedKey);
		Terrain.RebuildRemovedList();
	}

	// One action and the state it must leave. bClears covers the edits and the removed scatter
	// together, and bRegenerates covers the generation count and the loaded chunks.
	struct FRegenerationCase
	{
		const char* Name;
		bool bAuthority;
		// Other is passed in because each case creates its own second profile after the table has
		// been built.
		TFunction<void(ATessaryTerrain&, UTessaryTerrainProfile* Other)> Act;
		bool bClears;
		bool bRegenerates;
		int32 SeedAfter;
		bool bOtherProfileAfter;
	};
}

using TerrainRegeneration = FTerrainProfileTest;

TEST_F(TerrainRegeneration, EachTriggerClearsWhatItsRuleSaysAndRebuildsEverything)
{
	constexpr int32 Start = 1337;
	// With authority, a seed or profile that differs from the current one clears, and a null
	// profile keeps the current one. Without authority nothing is cleared: SetSeed still
	// regenerates the local copy, but SetSeedAndProfile is ignored altogether.
	const FRegenerationCase Cases[] = {
		{"new seed", true, [](ATessaryTerrain& T, UTessaryTerrainProfile*) { T.SetSeed(42); }, true, true, 42, false},
		{"same seed", true, [](ATessaryTerrain& T, UTessaryTerrainProfile*) { T.SetSeed(Start); }, false, true, Start, false},
		{"client's own seed", false, [](ATessaryTerrain& T, UTessaryTerrainProfile*) { T.SetSeed(42); }, false, true, 42, false},
		{"new profile, same seed", true, [](ATessaryTerrain& T, UTessaryTerrainProfile* P) { T.SetSeedAndProfile(Start, P); },
			true, true, Start, true},
		{"new seed, no profile", true, [](ATessaryTerrain& T, UTessaryTerrainProfile*) { T.SetSeedAndProfile(7, nullptr); },
			true, true, 7, false},
		{"same seed and profile", true, [](ATessaryTerrain& T, UTessaryTerrainProfile*) { T.SetSeedAndProfile(Start, T.Profile); },
			false, true, Start, false},
		{"seed and profile on a client", false, [](ATessaryTerrain& T, UTessaryTerrainProfile* P) { T.SetSeedAndProfile(9, P); },
			false, false, Start, false},
		{"regenerate", true, [](ATessaryTerrain& T, UTessaryTerrainProfile*) { T.Regenerate(); }, false, true, Start, false},
		{"regenerate on a client", false, [](ATessaryTerrain& T, UTessaryTerrainProfile*) { T.Regenerate(); }, false, true, Start, false},
	};
	for (const FRegenerationCase& Case : Cases)
	{
		FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
		ATessaryTerrain& Terrain = *Game.Terrain;
		UTessaryTerrainProfile* Hills = Terrain.Profile;
		UTessaryTerrainProfile* Other = TerrainTestProfiles::MakeHillsWithBiomes();
		Game.TickUntilSettled();
		Game.Tick();
		ASSERT_TRUE(Terrain.IsWorldReady()) << Case.Name;
		GiveIdentity(Terrain);
		// The role changes only after the world has settled and holds its edits, so it affects the
		// action under test and not the preparation.
		Terrain.SetRole(Case.bAuthority ? ROLE_Authority : ROLE_SimulatedProxy);
		const int32 Generation = Terrain.Generation;
		const int32 Loaded = Terrain.GetLoadedChunkCount();

		Case.Act(Terrain, Other);

		EXPECT_EQ(Terrain.Seed, Case.SeedAfter) << Case.Name;
		EXPECT_EQ(Terrain.Profile, Case.bOtherProfileAfter ? Other : Hills) << Case.Name;
		EXPECT_EQ(Terrain.Edits.Num(), Case.bClears ? 0 : 2) << Case.Name;
		EXPECT_EQ(Terrain.AppliedEditCount, Case.bClears ? 0 : 2) << Case.Name;
		EXPECT_EQ(Terrain.AppliedEdits.Num(), Case.bClears ? 0 : 2) << Case.Name;
		EXPECT_EQ(Terrain.RemovedKeys.Contains(RemovedKey), !Case.bClears) << Case.Name;
		EXPECT_EQ(Terrain.GetRemovedScatterCount(), Case.bClears ? 0 : 1) << Case.Name;
		// Exactly one step, so an action that regenerated twice would fail here.
		EXPECT_EQ(Terrain.Generation, Generation + (Case.bRegenerates ? 1 : 0)) << Case.Name;
		EXPECT_EQ(Terrain.GetLoadedChunkCount(), Case.bRegenerates ? 0 : Loaded) << Case.Name;
		if (Case.bRegenerates)
		{
			// Builds queued for the old ground must not outlive it, or their results could land in
			// the new world.
			EXPECT_EQ(Terrain.PendingBuilds.Num(), 0) << Case.Name;
			EXPECT_EQ(Terrain.PendingGenerations.Num(), 0) << Case.Name;
		}
		EXPECT_EQ(Terrain.IsWorldReady(), !Case.bRegenerates) << Case.Name;
		// A game world builds nothing while regenerating, but the water is back at once.
		EXPECT_EQ(Terrain.Water->GetNumSections(), 1) << Case.Name;

		// The next ticks stream the new world, every chunk from the identity in force.
		Terrain.SetRole(ROLE_Authority);
		Game.TickUntilSettled();
		EXPECT_GT(Terrain.GetLoadedChunkCount(), 0) << Case.Name;
		for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Terrain.Chunks)
		{
			EXPECT_EQ(Chunk.Value.Mesh->GetNumSections(), 1) << Case.Name;
		}
	}
}

TEST_F(TerrainRegeneration, RandomSeedsAreNewWorldsWithinTheSmallSeedRange)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	ATessaryTerrain& Terrain = *Game.Terrain;
	for (int32 Roll = 0; Roll < 50; ++Roll)
	{
		// Given again on every roll, because a roll that changes the seed wipes the edits.
		GiveIdentity(Terrain);
		const int32 Before = Terrain.Seed;
		Terrain.RandomizeSeed();
		ASSERT_GE(Terrain.Seed, 0);
		ASSERT_LE(Terrain.Seed, 32767);
		// A roll that repeats the seed is the same world and keeps its edits, as a same-seed SetSeed does.
		EXPECT_EQ(Terrain.Edits.Num(), Terrain.Seed == Before ? 2 : 0);
	}
}

TEST_F(TerrainRegeneration, EndOfPlayLeavesNoBuildRunningAndKeepsScatterActorsUnfelled)
{
	FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f));
	Game.Tick();
	// A single tick leaves builds in flight. Without this check the test could pass with nothing
	// for Destroy to clean up.
	ASSERT_GT(Game.Terrain->PendingBuilds.Num(), 0);
	Game.Terrain->Destroy();
	EXPECT_EQ(Game.Terrain->PendingBuilds.Num(), 0);
	EXPECT_TRUE(Game.Terrain->bSuppressRemovalOnDestroy);
}
