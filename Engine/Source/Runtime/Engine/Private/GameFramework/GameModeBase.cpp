/*
 * Runs a match on the server: it spawns the game state, creates controllers for joining players,
 * gives them pawns and handles pausing. Login makes the controller; PostLogin sets the HUD class
 * and calls RestartPlayer. That picks a start spot, spawns a default pawn if the controller has
 * none, and ends in FinishRestartPlayer, which does the actual possession.
 * RestartPlayerAtTransform joins the same path with a given transform in place of a start spot.
 */
#include "GameFramework/GameModeBase.h"

#include "EngineUtils.h"
#include "Engine/Player.h"
#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/WorldSettings.h"

AGameModeBase::AGameModeBase()
{
	GameStateClass = AGameStateBase::StaticClass();
	PlayerControllerClass = APlayerController::StaticClass();
	DefaultPawnClass = APawn::StaticClass();
	HUDClass = AHUD::StaticClass();
	// Clients get no copy of the game mode; what they need to know travels through the game state.
	bReplicates = false;
}

void AGameModeBase::PreInitializeComponents()
{
	Super::PreInitializeComponents();
	UWorld* World = GetWorld();
	if (!World || !GameStateClass.Get())
	{
		return;
	}
	FActorSpawnParameters Params;
	Params.Instigator = GetInstigator();
	// Transient keeps the spawned actor from being saved with the map.
	Params.ObjectFlags |= RF_Transient;
	GameState = Cast<AGameStateBase>(World->SpawnActor(GameStateClass.Get(), static_cast<FVector const*>(nullptr), nullptr, Params));
	World->SetGameState(GameState);
	if (GameState)
	{
		GameState->AuthorityGameMode = this;
		GameState->GameModeClass = GetClass();
	}
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	OptionsString = Options;
}

void AGameModeBase::StartPlay()
{
}

APlayerController* AGameModeBase::SpawnPlayerController(const FVector& SpawnLocation, const FRotator& SpawnRotation)
{
	UWorld* World = GetWorld();
	UClass* ControllerClass = PlayerControllerClass.Get() ? PlayerControllerClass.Get() : APlayerController::StaticClass();
	FActorSpawnParameters Params;
	Params.Instigator = GetInstigator();
	Params.ObjectFlags |= RF_Transient;
	return World ? Cast<APlayerController>(World->SpawnActor(ControllerClass, &SpawnLocation, &SpawnRotation, Params)) : nullptr;
}

APlayerController* AGameModeBase::Login(UPlayer* NewPlayer, const FString& Portal, const FString& Options, FString& ErrorMessage)
{
	APlayerController* NewPlayerController = SpawnPlayerController(FVector::ZeroVector, FRotator::ZeroRotator);
	if (!NewPlayerController)
	{
		// A null return goes together with a filled ErrorMessage, so the caller can report why the
		// login failed.
		ErrorMessage = TEXT("Failed to spawn player controller");
		return nullptr;
	}
	NewPlayerController->SetPlayer(NewPlayer);
	return NewPlayerController;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
	if (!NewPlayer)
	{
		return;
	}
	NewPlayer->ClientSetHUD(HUDClass);
	if (PlayerCanRestart(NewPlayer))
	{
		RestartPlayer(NewPlayer);
	}
}

void AGameModeBase::Logout(AController* Exiting)
{
}

bool AGameModeBase::PlayerCanRestart(APlayerController* Player)
{
	return Player && !Player->IsPendingKillPending();
}

UClass* AGameModeBase::GetDefaultPawnClassForController(AController* InController)
{
	return DefaultPawnClass.Get();
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
	if (!NewPlayer || NewPlayer->IsPendingKillPending())
	{
		return;
	}
	RestartPlayerAtPlayerStart(NewPlayer, FindPlayerStart(NewPlayer));
}

void AGameModeBase::RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot)
{
	if (!NewPlayer || !StartSpot)
	{
		return;
	}
	FRotator SpawnRotation = StartSpot->GetActorRotation();
	// Only the yaw of the start survives: a start at pitch 20, yaw 90, roll 5 gives 0, 90, 0, so a
	// tilted start does not tilt the view.
	SpawnRotation.Pitch = 0.0f;
	SpawnRotation.Roll = 0.0f;
	// A pawn the controller already has is kept and possessed again where it stands; it is not
	// moved to the start spot.
	if (!NewPlayer->GetPawn() && GetDefaultPawnClassForController(NewPlayer))
	{
		// This only parks the pawn in the controller's slot, where FinishRestartPlayer picks it
		// up. If the spawn failed the slot stays null and the restart ends there without
		// possession.
		NewPlayer->SetPawn(SpawnDefaultPawnFor(NewPlayer, StartSpot));
	}
	FinishRestartPlayer(NewPlayer, SpawnRotation);
}

