#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

// Triangles that collision queries hit from both sides, in the space of the component that owns them, with a
// bounding volume hierarchy built on the first query after the triangles change.
class ENGINE_API FTriangleMeshCollision
{
public:
	struct FRayHit
	{
		float Time = 1.0f;
		int32 TriangleIndex = INDEX_NONE;
	};

	// Indices are three per triangle; triangles with an index outside Vertices or a non-finite corner are left out.
	void SetTriangles(TArray<FVector> InVertices, TArray<int32> InIndices);
	void Reset();
	bool IsEmpty() const { return Indices.Num() < 3; }
	int32 GetNumTriangles() const { return Indices.Num() / 3; }
	const TArray<FVector>& GetVertices() const { return Vertices; }
	void GetTriangle(int32 TriangleIndex, FVector& OutA, FVector& OutB, FVector& OutC) const;
	// A triangle without area has no face to hit; queries pass through it.
	static bool IsDegenerate(const FVector& A, const FVector& B, const FVector& C);
	FBox GetBounds() const;

	// The first triangle crossed by Start + t * Delta, t in [0, 1].
	bool RayCast(const FVector& Start, const FVector& Delta, FRayHit& OutHit) const;
	// Every triangle whose bounds overlap Box, until Visitor returns false.
	void ForEachTriangleInBox(const FBox& Box, TFunctionRef<bool(int32 TriangleIndex)> Visitor) const;

private:
	struct FNode
	{
		FBox Bounds;
		// Leaves: first triangle in Order and its count; inner nodes: the second child (the first follows).
		int32 FirstOrChild = 0;
		int32 Count = 0;
	};

	struct FBuildInput
	{
		TArray<FVector> Centroids;
		TArray<FBox> Boxes;
	};

	void BuildTree() const;
	int32 BuildNode(int32 Begin, int32 End, const FBuildInput& Input) const;

	TArray<FVector> Vertices;
	TArray<int32> Indices;
	mutable TArray<FNode> Nodes;
	mutable TArray<int32> Order;
	mutable bool bTreeBuilt = false;
};
