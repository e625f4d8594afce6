/*
 * Tests of the net driver with a listen server and its clients in one process, covering login,
 * replication, remote calls, relevancy, bad peers and a poor network. The usual course is to
 * change the server's world, run a few frames so that the messages travel, then look up the copies
 * in the client worlds and compare them. Nothing reaches a client between two runs, so changes
 * made together before a run are seen together. Clients are numbered in the order they were added,
 * and that number indexes worlds, drivers and server controllers alike.
 */
#include <gtest/gtest.h>

#include "Net/NetEndpoint.h"
#include "Net/NetLink.h"
#include "NetDriverTestTypes.h"
#include "Tests/InProcessNetSession.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
// The owner decides which client may make server calls on the actor, gets its client calls and
// sees its owner-only values. Without one, the actor belongs to no client.
ANetDriverTestActor* SpawnTestActor(UWorld* World, const FVector& Location, AActor* Owner = nullptr)
{
	FActorSpawnParameters Parameters;
	Parameters.Owner = Owner;
	return World->SpawnActor<ANetDriverTestActor>(Location, FRotator::ZeroRotator, Parameters);
}

// Hands a call straight to the driver, past the checks that the actor's own function makes before
// sending. The function must exist and have an int32 parameter named Amount. The parameters are
// initialised before the write and destroyed before the memory is freed, as the block is raw.
void Call(UNetDriver* Driver, AActor* Actor, const TCHAR* FunctionName, int32 Amount)
{
	UFunction* Function = Actor->FindFunctionChecked(FunctionName);
	void* Parms = FMemory::Malloc(FMath::Max<SIZE_T>(Function->ParmsSize, 1), 16);
	Function->InitializeParms(Parms);
	*FindFProperty<FProperty>(Function, TEXT("Amount"))->ContainerPtrToValuePtr<int32>(Parms) = Amount;
	Driver->ProcessRemoteFunction(Actor, Function, Parms, nullptr);
	Function->DestroyParms(Parms);
	FMemory::Free(Parms);
}
}

// Roles are mirrored between the two sides: what the server holds as a pawn's remote role is the
// local role of the copy on that client. Two clients are needed to see both kinds of proxy, since
// a pawn is autonomous for its own player and simulated for the other.
TEST(NetDriver, PlayersLogInWithControllersAndPawnsInTheirRoles)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	Session.AddClient();
	EXPECT_EQ(Session.ServerWorld->GetNetMode(), NM_ListenServer);
	ASSERT_EQ(Session.Server->GetClientConnections().Num(), 2);

	for (int32 Client = 0; Client < 2; ++Client)
	{
		UWorld* ClientWorld = Session.ClientWorlds[Client];
		EXPECT_EQ(ClientWorld->GetNetMode(), NM_Client);
		APlayerController* ServerController = Session.ServerControllerOf(Client);
		ASSERT_NE(ServerController, nullptr);
		EXPECT_FALSE(ServerController->IsLocalController());
		ASSERT_NE(ServerController->GetPawn(), nullptr);
		EXPECT_EQ(ServerController->GetPawn()->GetRemoteRole(), ROLE_AutonomousProxy);

		// A client has its own controller only, as an autonomous proxy that talks to the server.
		APlayerController* Controller = FInProcessNetSession::FindOne<APlayerController>(ClientWorld);
		ASSERT_NE(Controller, nullptr);
		EXPECT_EQ(Controller->GetLocalRole(), ROLE_AutonomousProxy);
		EXPECT_EQ(Controller->GetRemoteRole(), ROLE_Authority);
		EXPECT_EQ(Controller->GetNetConnection(), Session.Clients[Client]->GetServerConnection());

		// Both pawns: its own autonomous and possessed, the other simulated.
		const TArray<ANetDriverTestPawn*> Pawns = FInProcessNetSession::Find<ANetDriverTestPawn>(ClientWorld);
		ASSERT_EQ(Pawns.Num(), 2);
		int32 Autonomous = 0;
		for (const ANetDriverTestPawn* Pawn : Pawns)
		{
			if (Pawn->GetLocalRole() == ROLE_AutonomousProxy)
			{
				++Autonomous;
				EXPECT_EQ(Pawn->GetOwner(), Controller);
			}
			else
			{
				EXPECT_EQ(Pawn->GetLocalRole(), ROLE_SimulatedProxy);
			}
		}
		EXPECT_EQ(Autonomous, 1);

		// The game state came with the server's clock.
		AGameStateBase* GameState = ClientWorld->GetGameState();
		ASSERT_NE(GameState, nullptr);
		EXPECT_EQ(GameState->GetLocalRole(), ROLE_SimulatedProxy);
		// The client's clock is an estimate built on what the server sent, so it is compared with
		// some tolerance.
		EXPECT_NEAR(GameState->GetServerWorldTimeSeconds(), Session.ServerWorld->GetTimeSeconds(), 0.5f);
	}
}

