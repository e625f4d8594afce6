/*
 * Ties a player to a pawn, a camera manager, a HUD and an input system. SetPlayer links the player
 * and, for a local one, starts input; Tick then processes that input before the base tick and
 * turns the pawn afterwards. Possession reaches the same view and input setup by two paths,
 * OnPossess and AcknowledgePossession, with AcknowledgedPawn recording which pawn has been
 * handled. The camera manager and HUD are spawned as owned actors and destroyed with the
 * controller.
 */
#include "GameFramework/PlayerController.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/InputComponent.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/WorldSettings.h"

APlayerController::APlayerController()
{
	bIsPlayerController = true;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	// Input is processed in Tick, so a paused game must still tick the controller for a key to
	// unpause it.
	PrimaryActorTick.bTickEvenWhenPaused = true;
	bReplicates = true;
	bAlwaysRelevant = false;
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (!IsPendingKillPending())
	{
		SpawnPlayerCameraManager();
	}
}

void APlayerController::Tick(float DeltaSeconds)
{
	if (PlayerInput && IsLocalController())
	{
		ProcessPlayerInput(DeltaSeconds, IsPaused());
	}
	Super::Tick(DeltaSeconds);
	if (Pawn && IsLocalController() && !IsPaused())
	{
		Pawn->FaceRotation(GetControlRotation(), DeltaSeconds);
	}
}

void APlayerController::SpawnPlayerCameraManager()
{
	PlayerCameraManager = Cast<APlayerCameraManager>(SpawnOwnedHelper(PlayerCameraManagerClass.Get(), APlayerCameraManager::StaticClass()));
	if (PlayerCameraManager)
	{
		PlayerCameraManager->InitializeFor(this);
	}
}

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (EndPlayReason == EEndPlayReason::Destroyed)
	{
		if (PlayerCameraManager)
		{
			PlayerCameraManager->Destroy();
			PlayerCameraManager = nullptr;
		}
		if (MyHUD)
		{
			MyHUD->Destroy();
			MyHUD = nullptr;
		}
	}
	Super::EndPlay(EndPlayReason);
}

void APlayerController::Destroyed()
{
	// The player may already point to a newer controller, and that link must survive.
	if (Player && Player->PlayerController == this)
	{
		Player->PlayerController = nullptr;
	}
	Super::Destroyed();
}

void APlayerController::ClientSetHUD_Implementation(TSubclassOf<AHUD> NewHUDClass)
{
	if (MyHUD)
	{
		MyHUD->Destroy();
		MyHUD = nullptr;
	}
	MyHUD = Cast<AHUD>(SpawnOwnedHelper(NewHUDClass.Get(), AHUD::StaticClass()));
}

// A null Class selects Fallback, and the null location and rotation leave the placement to the
// spawn's defaults. Callers cast the result and must accept null, which is what they get without a
// world.
AActor* APlayerController::SpawnOwnedHelper(UClass* Class, UClass* Fallback)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return nullptr;
	}
	FActorSpawnParameters Params;
	Params.Owner = this;
	Params.Instigator = GetInstigator();
	Params.ObjectFlags |= RF_Transient;
	return World->SpawnActor(Class ? Class : Fallback, static_cast<FVector const*>(nullptr), nullptr, Params);
}

void APlayerController::UpdateCameraManager(float DeltaSeconds)
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->UpdateCamera(DeltaSeconds);
	}
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
	Player = InPlayer;
	if (Player)
	{
		Player->PlayerController = this;
	}
	// Only a local player has devices to read, so a remote one gets no PlayerInput and Tick skips
	// input.
	if (GetLocalPlayer())
	{
		InitInputSystem();
	}
}

ULocalPlayer* APlayerController::GetLocalPlayer() const
{
	return Cast<ULocalPlayer>(Player);
}

