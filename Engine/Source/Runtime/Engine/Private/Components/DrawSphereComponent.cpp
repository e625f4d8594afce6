/*
 * Sets up a component without collision that game worlds do not draw.
 */
#include "Components/DrawSphereComponent.h"

#include "Engine/CollisionProfile.h"

UDrawSphereComponent::UDrawSphereComponent()
{
	SetCollisionProfileName(UCollisionProfile::NoCollision_ProfileName);
	bHiddenInGame = true;
}