// Unlike the other tests, this client has a game instance with a local player before it connects.
// The controller that arrives from the server must be attached to that player, which makes it
// local and lets it possess its pawn, view through it and set up input.
TEST(NetDriver, AClientsLocalPlayerPlaysTheControllerTheServerGaveIt)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	UGameInstance* GameInstance = NewObject<UGameInstance>();
	// A local pointer does not keep an object from being garbage collected, so the instance is
	// rooted while the test uses it.
	GameInstance->AddToRoot();
	FString Error;
	ULocalPlayer* LocalPlayer = GameInstance->CreateInitialPlayer(Error);
	const int32 Client = Session.AddClient(10, GameInstance);

	APlayerController* Controller = FInProcessNetSession::FindOne<APlayerController>(Session.ClientWorlds[Client]);
	ASSERT_NE(Controller, nullptr);
	EXPECT_EQ(LocalPlayer->PlayerController, Controller);
	EXPECT_TRUE(Controller->IsLocalController());
	ASSERT_NE(Controller->GetPawn(), nullptr);
	EXPECT_EQ(Controller->GetAcknowledgedPawn(), Controller->GetPawn());
	EXPECT_EQ(Controller->GetViewTarget(), Controller->GetPawn());
	EXPECT_NE(Controller->GetPawn()->InputComponent, nullptr);
	// The HUD the game mode names is made where the player is: on its client, not on the server.
	EXPECT_NE(Controller->GetHUD(), nullptr);
	EXPECT_EQ(Session.ServerControllerOf(Client)->GetHUD(), nullptr);
	// Ends the rooting from above; a rooted object would outlive the test.
	GameInstance->RemoveFromRoot();
}

// The values are set after spawning but before the first frame runs, so they belong to the state
// the copy is opened with. A HealthAtBeginPlay of 42 rather than the default 100 shows that this
// state was applied before BeginPlay.
TEST(NetDriver, SpawnedActorArrivesWithItsInitialStateBeforeBeginPlayAndFollowsChanges)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	Session.AddClient();
	ANetDriverTestActor* Authority = SpawnTestActor(Session.ServerWorld, FVector(100.0f, 0.0f, 0.0f));
	Authority->Health = 42;
	Authority->Label = TEXT("Ore");
	Authority->Gauge->Charge = 5;
	// Without this, the later move to (150, 20, 0) would not be sent to copies that are already
	// open.
	Authority->SetReplicateMovement(true);
	Session.Run(5);

	for (UWorld* ClientWorld : Session.ClientWorlds)
	{
		ANetDriverTestActor* Copy = FInProcessNetSession::FindOne<ANetDriverTestActor>(ClientWorld);
		ASSERT_NE(Copy, nullptr);
		EXPECT_TRUE(Copy->bBegunPlay);
		EXPECT_EQ(Copy->HealthAtBeginPlay, 42);
		EXPECT_EQ(Copy->LabelAtBeginPlay, TEXT("Ore"));
		EXPECT_EQ(Copy->Gauge->Charge, 5);
		EXPECT_EQ(Copy->GetLocalRole(), ROLE_SimulatedProxy);
		EXPECT_EQ(Copy->GetRemoteRole(), ROLE_Authority);
		EXPECT_EQ(Copy->GetActorLocation(), FVector(100.0f, 0.0f, 0.0f));
	}

	// The second round changes actors the clients already have, so it tests updates instead of
	// opening. The actor, its component and its location each go through their own path.
	Authority->Health = 7;
	Authority->Gauge->Charge = 9;
	Authority->SetActorLocation(FVector(150.0f, 20.0f, 0.0f));
	Session.Run(3);
	for (UWorld* ClientWorld : Session.ClientWorlds)
	{
		ANetDriverTestActor* Copy = FInProcessNetSession::FindOne<ANetDriverTestActor>(ClientWorld);
		ASSERT_NE(Copy, nullptr);
		EXPECT_EQ(Copy->Health, 7);
		EXPECT_EQ(Copy->Gauge->Charge, 9);
		EXPECT_EQ(Copy->GetActorLocation(), FVector(150.0f, 20.0f, 0.0f));
	}
}

