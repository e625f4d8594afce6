/*
 * Runs a server world and a client world in one process and checks that what the server's foliage
 * manager decides turns up in the client's copy. SetUp builds the server's forest and manager, and
 * each test picks the moment to call JoinClient, since state from before the join and events after
 * it reach the client differently. Run then steps the session so that replication and timers can
 * work before anything is compared. Tests change the server's objects and read the client's.
 */
#include "HollinFoliageTestSupport.h"
#include "HollinHarvestLibrary.h"
#include "HollinHarvestSubsystem.h"
#include "HollinTestPrinters.h"

#include "Tests/InProcessNetSession.h"

#include <gtest/gtest.h>

using namespace HollinFoliageTest;

namespace
{
	class HollinFoliageNet : public testing::Test
	{
	protected:
		void SetUp() override
		{
			Mesh = MakeTreeMesh();
			// The fixture holds a raw pointer that garbage collection does not see, so the mesh
			// stays rooted until TearDown.
			Mesh->AddToRoot();
			ServerForest = Session.ServerWorld->SpawnActor<AHollinTestForest>(FVector::ZeroVector, FRotator::ZeroRotator);
			ServerForest->Trees->SetStaticMesh(Mesh);
			ServerManager = UHollinHarvestSubsystem::Get(Session.ServerWorld)->GetOrSpawnFoliageManager();
			ASSERT_NE(ServerManager, nullptr);
			// The settings must be complete before the type is put into HarvestTypes, because the
			// list takes a copy; the refresh comes after that.
			FHollinHarvestFoliageType Type = MakeType(Mesh);
			Type.Settings.RespawnSeconds = 5.0f;
			Type.Settings.DepletedBehavior = EHollinHarvestDepletedBehavior::FallOver;
			ServerManager->HarvestTypes = {Type};
			ServerManager->RefreshHarvestTypes();
		}

		void TearDown() override { Mesh->RemoveFromRoot(); }

		// The client's copies, with the mesh and the harvest types its content would give it.
		bool JoinClient()
		{
			// Both actors must have arrived by the time AddClient returns; if either is absent the
			// join counts as failed.
			const int32 Client = Session.AddClient();
			ClientForest = FInProcessNetSession::FindOne<AHollinTestForest>(Session.ClientWorlds[Client]);
			ClientManager = FInProcessNetSession::FindOne<AHollinHarvestFoliageManager>(Session.ClientWorlds[Client]);
			if (!ClientForest || !ClientManager)
			{
				return false;
			}
			ClientForest->Trees->SetStaticMesh(Mesh);
			ClientManager->HarvestTypes = ServerManager->HarvestTypes;
			ClientManager->RefreshHarvestTypes();
			// Listening starts last, so events raised during the join are not in the counts.
			Listener = NewObject<UHollinTestFoliageListener>(ClientManager);
			Listener->Listen(ClientManager);
			return true;
		}

		// Rounds up to whole steps, so at least the requested time passes.
		void Run(float Seconds) { Session.Run(FMath::CeilToInt(Seconds / FInProcessNetSession::Step)); }

		FInProcessNetSession Session;
		UStaticMesh* Mesh = nullptr;
		AHollinTestForest* ServerForest = nullptr;
		AHollinHarvestFoliageManager* ServerManager = nullptr;
		AHollinTestForest* ClientForest = nullptr;
		AHollinHarvestFoliageManager* ClientManager = nullptr;
		UHollinTestFoliageListener* Listener = nullptr;
	};
}

