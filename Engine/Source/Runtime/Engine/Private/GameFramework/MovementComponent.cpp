/*
 * Base for components that move a scene component. Registration settles which component is moved,
 * and subclasses work from Velocity.
 */
#include "GameFramework/MovementComponent.h"

#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"

UMovementComponent::UMovementComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

void UMovementComponent::OnRegister()
{
	Super::OnRegister();
	USceneComponent* NewUpdatedComponent = UpdatedComponent;
	// An UpdatedComponent set earlier wins; the owner's root is just the fallback.
	if (!NewUpdatedComponent && bAutoRegisterUpdatedComponent && GetOwner())
	{
		NewUpdatedComponent = GetOwner()->GetRootComponent();
	}
	SetUpdatedComponent(NewUpdatedComponent);
}

void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	UpdatedComponent = NewUpdatedComponent;
}

void UMovementComponent::StopMovementImmediately()
{
	Velocity = FVector::ZeroVector;
	// Runs after the reset, so an override sees zero velocity.
	UpdateComponentVelocity();
}

void UMovementComponent::UpdateComponentVelocity()
{
}
