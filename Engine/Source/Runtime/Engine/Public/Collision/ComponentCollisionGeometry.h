#pragma once

#include "CoreMinimal.h"
#include "Collision/CollisionConvex.h"

class FTriangleMeshCollision;
struct FKAggregateGeom;

// A convex part of a component's collision, in world space.
struct ENGINE_API FCollisionElement
{
	FCollisionConvex Convex;
	// The instance index for instanced meshes.
	int32 Item = INDEX_NONE;
};

// Triangles of a component with the transform from their space to the world.
struct ENGINE_API FCollisionTriangleMeshRef
{
	const FTriangleMeshCollision* Mesh = nullptr;
	FTransform MeshToWorld;
	int32 Item = INDEX_NONE;
};

// What collision queries test of one component: simple shapes and triangle meshes. A component with triangles of
// its own keeps an FTriangleMeshCollision per part and adds it here from its UPrimitiveComponent::GetCollisionGeometry.
struct ENGINE_API FComponentCollisionGeometry
{
	TArray<FCollisionElement> Elements;
	TArray<FCollisionTriangleMeshRef> TriangleMeshes;

	void AddBox(const FTransform& BoxToWorld, const FVector& HalfExtent, int32 Item = INDEX_NONE);
	void AddSphere(const FVector& Center, float Radius, int32 Item = INDEX_NONE);
	// A capsule along the Z axis of CapsuleToWorld; HalfHeight counts the end caps.
	void AddCapsule(const FTransform& CapsuleToWorld, float Radius, float HalfHeight, int32 Item = INDEX_NONE);
	// The boxes, spheres and capsules of a mesh's simple collision placed by MeshToWorld.
	void AddAggregateGeom(const FKAggregateGeom& AggGeom, const FTransform& MeshToWorld, int32 Item = INDEX_NONE);
	void AddTriangleMesh(const FTriangleMeshCollision& Mesh, const FTransform& MeshToWorld, int32 Item = INDEX_NONE);
	bool IsEmpty() const { return Elements.Num() == 0 && TriangleMeshes.Num() == 0; }
};
