#include "GameFramework/CharacterMovementComponent.h"

#include "GameFramework/Character.h"
#include "GameFramework/WorldSettings.h"

namespace
{
	// The engine's default gravity, cm/s².
	constexpr float DefaultGravityZ = -980.0f;
}

UCharacterMovementComponent::UCharacterMovementComponent()
{
	bWantsInitializeComponent = true;
	bAutoActivate = true;
}

void UCharacterMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	CharacterOwner = Cast<ACharacter>(PawnOwner);
}

void UCharacterMovementComponent::BeginPlay()
{
	Super::BeginPlay();
	if (MovementMode == MOVE_None && CharacterOwner)
	{
		SetMovementMode(DefaultLandMovementMode);
	}
}

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
	if (NewMovementMode != MOVE_Custom)
	{
		NewCustomMode = 0;
	}
	if (MovementMode == NewMovementMode && (NewMovementMode != MOVE_Custom || CustomMovementMode == NewCustomMode))
	{
		return;
	}
	const EMovementMode PreviousMovementMode = MovementMode;
	const uint8 PreviousCustomMode = CustomMovementMode;
	MovementMode = NewMovementMode;
	CustomMovementMode = NewCustomMode;
	OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
}

void UCharacterMovementComponent::DisableMovement()
{
	SetMovementMode(MOVE_None);
}

void UCharacterMovementComponent::StopMovementImmediately()
{
	Super::StopMovementImmediately();
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
	switch (MovementMode)
	{
		case MOVE_Walking:
		case MOVE_NavWalking:
		case MOVE_Falling: return MaxWalkSpeed;
		case MOVE_Swimming: return MaxSwimSpeed;
		case MOVE_Flying: return MaxFlySpeed;
		default: return 0.0f;
	}
}

float UCharacterMovementComponent::GetGravityZ() const
{
	return DefaultGravityZ * GravityScale;
}
