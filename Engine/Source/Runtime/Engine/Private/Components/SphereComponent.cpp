/*
 * Keeps a sphere round under uneven scale by using the smallest axis scale: radius 50 at (1, 2, 3)
 * stays 50.
 */
#include "Components/SphereComponent.h"

void USphereComponent::SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps)
{
	SphereRadius = InSphereRadius;
	UpdateBounds();
}

float USphereComponent::GetShapeScale() const
{
	return GetComponentTransform().GetMinimumAxisScale();
}

float USphereComponent::GetScaledSphereRadius() const
{
	return SphereRadius * GetShapeScale();
}

FBoxSphereBounds USphereComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// Takes the scale from the given transform, which need not be the component's current one.
	const float Radius = SphereRadius * LocalToWorld.GetMinimumAxisScale();
	return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector(Radius, Radius, Radius), Radius);
}
