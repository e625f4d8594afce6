/*
 * Checks harvesting across a network session run inside one process: what a client does by itself,
 * what the server decides and what the other machines hear of it. The fixture joins two clients to
 * a server, aims the first client's pawn along +X and can put a target in front of it; a test then
 * acts on one copy of that pawn's harvester. The session moves on when Run steps it, so values
 * read before a Run show a machine's own doing and values read after it show what travelled. Three
 * listeners record events at the first client, the server and the second client.
 */
#include "HollinHarvesterComponent.h"
#include "HollinHarvesterTestTypes.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Tests/InProcessNetSession.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
	const FName Wood(TEXT("Wood"));
	const FName Pickaxe(TEXT("Tool.Pickaxe"));

	// A listen server and two clients, each playing a harvesting pawn; the first client's player looks along +X.
	class HollinHarvesterNet : public testing::Test
	{
	protected:
		HollinHarvesterNet() : Session(AHollinTestHarvesterGameMode::StaticClass()) {}

		void SetUp() override
		{
			// The order fixes the roles: index 0 is the client that harvests, index 1 the one that
			// looks on.
			Session.AddClient();
			Session.AddClient();
			ClientController = Session.ClientWorlds[0]->GetFirstPlayerController();
			ASSERT_NE(ClientController, nullptr);
			// The client world has no game instance, whose local player would make the controller a player's.
			ClientController->SetPlayer(NewObject<ULocalPlayer>(ClientController, FName(TEXT("HarvesterClientPlayer"))));
			// A zero rotation looks along +X, the side on which SpawnBlock puts its target.
			ClientController->SetControlRotation(FRotator::ZeroRotator);
			ServerPawn = Cast<AHollinTestHarvesterPawn>(Session.ServerControllerOf(0)->GetPawn());
			ASSERT_NE(ServerPawn, nullptr);
			ClientPawn = Cast<AHollinTestHarvesterPawn>(ClientController->GetPawn());
			ASSERT_NE(ClientPawn, nullptr);
			// Client and server hold separate component objects, so the switch is cleared on both.
			ClientPawn->Harvester->bUseInventoryTool = false;
			ServerPawn->Harvester->bUseInventoryTool = false;
			// The second client's copy of the first client's pawn.
			const APlayerController* Other = Session.ClientWorlds[1]->GetFirstPlayerController();
			for (AHollinTestHarvesterPawn* Copy : FInProcessNetSession::Find<AHollinTestHarvesterPawn>(Session.ClientWorlds[1]))
			{
				if (!Other || Copy != Other->GetPawn())
				{
					Bystander = Copy;
				}
			}
			ASSERT_NE(Bystander, nullptr);
			ClientListener = MakeListener(ClientPawn->Harvester);
			ServerListener = MakeListener(ServerPawn->Harvester);
			BystanderListener = MakeListener(Bystander->Harvester);
		}

		static UHollinTestHarvesterListener* MakeListener(UHollinHarvesterComponent* Harvester)
		{
			UHollinTestHarvesterListener* Listener = NewObject<UHollinTestHarvesterListener>();
			// The fixture is no UObject, so the garbage collector does not see its pointers; the
			// root set keeps the listener alive.
			Listener->AddToRoot();
			Listener->Listen(Harvester);
			return Listener;
		}

		void TearDown() override
		{
			for (UHollinTestHarvesterListener* Listener : {ClientListener, ServerListener, BystanderListener})
			{
				// SetUp can stop at a failed assertion before the listeners exist, and TearDown
				// still runs then.
				if (Listener)
				{
					Listener->RemoveFromRoot();
				}
			}
		}

		// A block in front of the first client's pawn, on the server, and its copy on the client once it arrived.
		// Settings do not replicate: what clients must know of a target comes with its class.
		AHollinTestBlockTarget* SpawnBlock(const TFunction<void(FHollinHarvestDefinition&)>& Configure,
			UClass* Class = AHollinTestBlockTarget::StaticClass())
		{
			// The box reaches 50 cm from its centre, so at 150 cm its near face stands 100 cm from
			// the eyes.
			const FTransform Transform(ServerPawn->GetPawnViewLocation() + FVector(150.0f, 0.0f, 0.0f));
			AHollinTestBlockTarget* Block = Session.ServerWorld->SpawnActorDeferred<AHollinTestBlockTarget>(Class, Transform);
			Block->Harvestable->Settings.MaxHealth = 1000.0f;
			// Configure comes after the default health, so it may change it, and before
			// FinishSpawning, so that begin-play finds the final settings.
			Configure(Block->Harvestable->Settings);
			Block->FinishSpawning(Transform);
			Run(0.5f);
			return Block;
		}

		// Rounds up to whole steps, so that a fraction of a step does not cut the time short.
		void Run(float Seconds) { Session.Run(FMath::CeilToInt(Seconds / FInProcessNetSession::Step)); }

		FInProcessNetSession Session;
		APlayerController* ClientController = nullptr;
		AHollinTestHarvesterPawn* ServerPawn = nullptr;
		AHollinTestHarvesterPawn* ClientPawn = nullptr;
		AHollinTestHarvesterPawn* Bystander = nullptr;
		UHollinTestHarvesterListener* ClientListener = nullptr;
		UHollinTestHarvesterListener* ServerListener = nullptr;
		UHollinTestHarvesterListener* BystanderListener = nullptr;
	};
}

