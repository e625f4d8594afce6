/*
 * Links a movement component to the pawn that owns the component it moves, and forwards movement
 * input to that pawn. The pawn holds the input vector; without one, reads return zero and added
 * input is dropped.
 */
#include "GameFramework/PawnMovementComponent.h"

#include "GameFramework/Pawn.h"

void UPawnMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	PawnOwner = NewUpdatedComponent ? Cast<APawn>(NewUpdatedComponent->GetOwner()) : nullptr;
}

void UPawnMovementComponent::AddInputVector(FVector WorldVector, bool bForce)
{
	// bForce lets a zero vector through, but a NaN is still refused because it would spoil the
	// sum.
	if (PawnOwner && (bForce || !WorldVector.IsZero()) && !WorldVector.ContainsNaN())
	{
		PawnOwner->ControlInputVector += WorldVector;
	}
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
	return PawnOwner ? PawnOwner->GetPendingMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::GetLastInputVector() const
{
	return PawnOwner ? PawnOwner->GetLastMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::ConsumeInputVector()
{
	return PawnOwner ? PawnOwner->ConsumeMovementInputVector() : FVector::ZeroVector;
}
