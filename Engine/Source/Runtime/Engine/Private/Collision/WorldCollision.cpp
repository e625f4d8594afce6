/*
 * Answers the world's line traces, shape sweeps and overlap tests by walking the components of its
 * levels. Each public query packs its channel or object types into a filter and ends in RunSweep
 * or RunOverlap. Both take candidates from ForEachCandidate, which settles response and bounds,
 * then ask each component for its convex elements and triangle meshes. A sweep reduces a component
 * to its earliest contact and sorts the resulting hits by time; an overlap collects the touched
 * items instead. No state is kept between queries.
 */
#include "Engine/World.h"

#include "Collision/ComponentCollisionGeometry.h"
#include "Collision/TriangleMeshCollision.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"

namespace
{
	// Which components a query meets and how they respond to it.
	struct FQueryFilter
	{
		ECollisionChannel Channel = ECC_Visibility;
		// These are references, so a filter must not outlive the parameters of the call that built
		// it.
		const FCollisionQueryParams& Params;
		const FCollisionResponseParams& Responses;
		// When set, the object type alone decides, and Channel and Responses are not read.
		const FCollisionObjectQueryParams* ObjectParams = nullptr;

		ECollisionResponse ResponseTo(const UPrimitiveComponent& Component) const
		{
			if (ObjectParams)
			{
				// An object query knows no overlap response: an accepted type counts as blocking,
				// so with bIgnoreBlocks set such a query finds nothing.
				return ObjectParams->Accepts(Component.GetCollisionObjectType()) ? ECR_Block : ECR_Ignore;
			}
			// The weaker response wins, as the enum rises from ignore through overlap to block. A
			// component that blocks the channel still only overlaps when the query answers its
			// object type with overlap.
			return FMath::Min(Component.GetCollisionResponseToChannel(Channel),
				Responses.CollisionResponse.GetResponse(Component.GetCollisionObjectType()));
		}
	};

	// Hidden components and those without query collision are never hit.
	bool CanBeHit(const UPrimitiveComponent& Component, const FCollisionQueryParams& Params)
	{
		const AActor* Owner = Component.GetOwner();
		return Component.IsRegistered() && Component.IsQueryCollisionEnabled() && Component.ShouldRender()
			&& !(Owner && (!Owner->GetActorEnableCollision() || Owner->IsPendingKillPending())) && !Params.IsIgnored(&Component);
	}

	// The broad phase: every registered primitive whose bounds overlap the query's.
	template <typename VisitorType>
	void ForEachCandidate(const UWorld& World, const FBox& QueryBounds, const FQueryFilter& Filter, VisitorType&& Visitor)
	{
		// There is no spatial index, so the cost grows with the number of components in the world.
		// The order of this walk also settles ties between hits of equal time.
		for (const ULevel* Level : World.GetLevels())
		{
			if (!Level)
			{
				continue;
			}
			for (const AActor* Actor : Level->Actors)
			{
				if (!Actor)
				{
					continue;
				}
				for (UActorComponent* Owned : Actor->GetOwnedComponents())
				{
					UPrimitiveComponent* Component = Cast<UPrimitiveComponent>(Owned);
					if (!Component || !CanBeHit(*Component, Filter.Params))
					{
						continue;
					}
					const ECollisionResponse Response = Filter.ResponseTo(*Component);
					const bool bWanted = Response == ECR_Block ? !Filter.Params.bIgnoreBlocks
						: Response == ECR_Overlap && !Filter.Params.bIgnoreTouches;
					// The bounds grow by one unit on every side, so a component that is flat or
					// merely touches the query is not lost to rounding before the exact test.
					if (bWanted && Component->Bounds.GetBox().ExpandBy(1.0f).Intersect(QueryBounds))
					{
						Visitor(*Component, Response);
					}
				}
			}
		}
	}

