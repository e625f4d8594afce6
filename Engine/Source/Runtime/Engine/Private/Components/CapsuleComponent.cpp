/*
 * Stores an unscaled capsule and applies the component's scale when asked: the smaller of the X
 * and Y magnitudes scales the radius, Z the half-height.
 */
#include "Components/CapsuleComponent.h"

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
	CapsuleRadius = FMath::Max(0.0f, InRadius);
	// The half-height includes the round end, so it never goes below the radius: radius 50 with
	// half-height 30 stores 50 and 50, a sphere.
	CapsuleHalfHeight = FMath::Max3(0.0f, InHalfHeight, CapsuleRadius);
	UpdateBounds();
}

// Clamps like SetCapsuleSize but leaves the bounds as they are until the next UpdateBounds.
void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
	CapsuleRadius = FMath::Max(0.0f, InRadius);
	CapsuleHalfHeight = FMath::Max3(0.0f, InHalfHeight, CapsuleRadius);
}

float UCapsuleComponent::GetShapeScale() const
{
	const FVector Scale = GetComponentTransform().GetScale3D();
	return FMath::Min(FMath::Abs(Scale.X), FMath::Abs(Scale.Y));
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
	return CapsuleRadius * GetShapeScale();
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
	return CapsuleHalfHeight * FMath::Abs(GetComponentTransform().GetScale3D().Z);
}

void UCapsuleComponent::GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
{
	OutRadius = GetScaledCapsuleRadius();
	OutHalfHeight = GetScaledCapsuleHalfHeight();
}

FBoxSphereBounds UCapsuleComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	const FVector Scale = LocalToWorld.GetScale3D();
	const float Radius = CapsuleRadius * FMath::Min(FMath::Abs(Scale.X), FMath::Abs(Scale.Y));
	const float HalfHeight = CapsuleHalfHeight * FMath::Abs(Scale.Z);
	// A small Z scale can undo the stored clamp: 50 by 100 at Z scale 0.25 gives 25, raised here
	// to 50.
	const FVector Extent(Radius, Radius, FMath::Max(HalfHeight, Radius));
	return FBoxSphereBounds(LocalToWorld.GetLocation(), Extent, Extent.Size());
}
