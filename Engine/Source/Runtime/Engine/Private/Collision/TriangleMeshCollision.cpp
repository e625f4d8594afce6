/*
 * Stores loose triangles and answers ray and box queries through a tree of bounding boxes. Setting
 * triangles filters them and discards the tree, which is rebuilt by the next query on a mesh that
 * is not empty. The tree does not move the triangles: Order holds their numbers, arranged so that
 * each leaf covers one consecutive run.
 */
#include "Collision/TriangleMeshCollision.h"

#include <algorithm>

namespace
{
	constexpr int32 MaxLeafTriangles = 4;

	// The ray's entry into the box, or false when it misses it within [0, MaxTime].
	bool RayEntersBox(const FVector& Start, const FVector& InverseDelta, const FBox& Box, float MaxTime, float& OutEntry)
	{
		// Near is the latest entry over the three axes and Far the earliest exit; the ray hits if
		// they overlap. A move of 10 along X from 0 meets a box from 2 to 4 between 0.2 and 0.4.
		// Starting at 0 gives a ray that begins inside the box an entry of 0.
		float Near = 0.0f;
		float Far = MaxTime;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const float T0 = (Box.Min[Axis] - Start[Axis]) * InverseDelta[Axis];
			const float T1 = (Box.Max[Axis] - Start[Axis]) * InverseDelta[Axis];
			Near = FMath::Max(Near, FMath::Min(T0, T1));
			Far = FMath::Min(Far, FMath::Max(T0, T1));
		}
		OutEntry = Near;
		return Near <= Far;
	}

	// Both faces of the triangle count.
	bool RayTriangle(const FVector& Start, const FVector& Delta, const FVector& A, const FVector& B, const FVector& C, float& OutTime)
	{
		const FVector Edge1 = B - A;
		const FVector Edge2 = C - A;
		const FVector P = Delta ^ Edge2;
		const float Determinant = Edge1 | P;
		// A determinant near zero means the ray runs parallel to the triangle, and dividing by it
		// would give useless times.
		if (FMath::Abs(Determinant) < 1e-12f || FTriangleMeshCollision::IsDegenerate(A, B, C))
		{
			return false;
		}
		const float InverseDeterminant = 1.0f / Determinant;
		const FVector ToStart = Start - A;
		// U and V are the weights of B and C at the hit point, leaving 1 - U - V for A. The point
		// is inside when none of the three is negative.
		const float U = (ToStart | P) * InverseDeterminant;
		if (U < 0.0f || U > 1.0f)
		{
			return false;
		}
		const FVector Q = ToStart ^ Edge1;
		const float V = (Delta | Q) * InverseDeterminant;
		if (V < 0.0f || U + V > 1.0f)
		{
			return false;
		}
		OutTime = (Edge2 | Q) * InverseDeterminant;
		return OutTime >= 0.0f && OutTime <= 1.0f;
	}

	// A large finite inverse for a zero axis keeps the slab products free of NaN.
	float SafeInverse(float Value)
	{
		return Value != 0.0f ? 1.0f / Value : TNumericLimits<float>::Max();
	}
}

void FTriangleMeshCollision::SetTriangles(TArray<FVector> InVertices, TArray<int32> InIndices)
{
	Vertices = MoveTemp(InVertices);
	Indices.Reset();
	const int32 NumVertices = Vertices.Num();
	for (int32 Index = 0; Index + 2 < InIndices.Num(); Index += 3)
	{
		const int32 I0 = InIndices[Index], I1 = InIndices[Index + 1], I2 = InIndices[Index + 2];
		const bool bInRange = I0 >= 0 && I0 < NumVertices && I1 >= 0 && I1 < NumVertices && I2 >= 0 && I2 < NumVertices;
		// Dropped triangles leave no gap, so triangle numbers count the kept ones and can differ
		// from the input's. One or two indices left over at the end are ignored.
		if (bInRange && !Vertices[I0].ContainsNaN() && !Vertices[I1].ContainsNaN() && !Vertices[I2].ContainsNaN())
		{
			Indices.Add(I0);
			Indices.Add(I1);
			Indices.Add(I2);
		}
	}
	bTreeBuilt = false;
	Nodes.Reset();
	Order.Reset();
}