	// Boxes the eight corners after the inverse transform. With a rotated mesh the result is
	// larger than the real region, which can bring in extra triangles for the exact test to
	// reject.
	FBox ToMeshSpace(const FBox& WorldBox, const FTransform& MeshToWorld)
	{
		FBox Local(ForceInit);
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			// The low three bits of Corner choose the maximum or minimum per axis: 5, binary 101,
			// gives Max.X, Min.Y and Max.Z.
			const FVector Point((Corner & 1) ? WorldBox.Max.X : WorldBox.Min.X, (Corner & 2) ? WorldBox.Max.Y : WorldBox.Min.Y,
				(Corner & 4) ? WorldBox.Max.Z : WorldBox.Min.Z);
			Local += MeshToWorld.InverseTransformPosition(Point);
		}
		return Local;
	}

	struct FWorldTriangle
	{
		FVector A, B, C;
		FVector Normal;
	};

	// Normal is zero for a triangle without area.
	FWorldTriangle GetWorldTriangle(const FCollisionTriangleMeshRef& Ref, int32 TriangleIndex)
	{
		FWorldTriangle Triangle;
		Ref.Mesh->GetTriangle(TriangleIndex, Triangle.A, Triangle.B, Triangle.C);
		Triangle.A = Ref.MeshToWorld.TransformPosition(Triangle.A);
		Triangle.B = Ref.MeshToWorld.TransformPosition(Triangle.B);
		Triangle.C = Ref.MeshToWorld.TransformPosition(Triangle.C);
		// Taken from the transformed corners, so it stays perpendicular under non-uniform scale.
		// Its side depends on the winding, so callers turn it to suit the query.
		Triangle.Normal = ((Triangle.B - Triangle.A) ^ (Triangle.C - Triangle.A)).GetSafeNormal();
		return Triangle;
	}

	// The first contact of a query with one component.
	struct FComponentContact
	{
		FConvexContact Contact;
		FVector ImpactNormal = FVector::UpVector;
		int32 Item = INDEX_NONE;
		// Stays INDEX_NONE for convex elements; only triangle meshes supply a face.
		int32 FaceIndex = INDEX_NONE;
	};

	// One sweep or trace, prepared once for all candidates. Shape stands at the start, Delta is
	// the full movement, and Bounds covers the whole path.
	struct FSweepQuery
	{
		FCollisionConvex Shape;
		FVector Delta;
		FBox Bounds;
		bool bLine = false;
	};

	// Keeps the earliest contact in Best. The first one is taken whatever its time, and on equal
	// times the one already held stays.
	void Consider(const FConvexContact& Contact, const FVector& ImpactNormal, int32 Item, int32 FaceIndex, FComponentContact& Best, bool& bHit)
	{
		if (!bHit || Contact.Time < Best.Contact.Time)
		{
			Best.Contact = Contact;
			Best.ImpactNormal = ImpactNormal;
			Best.Item = Item;
			Best.FaceIndex = FaceIndex;
			bHit = true;
		}
	}

	void RayCastTriangles(const FSweepQuery& Query, const FCollisionTriangleMeshRef& Ref, FComponentContact& Best, bool& bHit)
	{
		const FVector Start = Query.Shape.Points[0];
		const FVector LocalStart = Ref.MeshToWorld.InverseTransformPosition(Start);
		const FVector LocalEnd = Ref.MeshToWorld.InverseTransformPosition(Start + Query.Delta);
		FTriangleMeshCollision::FRayHit RayHit;
		// The direction is not normalised, so the hit time is a fraction of the whole trace. The
		// transform keeps such fractions: 0.25 in mesh space is 0.25 in the world, even for a
		// scaled mesh.
		if (!Ref.Mesh->RayCast(LocalStart, LocalEnd - LocalStart, RayHit))
		{
			return;
		}
		const FWorldTriangle Triangle = GetWorldTriangle(Ref, RayHit.TriangleIndex);
		FConvexContact Contact;
		Contact.Time = RayHit.Time;
		// Both faces block: the normal faces the ray.
		Contact.Normal = (Triangle.Normal | Query.Delta) > 0.0f ? -Triangle.Normal : Triangle.Normal;
		Contact.ImpactPoint = Start + Query.Delta * RayHit.Time;
		Consider(Contact, Contact.Normal, Ref.Item, RayHit.TriangleIndex, Best, bHit);
	}

	void SweepTriangles(const FSweepQuery& Query, const FCollisionTriangleMeshRef& Ref, FComponentContact& Best, bool& bHit)
	{
		Ref.Mesh->ForEachTriangleInBox(ToMeshSpace(Query.Bounds, Ref.MeshToWorld), [&](int32 TriangleIndex)
		{
			const FWorldTriangle Triangle = GetWorldTriangle(Ref, TriangleIndex);
			FConvexContact Contact;
			// A triangle without area has no face normal to report and is passed over.
			if (!Triangle.Normal.IsZero() && CollisionConvex::Sweep(Query.Shape, Query.Delta, FCollisionConvex::MakeTriangle(Triangle.A, Triangle.B, Triangle.C), Contact))
			{
				// Both sides of a triangle can be hit, so its normal is turned to the side the
				// contact normal points to.
				const FVector FaceNormal = (Triangle.Normal | Contact.Normal) < 0.0f ? -Triangle.Normal : Triangle.Normal;
				Consider(Contact, FaceNormal, Ref.Item, TriangleIndex, Best, bHit);
			}
			// Carries on after a hit too, since a later triangle may be met earlier in the sweep.
			return true;
		});
	}

	// The face of a box that was hit: among the faces through the impact point, the one most against the query's
	// direction, so that the edge of a step reads as its top when coming down on it and as its side when walking
	// into it.
	FVector BoxImpactNormal(const FCollisionConvex& Box, const FConvexContact& Contact, const FVector& Delta)
	{
		// A query that does not move has no direction, so the contact normal stands in for it.
		const FVector Against = Delta.IsNearlyZero() ? Contact.Normal : -Delta.GetSafeNormal();
		// Relies on the order of the box's points: 1, 2 and 4 are the neighbours of point 0 along
		// the three axes, and 7 is the corner opposite it.
		const FVector Edges[3] = { Box.Points[1] - Box.Points[0], Box.Points[2] - Box.Points[0], Box.Points[4] - Box.Points[0] };
		FVector Best = Contact.Normal;
		// Lies below any dot product of unit vectors, so the first face through the impact point
		// is accepted. If no face qualifies, the contact normal is returned.
		float BestDot = -2.0f;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			FVector FaceNormal = (Edges[(Axis + 1) % 3] ^ Edges[(Axis + 2) % 3]).GetSafeNormal();
			// A box flat on another axis has no area on this face; its edge along this axis still gives the direction.
			if (FaceNormal.IsZero())
			{
				FaceNormal = Edges[Axis].GetSafeNormal();
			}
			if (FaceNormal.IsZero())
			{
				continue;
			}
			for (const float Sign : { -1.0f, 1.0f })
			{
				// The last factor turns the normal along its edge, away from point 0, whatever the
				// handedness of the corners. Sign 1 then gives the outward normal at point 7, and
				// -1 the one at point 0.
				const FVector Normal = FaceNormal * Sign * ((FaceNormal | Edges[Axis]) < 0.0f ? -1.0f : 1.0f);
				const FVector FacePoint = Sign > 0.0f ? Box.Points[7] : Box.Points[0];
				const bool bOnFace = FMath::Abs((Contact.ImpactPoint - FacePoint) | Normal) <= 10.0f * CollisionConvex::ContactTolerance;
				// On the front top edge of a step, a query falling straight down scores 1 for the
				// top and 0 for the front, so the top wins. Moving level into the step swaps the
				// scores.
				if (bOnFace && (Normal | Against) > BestDot)
				{
					BestDot = Normal | Against;
					Best = Normal;
				}
			}
		}
		return Best;
	}

	bool IsBox(const FCollisionConvex& Convex)
	{
		return Convex.NumPoints == 8 && Convex.Radius == 0.0f;
	}

	// Finds the earliest contact over all convex elements and triangle meshes of the component.
	// OutBest is meaningful only when this returns true.
	bool SweepComponent(const FSweepQuery& Query, const UPrimitiveComponent& Component, FComponentContact& OutBest)
	{
		FComponentCollisionGeometry Geometry;
		Component.GetCollisionGeometry(Query.Bounds, Geometry);
		bool bHit = false;
		for (const FCollisionElement& Element : Geometry.Elements)
		{
			FConvexContact Contact;
			// Lines take the same convex sweep as shapes here; only triangle meshes treat them
			// apart.
			if (CollisionConvex::Sweep(Query.Shape, Query.Delta, Element.Convex, Contact))
			{
				const FVector ImpactNormal = IsBox(Element.Convex) ? BoxImpactNormal(Element.Convex, Contact, Query.Delta) : Contact.Normal;
				Consider(Contact, ImpactNormal, Element.Item, INDEX_NONE, OutBest, bHit);
			}
		}
		for (const FCollisionTriangleMeshRef& Ref : Geometry.TriangleMeshes)
		{
			if (Query.bLine)
			{
				RayCastTriangles(Query, Ref, OutBest, bHit);
			}
			else
			{
				SweepTriangles(Query, Ref, OutBest, bHit);
			}
		}
		return bHit;
	}

	// Contact time is a fraction of the path: a sweep of 400 units that hits at 0.25 has a
	// Distance of 100. Location is how far the start has moved by then, while ImpactPoint comes
	// from the contact itself.
	FHitResult MakeHit(const FVector& Start, const FVector& End, const FComponentContact& Found, UPrimitiveComponent& Component, bool bBlocking)
	{
		FHitResult Hit(Start, End);
		Hit.Time = Found.Contact.Time;
		Hit.Location = Start + (End - Start) * Found.Contact.Time;
		Hit.Distance = (End - Start).Size() * Found.Contact.Time;
		Hit.ImpactPoint = Found.Contact.ImpactPoint;
		Hit.Normal = Found.Contact.Normal;
		Hit.ImpactNormal = Found.ImpactNormal;
		Hit.Item = Found.Item;
		Hit.FaceIndex = Found.FaceIndex;
		Hit.bStartPenetrating = Found.Contact.bStartPenetrating;
		Hit.PenetrationDepth = Found.Contact.PenetrationDepth;
		Hit.Component = &Component;
		Hit.Actor = Component.GetOwner();
		Hit.bBlockingHit = bBlocking;
		return Hit;
	}

	// Non-finite positions, rotations or sizes and negative sizes describe no place in the world: such queries hit
	// nothing rather than feed NaN through the narrow phase.
	bool IsValidQuery(const FVector& Start, const FVector& End, const FQuat& Rotation, const FCollisionShape& Shape)
	{
		// The kind of shape is not asked, so even a size field it does not use must be finite and
		// non-negative.
		const bool bFiniteSize = FMath::IsFinite(Shape.Radius) && FMath::IsFinite(Shape.HalfHeight) && !Shape.HalfExtent.ContainsNaN();
		const bool bNonNegativeSize = Shape.Radius >= 0.0f && Shape.HalfHeight >= 0.0f && Shape.HalfExtent.GetMin() >= 0.0f;
		return !Start.ContainsNaN() && !End.ContainsNaN() && !Rotation.ContainsNaN() && bFiniteSize && bNonNegativeSize;
	}

	// Hits by time; a single query keeps only the first blocking one, a multi query also the overlaps before it.
	// A zero-length line has nothing to cross; a zero-length sweep still reports what it starts in.
	bool RunSweep(const UWorld& World, TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rotation,
		const FCollisionShape& Shape, const FQueryFilter& Filter, bool bMulti)
	{
		// Cleared first, so a rejected query leaves no hits from an earlier call.
		OutHits.Reset();
		if (!IsValidQuery(Start, End, Rotation, Shape) || (Shape.IsLine() && Start == End))
		{
			return false;
		}
		FSweepQuery Query;
		Query.Shape = FCollisionConvex::MakeQueryShape(Shape, Start, Rotation);
		Query.Delta = End - Start;
		Query.bLine = Shape.IsLine();
		Query.Bounds = Query.Shape.GetBounds();
		// Joins the box at the start with the box at the end: bounds from -10 to 10 on X and a
		// movement of 100 give -10 to 110.
		Query.Bounds += Query.Bounds.ShiftBy(Query.Delta);
		TArray<FHitResult> Hits;
		ForEachCandidate(World, Query.Bounds, Filter, [&](UPrimitiveComponent& Component, ECollisionResponse Response)
		{
			FComponentContact Found;
			// Without bFindInitialOverlaps, a component whose earliest contact starts in
			// penetration gives no hit at all.
			if (SweepComponent(Query, Component, Found) && (Filter.Params.bFindInitialOverlaps || !Found.Contact.bStartPenetrating))
			{
				Hits.Add(MakeHit(Start, End, Found, Component, Response == ECR_Block));
			}
		});
		// The search for the first block below needs this order. Being stable, the sort leaves
		// hits of equal time in the order their components were visited.
		Hits.StableSort([](const FHitResult& A, const FHitResult& B) { return A.Time < B.Time; });
		int32 BlockIndex = INDEX_NONE;
		for (int32 Index = 0; Index < Hits.Num() && BlockIndex == INDEX_NONE; ++Index)
		{
			if (Hits[Index].bBlockingHit)
			{
				BlockIndex = Index;
			}
		}
		if (bMulti)
		{
			for (int32 Index = 0; Index < Hits.Num(); ++Index)
			{
				// With an overlap at 0.2, a block at 0.5 and an overlap at 0.7, only the first two
				// are returned. An overlap at the block's own time is kept only if it was visited
				// first.
				if (!Hits[Index].bBlockingHit && (BlockIndex == INDEX_NONE || Index < BlockIndex))
				{
					OutHits.Add(Hits[Index]);
				}
			}
		}
		if (BlockIndex != INDEX_NONE)
		{
			// Added last, so the block ends the list of a multi query and is the sole entry of a
			// single one.
			OutHits.Add(Hits[BlockIndex]);
		}
		// Overlaps alone give false, even when a multi query has put them in OutHits.
		return BlockIndex != INDEX_NONE;
	}

	bool RunSingle(const UWorld& World, FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation,
		const FCollisionShape& Shape, const FQueryFilter& Filter)
	{
		TArray<FHitResult> Hits;
		const bool bBlocked = RunSweep(World, Hits, Start, End, Rotation, Shape, Filter, false);
		// Hits[0] is the block, since a single query stores nothing else. Otherwise a fresh result
		// replaces whatever the caller passed in.
		OutHit = bBlocked ? Hits[0] : FHitResult(Start, End);
		return bBlocked;
	}

	void AddOverlap(TArray<FOverlapResult>& OutOverlaps, UPrimitiveComponent& Component, int32 Item, bool bBlocking)
	{
		FOverlapResult Overlap;
		Overlap.Actor = Component.GetOwner();
		Overlap.Component = &Component;
		Overlap.ItemIndex = Item;
		Overlap.bBlockingHit = bBlocking;
		OutOverlaps.Add(Overlap);
	}

	// One result per overlapping component and item; true when one of them blocks.
	bool RunOverlap(const UWorld& World, TArray<FOverlapResult>& OutOverlaps, const FVector& Position, const FQuat& Rotation,
		const FCollisionShape& Shape, const FQueryFilter& Filter)
	{
		OutOverlaps.Reset();
		if (!IsValidQuery(Position, Position, Rotation, Shape))
		{
			return false;
		}
		const FCollisionConvex QueryShape = FCollisionConvex::MakeQueryShape(Shape, Position, Rotation);
		const FBox Bounds = QueryShape.GetBounds();
		bool bBlocked = false;
		ForEachCandidate(World, Bounds, Filter, [&](UPrimitiveComponent& Component, ECollisionResponse Response)
		{
			const bool bBlocking = Response == ECR_Block;
			FComponentCollisionGeometry Geometry;
			Component.GetCollisionGeometry(Bounds, Geometry);
			// Holds each item once, since several elements or meshes may share one.
			TArray<int32> Items;
			for (const FCollisionElement& Element : Geometry.Elements)
			{
				// The lookup spares a gap test for an item already found. A gap of zero, mere
				// contact, counts as overlap.
				if (!Items.Contains(Element.Item) && CollisionConvex::Gap(QueryShape, Element.Convex) <= 0.0f)
				{
					Items.Add(Element.Item);
				}
			}
			for (const FCollisionTriangleMeshRef& Ref : Geometry.TriangleMeshes)
			{
				Ref.Mesh->ForEachTriangleInBox(ToMeshSpace(Bounds, Ref.MeshToWorld), [&](int32 TriangleIndex)
				{
					const FWorldTriangle Triangle = GetWorldTriangle(Ref, TriangleIndex);
					if (Triangle.Normal.IsZero() || CollisionConvex::Gap(QueryShape, FCollisionConvex::MakeTriangle(Triangle.A, Triangle.B, Triangle.C)) > 0.0f)
					{
						return true;
					}
					Items.AddUnique(Ref.Item);
					// One touching triangle settles the item, so the walk over this mesh stops,
					// unlike in a sweep.
					return false;
				});
			}
			for (const int32 Item : Items)
			{
				// The response belongs to the component, so either all of its items block or none
				// does.
				AddOverlap(OutOverlaps, Component, Item, bBlocking);
				bBlocked |= bBlocking;
			}
		});
		return bBlocked;
	}

	// Shared by the line traces below, which pass the identity rotation because a line's direction
	// comes from its two ends.
	const FCollisionShape LineShape;
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	// The filter is a temporary that lives until the call returns, so its references hold
	// throughout the query.
	return RunSingle(*this, OutHit, Start, End, FQuat::Identity, LineShape, { TraceChannel, Params, ResponseParam });
}

