/*
 * Runs a listen server and its clients in one process and checks that terrain changes made on the
 * host lead to the same ground on each client. A test changes Game.Host, calls RunUntilSettled to
 * pump frames until seeds and edit lists agree and builds are done, then asks ClientsMatchHost to
 * compare lists and ground. Only the host's terrain is edited; a client's is read, apart from one
 * load that must be refused. The later tests put several changes into one network update, where
 * comparing list lengths would not reveal what changed.
 */
#include "TerrainEditTestSupport.h"
#include "TerrainTestTypes.h"
#include "TessaryTerrain.h"

#include "GameFramework/GameModeBase.h"
#include "Math/RandomStream.h"
#include "Tests/InProcessNetSession.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace TerrainEditTest;

namespace
{
	FInProcessNetServerSetup WithTerrain()
	{
		FInProcessNetServerSetup Setup;
		// The terrain is spawned before play begins on the server, so it already exists when
		// FEditNetGame looks it up.
		Setup.BeforeBeginPlay = [](UWorld* World) {
			World->SpawnActor<ATerrainTestSmallTerrain>(FVector::ZeroVector, FRotator::ZeroRotator);
		};
		return Setup;
	}

	// Order counts and floats are compared exactly, so an edit rounded on its way to a client
	// would count as different.
	bool SameEdits(const TArray<FTessaryTerrainEdit>& A, const TArray<FTessaryTerrainEdit>& B)
	{
		if (A.Num() != B.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			if (A[Index].Center != B[Index].Center || A[Index].Radius != B[Index].Radius || A[Index].Strength != B[Index].Strength
				|| A[Index].Mode != B[Index].Mode || A[Index].TargetHeight != B[Index].TargetHeight
				|| A[Index].bClearScatter != B[Index].bClearScatter)
			{
				return false;
			}
		}
		return true;
	}

	// A listen server whose level holds a small terrain at the origin (the default profile on every machine), and
	// its clients, each streaming its own chunks around its player.
	struct FEditNetGame
	{
		FEditNetGame() : Session(AGameModeBase::StaticClass(), WithTerrain())
		{
			// Host stays null if the lookup finds nothing, hence the ASSERT at the start of each
			// test.
			Host = FInProcessNetSession::FindOne<ATerrainTestSmallTerrain>(Session.ServerWorld);
		}

		// Returns null until the terrain has reached that client, so code that runs before the
		// worlds have settled has to check it. The actor is looked up again on each call instead
		// of being kept.
		ATerrainTestSmallTerrain* ClientTerrain(int32 Client) const
		{
			return FInProcessNetSession::FindOne<ATerrainTestSmallTerrain>(Session.ClientWorlds[Client]);
		}

		// Runs frames until every client has the host's world and no terrain has a build in flight.
		void RunUntilSettled()
		{
			// Counts settled frames in a row; one unsettled frame sets it back to 0. A single
			// quiet frame could fall between the arrival of an edit and the start of its build, or
			// just before the next update.
			int32 Quiet = 0;
			for (int32 Frame = 0; Frame < 3000 && Quiet < 10; ++Frame)
			{
				Session.Run(1);
				bool bSettled = Host->PendingBuilds.Num() == 0;
				for (int32 Client = 0; Client < Session.ClientWorlds.Num(); ++Client)
				{
					const ATessaryTerrain* Terrain = ClientTerrain(Client);
					// Requiring a loaded chunk rules out a client whose terrain has arrived but
					// has not built anything, which would otherwise look idle and done.
					bSettled &= Terrain && Terrain->GetLoadedChunkCount() > 0 && Terrain->PendingBuilds.Num() == 0
						&& Terrain->Seed == Host->Seed && SameEdits(Terrain->Edits, Host->Edits);
				}
				Quiet = bSettled ? Quiet + 1 : 0;
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			ASSERT_EQ(Quiet, 10) << "the terrains never settled";
		}

		testing::AssertionResult ClientsMatchHost() const
		{
			for (int32 Client = 0; Client < Session.ClientWorlds.Num(); ++Client)
			{
				const ATessaryTerrain* Terrain = ClientTerrain(Client);
				if (!Terrain)
				{
					return testing::AssertionFailure() << "client " << Client << " has no terrain";
				}
				// Compared before the ground, so the message tells an edit that did not arrive
				// from one that arrived but was not built.
				if (!SameEdits(Terrain->Edits, Host->Edits))
				{
					return testing::AssertionFailure() << "client " << Client << " has other edits";
				}
				// The client's chunks are held against the host's terrain, not its own, so a
				// client that is wrong in a consistent way still fails.
				const testing::AssertionResult Ground = ChunksMatchHeightQuery(*Terrain, *Host);
				if (!Ground)
				{
					return testing::AssertionFailure() << "client " << Client << ": " << Ground.message();
				}
			}
			return testing::AssertionSuccess();
		}

		// Z comes last with a default because the Raise and Lower calls here leave it at 0, while
		// the Flatten call passes its height of -200.
		bool Edit(float X, float Y, float Radius, float Strength, ETessaryEditMode Mode, float Z = 0.0f)
		{
			return Host->EditTerrain(FVector(X, Y, Z), Radius, Strength, Mode, false);
		}

		FInProcessNetSession Session;
		// Points into Session's server world, so it must not be used after the session is gone.
		ATerrainTestSmallTerrain* Host = nullptr;
	};