TEST_F(HollinHarvesterNet, AClientsHitIsAppliedByTheServerAndReportedToThatClient)
{
	AHollinTestBlockTarget* Block = SpawnBlock([](FHollinHarvestDefinition& Definition) {
		FHollinHarvestYield Yield;
		Yield.ItemId = Wood;
		Yield.MinCount = 2;
		Yield.MaxCount = 2;
		Definition.Yields.Add(Yield);
	});
	ASSERT_TRUE(ClientPawn->Harvester->Harvest());
	// The session has not moved since Harvest, so the client swings without waiting for the
	// server.
	EXPECT_EQ(ClientListener->Swings, 1);
	Run(1.0f);

	// One hit of 10 damage: 1000 - 10 = 990.
	EXPECT_EQ(Block->Harvestable->GetHealth(), 990.0f);
	// The server has no inventory to give the wood to; the client hears of it.
	EXPECT_EQ(ServerListener->Items, TArray<FHollinTestItemEvent>({{Wood, 2, 0}}));
	EXPECT_EQ(ClientListener->LocalItems, TArray<FHollinTestItemEvent>({{Wood, 2, 0}}));
	EXPECT_TRUE(ServerListener->LocalItems.IsEmpty());
	EXPECT_EQ(ServerListener->Hits, 1);
	EXPECT_EQ(ClientListener->Hits, 1);
	EXPECT_EQ(ClientListener->LastDamage, 10.0f);
	EXPECT_EQ(ClientListener->LastHitTarget, FInProcessNetSession::FindOne<AHollinTestBlockTarget>(Session.ClientWorlds[0]));
	// Guards the check above, which two null pointers would satisfy.
	EXPECT_NE(ClientListener->LastHitTarget, nullptr);
	// Every machine hears the swing once.
	EXPECT_EQ(ClientListener->Swings, 1);
	EXPECT_EQ(ServerListener->Swings, 1);
	EXPECT_EQ(BystanderListener->Swings, 1);
	EXPECT_EQ(BystanderListener->Hits, 0);
}

TEST_F(HollinHarvesterNet, AClientWithTheWrongToolIsToldAtOnceAndTheServerIsNotAsked)
{
	// The rock's needs are set in its constructor, so the client's copy knows them and can refuse
	// by itself.
	AHollinTestBlockTarget* Block = SpawnBlock([](FHollinHarvestDefinition&) {}, AHollinTestRockTarget::StaticClass());
	Run(0.2f);
	ASSERT_TRUE(ClientPawn->Harvester->GetFocusedTarget().bValid);
	// Without a delay the hit is settled inside Harvest, so the next checks run before the session
	// moves a step.
	ClientPawn->Harvester->HitDelay = 0.0f;
	ASSERT_TRUE(ClientPawn->Harvester->Harvest());
	EXPECT_EQ(ClientListener->WrongTools, 1);
	EXPECT_EQ(ClientListener->LastRequiredTag, Pickaxe);
	EXPECT_EQ(ClientListener->LastRequiredTier, 2);
	// Leaves time for a late reply: a second one from the server would raise the count to 2.
	Run(1.0f);
	EXPECT_EQ(ClientListener->WrongTools, 1);
	EXPECT_EQ(ServerListener->WrongTools, 0);
	EXPECT_EQ(Block->Harvestable->GetHealth(), 1000.0f);
}

TEST_F(HollinHarvesterNet, TheManualToolReachesTheServerClampedAndOnlyTheOwnerSeesIt)
{
	ClientPawn->Harvester->SetManualTool(Pickaxe, -2, -5.0f);
	Run(0.5f);
	EXPECT_EQ(ServerPawn->Harvester->ToolTag, Pickaxe);
	EXPECT_EQ(ServerPawn->Harvester->ToolTier, 0);
	EXPECT_EQ(ServerPawn->Harvester->ToolDamage, 0.0f);

	// Set on the server, the tool travels back to the owning client, while the onlooker's copy
	// keeps no tag.
	ServerPawn->Harvester->SetManualTool(Wood, 3, 40.0f);
	Run(0.5f);
	EXPECT_EQ(ClientPawn->Harvester->ToolTag, Wood);
	EXPECT_EQ(ClientPawn->Harvester->ToolTier, 3);
	EXPECT_EQ(ClientPawn->Harvester->ToolDamage, 40.0f);
	EXPECT_EQ(Bystander->Harvester->ToolTag, NAME_None);

	// What a client sends is network input: a damage that is not a finite number does none.
	ServerPawn->Harvester->ServerSetManualTool_Implementation(Pickaxe, 1, std::numeric_limits<float>::infinity());
	EXPECT_EQ(ServerPawn->Harvester->GetCurrentTool().Damage, 0.0f);
}

TEST_F(HollinHarvesterNet, AClientGathersThroughTheServer)
{
	AHollinTestBlockTarget* Bush = SpawnBlock([](FHollinHarvestDefinition&) {}, AHollinTestBushTarget::StaticClass());
	AHollinTestBlockTarget* Copy = FInProcessNetSession::FindOne<AHollinTestBlockTarget>(Session.ClientWorlds[0]);
	ASSERT_NE(Copy, nullptr);
	ClientPawn->Harvester->GatherFocused();
	Run(0.5f);
	EXPECT_TRUE(Bush->Harvestable->IsDepleted());
	// The client's copy was found before the gathering, so its depletion came over from the
	// server.
	EXPECT_TRUE(Copy->Harvestable->IsDepleted());
	EXPECT_EQ(ServerListener->Items, TArray<FHollinTestItemEvent>({{FName(TEXT("Berry")), 3, 0}}));
	EXPECT_EQ(ClientListener->LocalItems, TArray<FHollinTestItemEvent>({{FName(TEXT("Berry")), 3, 0}}));
}