// Health is changed along with the secret as a control: the other client receiving 3 proves that
// the update reached it, so its OwnerSecret of 0 is the condition at work and not a lost message.
TEST(NetDriver, OwnerOnlyPropertiesReachTheOwnerOnly)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	Session.AddClient();
	ANetDriverTestActor* Authority = SpawnTestActor(Session.ServerWorld, FVector::ZeroVector, Session.ServerControllerOf(0));
	Session.Run(3);
	Authority->OwnerSecret = 11;
	Authority->Health = 3;
	Session.Run(3);

	ANetDriverTestActor* OwnerCopy = FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[0]);
	ANetDriverTestActor* OtherCopy = FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[1]);
	ASSERT_NE(OwnerCopy, nullptr);
	ASSERT_NE(OtherCopy, nullptr);
	EXPECT_EQ(OwnerCopy->OwnerSecret, 11);
	EXPECT_EQ(OtherCopy->OwnerSecret, 0);
	EXPECT_EQ(OwnerCopy->Health, 3);
	EXPECT_EQ(OtherCopy->Health, 3);
}

// Covers both directions of an owner's calls. Health starts at 100 and must end at 105; had the
// other client's calls run, 100 or 1000 more would show. The client copies log nothing for
// ServerAdd, because a server call is sent away instead of being run where it was made.
TEST(NetDriver, ServerCallsRunFromTheOwnerOnlyAndClientCallsReachTheOwnerOnly)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	Session.AddClient();
	ANetDriverTestActor* Authority = SpawnTestActor(Session.ServerWorld, FVector::ZeroVector, Session.ServerControllerOf(0));
	Session.Run(3);
	ANetDriverTestActor* OwnerCopy = FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[0]);
	ANetDriverTestActor* OtherCopy = FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[1]);
	ASSERT_NE(OwnerCopy, nullptr);
	ASSERT_NE(OtherCopy, nullptr);

	OwnerCopy->ServerAdd(5);
	// The other client's copy has no connection, so the call stops there; sent anyway, the server refuses it.
	OtherCopy->ServerAdd(100);
	Call(Session.Clients[1], OtherCopy, TEXT("ServerAdd"), 1000);
	Session.Run(3);
	EXPECT_EQ(Authority->Calls, TArray<FString>({ TEXT("ServerAdd 5") }));
	EXPECT_EQ(Authority->Health, 105);
	EXPECT_TRUE(OwnerCopy->Calls.IsEmpty());
	EXPECT_TRUE(OtherCopy->Calls.IsEmpty());
	// The owner did not add the 5 itself, so this value came back by replication.
	EXPECT_EQ(OwnerCopy->Health, 105);

	Authority->ClientTell(8);
	Session.Run(3);
	// Still the one entry from ServerAdd: a client call on an owned actor does not run on the
	// server.
	EXPECT_TRUE(Authority->Calls.Num() == 1);
	EXPECT_EQ(OwnerCopy->Calls, TArray<FString>({ TEXT("ClientTell 8") }));
	EXPECT_TRUE(OtherCopy->Calls.IsEmpty());
}

