/*
 * Drives one process of a networked terrain session by elapsed time. With the TessaryNetServer
 * switch it edits the ground, removes a scatter item, waits for a remote player, destroys a
 * choppable actor, then saves, reseeds and loads; without the switch it just waits and exits after
 * 48 seconds. NetStage runs from 0 to 4, and each block tests the stage set by the one before,
 * which fixes their order.
 */
#include "TessaryShotSubsystem.h"

#include "Engine/World.h"
#include "EngineUtils.h"
#include "Examples/TessaryExampleChoppable.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformMisc.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"

namespace
{
	const TCHAR* const NetSaveSlot = TEXT("TessaryNetTest");

	int32 CountRemoteClients(UWorld* World)
	{
		int32 Remote = 0;
		for (TActorIterator<APlayerController> It(World); It; ++It)
		{
			Remote += It->IsLocalController() ? 0 : 1;
		}
		return Remote;
	}

	bool IsActorRule(const ATessaryTerrain* Terrain, const FIntVector& Key)
	{
		const UTessaryTerrainProfile* Profile = Terrain->Profile;
		// Key.Z is the index of the scatter rule in the profile; an index out of range counts as
		// no actor rule.
		return Profile && Profile->Scatter.IsValidIndex(Key.Z) && Profile->Scatter[Key.Z].ActorClass;
	}
}

bool UTessaryShotSubsystem::TickNetTest(float DeltaTime)
{
	TotalTime += DeltaTime;
	UWorld* World = GetGameWorld();
	ATessaryTerrain* Terrain = FindTerrain();
	if (!World || !World->IsGameWorld() || !Terrain)
	{
		return true;
	}
	if (!FParse::Param(FCommandLine::Get(), TEXT("TessaryNetServer")))
	{
		if (TotalTime > 45.0f)
		{
			bNetSummaryDone = true;
		}
		if (TotalTime > 48.0f)
		{
			FPlatformMisc::RequestExit(false);
			return false;
		}
		return true;
	}
	TickNetServer(Terrain);
	// NetStageStart is the time a remote player was first seen, so the server stays up for about
	// 30 seconds after the summary flag is set.
	if (bNetSummaryDone && TotalTime > NetStageStart + 60.0f)
	{
		FPlatformMisc::RequestExit(false);
		return false;
	}
	return true;
}

void UTessaryShotSubsystem::TickNetServer(ATessaryTerrain* Terrain)
{
	if (!bNetEditsDone && TotalTime > 4.0f)
	{
		bNetEditsDone = true;
		const FVector Dig(2000.0f, 2000.0f, 0.0f);
		Terrain->EditTerrain(FVector(Dig.X, Dig.Y, Terrain->GetHeightAt(Dig)), 600.0f, 800.0f, ETessaryEditMode::Lower, false);
		const FVector Flat(-3000.0f, 1000.0f, 0.0f);
		Terrain->EditTerrain(FVector(Flat.X, Flat.Y, Terrain->GetHeightAt(Flat) + 300.0f), 1500.0f, 1.0f, ETessaryEditMode::Flatten, true);
	}
	if (NetStage == 0 && TotalTime > 8.0f)
	{
		for (const FIntVector& Key : Terrain->FindScatterNear(FVector::ZeroVector, 20000.0f, -1))
		{
			if (IsActorRule(Terrain, Key) && Terrain->RemoveScatter(Key))
			{
				NetRemovedKeys.Add(Key);
				break;
			}
		}
		NetStage = 1;
	}
	if (NetStage == 1 && CountRemoteClients(Terrain->GetWorld()) > 0)
	{
		NetStageStart = TotalTime;
		NetStage = 2;
	}
	if (NetStage == 2 && TotalTime > NetStageStart + 12.0f)
	{
		for (AActor* Actor : Terrain->GetScatterActors())
		{
			if (Cast<ATessaryExampleChoppable>(Actor))
			{
				FIntVector Key;
				// The key is read before the actor is destroyed, while the terrain can still look
				// it up.
				if (Terrain->GetScatterKeyOfActor(Actor, Key))
				{
					NetRemovedKeys.Add(Key);
					Actor->Destroy(false, true);
				}
				break;
			}
		}
		NetStage = 3;
	}
	if (NetStage == 3 && TotalTime > NetStageStart + 16.0f)
	{
		Terrain->SaveToSlot(NetSaveSlot, 0);
		// Changing the seed between saving and loading makes the load start from a terrain that
		// differs from the saved one.
		Terrain->SetSeed(Terrain->Seed + 7);
		Terrain->LoadFromSlot(NetSaveSlot, 0);
		NetStage = 4;
	}
	if (NetStage == 4 && TotalTime > NetStageStart + 30.0f)
	{
		bNetSummaryDone = true;
	}
}
