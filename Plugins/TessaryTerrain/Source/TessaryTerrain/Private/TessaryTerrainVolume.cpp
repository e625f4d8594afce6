/*
 * Sets up the volume actor's root: a movable sphere sized from Radius, drawn in green, hidden in
 * game and without collision.
 */
#include "TessaryTerrainVolume.h"

#include "Components/DrawSphereComponent.h"

ATessaryTerrainVolume::ATessaryTerrainVolume()
{
	Shape = CreateDefaultSubobject<UDrawSphereComponent>(TEXT("Shape"));
	SetRootComponent(Shape);
	Shape->SetSphereRadius(Radius);
	Shape->ShapeColor = FColor(120, 220, 140, 255);
	Shape->SetHiddenInGame(true, true);
	Shape->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Shape->SetMobility(EComponentMobility::Movable);
}