TEST_F(HollinFoliageNet, ClientsSeeHitsFallsAndRespawnsAgainstTheServersClock)
{
	// This second before the join sets the two clocks apart; the check for more than 0.9 below
	// relies on it.
	Run(1.0f);
	ASSERT_TRUE(JoinClient());
	TArray<FHollinHarvestItemAmount> Yields;
	EHollinHarvestToolCheck Result;
	// A client changes nothing itself.
	EXPECT_EQ(ClientManager->ApplyHarvestHit(ClientForest->Trees, 1, MakeTool(500.0f), nullptr, FVector::ZeroVector, Yields, Result), 0.0f);
	ClientManager->DepleteInstance(ClientForest->Trees, 1, nullptr);
	EXPECT_EQ(ClientManager->GetInstanceItems().Num(), 0);

	ServerManager->ApplyHarvestHit(ServerForest->Trees, 1, MakeTool(40.0f), nullptr, FVector::ZeroVector, Yields, Result);
	Run(0.3f);
	// 40 taken from 100 leaves 60, so the client's earlier 500 had no effect.
	EXPECT_EQ(ClientManager->GetInstanceHealth(ClientForest->Trees, 1), 60.0f);
	EXPECT_EQ(Listener->Count(TEXT("Hit")), 1);

	ServerManager->DepleteInstance(ServerForest->Trees, 1, nullptr);
	Run(0.3f);
	EXPECT_TRUE(ClientManager->IsInstanceDepleted(ClientForest->Trees, 1));
	EXPECT_EQ(Listener->Count(TEXT("Depleted")), 1);
	EXPECT_EQ(ClientManager->GetProxies().Num(), 1) << "the multicast came first and plays the fall";
	EXPECT_EQ(InstanceScale(ClientForest->Trees, 1), FVector::ZeroVector);
	// The client's own clock started later than the server's.
	ASSERT_GT(Session.ServerWorld->GetTimeSeconds() - Session.ClientWorlds[0]->GetTimeSeconds(), 0.9f);
	// Reading the respawn time against the client's own clock would be off by about a second, ten
	// times the tolerance.
	EXPECT_NEAR(ClientManager->GetInstanceRespawnTimeRemaining(ClientForest->Trees, 1),
		ServerManager->GetInstanceRespawnTimeRemaining(ServerForest->Trees, 1), 0.1f);
	// A client's save reports what it sees, timed by the server's clock; loading there changes nothing.
	const FHollinHarvestWorldSaveData Seen = UHollinHarvestLibrary::GetHarvestSaveData(Session.ClientWorlds[0]);
	ASSERT_EQ(Seen.Foliage.Num(), 1);
	EXPECT_EQ(Seen.Foliage[0].ComponentKey, HollinHarvestSaveKey(ClientForest->Trees));
	EXPECT_NEAR(Seen.Foliage[0].Data.RespawnSecondsRemaining, ServerManager->GetInstanceRespawnTimeRemaining(ServerForest->Trees, 1), 0.1f);
	UHollinHarvestLibrary::LoadHarvestSaveData(Session.ClientWorlds[0], FHollinHarvestWorldSaveData());
	EXPECT_TRUE(ClientManager->IsInstanceDepleted(ClientForest->Trees, 1));

	// With the 0.3 seconds already run this makes 5.3, just past the 5 second respawn.
	Run(5.0f);
	EXPECT_FALSE(ClientManager->IsInstanceDepleted(ClientForest->Trees, 1));
	EXPECT_EQ(Listener->Count(TEXT("Respawned")), 1);
	// Leaves time for the regrowth, during which a proxy stands in and the instance keeps zero
	// scale.
	Run(2.0f);
	EXPECT_EQ(InstanceScale(ClientForest->Trees, 1), FVector(1.0f, 1.0f, 1.0f));
	EXPECT_EQ(ClientManager->GetProxies().Num(), 0);
}

TEST_F(HollinFoliageNet, ALateClientShowsADepletedInstanceHiddenWithoutItsFall)
{
	ServerManager->DepleteInstance(ServerForest->Trees, 2, nullptr);
	Run(0.3f);
	ASSERT_TRUE(JoinClient());
	EXPECT_TRUE(ClientManager->IsInstanceDepleted(ClientForest->Trees, 2));
	EXPECT_EQ(InstanceScale(ClientForest->Trees, 2), FVector::ZeroVector);
	EXPECT_EQ(ClientManager->GetProxies().Num(), 0);
}

TEST_F(HollinFoliageNet, AClientMendsWhatItShowsWrongWithinASecond)
{
	ServerManager->DepleteInstance(ServerForest->Trees, 0, nullptr);
	ASSERT_TRUE(JoinClient());
	// As if the client had missed a respawn of instance 3 and the depletion of instance 0.
	ClientManager->ApplyInstanceState(ClientForest->Trees, 3, true, false, FVector(1.0f, 0.0f, 0.0f), nullptr);
	// These calls alter what the client shows, while the replicated items still say that 0 is
	// depleted and 3 is not.
	ClientManager->ApplyInstanceState(ClientForest->Trees, 0, false, false, FVector(1.0f, 0.0f, 0.0f), nullptr);
	EXPECT_EQ(InstanceScale(ClientForest->Trees, 3), FVector::ZeroVector);
	Run(1.1f);
	EXPECT_EQ(InstanceScale(ClientForest->Trees, 3), FVector(1.0f, 1.0f, 1.0f));
	EXPECT_EQ(InstanceScale(ClientForest->Trees, 0), FVector::ZeroVector);
	EXPECT_EQ(ClientManager->GetProxies().Num(), 0) << "without effects";
}