// References cross the network as identities, not pointers: the server must find its own Crate for
// the client's copy of it, and null for an actor it does not know. The call with the unknown actor
// still runs.
TEST(NetDriver, AnActorOrComponentInAServerCallIsTheServersOwnOrNone)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	ANetDriverTestActor* Authority = SpawnTestActor(Session.ServerWorld, FVector::ZeroVector, Session.ServerControllerOf(0));
	ANetDriverTestActor* Crate = SpawnTestActor(Session.ServerWorld, FVector(50.0f, 0.0f, 0.0f));
	Session.Run(3);
	UWorld* ClientWorld = Session.ClientWorlds[0];
	ANetDriverTestActor* OwnerCopy = nullptr;
	ANetDriverTestActor* CrateCopy = nullptr;
	// Both copies have the same class, so they are told apart by owner: the first was spawned for
	// the client's controller, the crate for nobody.
	for (ANetDriverTestActor* Copy : FInProcessNetSession::Find<ANetDriverTestActor>(ClientWorld))
	{
		(Copy->GetOwner() ? OwnerCopy : CrateCopy) = Copy;
	}
	ASSERT_NE(OwnerCopy, nullptr);
	ASSERT_NE(CrateCopy, nullptr);
	// Made by the client alone: the server has nothing of that name.
	AActor* ClientOnly = ClientWorld->SpawnActor<AActor>();

	OwnerCopy->ServerPoint(CrateCopy);
	OwnerCopy->ServerPoint(ClientOnly);
	// A component goes by its actor and its name there.
	OwnerCopy->ServerPointComponent(CrateCopy->Gauge);
	Session.Run(3);
	// These calls are all reliable and so arrive in the order they were made, which lets the whole
	// list be compared. The names are those of the server's objects.
	EXPECT_EQ(Authority->Calls, TArray<FString>({ TEXT("ServerPoint ") + Crate->GetName(), TEXT("ServerPoint null"),
									TEXT("ServerPointComponent ") + Crate->GetName() + TEXT(".Gauge") }));
}

// MulticastPing is reliable and MulticastBlink is not, so they travel on separate streams. The
// first frames give the clients their copies, without which there would be nothing to run the
// calls on.
TEST(NetDriver, MulticastsRunOnTheServerAndEveryClientOverBothStreams)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	Session.AddClient();
	ANetDriverTestActor* Authority = SpawnTestActor(Session.ServerWorld, FVector::ZeroVector);
	Session.Run(3);
	Authority->MulticastPing(TEXT("hello"));
	Authority->MulticastBlink(3);
	Session.Run(3);

	// In sorted order, to match the client lists that are sorted below. The server runs both calls
	// at once as they are made, so its own list keeps the call order, Ping first.
	const TArray<FString> Expected({ TEXT("Blink 3"), TEXT("Ping hello") });
	EXPECT_EQ(Authority->Calls, TArray<FString>({ TEXT("Ping hello"), TEXT("Blink 3") }));
	for (UWorld* ClientWorld : Session.ClientWorlds)
	{
		ANetDriverTestActor* Copy = FInProcessNetSession::FindOne<ANetDriverTestActor>(ClientWorld);
		ASSERT_NE(Copy, nullptr);
		// The two streams keep no order between them.
		TArray<FString> Calls = Copy->Calls;
		Calls.Sort();
		EXPECT_EQ(Calls, Expected);
	}
}

