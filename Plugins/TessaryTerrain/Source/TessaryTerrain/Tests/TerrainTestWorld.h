#pragma once

#include "TerrainTestProfiles.h"
#include "TessaryTerrain.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/SceneComponent.h"
#include "CoreGlobals.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Templates/Function.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

// A small terrain in a game world with one local player, as the terrain actor's tests play it.
namespace TerrainTestWorld
{
	constexpr float ChunkSize = 1000.0f;
	constexpr int32 Resolution = 8;
	const FVector TerrainOrigin(0.0f, 0.0f, 100.0f);
	const TArray<FTessaryTerrainEdit> NoEdits;

	inline FIntPoint KeyOf(const FVector& WorldLocation)
	{
		const FVector Local = WorldLocation - TerrainOrigin;
		return FIntPoint(FMath::FloorToInt(Local.X / ChunkSize), FMath::FloorToInt(Local.Y / ChunkSize));
	}

	/**
	 * The terrain (hills, chunks of ChunkSize at Resolution, view distance 3, one ring per level, collision
	 * half-width 1) begins play with the world; Configure may change it before that. The player's pawn, of
	 * PawnClass, stands at PawnAt; a plain pawn gets a scene root so that it has a location.
	 */
	class FTerrainWorld
	{
	public:
		explicit FTerrainWorld(const FVector& PawnAt, UClass* PawnClass = APawn::StaticClass(),
			const TFunction<void(ATessaryTerrain&)>& Configure = nullptr)
		{
			World = UWorld::CreateWorld(EWorldType::Game);
			Terrain = World->SpawnActor<ATessaryTerrain>(TerrainOrigin, FRotator::ZeroRotator);
			Terrain->Profile = TerrainTestProfiles::MakeHills();
			Terrain->ChunkSize = ChunkSize;
			Terrain->ChunkResolution = Resolution;
			Terrain->ViewDistance = 3;
			Terrain->LodStep = 1;
			Terrain->CollisionDistance = 1;
			if (Configure)
			{
				Configure(*Terrain);
			}
			World->SetGameMode(FString());
			World->InitializeActorsForPlay(FString());
			World->BeginPlay();

			FString Error;
			Controller = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
			Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("TerrainTestPlayer"))));
			World->GetAuthGameMode()->PostLogin(Controller);
			const FVector Start = FVector::ZeroVector;
			Pawn = Cast<APawn>(World->SpawnActor(PawnClass, &Start, nullptr));
			if (!Pawn->GetRootComponent())
			{
				USceneComponent* Root = NewObject<USceneComponent>(Pawn, FName(TEXT("Root")));
				Pawn->SetRootComponent(Root);
				Root->RegisterComponent();
			}
			Controller->Possess(Pawn);
			Pawn->SetActorLocation(PawnAt);
		}

		~FTerrainWorld()
		{
			World->DestroyWorld();
			CollectGarbage();
		}

		FTerrainWorld(const FTerrainWorld&) = delete;
		FTerrainWorld& operator=(const FTerrainWorld&) = delete;

		void Tick(int32 Frames = 1)
		{
			for (int32 Frame = 0; Frame < Frames; ++Frame)
			{
				World->Tick(LEVELTICK_All, 1.0f / 30.0f);
				++GFrameCounter;
			}
		}

		// Ticks until a frame starts no build: every wanted chunk is then loaded as wanted. Builds run on workers,
		// so the frames wait a little for them.
		void TickUntilSettled()
		{
			for (int32 Frame = 0; Frame < 5000; ++Frame)
			{
				Tick();
				if (Terrain->PendingBuilds.Num() == 0)
				{
					return;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			ADD_FAILURE() << "the terrain never settled";
		}

		UWorld* World = nullptr;
		ATessaryTerrain* Terrain = nullptr;
		APlayerController* Controller = nullptr;
		APawn* Pawn = nullptr;
	};
}
