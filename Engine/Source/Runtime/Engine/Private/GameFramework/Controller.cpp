/*
 * Ties a controller to the pawn it drives, and answers where the view is and whether this machine
 * does the driving. Possess filters the request and OnPossess breaks both old links before SetPawn
 * and PossessedBy write the two new ones. UnPossess undoes this through OnUnPossess. SetPawn alone
 * changes just the controller's side of the link.
 */
#include "GameFramework/Controller.h"

#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Net/UnrealNetwork.h"

AController::AController()
{
	PrimaryActorTick.bCanEverTick = true;
	bHidden = true;
	bOnlyRelevantToOwner = true;
}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AController, Pawn);
}

void AController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (!IsPendingKillPending())
	{
		if (UWorld* World = GetWorld())
		{
			World->AddController(this);
		}
	}
}

void AController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (UWorld* World = GetWorld())
	{
		// Play can end without destruction, as on a level change, so Destroyed alone would not
		// cover the removal.
		World->RemoveController(this);
	}
	Super::EndPlay(EndPlayReason);
}

void AController::Destroyed()
{
	if (Pawn && HasAuthority())
	{
		UnPossess();
	}
	if (UWorld* World = GetWorld())
	{
		World->RemoveController(this);
	}
	Super::Destroyed();
}

void AController::Possess(APawn* InPawn)
{
	if (!HasAuthority() || !InPawn || InPawn->IsPendingKillPending())
	{
		return;
	}
	OnPossess(InPawn);
}

void AController::OnPossess(APawn* InPawn)
{
	if (Pawn && Pawn != InPawn)
	{
		UnPossess();
	}
	if (AController* OtherController = InPawn->GetController(); OtherController && OtherController != this)
	{
		// Must come before PossessedBy: the other controller's release nulls the pawn's Controller
		// and owner, and would wipe the new link if it ran later.
		OtherController->UnPossess();
	}
	SetPawn(InPawn);
	InPawn->PossessedBy(this);
	SetControlRotation(InPawn->GetActorRotation());
}

void AController::UnPossess()
{
	if (Pawn)
	{
		OnUnPossess();
	}
}

void AController::OnUnPossess()
{
	APawn* OldPawn = Pawn;
	// OldPawn keeps the pointer, since the slot is already empty when the pawn is told.
	SetPawn(nullptr);
	if (OldPawn)
	{
		OldPawn->UnPossessed();
	}
}

void AController::SetPawn(APawn* InPawn)
{
	Pawn = InPawn;
}

void AController::SetControlRotation(const FRotator& NewRotation)
{
	ControlRotation = NewRotation;
}

bool AController::IsLocalController() const
{
	const ENetMode NetMode = GetNetMode();
	if (NetMode == NM_Standalone)
	{
		return true;
	}
	if (NetMode == NM_Client && GetLocalRole() == ROLE_AutonomousProxy)
	{
		return true;
	}
	// An authority whose remote side is an autonomous proxy is steered by a remote client, so it
	// does not count as local.
	return GetRemoteRole() != ROLE_AutonomousProxy && GetLocalRole() == ROLE_Authority;
}

bool AController::IsLocalPlayerController() const
{
	return IsPlayerController() && IsLocalController();
}

void AController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	GetActorEyesViewPoint(OutLocation, OutRotation);
}

void AController::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (Pawn)
	{
		Pawn->GetActorEyesViewPoint(OutLocation, OutRotation);
	}
	else
	{
		OutLocation = GetActorLocation();
		OutRotation = GetControlRotation();
	}
}