// The actor's constructor turns replication on, so it is switched off before the first frame and
// no copy has been made yet. Health changes while it is off and must then arrive with the newly
// opened copy.
TEST(NetDriver, ReplicationSwitchedOnAndOffAtRunTimeOpensAndClosesTheClientCopies)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	ANetDriverTestActor* Authority = SpawnTestActor(Session.ServerWorld, FVector::ZeroVector);
	Authority->SetReplicates(false);
	Session.Run(3);
	EXPECT_TRUE(FInProcessNetSession::Find<ANetDriverTestActor>(Session.ClientWorlds[0]).IsEmpty());

	Authority->Health = 12;
	Authority->SetReplicates(true);
	Session.Run(3);
	ANetDriverTestActor* Copy = FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[0]);
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->Health, 12);

	Authority->SetReplicates(false);
	Session.Run(3);
	EXPECT_TRUE(FInProcessNetSession::Find<ANetDriverTestActor>(Session.ClientWorlds[0]).IsEmpty());
	// Switching replication off removes the copies, while the server's actor lives on.
	EXPECT_FALSE(Authority->IsPendingKillPending());
}

// Three ways for a copy to go or stay away: destruction, distance, and destruction of an actor
// that is out of range but always relevant. Far and Everywhere stand at the same place, so the
// flag alone makes the difference between them.
TEST(NetDriver, DestructionAndLeavingTheCullDistanceRemoveTheClientCopies)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	Session.AddClient();
	ANetDriverTestActor* Doomed = SpawnTestActor(Session.ServerWorld, FVector::ZeroVector);
	ANetDriverTestActor* Far = SpawnTestActor(Session.ServerWorld, FVector(1.0e6f, 0.0f, 0.0f));
	ANetDriverTestActor* Everywhere = SpawnTestActor(Session.ServerWorld, FVector(1.0e6f, 0.0f, 0.0f));
	Everywhere->bAlwaysRelevant = true;
	Everywhere->Label = TEXT("Everywhere");
	Session.Run(3);
	for (UWorld* ClientWorld : Session.ClientWorlds)
	{
		// Doomed and Everywhere; Far is beyond the cull distance and has no copy.
		EXPECT_EQ(FInProcessNetSession::Find<ANetDriverTestActor>(ClientWorld).Num(), 2);
	}

	Doomed->Destroy();
	Far->SetActorLocation(FVector(10.0f, 0.0f, 0.0f));
	Everywhere->Destroy();
	Session.Run(3);
	for (UWorld* ClientWorld : Session.ClientWorlds)
	{
		// Both destroyed actors are gone and Far has come into range, so the one copy left is
		// Far's, opened at its new location.
		ANetDriverTestActor* Left = FInProcessNetSession::FindOne<ANetDriverTestActor>(ClientWorld);
		ASSERT_NE(Left, nullptr);
		EXPECT_EQ(Left->GetActorLocation(), FVector(10.0f, 0.0f, 0.0f));
	}

	// Far is not destroyed here, it only moves away again, and that is enough to take its copies
	// from the clients.
	Far->SetActorLocation(FVector(-1.0e6f, 0.0f, 0.0f));
	Session.Run(3);
	for (UWorld* ClientWorld : Session.ClientWorlds)
	{
		EXPECT_TRUE(FInProcessNetSession::Find<ANetDriverTestActor>(ClientWorld).IsEmpty());
	}
}

// The changes are sent to the first client before the second one joins, so the joiner cannot
// depend on seeing them as updates. It needs the values as they are now, and before BeginPlay: 61,
// not the default 100.
TEST(NetDriver, ALateJoinerGetsTheWholeCurrentState)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	ANetDriverTestActor* Authority = SpawnTestActor(Session.ServerWorld, FVector(5.0f, 5.0f, 0.0f));
	Session.Run(3);
	Authority->Health = 61;
	Authority->Label = TEXT("Changed");
	Authority->Gauge->Charge = 4;
	Session.Run(3);

	const int32 Late = Session.AddClient();
	ANetDriverTestActor* Copy = FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[Late]);
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->HealthAtBeginPlay, 61);
	EXPECT_EQ(Copy->LabelAtBeginPlay, TEXT("Changed"));
	EXPECT_EQ(Copy->Gauge->Charge, 4);
	// Its own pawn and that of the client who was there first.
	EXPECT_EQ(FInProcessNetSession::Find<ANetDriverTestPawn>(Session.ClientWorlds[Late]).Num(), 2);
}

