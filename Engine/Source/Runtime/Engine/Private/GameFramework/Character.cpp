/*
 * Joins a capsule, which is both root and collision shape, to the movement component that moves
 * it. Jump and LaunchCharacter only leave requests in bPressedJump and PendingLaunchVelocity,
 * which the movement component carries out and clears in a later move. The network calls are
 * handed straight to that component.
 */
#include "GameFramework/Character.h"

#include "Components/CapsuleComponent.h"
#include "Engine/CollisionProfile.h"
#include "GameFramework/CharacterMovementComponent.h"

FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));
FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));

ACharacter::ACharacter()
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
	// The half height includes the rounded ends, so the capsule is 176 tall and 68 wide.
	CapsuleComponent->InitCapsuleSize(34.0f, 88.0f);
	CapsuleComponent->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
	RootComponent = CapsuleComponent;

	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);
	CharacterMovement->UpdatedComponent = CapsuleComponent;

	bUseControllerRotationYaw = true;
	BaseEyeHeight = 64.0f;
	bReplicateMovement = true;
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const
{
	return CharacterMovement;
}

bool ACharacter::CanJump() const
{
	// The count returns to zero on landing.
	return CharacterMovement && CharacterMovement->IsMovingOnGround() && JumpCurrentCount < JumpMaxCount;
}

void ACharacter::Jump()
{
	bPressedJump = true;
}

void ACharacter::StopJumping()
{
	bPressedJump = false;
}

void ACharacter::LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride)
{
	if (!CharacterMovement || LaunchVelocity.ContainsNaN())
	{
		return;
	}
	FVector FinalVelocity = LaunchVelocity;
	const FVector Current = CharacterMovement->Velocity;
	// Moving at X = 300, a launch of (0, 0, 500) without overrides keeps the 300; with bXYOverride
	// the character goes straight up.
	if (!bXYOverride)
	{
		FinalVelocity.X += Current.X;
		FinalVelocity.Y += Current.Y;
	}
	if (!bZOverride)
	{
		FinalVelocity.Z += Current.Z;
	}
	// A second launch before the next move replaces this one, and a sum of exactly zero counts as
	// no launch.
	PendingLaunchVelocity = FinalVelocity;
}

void ACharacter::ServerMove_Implementation(float TimeStamp, FVector InAccel, FVector ClientLocation, FRotator ClientRotation,
	FRotator ClientControlRotation, bool bClientPressedJump, uint8 ClientMovementMode)
{
	if (CharacterMovement)
	{
		CharacterMovement->ServerMove_Implementation(TimeStamp, InAccel, ClientLocation, ClientRotation, ClientControlRotation,
			bClientPressedJump, ClientMovementMode);
	}
}

void ACharacter::ClientAdjustPosition_Implementation(float TimeStamp, FVector NewLocation, FVector NewVelocity, uint8 ServerMovementMode)
{
	if (CharacterMovement)
	{
		CharacterMovement->ClientAdjustPosition_Implementation(TimeStamp, NewLocation, NewVelocity, ServerMovementMode);
	}
}

void ACharacter::ClientAckGoodMove_Implementation(float TimeStamp)
{
	if (CharacterMovement)
	{
		CharacterMovement->ClientAckGoodMove_Implementation(TimeStamp);
	}
}
