#pragma once

#include "CoreMinimal.h"
#include "CoreGlobals.h"
#include "Engine/Level.h"
#include "Engine/MapAsset.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Net/LoopbackNetTransport.h"
#include "Templates/Function.h"
#include "UObject/UObjectGlobals.h"

// How the server world of an FInProcessNetSession starts.
struct FInProcessNetServerSetup
{
	// Long package name of a map the server world loads ("/Game/Maps/Arena"); none for an empty world.
	FString Map;
	// Runs on the server world after its map loaded and before it begins play, so what it spawns is there
	// as if placed in the level.
	TFunction<void(UWorld*)> BeforeBeginPlay = {};
	int32 NetworkSeed = 5;
};

/*
 * A listen server's world and client worlds in one process, over the loopback network, ticked with one fixed
 * step: each frame the server's world ticks, then every client's, then the network's clock moves on. The test
 * program builds its reflected types itself (ProcessNewlyLoadedUObjects, once) before making a session.
 *
 *     FInProcessNetSession Session(AMyGameMode::StaticClass());
 *     AMyActor* Authority = Session.ServerWorld->SpawnActor<AMyActor>();
 *     Session.AddClient();
 *     Session.AddClient();
 *     Authority->Value = 3;
 *     Session.Run(3);
 *     AMyActor* Copy = FInProcessNetSession::FindOne<AMyActor>(Session.ClientWorlds[0]);
 *
 * Session.Network.Conditions sets latency, loss and reordering for every link. A client starts in an empty world;
 * when the server runs a map, the client loads it into a new world, as a game's client travels there, and joins.
 */
struct FInProcessNetSession
{
	static constexpr float Step = 1.0f / 30.0f;

	FLoopbackNetwork Network;
	UWorld* ServerWorld = nullptr;
	UNetDriver* Server = nullptr;
	// The worlds the clients play in: a client that travelled to the server's map plays in a new one.
	TArray<UWorld*> ClientWorlds;
	TArray<UNetDriver*> Clients;

	explicit FInProcessNetSession(UClass* GameModeClass = AGameModeBase::StaticClass(),
		const FInProcessNetServerSetup& Setup = FInProcessNetServerSetup())
		: Network(Setup.NetworkSeed)
	{
		ServerWorld = UWorld::CreateWorld(EWorldType::Game, Setup.Map.IsEmpty() ? NAME_None : FName(*Setup.Map));
		if (!Setup.Map.IsEmpty())
		{
			FMapAsset::LoadInto(ServerWorld, Setup.Map);
		}
		const FString URL = GameModeClass ? TEXT("?game=") + GameModeClass->GetPathName() : FString();
		ServerWorld->SetGameMode(URL);
		if (Setup.BeforeBeginPlay)
		{
			Setup.BeforeBeginPlay(ServerWorld);
		}
		ServerWorld->InitializeActorsForPlay(URL);
		ServerWorld->BeginPlay();
		Server = NewObject<UNetDriver>();
		Server->InitListen(ServerWorld, TUniquePtr<INetTransport>(new FLoopbackNetTransport(Network, TEXT("server"))));
	}

	~FInProcessNetSession()
	{
		for (int32 Index = 0; Index < Clients.Num(); ++Index)
		{
			Clients[Index]->Shutdown();
			ClientWorlds[Index]->DestroyWorld();
		}
		Server->Shutdown();
		ServerWorld->DestroyWorld();
		CollectGarbage();
	}

	FInProcessNetSession(const FInProcessNetSession&) = delete;
	FInProcessNetSession& operator=(const FInProcessNetSession&) = delete;

	// A client world that connects and plays; the frames let it log in and receive the world. Returns its index.
	// With a game instance, its local player plays the controller the server gives the client.
	int32 AddClient(int32 Frames = 10, UGameInstance* GameInstance = nullptr)
	{
		UWorld* World = UWorld::CreateWorld(EWorldType::Game, NAME_None, GameInstance);
		UNetDriver* Driver = NewObject<UNetDriver>();
		const FString Address = FString::Printf(TEXT("client%d"), Clients.Num());
		Driver->InitConnect(World, TUniquePtr<INetTransport>(new FLoopbackNetTransport(Network, Address)), TEXT("server"));
		World->InitializeActorsForPlay(FString());
		World->BeginPlay();
		ClientWorlds.Add(World);
		Clients.Add(Driver);
		Run(Frames);
		return Clients.Num() - 1;
	}

	void Run(int32 Frames)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			ServerWorld->Tick(LEVELTICK_All, Step);
			for (int32 Index = 0; Index < Clients.Num(); ++Index)
			{
				ClientWorlds[Index]->Tick(LEVELTICK_All, Step);
				if (!Clients[Index]->GetTravelMap().IsEmpty())
				{
					TravelClient(Index);
				}
			}
			Network.AdvanceTime(Step);
			++GFrameCounter;
		}
	}

	// Between frames, as the engine travels: the client's new world loads the map without a game mode of its own.
	void TravelClient(int32 Index)
	{
		const FString Map = Clients[Index]->GetTravelMap();
		UWorld* NewWorld = UWorld::CreateWorld(EWorldType::Game, NAME_None, ClientWorlds[Index]->GetGameInstance());
		Clients[Index]->SetWorld(NewWorld);
		FMapAsset::LoadInto(NewWorld, Map);
		NewWorld->InitializeActorsForPlay(Map);
		NewWorld->BeginPlay();
		ClientWorlds[Index]->DestroyWorld();
		ClientWorlds[Index] = NewWorld;
	}

	// The server's controller of a client, in login order.
	APlayerController* ServerControllerOf(int32 Client) const
	{
		const TArray<UNetConnection*>& Connections = Server->GetClientConnections();
		return Connections.IsValidIndex(Client) ? Connections[Client]->PlayerController : nullptr;
	}

	// The live actors of a class in every level of a world.
	template <class T>
	static TArray<T*> Find(const UWorld* World)
	{
		TArray<T*> Found;
		if (!World)
		{
			return Found;
		}
		for (const ULevel* Level : World->GetLevels())
		{
			for (AActor* Actor : Level->Actors)
			{
				if (T* Typed = Cast<T>(Actor); Typed && !Typed->IsPendingKillPending())
				{
					Found.Add(Typed);
				}
			}
		}
		return Found;
	}

	// The one live actor of a class in a world; null when there is none or more than one.
	template <class T>
	static T* FindOne(const UWorld* World)
	{
		const TArray<T*> Found = Find<T>(World);
		return Found.Num() == 1 ? Found[0] : nullptr;
	}
};
