/*
 * Runs a server and its clients in one process and checks that a harvestable's health, depletion
 * and respawn reach the clients' copies. The fixture spawns the target on the server; each test
 * then adds a client, changes the server's target and runs the session long enough for the change
 * to arrive before reading the copy.
 */
#include "HollinHarvestableComponent.h"
#include "HollinTestTypes.h"

#include "Tests/InProcessNetSession.h"

#include <gtest/gtest.h>

namespace
{
	class HollinHarvestableNet : public testing::Test
	{
	protected:
		void SetUp() override
		{
			const FTransform Transform(FVector(300.0f, 0.0f, 0.0f));
			// Spawning is deferred so that the respawn delay is set before FinishSpawning lets the
			// target begin play.
			ServerTarget = Session.ServerWorld->SpawnActorDeferred<AHollinTestTarget>(AHollinTestTarget::StaticClass(), Transform);
			ServerTarget->Harvestable->Settings.RespawnSeconds = 5.0f;
			ServerTarget->FinishSpawning(Transform);
		}

		AHollinTestTarget* ClientTarget(int32 Client) const
		{
			return FInProcessNetSession::FindOne<AHollinTestTarget>(Session.ClientWorlds[Client]);
		}

		// Rounds up to whole steps, so the session never runs shorter than asked.
		void Run(float Seconds) { Session.Run(FMath::CeilToInt(Seconds / FInProcessNetSession::Step)); }

		FInProcessNetSession Session;
		AHollinTestTarget* ServerTarget = nullptr;
	};
}

TEST_F(HollinHarvestableNet, ClientsSeeDamageDepletionAndRespawn)
{
	const int32 Client = Session.AddClient();
	AHollinTestTarget* Copy = ClientTarget(Client);
	ASSERT_NE(Copy, nullptr);
	UHollinHarvestableComponent* Mirror = Copy->Harvestable;
	EXPECT_EQ(Mirror->GetHealth(), 100.0f);
	UHollinTestListener* Listener = NewObject<UHollinTestListener>();
	Listener->AddToRoot();
	Listener->Listen(Mirror);

	TArray<FHollinHarvestItemAmount> Yields;
	EHollinHarvestToolCheck Result;
	FHollinHarvestTool Tool;
	Tool.Damage = 40.0f;
	// A client cannot change the state itself.
	EXPECT_EQ(Mirror->ApplyHarvestHit(Tool, nullptr, FVector::ZeroVector, Yields, Result), 0.0f);
	Mirror->Deplete(nullptr);
	EXPECT_FALSE(Mirror->IsDepleted());

	// Only the server's hit counts: 100 - 40 leaves 60, which the client shows once the half
	// second has carried it over.
	ServerTarget->Harvestable->ApplyHarvestHit(Tool, nullptr, FVector(300.0f, 0.0f, 50.0f), Yields, Result);
	Run(0.5f);
	EXPECT_EQ(Mirror->GetHealth(), 60.0f);
	EXPECT_EQ(Listener->LastHealth, 60.0f);
	EXPECT_EQ(Listener->Hits, 1);
	EXPECT_EQ(Listener->LastDamage, 40.0f);

	ServerTarget->Harvestable->Deplete(nullptr);
	Run(0.5f);
	EXPECT_TRUE(Mirror->IsDepleted());
	EXPECT_EQ(Listener->Depleted, 1);
	EXPECT_FALSE(Copy->Mesh->IsVisible());
	// The two countdowns may differ by the time replication takes, hence the tolerance. About 4.5
	// of the 5 seconds should be left.
	EXPECT_NEAR(Mirror->GetRespawnTimeRemaining(), ServerTarget->Harvestable->GetRespawnTimeRemaining(), 0.2f);
	EXPECT_GT(Mirror->GetRespawnTimeRemaining(), 4.0f);

	Run(5.0f);
	EXPECT_FALSE(Mirror->IsDepleted());
	EXPECT_EQ(Mirror->GetHealth(), 100.0f);
	EXPECT_EQ(Listener->Respawned, 1);
	EXPECT_TRUE(Copy->Mesh->IsVisible());
	Listener->RemoveFromRoot();
}

TEST_F(HollinHarvestableNet, ALateClientShowsADepletedTargetDepleted)
{
	// Depleted before any client joins, so the client has to build the hidden, collision-free look
	// from the state it receives on joining, without having seen the event.
	ServerTarget->Harvestable->Deplete(nullptr);
	Run(0.5f);
	const int32 Client = Session.AddClient();
	AHollinTestTarget* Copy = ClientTarget(Client);
	ASSERT_NE(Copy, nullptr);
	EXPECT_TRUE(Copy->Harvestable->IsDepleted());
	EXPECT_FALSE(Copy->Mesh->IsVisible());
	EXPECT_EQ(Copy->Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
}
