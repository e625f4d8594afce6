/*
 * Keeps material overrides by element index; an index outside the array reads as null.
 */
#include "Components/MeshComponent.h"

#include "Materials/MaterialInterface.h"

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
	return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex] : nullptr;
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
	{
		return;
	}
	if (OverrideMaterials.Num() <= ElementIndex)
	{
		// Slots skipped over are null: setting element 3 first creates 0 to 2 empty.
		OverrideMaterials.SetNumZeroed(ElementIndex + 1);
	}
	OverrideMaterials[ElementIndex] = Material;
}
