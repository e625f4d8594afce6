/*
 * Runs a server world and client worlds in one process and checks how placed actors pair up across
 * them. Each test sets up a session on a map path, in most cases a map it has written as text,
 * then changes server actors and reads the clients' copies. Server changes reach the clients only
 * while the session runs, so a Run or an AddClient has to stand between a change and the check on
 * it.
 */
#include <gtest/gtest.h>

#include "Engine/LevelStreaming.h"
#include "NetDriverTestTypes.h"
#include "NetTestMapFolder.h"
#include "Tests/InProcessNetSession.h"

namespace
{
class NetDriverTravel : public FNetTestMapFolder
{
protected:
	// The block ends in a blank line, so more map text can follow it. The class goes in as the
	// path name of the test actor's own class, so the map loader can find it.
	static FString CrateBlock(const TCHAR* Name, const TCHAR* Label)
	{
		return FString::Printf(TEXT("[Actor]\nClass=%s\nName=%s\nLabel=%s\n\n"), *ANetDriverTestActor::StaticClass()->GetPathName(), Name,
			Label);
	}
};

// Crates in different levels share the name "Crate", so the level's name is what tells them apart.
// Returns the first match, or null when that level is absent or its crate is gone; the tests use
// the null as proof of removal.
ANetDriverTestActor* CrateIn(const UWorld* World, const TCHAR* LevelName)
{
	for (ANetDriverTestActor* Crate : FInProcessNetSession::Find<ANetDriverTestActor>(World))
	{
		if (Crate->GetLevel()->GetName() == LevelName)
		{
			return Crate;
		}
	}
	return nullptr;
}
}

TEST_F(NetDriverTravel, ClientsLoadTheServersMapAndMatchTheActorsOfEveryLevelItPlaced)
{
	const FString Yard = WriteMap(TEXT("Yard"), CrateBlock(TEXT("Crate"), TEXT("yard")));
	// Arena lists Yard as a sublevel and places a crate with the same name as Yard's. Matching by
	// actor name alone would mix the two up.
	const FString Arena = WriteMap(TEXT("Arena"), TEXT("[WorldSettings]\n+SubLevels=") + Yard + TEXT("\n\n") + CrateBlock(TEXT("Crate"), TEXT("arena")));
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass(), FInProcessNetServerSetup{ .Map = Arena });
	ANetDriverTestActor* ArenaCrate = CrateIn(Session.ServerWorld, TEXT("PersistentLevel"));
	ANetDriverTestActor* YardCrate = CrateIn(Session.ServerWorld, TEXT("Yard"));
	ASSERT_NE(ArenaCrate, nullptr);
	ASSERT_NE(YardCrate, nullptr);
	// Set before a client exists, so the values have to arrive as part of joining. They differ so
	// that a swap between levels shows: 7 belongs to Arena and 8 to Yard.
	ArenaCrate->Health = 7;
	YardCrate->Health = 8;
	Session.AddClient();
	Session.AddClient();

	ASSERT_EQ(Session.Server->GetClientConnections().Num(), 2);
	for (UWorld* ClientWorld : Session.ClientWorlds)
	{
		EXPECT_EQ(ClientWorld->GetNetMode(), NM_Client);
		EXPECT_EQ(ClientWorld->GetAuthGameMode(), nullptr);
		EXPECT_TRUE(Session.Clients[0]->GetTravelMap().IsEmpty());
		// Matched, not spawned: one crate per level, each with its own level's state.
		ASSERT_EQ(FInProcessNetSession::Find<ANetDriverTestActor>(ClientWorld).Num(), 2);
		ANetDriverTestActor* ArenaCopy = CrateIn(ClientWorld, TEXT("PersistentLevel"));
		ANetDriverTestActor* YardCopy = CrateIn(ClientWorld, TEXT("Yard"));
		ASSERT_NE(ArenaCopy, nullptr);
		ASSERT_NE(YardCopy, nullptr);
		EXPECT_EQ(ArenaCopy->Health, 7);
		EXPECT_EQ(YardCopy->Health, 8);
		EXPECT_EQ(YardCopy->Label, TEXT("yard"));
		EXPECT_EQ(YardCopy->GetLocalRole(), ROLE_SimulatedProxy);
		// One pawn for each joined client, so the first client must also have received the pawn of
		// the second, which joined after it.
		EXPECT_EQ(FInProcessNetSession::Find<ANetDriverTestPawn>(ClientWorld).Num(), 2);
	}

	// A placed actor the server destroys goes on every client, and stays gone for one that joins later.
	YardCrate->Destroy();
	Session.Run(3);
	const int32 Late = Session.AddClient();
	for (UWorld* ClientWorld : Session.ClientWorlds)
	{
		// The late client loads a Yard map that still lists the crate, so null here means it was
		// told of the earlier destruction.
		EXPECT_EQ(CrateIn(ClientWorld, TEXT("Yard")), nullptr);
		ANetDriverTestActor* ArenaCopy = CrateIn(ClientWorld, TEXT("PersistentLevel"));
		ASSERT_NE(ArenaCopy, nullptr);
		EXPECT_EQ(ArenaCopy->Health, 7);
	}
	EXPECT_EQ(FInProcessNetSession::Find<ANetDriverTestPawn>(Session.ClientWorlds[Late]).Num(), 3);
}

