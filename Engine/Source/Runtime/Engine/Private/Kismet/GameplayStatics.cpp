/*
 * Answers gameplay queries and requests made from any object by first finding that object's world,
 * then asking the world, its game mode, its settings or its streaming levels. WorldOf does that
 * first step, and without a world the queries return a neutral value such as null, false or zero.
 * Player lookups build on each other: controller, then pawn, then character. The streaming calls
 * find a level by name, set the state wanted for it and then run the caller's latent callback.
 */
#include "Kismet/GameplayStatics.h"

#include "EngineUtils.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LevelStreaming.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/PackageName.h"

namespace
{
	// A null context gives a null world, so callers need only the one check on the result.
	UWorld* WorldOf(const UObject* WorldContextObject)
	{
		return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	}

	// Finds the callback by name on its target and calls it before returning. A missing target or
	// function is skipped silently.
	void CompleteLatentAction(const FLatentActionInfo& LatentInfo)
	{
		UObject* Target = LatentInfo.CallbackTarget;
		UFunction* Function = Target ? Target->FindFunction(LatentInfo.ExecutionFunction) : nullptr;
		// The callback takes the linkage and nothing else; a function wanting more would read past it.
		if (Function && Function->ParmsSize <= sizeof(int32))
		{
			int32 Linkage = LatentInfo.Linkage;
			// ProcessEvent reads the parameters from this address, so the int32 stands in for the
			// whole parameter block. A function without parameters fits the size check too.
			Target->ProcessEvent(Function, &Linkage);
		}
	}
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetGameInstance() : nullptr;
}

// PlayerIndex counts only controllers that still resolve. With entries A, null, B, index 1 gives
// B. A negative or too large index matches nothing and gives null.
APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World)
	{
		return nullptr;
	}
	int32 Index = 0;
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		APlayerController* PlayerController = It->Get();
		if (!PlayerController)
		{
			continue;
		}
		if (Index == PlayerIndex)
		{
			return PlayerController;
		}
		++Index;
	}
	return nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
	APlayerController* PlayerController = GetPlayerController(WorldContextObject, PlayerIndex);
	return PlayerController ? PlayerController->GetPawn() : nullptr;
}

ACharacter* UGameplayStatics::GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex)
{
	// Cast passes null through and also gives null for a pawn that is not a character.
	return Cast<ACharacter>(GetPlayerPawn(WorldContextObject, PlayerIndex));
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	// The game mode exists only on the server, so a network client gets null here even with a
	// valid world.
	return World ? World->GetAuthGameMode() : nullptr;
}

AGameStateBase* UGameplayStatics::GetGameState(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetGameState() : nullptr;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors)
{
	// Emptied before the early return, so a caller reusing its array never sees actors from an
	// earlier query.
	OutActors.Reset();
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || !ActorClass.Get())
	{
		return;
	}
	for (TActorIterator<AActor> It(World, ActorClass); It; ++It)
	{
		OutActors.Add(*It);
	}
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || !ActorClass.Get())
	{
		return nullptr;
	}
	// Stops at the first match, which spares the full walk of GetAllActorsOfClass. Which actor
	// comes first is up to the iterator.
	TActorIterator<AActor> It(World, ActorClass);
	return It ? *It : nullptr;
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || !GEngine)
	{
		return;
	}
	FString URL = LevelName.ToString();
	if (!Options.IsEmpty())
	{
		// The separator is added here: level Arena with options listen becomes Arena?listen.
		URL += TEXT("?") + Options;
	}
	GEngine->SetClientTravel(World, *URL);
}

void UGameplayStatics::LoadStreamLevel(const UObject* WorldContextObject, FName LevelName, bool bMakeVisibleAfterLoad,
	bool bShouldBlockOnLoad, FLatentActionInfo LatentInfo)
{
	if (ULevelStreaming* StreamingLevel = GetStreamingLevel(WorldContextObject, LevelName))
	{
		StreamingLevel->SetShouldBeLoaded(true);
		StreamingLevel->SetShouldBeVisible(bMakeVisibleAfterLoad);
	}
	// Runs even when no level matched, so a latent caller is still resumed.
	CompleteLatentAction(LatentInfo);
}

void UGameplayStatics::UnloadStreamLevel(const UObject* WorldContextObject, FName LevelName, FLatentActionInfo LatentInfo,
	bool bShouldBlockOnLoad)
{
	if (ULevelStreaming* StreamingLevel = GetStreamingLevel(WorldContextObject, LevelName))
	{
		// Visibility is withdrawn before the load request, the reverse of the order in
		// LoadStreamLevel.
		StreamingLevel->SetShouldBeVisible(false);
		StreamingLevel->SetShouldBeLoaded(false);
	}
	CompleteLatentAction(LatentInfo);
}

// Accepts either the full package name or its last part. The first match wins, so two levels
// sharing a short name can be told apart only by full name.
ULevelStreaming* UGameplayStatics::GetStreamingLevel(const UObject* WorldContextObject, FName PackageName)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || PackageName.IsNone())
	{
		return nullptr;
	}
	const FString Name = PackageName.ToString();
	for (ULevelStreaming* StreamingLevel : World->GetStreamingLevels())
	{
		const FString StreamedName = StreamingLevel->GetWorldAssetPackageName();
		// For a level streamed from /Game/Maps/Cave, both that path and plain Cave match.
		if (StreamedName == Name || FPackageName::GetShortName(StreamedName) == Name)
		{
			return StreamingLevel;
		}
	}
	return nullptr;
}

float UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetTimeSeconds() : 0.0f;
}

// Unlike GetTimeSeconds, this clock keeps running while the game is paused.
float UGameplayStatics::GetUnpausedTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetUnpausedTimeSeconds() : 0.0f;
}

// Neither pausing nor time dilation affects this clock.
float UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetRealTimeSeconds() : 0.0f;
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetDeltaSeconds() : 0.0f;
}

// Needs the game mode, so it returns false on a network client. Otherwise the result is the game
// mode's own answer, which may also be a refusal.
bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
	UWorld* World = WorldOf(WorldContextObject);
	AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
	if (!GameMode)
	{
		return false;
	}
	return bPaused ? GameMode->SetPause(World->GetFirstPlayerController()) : GameMode->ClearPause();
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World && World->IsPaused();
}

void UGameplayStatics::SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (AWorldSettings* Settings = World ? World->GetWorldSettings() : nullptr)
	{
		Settings->SetTimeDilation(TimeDilation);
	}
}

float UGameplayStatics::GetGlobalTimeDilation(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	AWorldSettings* Settings = World ? World->GetWorldSettings() : nullptr;
	// One is normal speed, so callers can multiply by the result even without a world.
	return Settings ? Settings->TimeDilation : 1.0f;
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetMapName() : FString();
}
