#include "ScatterTestAssets.h"
#include "ScatterTestTypes.h"
#include "TerrainTestProfiles.h"
#include "TerrainTestTypes.h"

#include "GameFramework/GameModeBase.h"
#include "Tests/InProcessNetSession.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{
	constexpr int32 PlainRule = 0;
	constexpr int32 ActorRule = 1;

	/**
	 * A profile asset, so that the host's reference to it replicates by path: hills with a dense rule of plain
	 * instances and a dense rule of replicating actors spawned on request.
	 */
	UTessaryTerrainProfile* LoadScatterProfile(const FTessaryScatterRule* LocalRule)
	{
		UTessaryTerrainProfile* Profile = ScatterTestAssets::LoadWritten<UTessaryTerrainProfile>(TEXT("PF_Scatter"),
			TEXT("Class=/Script/TessaryTerrain.TessaryTerrainProfile\n"), TEXT("PF_Scatter"));
		if (!Profile)
		{
			return nullptr;
		}
		Profile->Layers = TerrainTestProfiles::MakeHills()->Layers;
		FTessaryScatterRule Plain = TerrainTestProfiles::MakeDenseRule();
		Plain.Density = 300.0f;
		Plain.Mesh = NewObject<UStaticMesh>(Profile);
		FTessaryScatterRule Actors = Plain;
		Actors.Mesh = nullptr;
		Actors.SeedOffset = 3;
		Actors.ActorClass = AScatterTestReplicatedActor::StaticClass();
		Actors.ActorMode = ETessaryScatterActorMode::OnRequest;
		Profile->Scatter = {Plain, Actors};
		if (LocalRule)
		{
			Profile->Scatter.Add(*LocalRule);
		}
		return Profile;
	}

	FInProcessNetServerSetup WithTerrain(UTessaryTerrainProfile* Profile)
	{
		FInProcessNetServerSetup Setup;
		Setup.BeforeBeginPlay = [Profile](UWorld* World) {
			World->SpawnActor<ATerrainTestSmallTerrain>(FVector::ZeroVector, FRotator::ZeroRotator)->Profile = Profile;
		};
		return Setup;
	}

	// A listen server with the scatter terrain placed in its level, and its clients.
	struct FScatterNetGame
	{
		/** With LocalRule, rule 2 swaps instances for actors that do not replicate near each machine's own players. */
		explicit FScatterNetGame(const FTessaryScatterRule* LocalRule = nullptr)
			: Profile(LoadScatterProfile(LocalRule)), Session(AGameModeBase::StaticClass(), WithTerrain(Profile))
		{
			Host = FInProcessNetSession::FindOne<ATerrainTestSmallTerrain>(Session.ServerWorld);
		}

		ATerrainTestSmallTerrain* ClientTerrain(int32 Client) const
		{
			return FInProcessNetSession::FindOne<ATerrainTestSmallTerrain>(Session.ClientWorlds[Client]);
		}

		// Runs frames until no terrain has a build in flight; builds run on workers, so frames wait a little.
		void RunUntilSettled()
		{
			for (int32 Frame = 0; Frame < 3000; ++Frame)
			{
				Session.Run(1);
				bool bSettled = Host->PendingBuilds.Num() == 0;
				for (int32 Client = 0; Client < Session.ClientWorlds.Num(); ++Client)
				{
					const ATerrainTestSmallTerrain* Terrain = ClientTerrain(Client);
					bSettled &= Terrain && Terrain->GetLoadedChunkCount() > 0 && Terrain->PendingBuilds.Num() == 0;
				}
				if (bSettled && Frame > 10)
				{
					return;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			ADD_FAILURE() << "the terrains never settled";
		}

		// Keys of one rule that the host and every client draw, nearest the players first.
		TArray<FIntVector> SharedKeys(int32 Rule) const
		{
			TArray<FIntVector> Shared;
			for (const FIntVector& Key : Host->FindScatterNear(FVector(0.0f, 0.0f, 1200.0f), 5000.0f, Rule))
			{
				bool bEverywhere = Host->IsScatterInstanceVisible(Key);
				for (int32 Client = 0; Client < Session.ClientWorlds.Num(); ++Client)
				{
					bEverywhere &= ClientTerrain(Client)->IsScatterInstanceVisible(Key);
				}
				if (bEverywhere)
				{
					Shared.Add(Key);
				}
			}
			return Shared;
		}

		UTessaryTerrainProfile* Profile = nullptr;
		FInProcessNetSession Session;
		ATerrainTestSmallTerrain* Host = nullptr;
	};

	// What a client must show of the host's scatter: removed keys hidden, the host's actor in place of its instance.
	void ExpectClientMirrorsHost(const FScatterNetGame& Game, int32 Client, const FIntVector& Removed,
		const FIntVector& Unloaded, const FIntVector& Replaced, const AActor* HostActor)
	{
		ATerrainTestSmallTerrain* Terrain = Game.ClientTerrain(Client);
		ASSERT_NE(Terrain, nullptr);
		EXPECT_TRUE(Terrain->IsScatterRemoved(Removed)) << Client;
		EXPECT_TRUE(Terrain->IsScatterRemoved(Unloaded)) << Client;
		EXPECT_EQ(Terrain->GetRemovedScatterCount(), 2) << Client;
		EXPECT_FALSE(Terrain->IsScatterInstanceVisible(Removed)) << Client;
		EXPECT_FALSE(Terrain->IsScatterInstanceVisible(Replaced)) << Client;
		EXPECT_FALSE(Terrain->IsScatterRemoved(Replaced)) << Client;
		EXPECT_EQ(Terrain->GetHiddenInstanceCount(), 2) << Client;

		// The actor is the host's, replicated; a client never spawns actors of a replicating class itself.
		EXPECT_EQ(Terrain->GetScatterActorCount(), 0) << Client;
		const AScatterTestReplicatedActor* Copy =
			FInProcessNetSession::FindOne<AScatterTestReplicatedActor>(Game.Session.ClientWorlds[Client]);
		ASSERT_NE(Copy, nullptr) << Client;
		EXPECT_NE(Copy, HostActor);
		EXPECT_EQ(Terrain->GetScatterActor(Replaced), Copy) << Client;
		FIntVector Key;
		EXPECT_TRUE(Terrain->GetScatterKeyOfActor(Copy, Key)) << Client;
		EXPECT_EQ(Key, Replaced) << Client;
	}
}

class ScatterReplication : public testing::Test
{
};

TEST_F(ScatterReplication, RemovedScatterAndTheHostsActorsReachEveryClientAndALateJoiner)
{
	FScatterNetGame Game;
	ASSERT_NE(Game.Host, nullptr);
	Game.Session.AddClient();
	Game.RunUntilSettled();
	const TArray<FIntVector> Plain = Game.SharedKeys(PlainRule);
	const TArray<FIntVector> Replaceable = Game.SharedKeys(ActorRule);
	ASSERT_GT(Plain.Num(), 0);
	ASSERT_GT(Replaceable.Num(), 0);
	const FIntVector Removed = Plain[0];
	const FIntVector Unloaded(100000, 100000, PlainRule);
	const FIntVector Replaced = Replaceable[0];

	ASSERT_TRUE(Game.Host->RemoveScatter(Removed));
	ASSERT_TRUE(Game.Host->RemoveScatter(Unloaded));
	AActor* HostActor = Game.Host->SpawnScatterActor(Replaced);
	ASSERT_NE(HostActor, nullptr);
	Game.Session.Run(10);
	ExpectClientMirrorsHost(Game, 0, Removed, Unloaded, Replaced, HostActor);

	// Only the host changes the world.
	ATerrainTestSmallTerrain* Client = Game.ClientTerrain(0);
	EXPECT_FALSE(Client->RemoveScatter(Plain.Last()));
	EXPECT_EQ(Client->SpawnScatterActor(Replaceable.Last()), nullptr);
	EXPECT_FALSE(Client->IsScatterRemoved(Plain.Last()));
	EXPECT_FALSE(Game.Host->IsScatterRemoved(Plain.Last()));

	// A client that joins now builds its chunks with the same keys hidden.
	Game.Session.AddClient();
	Game.RunUntilSettled();
	ExpectClientMirrorsHost(Game, 1, Removed, Unloaded, Replaced, HostActor);

	// The host takes its actor back and lets the removed instance return, as a fresh world would: every client
	// shows both instances again at once, without rebuilding their chunks.
	Game.Host->DespawnScatterActor(Replaced);
	Game.Host->RemovedKeys.Remove(Removed);
	Game.Host->RebuildRemovedList();
	Game.Session.Run(10);
	for (int32 Index = 0; Index < 2; ++Index)
	{
		ATerrainTestSmallTerrain* Terrain = Game.ClientTerrain(Index);
		EXPECT_FALSE(Terrain->IsScatterRemoved(Removed)) << Index;
		EXPECT_TRUE(Terrain->IsScatterRemoved(Unloaded)) << Index;
		EXPECT_TRUE(Terrain->IsScatterInstanceVisible(Removed)) << Index;
		EXPECT_TRUE(Terrain->IsScatterInstanceVisible(Replaced)) << Index;
		EXPECT_EQ(Terrain->GetScatterActor(Replaced), nullptr) << Index;
		EXPECT_EQ(Terrain->GetHiddenInstanceCount(), 0) << Index;
	}
}

TEST_F(ScatterReplication, AClientLeavesTheHostsListOfActorsAsItReceivedIt)
{
	FScatterNetGame Game;
	Game.Session.AddClient();
	Game.RunUntilSettled();
	const TArray<FIntVector> Replaceable = Game.SharedKeys(ActorRule);
	ASSERT_GE(Replaceable.Num(), 3);
	ASSERT_NE(Game.Host->SpawnScatterActor(Replaceable[0]), nullptr);
	ASSERT_NE(Game.Host->SpawnScatterActor(Replaceable[1]), nullptr);
	Game.Session.Run(10);
	ATerrainTestSmallTerrain* Client = Game.ClientTerrain(0);
	AActor* Listed = Client->GetScatterActor(Replaceable[0]);
	ASSERT_NE(Listed, nullptr);

	// The client's own actor of a listed key goes away: the host's item stays in the client's copy.
	AActor* Local = Game.Session.ClientWorlds[0]->SpawnActor<AScatterTestActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	Client->ScatterActors.Add(Replaceable[0], FTessaryScatterActorSlot{Local});
	Client->ActorKeys.Add(Local, Replaceable[0]);
	Client->DespawnScatterActor(Replaceable[0]);
	EXPECT_EQ(Client->GetScatterActor(Replaceable[0]), Listed);
	EXPECT_FALSE(Client->IsScatterInstanceVisible(Replaceable[0]));

	// So the host's later changes to the list still apply: its removal, and what it adds with it.
	Game.Host->DespawnScatterActor(Replaceable[0]);
	ASSERT_NE(Game.Host->SpawnScatterActor(Replaceable[2]), nullptr);
	Game.Session.Run(10);
	EXPECT_EQ(Client->GetScatterActor(Replaceable[0]), nullptr);
	EXPECT_NE(Client->GetScatterActor(Replaceable[1]), nullptr);
	EXPECT_NE(Client->GetScatterActor(Replaceable[2]), nullptr);
	EXPECT_TRUE(Client->IsScatterInstanceVisible(Replaceable[0]));
	EXPECT_FALSE(Client->IsScatterInstanceVisible(Replaceable[2]));
}

TEST_F(ScatterReplication, AHostActorMissingOnAClientForOverASecondGivesItsInstanceBack)
{
	FScatterNetGame Game;
	Game.Session.AddClient();
	Game.RunUntilSettled();
	const FIntVector Replaced = Game.SharedKeys(ActorRule)[0];
	ASSERT_NE(Game.Host->SpawnScatterActor(Replaced), nullptr);
	Game.Session.Run(10);
	AScatterTestReplicatedActor* Copy = FInProcessNetSession::FindOne<AScatterTestReplicatedActor>(Game.Session.ClientWorlds[0]);
	ASSERT_NE(Copy, nullptr);
	ATerrainTestSmallTerrain* Client = Game.ClientTerrain(0);
	EXPECT_FALSE(Client->IsScatterInstanceVisible(Replaced));

	// The host still lists the key, but the actor is gone here: the instance waits a second before it shows.
	Copy->Destroy(true);
	Game.Session.Run(15);
	EXPECT_FALSE(Client->IsScatterInstanceVisible(Replaced));
	Game.Session.Run(30);
	EXPECT_TRUE(Client->IsScatterInstanceVisible(Replaced));
	EXPECT_FALSE(Client->IsScatterRemoved(Replaced));
}

TEST_F(ScatterReplication, ActorsThatDoNotReplicateAreSpawnedByEachMachineForItsOwnPlayers)
{
	FTessaryScatterRule Local = TerrainTestProfiles::MakeDenseRule();
	Local.Density = 300.0f;
	Local.SeedOffset = 5;
	Local.ActorClass = AScatterTestActor::StaticClass();
	Local.ActorDistance = 3000.0f;
	FScatterNetGame Game(&Local);
	Game.Session.AddClient();
	Game.RunUntilSettled();
	Game.Session.Run(30);

	// The listen server here has no player of its own; the client has one and spawns for it.
	EXPECT_EQ(Game.Host->GetScatterActorCount(), 0);
	ATerrainTestSmallTerrain* Client = Game.ClientTerrain(0);
	const TArray<AActor*> Spawned = Client->GetScatterActors();
	ASSERT_GT(Spawned.Num(), 0);
	for (AActor* Actor : Spawned)
	{
		FIntVector Key;
		ASSERT_TRUE(Client->GetScatterKeyOfActor(Actor, Key));
		EXPECT_EQ(Key.Z, 2);
		EXPECT_EQ(Actor->GetFName().ToString(),
			FString::Printf(TEXT("TessaryScatter_S%u_R2_X%d_Y%d"), static_cast<uint32>(Client->Seed), Key.X, Key.Y));
		EXPECT_FALSE(Client->IsScatterInstanceVisible(Key));
		// The host knows nothing of them.
		EXPECT_FALSE(Game.Host->IsScatterRemoved(Key));
		EXPECT_EQ(Game.Host->GetScatterActor(Key), nullptr);
	}
}