TEST(NetDriver, ADisconnectedClientLosesItsControllerAndPawnOnTheServerAndElsewhere)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	Session.AddClient();
	ASSERT_EQ(FInProcessNetSession::Find<ANetDriverTestPawn>(Session.ServerWorld).Num(), 2);
	// Both are fetched before the shutdown, because afterwards index 0 would lead to the client
	// that stayed.
	APlayerController* Leaving = Session.ServerControllerOf(0);
	APawn* LeavingPawn = Leaving->GetPawn();

	// Only the leaving client's driver is shut down; the server has to learn of it over the
	// network during the next frames.
	Session.Clients[0]->Shutdown();
	Session.Run(3);
	EXPECT_EQ(Session.Server->GetClientConnections().Num(), 1);
	EXPECT_EQ(Session.ServerWorld->GetAuthGameMode<ANetDriverTestGameMode>()->Logouts, 1);
	EXPECT_TRUE(Leaving->IsPendingKillPending());
	EXPECT_TRUE(LeavingPawn->IsPendingKillPending());
	EXPECT_EQ(FInProcessNetSession::Find<ANetDriverTestPawn>(Session.ServerWorld).Num(), 1);
	EXPECT_EQ(FInProcessNetSession::Find<APlayerController>(Session.ServerWorld).Num(), 1);
	EXPECT_EQ(FInProcessNetSession::Find<ANetDriverTestPawn>(Session.ClientWorlds[1]).Num(), 1);
	// The client that left plays alone again.
	EXPECT_EQ(Session.ClientWorlds[0]->GetNetMode(), NM_Standalone);
	EXPECT_TRUE(FInProcessNetSession::Find<ANetDriverTestPawn>(Session.ClientWorlds[0]).IsEmpty());
}

// At one update a second, a change just after the actor was sent has to wait for the next turn.
// The first check sees the default 100 still in place; ForceNetUpdate then brings the 1 through
// within three frames.
TEST(NetDriver, UpdatesFollowTheActorsFrequencyUnlessForced)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	ANetDriverTestActor* Authority = SpawnTestActor(Session.ServerWorld, FVector::ZeroVector);
	Authority->NetUpdateFrequency = 1.0f;
	Session.Run(3);
	ANetDriverTestActor* Copy = FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[0]);
	ASSERT_NE(Copy, nullptr);

	Authority->Health = 1;
	Session.Run(3);
	EXPECT_EQ(Copy->Health, 100);
	Authority->ForceNetUpdate();
	Session.Run(3);
	EXPECT_EQ(Copy->Health, 1);

	Authority->Health = 2;
	// The two runs lie on either side of the one-second interval: 15 frames after the forced
	// update's three are too few, and 30 more are enough.
	Session.Run(15);
	EXPECT_EQ(Copy->Health, 1);
	Session.Run(30);
	EXPECT_EQ(Copy->Health, 2);
}

// Stands in for actors that a level places on both sides. They are spawned separately in each
// world under the same name and marked as addressable by it, before any frame runs, so the
// client's actor is there when the server first mentions it.
TEST(NetDriver, LevelActorsAreMatchedByNameInsteadOfSpawned)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("PlacedCrate");
	ANetDriverTestActor* Authority = Session.ServerWorld->SpawnActor<ANetDriverTestActor>(Parameters);
	Authority->SetNetAddressable();
	Authority->Label = TEXT("Placed");
	ANetDriverTestActor* Placed = Session.ClientWorlds[0]->SpawnActor<ANetDriverTestActor>(Parameters);
	Placed->SetNetAddressable();
	// Placed on the server only: the client has nothing to match it with and goes on without it.
	Parameters.Name = TEXT("ServerOnlyCrate");
	ANetDriverTestActor* ServerOnly = Session.ServerWorld->SpawnActor<ANetDriverTestActor>(Parameters);
	ServerOnly->SetNetAddressable();
	Session.Run(3);
	ServerOnly->Health = 5;
	Authority->Health = 6;
	Session.Run(3);

	// Had the client spawned a copy of its own, the world would hold two of these actors. The very
	// same pointer shows that the placed one was taken over.
	ASSERT_EQ(FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[0]), Placed);
	EXPECT_EQ(Placed->Label, TEXT("Placed"));
	EXPECT_EQ(Placed->Health, 6);
	EXPECT_EQ(Placed->GetLocalRole(), ROLE_SimulatedProxy);
	// The updates for the actor that the client could not match have not cost it the connection.
	EXPECT_EQ(Session.Server->GetClientConnections().Num(), 1);

	// Leaving relevancy closes the channel, but what the level placed stays.
	Authority->bOnlyRelevantToOwner = true;
	Session.Run(3);
	EXPECT_FALSE(Placed->IsPendingKillPending());
}

