#pragma once

#include "CoreMinimal.h"

struct FCollisionShape;

// A convex solid in world space: the hull of up to eight points grown by a radius. A point, a segment, a triangle
// and a box with radius 0 or more give every shape the queries meet (spheres and capsules are a point or a
// segment with a radius).
struct ENGINE_API FCollisionConvex
{
	static constexpr int32 MaxPoints = 8;

	FVector Points[MaxPoints];
	int32 NumPoints = 0;
	float Radius = 0.0f;

	static FCollisionConvex MakePoint(const FVector& Point, float InRadius = 0.0f);
	static FCollisionConvex MakeSegment(const FVector& A, const FVector& B, float InRadius);
	static FCollisionConvex MakeTriangle(const FVector& A, const FVector& B, const FVector& C);
	// A box of half extent Extent in the frame of Transform (scale included, so that it may become a parallelepiped).
	static FCollisionConvex MakeBox(const FTransform& Transform, const FVector& Extent);
	// A query shape at Location turned by Rotation.
	static FCollisionConvex MakeQueryShape(const FCollisionShape& Shape, const FVector& Location, const FQuat& Rotation);

	FBox GetBounds() const;
};

// The first contact of a convex moving by Delta with a resting one.
struct ENGINE_API FConvexContact
{
	// Fraction of Delta travelled before the contact.
	float Time = 1.0f;
	// From the resting convex towards the moving one.
	FVector Normal = FVector::UpVector;
	FVector ImpactPoint = FVector::ZeroVector;
	bool bStartPenetrating = false;
	float PenetrationDepth = 0.0f;
};

namespace CollisionConvex
{
	// Distance between the surfaces tolerated as touching.
	constexpr float ContactTolerance = 0.02f;

	// False when the moving convex never reaches the resting one within Delta, or starts touching it and never
	// comes nearer than the tolerance.
	ENGINE_API bool Sweep(const FCollisionConvex& Moving, const FVector& Delta, const FCollisionConvex& Resting, FConvexContact& OutContact);
	// The gap between the two surfaces, negative when they overlap; OutNormal points from B towards A.
	ENGINE_API float Gap(const FCollisionConvex& A, const FCollisionConvex& B, FVector* OutNormal = nullptr, FVector* OutPointOnB = nullptr);
}
