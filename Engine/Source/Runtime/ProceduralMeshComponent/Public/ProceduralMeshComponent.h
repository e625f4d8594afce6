#pragma once

#include "CoreMinimal.h"
#include "Collision/TriangleMeshCollision.h"
#include "Components/MeshComponent.h"
#include "ProceduralMeshComponent.generated.h"

// The tangent of a vertex; the bitangent is the cross of the normal and it, negated when bFlipTangentY.
USTRUCT(BlueprintType)
struct PROCEDURALMESHCOMPONENT_API FProcMeshTangent
{
	GENERATED_BODY()

	FProcMeshTangent() = default;
	FProcMeshTangent(float X, float Y, float Z) : TangentX(X, Y, Z) {}
	FProcMeshTangent(FVector InTangentX, bool bInFlipTangentY) : TangentX(InTangentX), bFlipTangentY(bInFlipTangentY) {}

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tangent")
	FVector TangentX = FVector(1.0f, 0.0f, 0.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tangent")
	bool bFlipTangentY = false;
};

USTRUCT(BlueprintType)
struct PROCEDURALMESHCOMPONENT_API FProcMeshVertex
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vertex")
	FVector Position = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vertex")
	FVector Normal = FVector(0.0f, 0.0f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vertex")
	FProcMeshTangent Tangent;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vertex")
	FColor Color = FColor(255, 255, 255, 255);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vertex")
	FVector2D UV0 = FVector2D(0.0f, 0.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vertex")
	FVector2D UV1 = FVector2D(0.0f, 0.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vertex")
	FVector2D UV2 = FVector2D(0.0f, 0.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Vertex")
	FVector2D UV3 = FVector2D(0.0f, 0.0f);
};

// One section: its vertices, its triangles as index triples into them (every index is a vertex of the section),
// the box around its vertices, and whether collision queries test its triangles.
USTRUCT()
struct PROCEDURALMESHCOMPONENT_API FProcMeshSection
{
	GENERATED_BODY()

	void Reset() { *this = FProcMeshSection(); }

	UPROPERTY()
	TArray<FProcMeshVertex> ProcVertexBuffer;

	UPROPERTY()
	TArray<uint32> ProcIndexBuffer;

	UPROPERTY()
	FBox SectionLocalBox = FBox(ForceInit);

	UPROPERTY()
	bool bEnableCollision = false;

	UPROPERTY()
	bool bSectionVisible = true;

	// A new value, unique in the process, at every change made through the component, so that a renderer can
	// tell when to upload the section again.
	uint32 ChangeCounter = 0;
};

/**
 * A mesh built at run time from sections, each drawn with the material of its index. Arrays shorter than the
 * vertex list give defaults for every vertex (normal +Z, white, zero UVs, tangent +X); indices are taken three at
 * a time, and a triangle that names a vertex the section does not have is dropped.
 */
UCLASS(ClassGroup = (Rendering), BlueprintType, meta = (BlueprintSpawnableComponent))
class PROCEDURALMESHCOMPONENT_API UProceduralMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Components|ProceduralMesh")
	void CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
		const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2,
		const TArray<FVector2D>& UV3, const TArray<FColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
		bool bCreateCollision);
	void CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
		const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FColor>& VertexColors,
		const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision);

	// Colours are converted to 8 bits, through the sRGB curve when bSRGBConversion.
	UFUNCTION(BlueprintCallable, Category = "Components|ProceduralMesh")
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
		const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2,
		const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
		bool bCreateCollision, bool bSRGBConversion = false);
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
		const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
		const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision, bool bSRGBConversion = false);

	// Changes the vertices of an existing section, keeping its triangles. Positions change only when Vertices has
	// the section's vertex count; each other array only when it has that count too.
	UFUNCTION(BlueprintCallable, Category = "Components|ProceduralMesh")
	void UpdateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<FVector>& Normals,
		const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3,
		const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bSRGBConversion = false);
	void UpdateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<FVector>& Normals,
		const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
		bool bSRGBConversion = false);

	UFUNCTION(BlueprintCallable, Category = "Components|ProceduralMesh")
	void ClearMeshSection(int32 SectionIndex);
	UFUNCTION(BlueprintCallable, Category = "Components|ProceduralMesh")
	void ClearAllMeshSections();
	UFUNCTION(BlueprintCallable, Category = "Components|ProceduralMesh")
	void SetMeshSectionVisible(int32 SectionIndex, bool bNewVisibility);
	UFUNCTION(BlueprintPure, Category = "Components|ProceduralMesh")
	bool IsMeshSectionVisible(int32 SectionIndex) const;
	UFUNCTION(BlueprintPure, Category = "Components|ProceduralMesh")
	int32 GetNumSections() const { return ProcMeshSections.Num(); }

	// Null for an index that is not a section.
	FProcMeshSection* GetProcMeshSection(int32 SectionIndex);
	const FProcMeshSection* GetProcMeshSection(int32 SectionIndex) const;
	void SetProcMeshSection(int32 SectionIndex, const FProcMeshSection& Section);

	virtual int32 GetNumMaterials() const override;
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
	virtual void GetCollisionGeometry(const FBox& QueryBounds, FComponentCollisionGeometry& OutGeometry) const override;

	// Queries test the triangles of sections with collision.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	bool bUseComplexAsSimpleCollision = true;

	// Kept for callers that choose it; collision data is ready as soon as a section is set, either way.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Collision")
	bool bUseAsyncCooking = false;

private:
	void SectionsChanged();

	UPROPERTY()
	TArray<FProcMeshSection> ProcMeshSections;

	FBoxSphereBounds LocalBounds = FBoxSphereBounds(FVector::ZeroVector, FVector::ZeroVector, 0.0f);

	// The triangles of each colliding section with their tree, rebuilt on the first query after the section changes.
	struct FSectionCollision
	{
		uint32 ChangeCounter = 0;
		FTriangleMeshCollision Mesh;
	};
	mutable TArray<FSectionCollision> SectionCollision;
};