// Each case is sent by a client that has already logged in, which is why a plain join counts as a
// second one. An intact message type is not enough: the server must also refuse types meant for
// the other direction, and calls that end early.
TEST(NetDriver, APeerThatSendsWhatItCannotHaveMadeIsDisconnected)
{
	struct FCase
	{
		const char* Name;
		TArray<uint8> Message;
	};
	// A client may only call: opening actors, unknown types and truncated calls are refused.
	const TArray<FCase> Cases = {
		{ "client opens an actor", { UNetDriver::Msg_Open, 1, 0, 0 } },
		{ "client welcomes the server", { UNetDriver::Msg_Welcome, 0 } },
		{ "client joins twice", { UNetDriver::Msg_Join } },
		{ "client destroys a level actor", { UNetDriver::Msg_DestroyLevelActor, 0, 0 } },
		{ "unknown message", { 99 } },
		{ "truncated call", { UNetDriver::Msg_Call, 1 } },
		{ "empty message", {} },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A refused message ends the connection, so each case needs a session of its own.
		FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
		Session.AddClient();
		ASSERT_EQ(Session.Server->GetClientConnections().Num(), 1);
		Session.Clients[0]->GetServerConnection()->Send(Case.Message, true);
		Session.Run(5);
		EXPECT_TRUE(Session.Server->GetClientConnections().IsEmpty());
		// Closing the connection must also take the player's pawn out of the world.
		EXPECT_TRUE(FInProcessNetSession::Find<ANetDriverTestPawn>(Session.ServerWorld).IsEmpty());
	}
}

// Uses a bare endpoint instead of a client driver, since a driver would join by itself. The peer
// keeps the link alive by receiving and sending each frame, so the join time-out is what has to
// end it, not the silence of the link.
TEST(NetDriver, APeerThatNeverJoinsIsLetGoAfterTheJoinTimeOut)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	FLoopbackNetTransport IdleTransport(Session.Network, TEXT("idle"));
	FNetEndpoint Idle(IdleTransport);
	FNetLink* Link = Idle.Connect(TEXT("server"), Session.Network.GetTime());
	// The time-out plus two seconds, turned into frames. It bounds the loop should the link stay
	// open; normally the loop ends at the close.
	const int32 Frames = int32((UNetDriver::JoinTimeout + 2.0) / FInProcessNetSession::Step);
	bool bWelcomed = false;
	for (int32 Frame = 0; Frame < Frames && Link->GetState() != ENetLinkState::Closed; ++Frame)
	{
		Session.Run(1);
		// It answers the link, so it is not silent: it just never joins.
		Idle.Receive(Session.Network.GetTime());
		FNetMessage Message;
		while (Link->PopReceived(Message))
		{
			// Stays true once a welcome has been seen. The length is checked first, as an empty
			// payload has no type byte to read.
			bWelcomed |= Message.Payload.Num() > 0 && Message.Payload[0] == UNetDriver::Msg_Welcome;
		}
		Idle.Send(Session.Network.GetTime());
		// Halfway through, the peer must still be connected, so that a server which drops it at
		// once does not pass.
		if (Frame == Frames / 2)
		{
			EXPECT_TRUE(Link->IsOpen());
		}
	}
	EXPECT_TRUE(bWelcomed);
	EXPECT_EQ(Link->GetState(), ENetLinkState::Closed);
	// Tells a close sent by the server from one the idle side decided on itself.
	EXPECT_EQ(Link->GetCloseReason(), ENetCloseReason::ClosedByRemote);
	EXPECT_TRUE(Session.Server->GetClientConnections().IsEmpty());
}