void FTriangleMeshCollision::Reset()
{
	SetTriangles(TArray<FVector>(), TArray<int32>());
}

void FTriangleMeshCollision::GetTriangle(int32 TriangleIndex, FVector& OutA, FVector& OutB, FVector& OutC) const
{
	OutA = Vertices[Indices[TriangleIndex * 3]];
	OutB = Vertices[Indices[TriangleIndex * 3 + 1]];
	OutC = Vertices[Indices[TriangleIndex * 3 + 2]];
}

bool FTriangleMeshCollision::IsDegenerate(const FVector& A, const FVector& B, const FVector& C)
{
	// The cross product is zero or too small to normalize for repeated corners, corners in a line
	// and extremely thin triangles.
	return ((B - A) ^ (C - A)).GetSafeNormal().IsZero();
}

FBox FTriangleMeshCollision::GetBounds() const
{
	if (IsEmpty())
	{
		return FBox(ForceInit);
	}
	BuildTree();
	return Nodes[0].Bounds;
}

void FTriangleMeshCollision::BuildTree() const
{
	if (bTreeBuilt)
	{
		return;
	}
	bTreeBuilt = true;
	const int32 NumTriangles = GetNumTriangles();
	if (NumTriangles == 0)
	{
		return;
	}
	FBuildInput Input;
	Input.Centroids.SetNumUninitialized(NumTriangles);
	Input.Boxes.SetNumUninitialized(NumTriangles);
	Order.SetNumUninitialized(NumTriangles);
	for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
	{
		FVector Corners[3];
		GetTriangle(Triangle, Corners[0], Corners[1], Corners[2]);
		Input.Centroids[Triangle] = (Corners[0] + Corners[1] + Corners[2]) / 3.0f;
		Input.Boxes[Triangle] = FBox(Corners, 3);
		Order[Triangle] = Triangle;
	}
	Nodes.Reset();
	// An estimate, not a limit: 10 triangles split into 5 and 5 and then into 2 and 3, which makes
	// 7 nodes where 6 are reserved.
	Nodes.Reserve(2 * NumTriangles / MaxLeafTriangles + 1);
	BuildNode(0, NumTriangles, Input);
}

// Median split on the longest axis of the centroids.
int32 FTriangleMeshCollision::BuildNode(int32 Begin, int32 End, const FBuildInput& Input) const
{
	// The node is addressed by index throughout, since the recursive calls add nodes and may move
	// the array.
	const int32 NodeIndex = Nodes.AddDefaulted();
	FBox Bounds(ForceInit);
	FBox CentroidBounds(ForceInit);
	for (int32 Index = Begin; Index < End; ++Index)
	{
		Bounds += Input.Boxes[Order[Index]];
		CentroidBounds += Input.Centroids[Order[Index]];
	}
	Nodes[NodeIndex].Bounds = Bounds;
	if (End - Begin <= MaxLeafTriangles)
	{
		// In a leaf, Count is above zero and FirstOrChild is the start of its run in Order.
		Nodes[NodeIndex].FirstOrChild = Begin;
		Nodes[NodeIndex].Count = End - Begin;
		return NodeIndex;
	}
	const FVector Size = CentroidBounds.Max - CentroidBounds.Min;
	const int32 Axis = (Size.X >= Size.Y && Size.X >= Size.Z) ? 0 : (Size.Y >= Size.Z ? 1 : 2);
	// Splitting by count rather than position leaves neither half empty, even if all centroids
	// coincide. It also keeps the depth near the base-2 logarithm of the triangle count, far below
	// the 64 entries of the query stacks.
	const int32 Middle = Begin + (End - Begin) / 2;
	int32* Data = Order.GetData();
	const FVector* Centroids = Input.Centroids.GetData();
	// This only partitions the range around the middle, which is all the split needs and cheaper
	// than a full sort.
	std::nth_element(Data + Begin, Data + Middle, Data + End,
		[Centroids, Axis](int32 Left, int32 Right) { return Centroids[Left][Axis] < Centroids[Right][Axis]; });
	// The first child always lands at NodeIndex + 1, so only the second child's index is stored.
	// Both queries rely on this order, and a Count of 0 marks the node as having children.
	BuildNode(Begin, Middle, Input);
	const int32 SecondChild = BuildNode(Middle, End, Input);
	Nodes[NodeIndex].FirstOrChild = SecondChild;
	Nodes[NodeIndex].Count = 0;
	return NodeIndex;
}