bool APlayerController::IsLocalController() const
{
	if (GetNetMode() == NM_DedicatedServer)
	{
		return false;
	}
	return Player ? Player->IsA(ULocalPlayer::StaticClass()) : Super::IsLocalController();
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (PlayerCameraManager && IsLocalController())
	{
		PlayerCameraManager->GetCameraViewPoint(OutLocation, OutRotation);
		return;
	}
	Super::GetPlayerViewPoint(OutLocation, OutRotation);
}

void APlayerController::OnPossess(APawn* InPawn)
{
	Super::OnPossess(InPawn);
	// If the base class did not take the pawn, view and input must stay as they are.
	if (Pawn != InPawn)
	{
		return;
	}
	SetViewTarget(InPawn);
	AcknowledgedPawn = InPawn;
	SetupPawnInput(InPawn);
}

void APlayerController::AcknowledgePossession(APawn* P)
{
	// Where OnPossess has already run on this machine the pawn matches, so its bindings are not
	// built twice.
	if (P == AcknowledgedPawn || !IsLocalPlayerController())
	{
		return;
	}
	if (AcknowledgedPawn)
	{
		AcknowledgedPawn->DestroyPlayerInputComponent();
	}
	AcknowledgedPawn = P;
	SetViewTarget(P ? static_cast<AActor*>(P) : this);
	if (P)
	{
		SetupPawnInput(P);
	}
}

// Builds a fresh input component for each possession so that bindings of an earlier one cannot
// fire again. InPawn must not be null for a local player, and the pawn binds its handlers before
// the component is registered.
void APlayerController::SetupPawnInput(APawn* InPawn)
{
	if (IsLocalPlayerController())
	{
		InPawn->DestroyPlayerInputComponent();
		// A component destroyed by an earlier possession keeps its name until it is collected.
		const FName Name = MakeUniqueObjectName(InPawn, UInputComponent::StaticClass(), FName(TEXT("PawnInputComponent")));
		InPawn->InputComponent = NewObject<UInputComponent>(InPawn, Name, RF_Transient);
		InPawn->SetupPlayerInputComponent(InPawn->InputComponent);
		InPawn->InputComponent->RegisterComponent();
	}
}

void APlayerController::OnUnPossess()
{
	// Has to come before the base call, while Pawn still names the pawn being left.
	if (Pawn && IsLocalPlayerController())
	{
		Pawn->DestroyPlayerInputComponent();
	}
	Super::OnUnPossess();
	AcknowledgedPawn = nullptr;
	SetViewTarget(this);
}

// The end of the array is the top of the stack; removing first keeps one entry per component and
// moves it up.
void APlayerController::PushInputComponent(UInputComponent* Input)
{
	if (Input)
	{
		CurrentInputStack.Remove(Input);
		CurrentInputStack.Add(Input);
	}
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
	return Input && CurrentInputStack.Remove(Input) > 0;
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
	InputMode = InData.GetKind();
	MouseLockMode = InData.MouseLockMode;
	// The keyboard of this machine's player goes to the mode's widget, or back to the game.
	const FViewportWidgetHost& Host = FViewportWidgetHost::Get();
	if (GetLocalPlayer() && Host.Focus)
	{
		Host.Focus(InData.WidgetToFocus);
	}
}

// Only the machine that holds the game mode can pause; elsewhere the call does nothing.
void APlayerController::SetPause(bool bPause)
{
	UWorld* World = GetWorld();
	AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
	if (!GameMode)
	{
		return;
	}
	if (bPause)
	{
		GameMode->SetPause(this);
	}
	else
	{
		GameMode->ClearPause();
	}
}

bool APlayerController::IsPaused() const
{
	UWorld* World = GetWorld();
	return World && World->IsPaused();
}

void APlayerController::ClientMessage(const FString& S, FName Type, float MsgLifeTime)
{
	ClientMessages.Add(S);
}

void APlayerController::SetViewTarget(AActor* NewViewTarget)
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->SetViewTarget(NewViewTarget);
	}
}

AActor* APlayerController::GetViewTarget() const
{
	return PlayerCameraManager ? PlayerCameraManager->GetViewTarget() : nullptr;
}
