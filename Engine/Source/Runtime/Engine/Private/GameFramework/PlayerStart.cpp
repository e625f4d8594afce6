/*
 * Builds a hidden start point whose root is a capsule of radius 40 and half height 92 that
 * collides with nothing.
 */
#include "GameFramework/PlayerStart.h"

#include "Components/CapsuleComponent.h"
#include "Engine/CollisionProfile.h"

APlayerStart::APlayerStart()
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(TEXT("CollisionCapsule"));
	CapsuleComponent->InitCapsuleSize(40.0f, 92.0f);
	CapsuleComponent->SetCollisionProfileName(UCollisionProfile::NoCollision_ProfileName);
	RootComponent = CapsuleComponent;
	bHidden = true;
}