// The bad conditions are set before the clients connect, so logging in has to survive them too;
// hence 60 frames for each client to join. Intermediate values may be lost or skipped, and the
// test asks only that the last ones arrive.
TEST(NetDriver, ClientsConvergeUnderLossReorderingAndLatency)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.Network.Conditions.LossRate = 0.2f;
	Session.Network.Conditions.ReorderRate = 0.2f;
	Session.Network.Conditions.Latency = 0.03;
	Session.AddClient(60);
	Session.AddClient(60);
	ANetDriverTestActor* Kept = SpawnTestActor(Session.ServerWorld, FVector::ZeroVector, Session.ServerControllerOf(1));
	ANetDriverTestActor* Doomed = SpawnTestActor(Session.ServerWorld, FVector::ZeroVector);
	for (int32 Step = 0; Step < 20; ++Step)
	{
		Kept->Health = Step;
		Kept->OwnerSecret = Step * 2;
		Kept->Gauge->Charge = Step * 3;
		Session.Run(2);
	}
	Doomed->Destroy();
	Kept->MulticastPing(TEXT("late"));
	// A quiet stretch without new changes, long enough for lost messages to be sent again.
	Session.Run(90);

	for (int32 Client = 0; Client < 2; ++Client)
	{
		ANetDriverTestActor* Copy = FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[Client]);
		ASSERT_NE(Copy, nullptr);
		// The last step is 19, which gives a Health of 19, a Charge of 19 * 3 = 57 and, for the
		// owner, client 1, a secret of 19 * 2 = 38.
		EXPECT_EQ(Copy->Health, 19);
		EXPECT_EQ(Copy->Gauge->Charge, 57);
		EXPECT_EQ(Copy->OwnerSecret, Client == 1 ? 38 : 0);
		// One entry exactly: resending a reliable call must not run it twice. Doomed has gone as
		// well, so the copy found is Kept's.
		EXPECT_EQ(Copy->Calls, TArray<FString>({ TEXT("Ping late") }));
	}
}

// The component and its actor keep separate logs, so a call that landed on the wrong object would
// show. The component has no owner setting of its own here; client 0 may call through it because
// it owns the actor.
TEST(NetDriver, ComponentCallsReachTheSameComponentOnTheOtherSide)
{
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass());
	Session.AddClient();
	Session.AddClient();
	ANetDriverTestActor* Authority = SpawnTestActor(Session.ServerWorld, FVector::ZeroVector, Session.ServerControllerOf(0));
	Session.Run(3);
	ANetDriverTestActor* OwnerCopy = FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[0]);
	ANetDriverTestActor* OtherCopy = FInProcessNetSession::FindOne<ANetDriverTestActor>(Session.ClientWorlds[1]);
	ASSERT_NE(OwnerCopy, nullptr);
	ASSERT_NE(OtherCopy, nullptr);

	OwnerCopy->Gauge->ServerCharge(4);
	Session.Run(3);
	EXPECT_EQ(Authority->Gauge->Calls, TArray<FString>({ TEXT("ServerCharge 4") }));
	EXPECT_TRUE(Authority->Calls.IsEmpty());
	// The call raised the server's Charge from 0 to 4, and replication carried that to the client
	// that did not make the call.
	EXPECT_EQ(OtherCopy->Gauge->Charge, 4);

	Authority->Gauge->MulticastSpark(2);
	Session.Run(3);
	EXPECT_EQ(OwnerCopy->Gauge->Calls, TArray<FString>({ TEXT("Spark 2") }));
	EXPECT_EQ(OtherCopy->Gauge->Calls, TArray<FString>({ TEXT("Spark 2") }));
	EXPECT_TRUE(OtherCopy->Calls.IsEmpty());
}
