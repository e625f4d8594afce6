#pragma once

#include "CoreTypes.h"
#include "Math/Box.h"
#include "Math/MathFwd.h"
#include "Math/Sphere.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

/** A box (Origin +- BoxExtent) and a sphere (Origin, SphereRadius) around the same thing. */
struct FBoxSphereBounds
{
	FVector Origin;
	FVector BoxExtent;
	float SphereRadius = 0.f;

	constexpr FBoxSphereBounds() = default;
	explicit constexpr FBoxSphereBounds(EForceInit) {}
	constexpr FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, float InSphereRadius)
		: Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
	{
	}
	FBoxSphereBounds(const FBox& Box, const FSphere& Sphere)
	{
		Box.GetCenterAndExtents(Origin, BoxExtent);
		SphereRadius = FMath::Min(BoxExtent.Size(), (Sphere.Center - Origin).Size() + Sphere.W);
	}
	FBoxSphereBounds(const FBox& Box)
	{
		Box.GetCenterAndExtents(Origin, BoxExtent);
		SphereRadius = BoxExtent.Size();
	}
	FBoxSphereBounds(const FSphere& Sphere) : Origin(Sphere.Center), BoxExtent(Sphere.W), SphereRadius(Sphere.W) {}
	/** The box around the points and the sphere around its centre that holds them. */
	CORE_API FBoxSphereBounds(const FVector* Points, uint32 NumPoints);

	/** The union of both. */
	FBoxSphereBounds operator+(const FBoxSphereBounds& Other) const { return Union(*this, Other); }
	constexpr bool operator==(const FBoxSphereBounds& Other) const
	{
		return Origin == Other.Origin && BoxExtent == Other.BoxExtent && SphereRadius == Other.SphereRadius;
	}
	constexpr bool operator!=(const FBoxSphereBounds& Other) const { return !(*this == Other); }

	constexpr FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
	constexpr FSphere GetSphere() const { return FSphere(Origin, SphereRadius); }
	constexpr FVector GetBoxExtrema(uint32 Extrema) const { return Extrema ? Origin + BoxExtent : Origin - BoxExtent; }
	constexpr FBoxSphereBounds ExpandBy(float ExpandAmount) const
	{
		return FBoxSphereBounds(Origin, BoxExtent + ExpandAmount, SphereRadius + ExpandAmount);
	}
	constexpr float ComputeSquaredDistanceFromBoxToPoint(const FVector& Point) const
	{
		return ::ComputeSquaredDistanceFromBoxToPoint(Origin - BoxExtent, Origin + BoxExtent, Point);
	}
	bool ContainsNaN() const { return Origin.ContainsNaN() || BoxExtent.ContainsNaN() || !FMath::IsFinite(SphereRadius); }

	/**
	 * The bounds transformed: the box around the transformed box, and the sphere scaled by the longest
	 * transformed axis, capped by the new box's half diagonal.
	 */
	CORE_API FBoxSphereBounds TransformBy(const FMatrix& M) const;
	CORE_API FBoxSphereBounds TransformBy(const FTransform& M) const;

	static CORE_API FBoxSphereBounds Union(const FBoxSphereBounds& A, const FBoxSphereBounds& B);

	/** "Origin=%s, BoxExtent=(%s), SphereRadius=(%f)" */
	CORE_API FString ToString() const;
};