TEST_F(NetDriverTravel, AClientWithoutTheServersMapLeavesInsteadOfJoining)
{
	// No WriteMap call has made this map, so the client is sent to a path it cannot load. The
	// checks below cover both ends: no connection or pawn on the server, no server connection on
	// the client.
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass(), FInProcessNetServerSetup{ .Map = Mount + TEXT("Missing") });
	Session.AddClient();
	EXPECT_TRUE(Session.Server->GetClientConnections().IsEmpty());
	EXPECT_TRUE(FInProcessNetSession::Find<ANetDriverTestPawn>(Session.ServerWorld).IsEmpty());
	EXPECT_EQ(Session.Clients[0]->GetServerConnection(), nullptr);
}

TEST_F(NetDriverTravel, APlacedActorOfALevelAClientStreamsInLaterIsMatchedThenWithItsWholeState)
{
	const FString Yard = WriteMap(TEXT("Yard"), CrateBlock(TEXT("Crate"), TEXT("yard")));
	const FString Arena = WriteMap(TEXT("Arena"), TEXT("[WorldSettings]\n+SubLevels=") + Yard + TEXT("\n"));
	FInProcessNetSession Session(ANetDriverTestGameMode::StaticClass(), FInProcessNetServerSetup{ .Map = Arena });
	ANetDriverTestActor* YardCrate = CrateIn(Session.ServerWorld, TEXT("Yard"));
	ASSERT_NE(YardCrate, nullptr);
	Session.AddClient();
	// Yard is the only sublevel Arena lists, so index 0 is Yard on the client, and on the server
	// further down.
	ULevelStreaming* ClientYard = Session.ClientWorlds[0]->GetStreamingLevels()[0];
	ASSERT_NE(CrateIn(Session.ClientWorlds[0], TEXT("Yard")), nullptr);

	// Streamed out here while the server changes the crate: nothing to apply it to.
	ClientYard->SetShouldBeVisible(false);
	YardCrate->Health = 3;
	YardCrate->Label = TEXT("changed");
	Session.Run(3);
	EXPECT_EQ(CrateIn(Session.ClientWorlds[0], TEXT("Yard")), nullptr);

	// Streamed in again: the new copy gets everything, and follows from then on.
	ClientYard->SetShouldBeVisible(true);
	Session.Run(5);
	ANetDriverTestActor* Copy = CrateIn(Session.ClientWorlds[0], TEXT("Yard"));
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->Health, 3);
	EXPECT_EQ(Copy->Label, TEXT("changed"));
	YardCrate->Health = 4;
	Session.Run(3);
	EXPECT_EQ(Copy->Health, 4);

	// The server shows its level again at once: a new crate there, matched with this one, nothing destroyed.
	ULevelStreaming* ServerYard = Session.ServerWorld->GetStreamingLevels()[0];
	// There is no Run between hiding and showing, so the session never runs with the level hidden.
	ServerYard->SetShouldBeVisible(false);
	ServerYard->SetShouldBeVisible(true);
	Session.Run(5);
	EXPECT_EQ(CrateIn(Session.ClientWorlds[0], TEXT("Yard")), Copy);
	EXPECT_FALSE(Copy->IsPendingKillPending());
	// The server's new crate comes fresh from the map, so its label is "yard" again. The client's
	// copy going back from "changed" shows that it now follows the new crate, although it is the
	// same object as before.
	EXPECT_EQ(Copy->Label, TEXT("yard"));
	EXPECT_EQ(Session.Server->GetClientConnections().Num(), 1);
}
