/*
 * Provides a primitive component that collides by its own triangle list, handing the mesh and the
 * component's transform to each collision query that asks for geometry.
 */
#pragma once

#include "CoreMinimal.h"
#include "Collision/ComponentCollisionGeometry.h"
#include "Collision/TriangleMeshCollision.h"
#include "Components/PrimitiveComponent.h"
#include "CollisionTestComponents.generated.h"

// Triangles of its own, as mesh components of other modules keep them.
UCLASS()
class UCollisionTestTriangleComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	void SetTriangles(TArray<FVector> Vertices, TArray<int32> Indices)
	{
		Mesh.SetTriangles(MoveTemp(Vertices), MoveTemp(Indices));
		// Bounds follow from the mesh, so they are renewed with each new set of triangles.
		UpdateBounds();
	}

	virtual void GetCollisionGeometry(const FBox& QueryBounds, FComponentCollisionGeometry& OutGeometry) const override
	{
		OutGeometry.AddTriangleMesh(Mesh, GetComponentTransform());
	}

	// An empty mesh gives a zero-sized box at the component's location.
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override
	{
		return Mesh.IsEmpty() ? FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0f)
							  : FBoxSphereBounds(Mesh.GetBounds().TransformBy(LocalToWorld));
	}

	FTriangleMeshCollision Mesh;
};
