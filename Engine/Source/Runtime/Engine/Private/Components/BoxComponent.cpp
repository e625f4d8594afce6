/*
 * Keeps a box as half-sizes around its centre; its bounds are the transformed box, recomputed on
 * each resize.
 */
#include "Components/BoxComponent.h"

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
	BoxExtent = InBoxExtent;
	UpdateBounds();
}

FBoxSphereBounds UBoxComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	const FBox LocalBox(-BoxExtent, BoxExtent);
	return FBoxSphereBounds(LocalBox.TransformBy(LocalToWorld));
}
