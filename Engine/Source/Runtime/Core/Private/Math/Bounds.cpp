#include "Math/Box.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Matrix.h"
#include "Math/Sphere.h"
#include "Math/Transform.h"

namespace
{
	struct FOrientedExtent
	{
		FVector Origin;
		FVector Extent;
	};

	// The centre transformed as a point, and the half sizes as the sum of the absolute transformed axes:
	// the box around the transformed box.
	FOrientedExtent TransformCenterAndExtent(const FMatrix& M, const FVector& Center, const FVector& Extent)
	{
		const FVector M0 = M.GetScaledAxis(EAxis::X);
		const FVector M1 = M.GetScaledAxis(EAxis::Y);
		const FVector M2 = M.GetScaledAxis(EAxis::Z);
		const FVector NewOrigin = M0 * Center.X + M1 * Center.Y + M2 * Center.Z + M.GetOrigin();
		const FVector NewExtent = (M0 * Extent.X).GetAbs() + (M1 * Extent.Y).GetAbs() + (M2 * Extent.Z).GetAbs();
		return {NewOrigin, NewExtent};
	}

	// The factor by which M stretches distances at most, for rotation and scale (the longest axis).
	float MaxAxisScale(const FMatrix& M)
	{
		return FMath::Sqrt(FMath::Max3(M.GetScaledAxis(EAxis::X).SizeSquared(), M.GetScaledAxis(EAxis::Y).SizeSquared(), M.GetScaledAxis(EAxis::Z).SizeSquared()));
	}
}

FBox FBox::TransformBy(const FMatrix& M) const
{
	if (!IsValid)
	{
		return FBox();
	}
	const FOrientedExtent Result = TransformCenterAndExtent(M, (Max + Min) * 0.5f, (Max - Min) * 0.5f);
	return FBox(Result.Origin - Result.Extent, Result.Origin + Result.Extent);
}

FBox FBox::TransformBy(const FTransform& M) const
{
	return TransformBy(M.ToMatrixWithScale());
}

FBox FBox::InverseTransformBy(const FTransform& M) const
{
	const FVector Vertices[8] = {
		FVector(Min),
		FVector(Min.X, Min.Y, Max.Z),
		FVector(Min.X, Max.Y, Min.Z),
		FVector(Max.X, Min.Y, Min.Z),
		FVector(Max.X, Max.Y, Min.Z),
		FVector(Max.X, Min.Y, Max.Z),
		FVector(Min.X, Max.Y, Max.Z),
		FVector(Max),
	};
	FBox NewBox;
	for (const FVector& Vertex : Vertices)
	{
		NewBox += M.InverseTransformPosition(Vertex);
	}
	return NewBox;
}

FSphere::FSphere(const FVector* Pts, int32 Count)
{
	if (Count <= 0)
	{
		return;
	}
	const FBox Box(Pts, Count);
	Center = (Box.Min + Box.Max) / 2;
	for (int32 i = 0; i < Count; ++i)
	{
		W = FMath::Max(W, FVector::DistSquared(Pts[i], Center));
	}
	W = FMath::Sqrt(W) * 1.001f;
}

FSphere FSphere::TransformBy(const FMatrix& M) const
{
	return FSphere(FVector(M.TransformPosition(Center)), MaxAxisScale(M) * W);
}

FSphere FSphere::TransformBy(const FTransform& M) const
{
	return FSphere(M.TransformPosition(Center), M.GetMaximumAxisScale() * W);
}

FSphere& FSphere::operator+=(const FSphere& Other)
{
	if (W == 0.f || IsInside(Other))
	{
		*this = Other;
	}
	else if (!Other.IsInside(*this))
	{
		const FVector DirToOther = Other.Center - Center;
		FVector UnitDirToOther = DirToOther;
		UnitDirToOther.Normalize();
		const float NewRadius = (DirToOther.Size() + Other.W + W) * 0.5f;
		// The new sphere spans from the far side of this one to the far side of the other.
		const FVector End1 = Other.Center + UnitDirToOther * Other.W;
		const FVector End2 = Center - UnitDirToOther * W;
		*this = FSphere((End1 + End2) * 0.5f, NewRadius);
	}
	return *this;
}

FBoxSphereBounds::FBoxSphereBounds(const FVector* Points, uint32 NumPoints)
{
	FBox BoundingBox;
	for (uint32 PointIndex = 0; PointIndex < NumPoints; ++PointIndex)
	{
		BoundingBox += Points[PointIndex];
	}
	BoundingBox.GetCenterAndExtents(Origin, BoxExtent);
	for (uint32 PointIndex = 0; PointIndex < NumPoints; ++PointIndex)
	{
		SphereRadius = FMath::Max(SphereRadius, (Points[PointIndex] - Origin).Size());
	}
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FMatrix& M) const
{
	const FOrientedExtent Box = TransformCenterAndExtent(M, Origin, BoxExtent);
	FBoxSphereBounds Result(Box.Origin, Box.Extent, MaxAxisScale(M) * SphereRadius);
	// With non-uniform scale the scaled sphere can be larger than the new box's own sphere.
	Result.SphereRadius = FMath::Min(Result.SphereRadius, Box.Extent.Size());
	return Result;
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FTransform& M) const
{
	return TransformBy(M.ToMatrixWithScale());
}

FBoxSphereBounds FBoxSphereBounds::Union(const FBoxSphereBounds& A, const FBoxSphereBounds& B)
{
	FBox BoundingBox;
	BoundingBox += (A.Origin - A.BoxExtent);
	BoundingBox += (A.Origin + A.BoxExtent);
	BoundingBox += (B.Origin - B.BoxExtent);
	BoundingBox += (B.Origin + B.BoxExtent);

	// The sphere around the new box's centre: the smaller of its own and the one that holds both spheres.
	FBoxSphereBounds Result(BoundingBox);
	Result.SphereRadius = FMath::Min(Result.SphereRadius, FMath::Max((A.Origin - Result.Origin).Size() + A.SphereRadius, (B.Origin - Result.Origin).Size() + B.SphereRadius));
	return Result;
}