	class TerrainEditReplication : public testing::Test
	{
	};
}

TEST_F(TerrainEditReplication, EditsReachEveryClientAndALateJoinerWhoseChunksShowTheHostsGround)
{
	FEditNetGame Game;
	ASSERT_NE(Game.Host, nullptr);
	Game.Session.AddClient();
	Game.RunUntilSettled();
	ASSERT_TRUE(Game.ClientsMatchHost());

	ASSERT_TRUE(Game.Edit(400.0f, 300.0f, 600.0f, 450.0f, ETessaryEditMode::Raise));
	ASSERT_TRUE(Game.Edit(-900.0f, 700.0f, 500.0f, 1.0f, ETessaryEditMode::Flatten, -200.0f));
	ASSERT_TRUE(Game.Host->AddEdit(MakeEdit(FVector2D(100.0f, -1200.0f), 400.0f, 300.0f, ETessaryEditMode::Lower)));
	Game.RunUntilSettled();
	// The list having arrived is not enough: the client must also have applied the three edits.
	EXPECT_EQ(Game.ClientTerrain(0)->AppliedEditCount, 3);
	EXPECT_TRUE(Game.ClientsMatchHost());

	// A held stroke grows the last edit on the host; the client rebuilds it although the count stays.
	for (int32 Repeat = 0; Repeat < 4; ++Repeat)
	{
		// Same place, radius and mode as the third edit, so the stroke is merged into it. The two
		// frames in between let the client receive some of the intermediate strengths.
		ASSERT_TRUE(Game.Host->EditTerrain(FVector(100.0f, -1200.0f, 0.0f), 400.0f, 300.0f, ETessaryEditMode::Lower, false));
		Game.Session.Run(2);
	}
	Game.RunUntilSettled();
	ASSERT_EQ(Game.Host->Edits.Num(), 3);
	EXPECT_TRUE(Game.ClientsMatchHost());

	// The second client gets the finished list at once instead of change by change, and must still
	// arrive at the same ground.
	Game.Session.AddClient();
	Game.RunUntilSettled();
	EXPECT_TRUE(Game.ClientsMatchHost());
}

// The client holds two edits before and after each replacement, so it has to compare contents.
// Both the places of the old edits, where the ground goes back, and those of the new ones need
// rebuilding.
TEST_F(TerrainEditReplication, AListReplacedWithinOneUpdateByOneAsLongRebuildsEveryChangedArea)
{
	FEditNetGame Game;
	ASSERT_NE(Game.Host, nullptr);
	Game.Session.AddClient();
	ASSERT_TRUE(Game.Edit(-1200.0f, -1200.0f, 400.0f, 500.0f, ETessaryEditMode::Raise));
	ASSERT_TRUE(Game.Edit(1200.0f, -1200.0f, 400.0f, 500.0f, ETessaryEditMode::Raise));
	Game.RunUntilSettled();
	ASSERT_TRUE(Game.ClientsMatchHost());

	// Cleared and edited elsewhere before the next update: the client receives two edits again.
	Game.Host->ClearEdits();
	// No frame runs between the clear and these two edits, so the client never sees the empty
	// list.
	ASSERT_TRUE(Game.Edit(-1200.0f, 1200.0f, 400.0f, 500.0f, ETessaryEditMode::Lower));
	ASSERT_TRUE(Game.Edit(1200.0f, 1200.0f, 400.0f, 500.0f, ETessaryEditMode::Lower));
	Game.RunUntilSettled();
	EXPECT_TRUE(Game.ClientsMatchHost());

	// A saved world of the same seed with other edits of the same count: only the edit list changes.
	ASSERT_TRUE(Game.Host->SaveToSlot(TEXT("TerrainReplicatedLoad"), 0));
	// The slot now holds the two Lower edits at Y 1200. The host moves on to two other edits and
	// loads the slot later, going from two edits to two with the seed unchanged, so no new seed
	// triggers a full rebuild.
	Game.Host->ClearEdits();
	ASSERT_TRUE(Game.Edit(-1200.0f, -1200.0f, 400.0f, 500.0f, ETessaryEditMode::Raise));
	ASSERT_TRUE(Game.Edit(0.0f, 0.0f, 400.0f, 500.0f, ETessaryEditMode::Raise));
	Game.RunUntilSettled();
	ASSERT_TRUE(Game.ClientsMatchHost());
	ASSERT_TRUE(Game.Host->LoadFromSlot(TEXT("TerrainReplicatedLoad"), 0));
	Game.RunUntilSettled();
	EXPECT_TRUE(Game.ClientsMatchHost());

	// Removed scatter of a loaded world reaches the clients with it.
	FTessaryTerrainSaveData WithRemoved = Game.Host->GetSaveData();
	// Set through the save data, so the test needs no scatter at these keys.
	WithRemoved.RemovedScatter = {FIntVector(3, -4, 0), FIntVector(-7, 2, 1)};
	Game.Host->LoadSaveData(WithRemoved);
	Game.RunUntilSettled();
	EXPECT_TRUE(Game.ClientTerrain(0)->IsScatterRemoved(FIntVector(3, -4, 0)));
	EXPECT_TRUE(Game.ClientTerrain(0)->IsScatterRemoved(FIntVector(-7, 2, 1)));
	EXPECT_TRUE(Game.ClientsMatchHost());

	// A client cannot load a world of its own.
	EXPECT_FALSE(Game.ClientTerrain(0)->LoadFromSlot(TEXT("TerrainReplicatedLoad"), 0));
	// The slot was written before any scatter was removed, so a count of two shows that the
	// refused load changed nothing.
	EXPECT_EQ(Game.ClientTerrain(0)->GetRemovedScatterCount(), 2);
}

TEST_F(TerrainEditReplication, RandomHostEditsClearsAndLoadsInCoalescedUpdatesEndWithEveryClientMatching)
{
	FEditNetGame Game;
	ASSERT_NE(Game.Host, nullptr);
	Game.Session.AddClient();
	Game.Session.AddClient();
	Game.RunUntilSettled();
	// Datagrams are held and released in batches, so several host changes often arrive as one update.
	Game.Session.Network.Conditions.CoalesceInterval = 0.2;
	Game.Session.Network.Conditions.Latency = 0.05;

	// A fixed seed makes the sequence of choices the same on each run.
	FRandomStream Random(20261221);
	const int32 FirstSeed = Game.Host->Seed;
	// Both slots are filled before the loop, because a load may be drawn before the first save.
	ASSERT_TRUE(Game.Host->SaveToSlot(TEXT("TerrainRandomA"), 0));
	ASSERT_TRUE(Game.Host->SaveToSlot(TEXT("TerrainRandomB"), 0));
	for (int32 Step = 1; Step <= 160; ++Step)
	{
		// Forty equally likely values: 30 edit, 3 clear, 3 save, 3 load and 1 changes the seed, so
		// edits make up three quarters of the steps.
		const int32 Choice = Random.RandRange(0, 39);
		if (Choice < 30)
		{
			const ETessaryEditMode Mode = (ETessaryEditMode)Random.RandRange(0, 2);
			// The range depends on the mode: Flatten gets a strength of at most 1, Raise and Lower
			// get 50 to 600.
			const float Strength = Mode == ETessaryEditMode::Flatten ? Random.FRandRange(0.2f, 1.0f) : Random.FRandRange(50.0f, 600.0f);
			// Often at the last spot, so that strokes also grow the last edit.
			const bool bRepeat = Random.RandRange(0, 2) == 0 && Game.Host->Edits.Num() > 0;
			// bRepeat is true only with at least one edit in the list, so Last() is not called on
			// an empty one, for instance right after a clear.
			const FVector At = bRepeat ? FVector(Game.Host->Edits.Last().Center, 0.0f)
									   : FVector(Random.FRandRange(-1800.0f, 1800.0f), Random.FRandRange(-1800.0f, 1800.0f),
										   Random.FRandRange(-300.0f, 600.0f));
			const float Radius = bRepeat ? Game.Host->Edits.Last().Radius : Random.FRandRange(150.0f, 700.0f);
			Game.Host->EditTerrain(At, Radius, Strength, Mode, false);
		}
		else if (Choice < 33)
		{
			Game.Host->ClearEdits();
		}
		else if (Choice < 36)
		{
			ASSERT_TRUE(Game.Host->SaveToSlot(Random.RandRange(0, 1) ? TEXT("TerrainRandomA") : TEXT("TerrainRandomB"), 0));
		}
		else if (Choice < 39)
		{
			ASSERT_TRUE(Game.Host->LoadFromSlot(Random.RandRange(0, 1) ? TEXT("TerrainRandomA") : TEXT("TerrainRandomB"), 0));
		}
		else
		{
			// Another seed: every machine regenerates.
			FTessaryTerrainSaveData Other = Game.Host->GetSaveData();
			// Switches between two seeds, and the slots hold only these two, so the loaded seed
			// differs from the current one each time. The edits are kept, since the rest of the
			// save data is the host's own.
			Other.Seed = Game.Host->Seed == FirstSeed ? FirstSeed + 1 : FirstSeed;
			Game.Host->LoadSaveData(Other);
		}
		// Zero frames is a wanted outcome: the next change then follows at once and both can
		// travel in one update.
		Game.Session.Run(Random.RandRange(0, 3));
		// Settles after steps 40, 80, 120 and 160, with the delayed network still in place, so a
		// mismatch is narrowed down to the last 40 steps.
		if (Step % 40 == 0)
		{
			Game.RunUntilSettled();
			ASSERT_TRUE(Game.ClientsMatchHost()) << "after step " << Step;
		}
	}
	// Back to the default network conditions for a last settle and comparison.
	Game.Session.Network.Conditions = FLoopbackConditions();
	Game.RunUntilSettled();
	EXPECT_TRUE(Game.ClientsMatchHost());
}
