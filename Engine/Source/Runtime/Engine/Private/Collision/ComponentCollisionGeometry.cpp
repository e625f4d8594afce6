/*
 * Turns a primitive component into world-space convex elements, and placed triangle meshes, for
 * collision tests. The component's class decides which shapes are added; the adding methods append
 * them with an item number, which for instanced meshes is the instance index. Results are appended
 * to what the geometry already holds.
 */
#include "Collision/ComponentCollisionGeometry.h"

#include "Collision/TriangleMeshCollision.h"
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SphereComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "PhysicsEngine/AggregateGeom.h"

namespace
{
	// A zero scale on any axis flattens the shape to nothing that can be hit.
	bool HasZeroScale(const FTransform& Transform)
	{
		const FVector Scale = Transform.GetScale3D();
		return FMath::Abs(Scale.X) < KINDA_SMALL_NUMBER || FMath::Abs(Scale.Y) < KINDA_SMALL_NUMBER
			|| FMath::Abs(Scale.Z) < KINDA_SMALL_NUMBER;
	}

	float RadiusScale(const FTransform& Transform)
	{
		// A capsule stays round, so the larger of the two side scales sets its radius: a scale of
		// (1, 2, 5) doubles it. Z affects the height alone.
		const FVector Scale = Transform.GetScale3D().GetAbs();
		return FMath::Max(Scale.X, Scale.Y);
	}
}

void FComponentCollisionGeometry::AddBox(const FTransform& BoxToWorld, const FVector& HalfExtent, int32 Item)
{
	if (!HasZeroScale(BoxToWorld))
	{
		Elements.Add({ FCollisionConvex::MakeBox(BoxToWorld, HalfExtent), Item });
	}
}

void FComponentCollisionGeometry::AddSphere(const FVector& Center, float Radius, int32 Item)
{
	// A sphere arrives without a transform, so its caller has already applied the scale to the
	// radius.
	if (Radius > 0.0f)
	{
		Elements.Add({ FCollisionConvex::MakePoint(Center, Radius), Item });
	}
}

void FComponentCollisionGeometry::AddCapsule(const FTransform& CapsuleToWorld, float Radius, float HalfHeight, int32 Item)
{
	if (HasZeroScale(CapsuleToWorld))
	{
		return;
	}
	const float ScaledRadius = Radius * RadiusScale(CapsuleToWorld);
	// The height may not shrink below the caps. Radius 40 and half height 50 at scale (2, 2, 1)
	// give a radius of 80 and a half height of 80, leaving a segment of no length, which is a
	// sphere.
	const float ScaledHalfHeight = FMath::Max(HalfHeight * FMath::Abs(CapsuleToWorld.GetScale3D().Z), ScaledRadius);
	const FVector Axis = CapsuleToWorld.GetRotation().RotateVector(FVector(0.0f, 0.0f, ScaledHalfHeight - ScaledRadius));
	const FVector Center = CapsuleToWorld.GetLocation();
	Elements.Add({ FCollisionConvex::MakeSegment(Center - Axis, Center + Axis, ScaledRadius), Item });
}

void FComponentCollisionGeometry::AddAggregateGeom(const FKAggregateGeom& AggGeom, const FTransform& MeshToWorld, int32 Item)
{
	// The spheres depend on this check: their radius uses the largest scale, so a single flattened
	// axis would not show in it.
	if (HasZeroScale(MeshToWorld))
	{
		return;
	}
	for (const FKBoxElem& Box : AggGeom.BoxElems)
	{
		// X, Y and Z are full edge lengths, hence the half. The element's own placement applies
		// before the mesh's.
		AddBox(FTransform(Box.Rotation, Box.Center) * MeshToWorld, FVector(Box.X, Box.Y, Box.Z) * 0.5f, Item);
	}
	for (const FKSphereElem& Sphere : AggGeom.SphereElems)
	{
		AddSphere(MeshToWorld.TransformPosition(Sphere.Center), Sphere.Radius * MeshToWorld.GetScale3D().GetAbsMax(), Item);
	}
	for (const FKSphylElem& Sphyl : AggGeom.SphylElems)
	{
		// Length is the straight part between the caps, while AddCapsule wants the half height
		// with a cap: length 60 and radius 20 give 50.
		AddCapsule(FTransform(Sphyl.Rotation, Sphyl.Center) * MeshToWorld, Sphyl.Radius, Sphyl.Length * 0.5f + Sphyl.Radius, Item);
	}
}

void FComponentCollisionGeometry::AddTriangleMesh(const FTriangleMeshCollision& Mesh, const FTransform& MeshToWorld, int32 Item)
{
	if (!Mesh.IsEmpty() && !HasZeroScale(MeshToWorld))
	{
		// Only the address of the mesh is stored, so the mesh must outlive this geometry.
		TriangleMeshes.Add({ &Mesh, MeshToWorld, Item });
	}
}

// The engine's own primitives; components of other modules override this.
void UPrimitiveComponent::GetCollisionGeometry(const FBox& QueryBounds, FComponentCollisionGeometry& OutGeometry) const
{
	const FTransform& ToWorld = GetComponentTransform();
	if (const UCapsuleComponent* Capsule = Cast<UCapsuleComponent>(this))
	{
		// Unscaled sizes go with the transform here and for the box, as the adding method applies
		// the scale. The sphere below passes its scaled radius instead.
		OutGeometry.AddCapsule(ToWorld, Capsule->GetUnscaledCapsuleRadius(), Capsule->GetUnscaledCapsuleHalfHeight());
	}
	else if (const USphereComponent* Sphere = Cast<USphereComponent>(this))
	{
		OutGeometry.AddSphere(ToWorld.GetLocation(), Sphere->GetScaledSphereRadius());
	}
	else if (const UBoxComponent* Box = Cast<UBoxComponent>(this))
	{
		OutGeometry.AddBox(ToWorld, Box->GetUnscaledBoxExtent());
	}
	else if (const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(this))
	{
		// Instanced components are also static mesh components, so this branch has to come before
		// the plain one, which would add a single mesh and ignore the instances.
		const UHierarchicalInstancedStaticMeshComponent* Hierarchical = Cast<UHierarchicalInstancedStaticMeshComponent>(this);
		const UStaticMesh* Mesh = Instanced->GetStaticMesh();
		if (!Mesh || (Hierarchical && Hierarchical->bDisableCollision))
		{
			return;
		}
		for (int32 Index = 0; Index < Instanced->PerInstanceSMData.Num(); ++Index)
		{
			const int32 FirstElement = OutGeometry.Elements.Num();
			OutGeometry.AddAggregateGeom(Mesh->AggGeom, Instanced->PerInstanceSMData[Index].Transform * ToWorld, Index);
			// Only elements added for this instance are tested against QueryBounds. Walking
			// backwards keeps a removal from shifting elements that are still to be tested.
			for (int32 Element = OutGeometry.Elements.Num() - 1; Element >= FirstElement; --Element)
			{
				if (!OutGeometry.Elements[Element].Convex.GetBounds().Intersect(QueryBounds))
				{
					OutGeometry.Elements.RemoveAt(Element);
				}
			}
		}
	}
	else if (const UStaticMeshComponent* StaticMesh = Cast<UStaticMeshComponent>(this))
	{
		if (const UStaticMesh* Mesh = StaticMesh->GetStaticMesh())
		{
			OutGeometry.AddAggregateGeom(Mesh->AggGeom, ToWorld);
		}
	}
}