bool UWorld::LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	return RunSweep(*this, OutHits, Start, End, FQuat::Identity, LineShape, { TraceChannel, Params, ResponseParam }, true);
}

bool UWorld::LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	FHitResult Hit;
	return LineTraceSingleByChannel(Hit, Start, End, TraceChannel, Params, ResponseParam);
}

bool UWorld::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
	const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionQueryParams& Params) const
{
	// The channel and default responses only fill their places, as ResponseTo does not read them
	// once object parameters are given.
	return RunSingle(*this, OutHit, Start, End, FQuat::Identity, LineShape,
		{ ECC_WorldStatic, Params, FCollisionResponseParams::DefaultResponseParam, &ObjectQueryParams });
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	return RunSingle(*this, OutHit, Start, End, Rot, CollisionShape, { TraceChannel, Params, ResponseParam });
}

bool UWorld::SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	return RunSweep(*this, OutHits, Start, End, Rot, CollisionShape, { TraceChannel, Params, ResponseParam }, true);
}

bool UWorld::SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	FHitResult Hit;
	return SweepSingleByChannel(Hit, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}

bool UWorld::OverlapMultiByChannel(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	return RunOverlap(*this, OutOverlaps, Pos, Rot, CollisionShape, { TraceChannel, Params, ResponseParam });
}

bool UWorld::OverlapMultiByObjectType(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot,
	const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params) const
{
	// Accepted object types count as blocking, so the result is true whenever an item overlaps.
	return RunOverlap(*this, OutOverlaps, Pos, Rot, CollisionShape,
		{ ECC_WorldStatic, Params, FCollisionResponseParams::DefaultResponseParam, &ObjectQueryParams });
}

bool UWorld::OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	TArray<FOverlapResult> Overlaps;
	// Gives false when the shape meets only components that respond with overlap, although the
	// list then has entries.
	return OverlapMultiByChannel(Overlaps, Pos, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}

bool UWorld::OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	TArray<FOverlapResult> Overlaps;
	OverlapMultiByChannel(Overlaps, Pos, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
	// Counts entries rather than using the return value, which covers blocking components only. A
	// volume that overlaps without blocking gives true here and false in
	// OverlapBlockingTestByChannel.
	return Overlaps.Num() > 0;
}
