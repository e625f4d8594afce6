#pragma once

#include "CoreMinimal.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "UObject/Object.h"
#include "StaticMesh.generated.h"

class UMaterialInterface;

// One material slot of a mesh.
USTRUCT(BlueprintType)
struct ENGINE_API FStaticMaterial
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "StaticMesh")
	UMaterialInterface* MaterialInterface = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "StaticMesh")
	FName MaterialSlotName;
};

// A run of triangles drawn with one material slot: Indices[FirstIndex, FirstIndex + 3 * NumTriangles).
struct FStaticMeshSection
{
	int32 MaterialIndex = 0;
	int32 FirstIndex = 0;
	int32 NumTriangles = 0;
};

// Triangles with one position, normal and UV per vertex, in mesh space.
struct ENGINE_API FStaticMeshGeometry
{
	TArray<FVector> Positions;
	TArray<FVector> Normals;
	TArray<FVector2D> UVs;
	TArray<uint32> Indices;
	TArray<FStaticMeshSection> Sections;
};

/**
 * A mesh asset drawn as it is, or as instances. Its triangles come from the Wavefront OBJ file named by
 * GeometryFile beside the asset (default: the asset's name with ".obj"); positions are taken as they stand, in
 * centimetres with Z up. Each "usemtl <name>" starts a section of the material slot of that name (a new slot when
 * no slot has it). A file that is missing or malformed leaves the mesh without triangles, after one message naming
 * the file and line.
 */
UCLASS(BlueprintType)
class ENGINE_API UStaticMesh : public UObject
{
	GENERATED_BODY()

public:
	virtual void PostLoad() override;

	// Replaces the geometry; bounds follow. New material slot names get slots.
	void SetGeometry(FStaticMeshGeometry&& InGeometry, const TArray<FName>& SectionSlotNames);
	const FStaticMeshGeometry& GetGeometry() const { return Geometry; }
	int32 GetNumTriangles() const { return Geometry.Indices.Num() / 3; }

	// Bounds of the triangles in mesh space, or of the simple collision for a mesh without triangles.
	UFUNCTION(BlueprintPure, Category = "StaticMesh")
	FBoxSphereBounds GetBounds() const { return Bounds; }
	UFUNCTION(BlueprintPure, Category = "StaticMesh")
	FBox GetBoundingBox() const { return Bounds.GetBox(); }

	const TArray<FStaticMaterial>& GetStaticMaterials() const { return StaticMaterials; }
	UFUNCTION(BlueprintPure, Category = "StaticMesh")
	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;
	UFUNCTION(BlueprintPure, Category = "StaticMesh")
	int32 GetMaterialIndex(FName MaterialSlotName) const;

	UPROPERTY(EditAnywhere, Category = "StaticMesh")
	FString GeometryFile;

	UPROPERTY(EditAnywhere, Category = "StaticMesh")
	TArray<FStaticMaterial> StaticMaterials;

	// Simple collision, in mesh space.
	UPROPERTY(EditAnywhere, Category = "Collision")
	FKAggregateGeom AggGeom;

private:
	void UpdateBounds();

	FStaticMeshGeometry Geometry;
	FBoxSphereBounds Bounds = FBoxSphereBounds(FVector::ZeroVector, FVector::ZeroVector, 0.0f);
};