bool FTriangleMeshCollision::RayCast(const FVector& Start, const FVector& Delta, FRayHit& OutHit) const
{
	if (IsEmpty())
	{
		return false;
	}
	BuildTree();
	const FVector InverseDelta(SafeInverse(Delta.X), SafeInverse(Delta.Y), SafeInverse(Delta.Z));
	float BestTime = 1.0f;
	int32 BestTriangle = INDEX_NONE;
	int32 Stack[64];
	int32 StackSize = 0;
	Stack[StackSize++] = 0;
	while (StackSize > 0)
	{
		const FNode& Node = Nodes[Stack[--StackSize]];
		float Entry = 0.0f;
		// Tested again on leaving the stack, because a hit found since the node was pushed may
		// have lowered BestTime.
		if (!RayEntersBox(Start, InverseDelta, Node.Bounds, BestTime, Entry))
		{
			continue;
		}
		if (Node.Count > 0)
		{
			for (int32 Index = Node.FirstOrChild; Index < Node.FirstOrChild + Node.Count; ++Index)
			{
				FVector A, B, C;
				GetTriangle(Order[Index], A, B, C);
				float Time = 0.0f;
				// The second condition accepts a hit at exactly 1, the end of the ray, which is
				// not below the initial BestTime.
				if (RayTriangle(Start, Delta, A, B, C, Time) && (Time < BestTime || BestTriangle == INDEX_NONE))
				{
					BestTime = Time;
					BestTriangle = Order[Index];
				}
			}
			continue;
		}
		// The nearer child is visited first, so that its hit prunes the other.
		const int32 First = int32(&Node - Nodes.GetData()) + 1;
		const int32 Second = Node.FirstOrChild;
		float FirstEntry = 0.0f, SecondEntry = 0.0f;
		const bool bFirst = RayEntersBox(Start, InverseDelta, Nodes[First].Bounds, BestTime, FirstEntry);
		const bool bSecond = RayEntersBox(Start, InverseDelta, Nodes[Second].Bounds, BestTime, SecondEntry);
		if (bFirst && bSecond)
		{
			const bool bFirstNearer = FirstEntry <= SecondEntry;
			// The stack gives back the last entry first, so the farther child goes in first.
			Stack[StackSize++] = bFirstNearer ? Second : First;
			Stack[StackSize++] = bFirstNearer ? First : Second;
		}
		else if (bFirst || bSecond)
		{
			Stack[StackSize++] = bFirst ? First : Second;
		}
	}
	if (BestTriangle == INDEX_NONE)
	{
		return false;
	}
	OutHit.Time = BestTime;
	OutHit.TriangleIndex = BestTriangle;
	return true;
}

// Visits the triangles of the leaves whose bounds meet Box, so a visited triangle may itself lie
// outside it and the visitor must do any exact test. A visitor that returns false ends the whole
// walk.
void FTriangleMeshCollision::ForEachTriangleInBox(const FBox& Box, TFunctionRef<bool(int32 TriangleIndex)> Visitor) const
{
	if (IsEmpty())
	{
		return;
	}
	BuildTree();
	int32 Stack[64];
	int32 StackSize = 0;
	Stack[StackSize++] = 0;
	while (StackSize > 0)
	{
		const int32 NodeIndex = Stack[--StackSize];
		const FNode& Node = Nodes[NodeIndex];
		if (!Node.Bounds.Intersect(Box))
		{
			continue;
		}
		if (Node.Count > 0)
		{
			for (int32 Index = Node.FirstOrChild; Index < Node.FirstOrChild + Node.Count; ++Index)
			{
				if (!Visitor(Order[Index]))
				{
					return;
				}
			}
			continue;
		}
		Stack[StackSize++] = Node.FirstOrChild;
		Stack[StackSize++] = NodeIndex + 1;
	}
}
