/*
 * Gives a component's material slot its own dynamic instance. An instance already in the slot is
 * reused unless a source material is passed; otherwise a new one is created from the source or
 * current material.
 */
#include "Components/PrimitiveComponent.h"
#include "Materials/MaterialInstanceDynamic.h"

UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial,
	FName OptionalName)
{
	UMaterialInterface* Current = GetMaterial(ElementIndex);
	if (UMaterialInstanceDynamic* Existing = Cast<UMaterialInstanceDynamic>(Current); Existing && !SourceMaterial)
	{
		return Existing;
	}
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(SourceMaterial ? SourceMaterial : Current, this, OptionalName);
	// Null when there was no material to build on; the slot then stays unchanged.
	if (Instance)
	{
		SetMaterial(ElementIndex, Instance);
	}
	return Instance;
}
