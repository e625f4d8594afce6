/*
 * The pawn's half of possession, together with its view, rotation and movement input. PossessedBy
 * and UnPossessed are called by the controller, which has already updated its own slot by then.
 * Look input goes straight into the controller's control rotation, from which the view and
 * FaceRotation follow. Movement input goes to the movement component if there is one, and
 * otherwise adds up in the pawn until ConsumeMovementInputVector takes it.
 */
#include "GameFramework/Pawn.h"

#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Net/UnrealNetwork.h"

APawn::APawn()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	bReplicates = true;
	NetUpdateFrequency = 100.0f;
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(APawn, Controller);
}

void APawn::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Other reasons, such as a level change, leave the link alone. Going through the controller
	// clears both sides, since its UnPossess calls back into UnPossessed.
	if (EndPlayReason == EEndPlayReason::Destroyed && Controller && HasAuthority())
	{
		Controller->UnPossess();
	}
	Super::EndPlay(EndPlayReason);
}

void APawn::Destroyed()
{
	DestroyPlayerInputComponent();
	Super::Destroyed();
}

void APawn::PossessedBy(AController* NewController)
{
	PreviousController = Controller;
	Controller = NewController;
	// Ownership decides which connection the pawn belongs to, so it has to follow the controller.
	SetOwner(NewController);
	if (Controller && Controller->IsPlayerController() && GetNetMode() != NM_Standalone)
	{
		SetAutonomousProxyForOwner();
	}
}

void APawn::UnPossessed()
{
	PreviousController = Controller;
	Controller = nullptr;
	SetOwner(nullptr);
	// The result is dropped on purpose: input still waiting from the old controller must not move
	// the pawn under the next one.
	ConsumeMovementInputVector();
}

void APawn::SetAutonomousProxyForOwner()
{
	// The owning client moves this pawn itself.
	if (HasAuthority() && GetRemoteRole() != ROLE_None)
	{
		SetRemoteRoleForBackwardsCompat(ROLE_AutonomousProxy);
	}
}

void APawn::DestroyPlayerInputComponent()
{
	if (InputComponent)
	{
		InputComponent->DestroyComponent();
		InputComponent = nullptr;
	}
}

void APawn::SpawnDefaultController()
{
	UWorld* World = GetWorld();
	UClass* ControllerClass = AIControllerClass.Get();
	// A pawn that already has a controller keeps it. Authority is needed because Possess would
	// refuse elsewhere and leave a controller without a pawn.
	if (Controller || !World || !ControllerClass || !HasAuthority())
	{
		return;
	}
	FActorSpawnParameters Params;
	Params.Instigator = this;
	Params.ObjectFlags |= RF_Transient;
	const FVector Location = GetActorLocation();
	const FRotator Rotation = GetActorRotation();
	if (AController* NewController = Cast<AController>(World->SpawnActor(ControllerClass, &Location, &Rotation, Params)))
	{
		NewController->Possess(this);
	}
}

bool APawn::IsLocallyControlled() const
{
	return Controller && Controller->IsLocalController();
}

bool APawn::IsPlayerControlled() const
{
	return Controller && Controller->IsPlayerController();
}

FRotator APawn::GetControlRotation() const
{
	return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator;
}

FRotator APawn::GetViewRotation() const
{
	// Without a controller the view follows the actor, whereas GetControlRotation gives zero.
	return Controller ? Controller->GetControlRotation() : GetActorRotation();
}

FVector APawn::GetPawnViewLocation() const
{
	return GetActorLocation() + FVector(0.0f, 0.0f, BaseEyeHeight);
}

void APawn::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetPawnViewLocation();
	OutRotation = GetViewRotation();
}

void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
	// With no axis following the controller, the rotation would be written back unchanged.
	if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll)
	{
		return;
	}
	const FRotator CurrentRotation = GetActorRotation();
	if (!bUseControllerRotationPitch)
	{
		// Axes that do not follow the controller keep their present value. With only yaw enabled,
		// a control rotation of pitch -20, yaw 90 on an actor at pitch 0, yaw 45 results in pitch
		// 0, yaw 90.
		NewControlRotation.Pitch = CurrentRotation.Pitch;
	}
	if (!bUseControllerRotationYaw)
	{
		NewControlRotation.Yaw = CurrentRotation.Yaw;
	}
	if (!bUseControllerRotationRoll)
	{
		NewControlRotation.Roll = CurrentRotation.Roll;
	}
	SetActorRotation(NewControlRotation);
}

void APawn::AddControllerYawInput(float Val)
{
	// A NaN or infinite value would stay in the control rotation, as later input is added on top
	// of it. Pawns steered by AI or by a remote player ignore this input.
	if (Val != 0.0f && FMath::IsFinite(Val) && Controller && Controller->IsLocalPlayerController())
	{
		FRotator Rotation = Controller->GetControlRotation();
		// The sum is not wrapped here: 350 plus 20 is passed on as 370.
		Rotation.Yaw += Val;
		Controller->SetControlRotation(Rotation);
	}
}

void APawn::AddControllerPitchInput(float Val)
{
	if (Val != 0.0f && FMath::IsFinite(Val) && Controller && Controller->IsLocalPlayerController())
	{
		FRotator Rotation = Controller->GetControlRotation();
		Rotation.Pitch += Val;
		Controller->SetControlRotation(Rotation);
	}
}

void APawn::AddControllerRollInput(float Val)
{
	if (Val != 0.0f && FMath::IsFinite(Val) && Controller && Controller->IsLocalPlayerController())
	{
		FRotator Rotation = Controller->GetControlRotation();
		Rotation.Roll += Val;
		Controller->SetControlRotation(Rotation);
	}
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
	// A non-finite input would stay in the sum until consumed and turn the location into NaN.
	if ((WorldDirection * ScaleValue).ContainsNaN())
	{
		return;
	}
	// Forced input gets through even while the controller ignores movement.
	if (!bForce && Controller && Controller->IsMoveInputIgnored())
	{
		return;
	}
	if (UPawnMovementComponent* Movement = GetMovementComponent())
	{
		Movement->AddInputVector(WorldDirection * ScaleValue, bForce);
	}
	else if (bForce || ScaleValue != 0.0f)
	{
		// Calls add up within a frame: two inputs along X at scale 0.5 leave (1, 0, 0) to be
		// consumed.
		ControlInputVector += WorldDirection * ScaleValue;
	}
}

FVector APawn::ConsumeMovementInputVector()
{
	// The copy has to be taken before the reset, as it is also the return value. A second call
	// without new input returns zero and overwrites the last vector with zero.
	LastControlInputVector = ControlInputVector;
	ControlInputVector = FVector::ZeroVector;
	return LastControlInputVector;
}

UPawnMovementComponent* APawn::GetMovementComponent() const
{
	return FindComponentByClass<UPawnMovementComponent>();
}

FVector APawn::GetVelocity() const
{
	const UPawnMovementComponent* Movement = GetMovementComponent();
	return Movement ? Movement->Velocity : FVector::ZeroVector;
}
