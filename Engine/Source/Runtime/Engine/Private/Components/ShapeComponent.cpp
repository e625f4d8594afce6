/*
 * Gives shapes their starting profile, overlapping everything, and turns shadows off.
 */
#include "Components/ShapeComponent.h"

#include "Engine/CollisionProfile.h"

UShapeComponent::UShapeComponent()
{
	SetCollisionProfileName(UCollisionProfile::OverlapAllDynamic_ProfileName);
	CastShadow = false;
}
