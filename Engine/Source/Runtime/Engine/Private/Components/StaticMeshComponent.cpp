/*
 * Draws materials and bounds from the assigned mesh, with the component's own overrides taking
 * precedence.
 */
#include "Components/StaticMeshComponent.h"

#include "Engine/CollisionProfile.h"
#include "Engine/StaticMesh.h"

UStaticMeshComponent::UStaticMeshComponent()
{
	SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName);
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	// False means nothing changed: either the mesh was already set or static mobility refused it.
	if (NewMesh == StaticMesh || CheckStaticMobilityAndWarn())
	{
		return false;
	}
	StaticMesh = NewMesh;
	UpdateBounds();
	return true;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
	return FMath::Max(Super::GetNumMaterials(), StaticMesh ? StaticMesh->GetStaticMaterials().Num() : 0);
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
	UMaterialInterface* Override = Super::GetMaterial(ElementIndex);
	// The mesh's material is used only where no override is set.
	return Override || !StaticMesh ? Override : StaticMesh->GetMaterial(ElementIndex);
}

FBoxSphereBounds UStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// Without a mesh the base class supplies the bounds.
	return StaticMesh ? StaticMesh->GetBounds().TransformBy(LocalToWorld) : Super::CalcBounds(LocalToWorld);
}
