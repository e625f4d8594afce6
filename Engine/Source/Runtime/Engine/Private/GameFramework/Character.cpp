#include "GameFramework/Character.h"

#include "Components/CapsuleComponent.h"
#include "Engine/CollisionProfile.h"
#include "GameFramework/CharacterMovementComponent.h"

FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));
FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));

ACharacter::ACharacter()
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
	CapsuleComponent->InitCapsuleSize(34.0f, 88.0f);
	CapsuleComponent->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
	RootComponent = CapsuleComponent;

	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);
	CharacterMovement->UpdatedComponent = CapsuleComponent;

	bUseControllerRotationYaw = true;
	BaseEyeHeight = 64.0f;
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const
{
	return CharacterMovement;
}

bool ACharacter::CanJump() const
{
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
	if (!bXYOverride)
	{
		FinalVelocity.X += Current.X;
		FinalVelocity.Y += Current.Y;
	}
	if (!bZOverride)
	{
		FinalVelocity.Z += Current.Z;
	}
	PendingLaunchVelocity = FinalVelocity;
}
