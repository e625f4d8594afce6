#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "Engine/GameEngine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/MapAsset.h"
#include "HAL/PlatformTime.h"
#include "NetDriverTestTypes.h"
#include "NetTestMapFolder.h"
#include "Tests/InProcessNetSession.h"
#include "UObject/Package.h"

namespace
{
class NetGameClientTravel : public FNetTestMapFolder
{
};

// The server process: a listen server over UDP on the map, until its one client has come and gone. It tells the
// port it got through the pipe; the exit code says how far it got.
int32 RunServer(const FString& Map, int32 PipeOut)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, FName(*Map));
	FMapAsset::LoadInto(World, Map);
	World->SetGameMode(TEXT("?game=") + ANetDriverTestGameMode::StaticClass()->GetPathName());
	World->InitializeActorsForPlay(FString());
	World->BeginPlay();
	int32 Port = 27400;
	UNetDriver* Server = UNetDriver::CreateForURL(World, FString::Printf(TEXT("?listen?port=%d"), Port));
	while (!Server && ++Port < 27500)
	{
		Server = UNetDriver::CreateForURL(World, FString::Printf(TEXT("?listen?port=%d"), Port));
	}
	const int32 Told = Server ? Port : 0;
	if (write(PipeOut, &Told, sizeof(Told)) != sizeof(Told) || !Server)
	{
		return 2;
	}
	bool bJoined = false;
	const double End = FPlatformTime::Seconds() + 15.0;
	while (FPlatformTime::Seconds() < End)
	{
		World->Tick(LEVELTICK_All, 1.0f / 60.0f);
		const int32 Connected = Server->GetClientConnections().Num();
		bJoined |= Connected > 0;
		if (bJoined && Connected == 0)
		{
			return 0;
		}
		usleep(2000);
	}
	return bJoined ? 3 : 4;
}
}

// The game's own client: it starts in the engine's start map, joins a server by address, is told the server's map,
// travels there through the engine between frames with its link kept, and plays the controller it is given.
TEST_F(NetGameClientTravel, AGameClientTravelsToTheServersMapThroughTheEngineAndPlaysThere)
{
	const FString Map = WriteMap(TEXT("Harbour"),
		FString::Printf(TEXT("[Actor]\nClass=%s\nName=Buoy\nLabel=placed\n"), *ANetDriverTestActor::StaticClass()->GetPathName()));
	int32 Pipe[2];
	ASSERT_EQ(pipe(Pipe), 0);
	const pid_t Child = fork();
	ASSERT_GE(Child, 0);
	if (Child == 0)
	{
		close(Pipe[0]);
		_exit(RunServer(Map, Pipe[1]));
	}
	close(Pipe[1]);
	int32 Port = 0;
	ASSERT_EQ(read(Pipe[0], &Port, sizeof(Port)), ssize_t(sizeof(Port)));
	close(Pipe[0]);
	ASSERT_GT(Port, 0);

	UGameEngine* Engine = NewObject<UGameEngine>(GetTransientPackage());
	Engine->AddToRoot();
	GEngine = Engine;
	Engine->Init();
	FString Error;
	ASSERT_TRUE(Engine->LoadMap(*Engine->GameInstance->GetWorldContext(), UEngine::GetDefaultMapName(), Error));
	ASSERT_NE(UNetDriver::CreateForURL(Engine->GetGameWorld(), FString::Printf(TEXT("127.0.0.1:%d"), Port)), nullptr);
	const ULocalPlayer* Player = Engine->GameInstance->GetFirstGamePlayer();
	const double End = FPlatformTime::Seconds() + 10.0;
	auto Arrived = [&]() {
		const UWorld* World = Engine->GetGameWorld();
		const ANetDriverTestActor* Buoy = FInProcessNetSession::FindOne<ANetDriverTestActor>(World);
		return World->GetOutermost()->GetName() == Map && Buoy && Buoy->GetLocalRole() == ROLE_SimulatedProxy && Player->PlayerController
			&& Player->PlayerController->GetPawn();
	};
	while (FPlatformTime::Seconds() < End && !Arrived())
	{
		Engine->Tick(1.0f / 60.0f, false);
		usleep(2000);
	}
	EXPECT_TRUE(Arrived());
	UWorld* World = Engine->GetGameWorld();
	EXPECT_EQ(World->GetNetMode(), NM_Client);
	EXPECT_EQ(World->GetAuthGameMode(), nullptr);
	ASSERT_NE(World->NetDriver, nullptr);
	EXPECT_TRUE(World->NetDriver->GetTravelMap().IsEmpty());
	// The placed actor is the one the map placed here, matched, not a second one.
	EXPECT_EQ(FInProcessNetSession::Find<ANetDriverTestActor>(World).Num(), 1);
	EXPECT_EQ(FInProcessNetSession::Find<ANetDriverTestActor>(World)[0]->Label, TEXT("placed"));
	if (Player->PlayerController)
	{
		EXPECT_EQ(Player->PlayerController->GetLocalRole(), ROLE_AutonomousProxy);
		EXPECT_NE(Player->PlayerController->GetHUD(), nullptr);
	}

	// Leaving the game closes the link; the server sees the client go and ends.
	Engine->PreExit();
	int32 Status = -1;
	for (int32 Wait = 0; Wait < 10000 && waitpid(Child, &Status, WNOHANG) == 0; ++Wait)
	{
		usleep(1000);
	}
	ASSERT_TRUE(WIFEXITED(Status));
	EXPECT_EQ(WEXITSTATUS(Status), 0);
	GEngine = nullptr;
	Engine->RemoveFromRoot();
	CollectGarbage();
}
