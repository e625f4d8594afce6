#include "Components/StaticMeshComponent.h"

#include "Engine/CollisionProfile.h"
#include "Engine/StaticMesh.h"

UStaticMeshComponent::UStaticMeshComponent()
{
	SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName);
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh || CheckStaticMobilityAndWarn())
	{
		return false;
	}
	StaticMesh = NewMesh;
	UpdateBounds();
	return true;
}
