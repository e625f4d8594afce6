#pragma once

#include "CoreMinimal.h"
#include "CoreGlobals.h"
#include "Engine/Level.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "Net/LoopbackNetTransport.h"
#include "NetDriverTestTypes.h"
#include "UObject/UObjectGlobals.h"

// A listen server's world and client worlds in one process, over the loopback network, ticked with one fixed
// step: each frame the server's world ticks, then every client's, then the network's clock moves on.
struct FNetDriverSession
{
	static constexpr float Step = 1.0f / 30.0f;

	FLoopbackNetwork Network{ 5 };
	UWorld* ServerWorld = nullptr;
	UNetDriver* Server = nullptr;
	TArray<UWorld*> ClientWorlds;
	TArray<UNetDriver*> Clients;

	FNetDriverSession()
	{
		static const bool bBuilt = [] {
			ProcessNewlyLoadedUObjects();
			return true;
		}();
		(void)bBuilt;
		ServerWorld = UWorld::CreateWorld(EWorldType::Game);
		ServerWorld->SetGameMode(TEXT("?game=") + ANetDriverTestGameMode::StaticClass()->GetPathName());
		ServerWorld->InitializeActorsForPlay(FString());
		ServerWorld->BeginPlay();
		Server = NewObject<UNetDriver>();
		Server->InitListen(ServerWorld, TUniquePtr<INetTransport>(new FLoopbackNetTransport(Network, TEXT("server"))));
	}

	~FNetDriverSession()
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

	// A client world that connects and plays; the frames let it log in and receive the world.
	int32 AddClient(int32 Frames = 10)
	{
		UWorld* World = UWorld::CreateWorld(EWorldType::Game);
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
			for (UWorld* World : ClientWorlds)
			{
				if (World)
				{
					World->Tick(LEVELTICK_All, Step);
				}
			}
			Network.AdvanceTime(Step);
			++GFrameCounter;
		}
	}

	// The server's controller of a client, in login order.
	APlayerController* ServerControllerOf(int32 Client) const
	{
		const TArray<UNetConnection*>& Connections = Server->GetClientConnections();
		return Connections.IsValidIndex(Client) ? Connections[Client]->PlayerController : nullptr;
	}

	template <class T>
	static TArray<T*> Find(const UWorld* World)
	{
		TArray<T*> Found;
		for (AActor* Actor : World->PersistentLevel->Actors)
		{
			if (T* Typed = Cast<T>(Actor); Typed && !Typed->IsPendingKillPending())
			{
				Found.Add(Typed);
			}
		}
		return Found;
	}

	template <class T>
	static T* FindOne(const UWorld* World)
	{
		const TArray<T*> Found = Find<T>(World);
		return Found.Num() == 1 ? Found[0] : nullptr;
	}
};
