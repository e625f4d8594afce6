#pragma once

#include "CoreMinimal.h"

namespace ECollisionShape
{
	enum Type
	{
		Line,
		Box,
		Sphere,
		Capsule,
	};
}

// The shape of a sweep or overlap query, centred on the query's position and turned by its rotation.
struct ENGINE_API FCollisionShape
{
	ECollisionShape::Type ShapeType = ECollisionShape::Line;
	FVector HalfExtent = FVector::ZeroVector;
	float Radius = 0.0f;
	float HalfHeight = 0.0f;

	static FCollisionShape MakeBox(const FVector& BoxHalfExtent)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Box;
		Shape.HalfExtent = BoxHalfExtent.GetAbs();
		return Shape;
	}
	static FCollisionShape MakeSphere(float SphereRadius)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Sphere;
		Shape.Radius = FMath::Max(0.0f, SphereRadius);
		return Shape;
	}
	// The half-height counts the end caps; it is never less than the radius.
	static FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Capsule;
		Shape.Radius = FMath::Max(0.0f, CapsuleRadius);
		Shape.HalfHeight = FMath::Max(Shape.Radius, CapsuleHalfHeight);
		return Shape;
	}

	bool IsLine() const { return ShapeType == ECollisionShape::Line; }
	bool IsBox() const { return ShapeType == ECollisionShape::Box; }
	bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
	bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }
	FVector GetBox() const { return HalfExtent; }
	float GetSphereRadius() const { return Radius; }
	float GetCapsuleRadius() const { return Radius; }
	float GetCapsuleHalfHeight() const { return HalfHeight; }
	FVector GetExtent() const;
};