void AGameModeBase::RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	if (!NewPlayer)
	{
		return;
	}
	FRotator SpawnRotation = SpawnTransform.Rotator();
	SpawnRotation.Pitch = 0.0f;
	SpawnRotation.Roll = 0.0f;
	if (!NewPlayer->GetPawn() && GetDefaultPawnClassForController(NewPlayer))
	{
		// The pawn gets the transform in full, with pitch, roll and scale; the flattened rotation
		// is for the control rotation alone.
		NewPlayer->SetPawn(SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform));
	}
	FinishRestartPlayer(NewPlayer, SpawnRotation);
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
	const FRotator StartRotation(0.0f, StartSpot->GetActorRotation().Yaw, 0.0f);
	return SpawnDefaultPawnAtTransform(NewPlayer, FTransform(StartRotation, StartSpot->GetActorLocation()));
}

APawn* AGameModeBase::SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	UWorld* World = GetWorld();
	UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
	if (!World || !PawnClass)
	{
		return nullptr;
	}
	FActorSpawnParameters Params;
	Params.Instigator = GetInstigator();
	Params.ObjectFlags |= RF_Transient;
	return Cast<APawn>(World->SpawnActor(PawnClass, &SpawnTransform, Params));
}

// NewPlayer must not be null here; both restart methods check it before they call.
void AGameModeBase::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
	APawn* Pawn = NewPlayer->GetPawn();
	if (!Pawn)
	{
		return;
	}
	// Possess clears the pawn slot first, so that possession runs from the start.
	NewPlayer->SetPawn(nullptr);
	NewPlayer->Possess(Pawn);
	// Possess refuses without authority or when the pawn is being destroyed, and the slot then
	// stays empty, so success has to be read back.
	if (NewPlayer->GetPawn())
	{
		// OnPossess has just copied the pawn's own rotation. This replaces it with the yaw of the
		// start, which matters for a kept pawn that faces another way.
		NewPlayer->SetControlRotation(FRotator(0.0f, StartRotation.Yaw, 0.0f));
	}
}

AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
	UWorld* World = GetWorld();
	if (!IncomingName.IsEmpty())
	{
		// FName comparison ignores case, so a name of "red" finds a start tagged "Red". A name
		// that matches no tag falls through to ChoosePlayerStart.
		const FName IncomingPlayerStartTag(*IncomingName);
		for (TActorIterator<APlayerStart> It(World); It; ++It)
		{
			if (It->PlayerStartTag == IncomingPlayerStartTag)
			{
				return *It;
			}
		}
	}
	// Without a player start the player starts at the world settings, the origin.
	AActor* BestStart = ChoosePlayerStart(Player);
	return BestStart ? BestStart : World->GetWorldSettings();
}

AActor* AGameModeBase::ChoosePlayerStart(AController* Player)
{
	for (TActorIterator<APlayerStart> It(GetWorld()); It; ++It)
	{
		// Returns on the first pass, so the choice is whichever start the iterator yields first,
		// regardless of Player; players can share a spot.
		return *It;
	}
	return nullptr;
}

bool AGameModeBase::SetPause(APlayerController* PC)
{
	AWorldSettings* Settings = GetWorld() ? GetWorld()->GetWorldSettings() : nullptr;
	if (!Settings || !AllowPausing(PC))
	{
		return false;
	}
	// A null PC is replaced by the first player controller. If there is none either, nothing is
	// paused and the result is false.
	Settings->PauserController = PC ? PC : GetWorld()->GetFirstPlayerController();
	return Settings->PauserController != nullptr;
}

bool AGameModeBase::ClearPause()
{
	AWorldSettings* Settings = GetWorld() ? GetWorld()->GetWorldSettings() : nullptr;
	// True is returned only if a pause was really lifted, so clearing twice gives true, then
	// false.
	if (!Settings || !Settings->PauserController)
	{
		return false;
	}
	Settings->PauserController = nullptr;
	return true;
}

bool AGameModeBase::IsPaused() const
{
	return GetWorld() && GetWorld()->IsPaused();
}

int32 AGameModeBase::GetNumPlayers() const
{
	return GetWorld() ? GetWorld()->GetNumPlayerControllers() : 0;
}
