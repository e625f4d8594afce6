/*
 * Describes shapes as a few corner points plus a rounding radius, measures the gap between two of
 * them and finds when a moving one first touches a resting one. The distance is taken between the
 * bare point hulls and the radii are subtracted afterwards, which lets one point stand for a
 * sphere and a segment for a capsule. A sweep repeats that same measurement with the moving hull
 * shifted further along its path.
 */
#include "Collision/CollisionConvex.h"

#include "CollisionShape.h"

// Closest points of two convex hulls by GJK, in double precision so that far-away worlds keep contact accuracy;
// sweeps advance conservatively along Delta by the gap each step (the gap is a convex function of the travel).

namespace
{
	struct FVec
	{
		double X = 0.0, Y = 0.0, Z = 0.0;

		FVec() = default;
		FVec(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
		explicit FVec(const FVector& V) : X(V.X), Y(V.Y), Z(V.Z) {}
		FVector ToFVector() const { return FVector(float(X), float(Y), float(Z)); }
		FVec operator+(const FVec& V) const { return FVec(X + V.X, Y + V.Y, Z + V.Z); }
		FVec operator-(const FVec& V) const { return FVec(X - V.X, Y - V.Y, Z - V.Z); }
		FVec operator*(double S) const { return FVec(X * S, Y * S, Z * S); }
		FVec operator-() const { return FVec(-X, -Y, -Z); }
		double Dot(const FVec& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
		FVec Cross(const FVec& V) const { return FVec(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X); }
		double SizeSquared() const { return Dot(*this); }
	};

	// The points of a shape in double precision, shifted by Offset. The radius is left out here;
	// ComputeGap accounts for it.
	struct FHull
	{
		FVec Points[FCollisionConvex::MaxPoints];
		int32 NumPoints = 0;

		FHull(const FCollisionConvex& Convex, const FVec& Offset)
		{
			NumPoints = Convex.NumPoints;
			for (int32 Index = 0; Index < NumPoints; ++Index)
			{
				Points[Index] = FVec(Convex.Points[Index]) + Offset;
			}
		}

		// The point farthest along Direction, which need not be of unit length. On a tie the
		// lowest index wins. The hull must have at least one point.
		const FVec& Support(const FVec& Direction) const
		{
			int32 Best = 0;
			double BestDot = Points[0].Dot(Direction);
			for (int32 Index = 1; Index < NumPoints; ++Index)
			{
				const double Dot = Points[Index].Dot(Direction);
				if (Dot > BestDot)
				{
					BestDot = Dot;
					Best = Index;
				}
			}
			return Points[Best];
		}
	};

	// A point W = A - B of the difference of the two hulls, kept with the hull points it came from
	// so that the closest point on each hull can be recovered.
	struct FSimplexVertex
	{
		FVec W;
		FVec A;
		FVec B;
	};

	// Up to four difference points with the weights that blend them into the point nearest the
	// origin. After a reduction the weights are not negative and sum to 1.
	struct FSimplex
	{
		FSimplexVertex Vertices[4];
		double Weights[4] = {};
		int32 Num = 0;

		FVec Closest() const
		{
			FVec Result;
			for (int32 Index = 0; Index < Num; ++Index)
			{
				Result = Result + Vertices[Index].W * Weights[Index];
			}
			return Result;
		}

		// Since W = A - B holds for each vertex, the weights that blend W into the closest point
		// also blend A and B into the matching points on the two hulls.
		void Witnesses(FVec& OutA, FVec& OutB) const
		{
			OutA = FVec();
			OutB = FVec();
			for (int32 Index = 0; Index < Num; ++Index)
			{
				OutA = OutA + Vertices[Index].A * Weights[Index];
				OutB = OutB + Vertices[Index].B * Weights[Index];
			}
		}

		// Shrinks the simplex to the listed vertices, in the listed order, with their new weights.
		// The copy through NewVertices lets the indices come in any order without overwriting a
		// vertex still to be read.
		void Keep(std::initializer_list<TPair<int32, double>> Kept)
		{
			FSimplexVertex NewVertices[4];
			int32 NewNum = 0;
			for (const TPair<int32, double>& Entry : Kept)
			{
				NewVertices[NewNum] = Vertices[Entry.Key];
				Weights[NewNum] = Entry.Value;
				++NewNum;
			}
			for (int32 Index = 0; Index < NewNum; ++Index)
			{
				Vertices[Index] = NewVertices[Index];
			}
			Num = NewNum;
		}
	};

	// The sub-simplex of the segment (I0, I1) nearest the origin.
	void ReduceSegment(FSimplex& Simplex, int32 I0, int32 I1)
	{
		const FVec A = Simplex.Vertices[I0].W;
		const FVec AB = Simplex.Vertices[I1].W - A;
		const double Length = AB.SizeSquared();
		// T is where the origin projects onto the segment. From (-1, 1, 0) to (3, 1, 0), Length (a
		// squared length) is 16 and the dot product 4, so T is 0.25 and the nearest point (0, 1,
		// 0). A segment without length keeps its first vertex.
		const double T = Length > 0.0 ? FMath::Clamp(-A.Dot(AB) / Length, 0.0, 1.0) : 0.0;
		if (T <= 0.0)
		{
			Simplex.Keep({ { I0, 1.0 } });
		}
		else if (T >= 1.0)
		{
			Simplex.Keep({ { I1, 1.0 } });
		}
		else
		{
			Simplex.Keep({ { I0, 1.0 - T }, { I1, T } });
		}
	}

	// The sub-simplex of the triangle (I0, I1, I2) nearest the origin, by Voronoi regions.
	void ReduceTriangle(FSimplex& Simplex, int32 I0, int32 I1, int32 I2)
	{
		const FVec A = Simplex.Vertices[I0].W, B = Simplex.Vertices[I1].W, C = Simplex.Vertices[I2].W;
		const FVec AB = B - A, AC = C - A, AP = -A;
		// D1 to D6 project the origin onto AB and AC as seen from A, then B, then C. Their signs
		// tell whether a corner, an edge or the inside of the triangle is nearest.
		const double D1 = AB.Dot(AP), D2 = AC.Dot(AP);
		if (D1 <= 0.0 && D2 <= 0.0)
		{
			return Simplex.Keep({ { I0, 1.0 } });
		}
		const FVec BP = -B;
		const double D3 = AB.Dot(BP), D4 = AC.Dot(BP);
		if (D3 >= 0.0 && D4 <= D3)
		{
			return Simplex.Keep({ { I1, 1.0 } });
		}
		// VC, and VB and VA below, are the unscaled weights of C, B and A. One that is not
		// positive puts the origin's projection on or beyond the edge opposite that corner.
		const double VC = D1 * D4 - D3 * D2;
		if (VC <= 0.0 && D1 >= 0.0 && D3 <= 0.0)
		{
			const double V = D1 / (D1 - D3);
			return Simplex.Keep({ { I0, 1.0 - V }, { I1, V } });
		}
		const FVec CP = -C;
		const double D5 = AB.Dot(CP), D6 = AC.Dot(CP);
		if (D6 >= 0.0 && D5 <= D6)
		{
			return Simplex.Keep({ { I2, 1.0 } });
		}
		const double VB = D5 * D2 - D1 * D6;
		if (VB <= 0.0 && D2 >= 0.0 && D6 <= 0.0)
		{
			const double W = D2 / (D2 - D6);
			return Simplex.Keep({ { I0, 1.0 - W }, { I2, W } });
		}
		const double VA = D3 * D6 - D5 * D4;
		if (VA <= 0.0 && (D4 - D3) >= 0.0 && (D5 - D6) >= 0.0)
		{
			const double W = (D4 - D3) / ((D4 - D3) + (D5 - D6));
			return Simplex.Keep({ { I1, 1.0 - W }, { I2, W } });
		}
		// For A (-1, -1, 2), B (3, -1, 2) and C (-1, 3, 2), VA is 128 and VB and VC are 64, so the
		// weights are 0.5, 0.25 and 0.25 and the nearest point is (0, 0, 2).
		const double Sum = VA + VB + VC;
		if (Sum <= 0.0)
		{
			// Degenerate: the best edge.
			return ReduceSegment(Simplex, I0, I1);
		}
		Simplex.Keep({ { I0, VA / Sum }, { I1, VB / Sum }, { I2, VC / Sum } });
	}

	// True when the origin lies inside the tetrahedron; else the simplex becomes its face nearest the origin.
	bool ReduceTetrahedron(FSimplex& Simplex)
	{
		// Each row lists the three corners of a face and then the vertex opposite it.
		static constexpr int32 Faces[4][4] = { { 0, 1, 2, 3 }, { 0, 1, 3, 2 }, { 0, 2, 3, 1 }, { 1, 2, 3, 0 } };
		bool bInside = true;
		FSimplex Best;
		double BestDistance = TNumericLimits<double>::Max();
		for (const int32* Face : Faces)
		{
			const FVec A = Simplex.Vertices[Face[0]].W;
			const FVec Normal = (Simplex.Vertices[Face[1]].W - A).Cross(Simplex.Vertices[Face[2]].W - A);
			const double OriginSide = (-A).Dot(Normal);
			const double OppositeSide = (Simplex.Vertices[Face[3]].W - A).Dot(Normal);
			// With the origin on the same side as the opposite vertex, this face does not separate
			// it from the inside. An origin exactly on the plane counts as the same side.
			if (OriginSide * OppositeSide >= 0.0)
			{
				continue;
			}
			bInside = false;
			// The reduction works on a copy because it drops and renumbers vertices, while the
			// other rows of Faces still refer to the original four.
			FSimplex Candidate = Simplex;
			ReduceTriangle(Candidate, Face[0], Face[1], Face[2]);
			const double Distance = Candidate.Closest().SizeSquared();
			if (Distance < BestDistance)
			{
				BestDistance = Distance;
				Best = Candidate;
			}
		}
		if (!bInside)
		{
			Simplex = Best;
		}
		return bInside;
	}

	struct FClosest
	{
		double Distance = 0.0;
		FVec PointA;
		FVec PointB;
	};

	// Distance between the hulls A and B (without radii); 0 when they intersect.
	FClosest ClosestPoints(const FHull& A, const FHull& B)
	{
		FSimplex Simplex;
		Simplex.Vertices[0] = { A.Points[0] - B.Points[0], A.Points[0], B.Points[0] };
		Simplex.Weights[0] = 1.0;
		Simplex.Num = 1;
		FVec V = Simplex.Vertices[0].W;
		FClosest Result;
		for (int32 Iteration = 0; Iteration < 64; ++Iteration)
		{
			const double DistanceSquared = V.SizeSquared();
			// This is a squared length, so it stops at a distance of 1e-9, the same limit below
			// which ComputeGap gives no normal.
			if (DistanceSquared < 1e-18)
			{
				break;
			}
			// The difference of the hulls reaches farthest towards the origin where A is farthest
			// along -V and B is farthest along V.
			const FVec SupportA = A.Support(-V);
			const FVec SupportB = B.Support(V);
			const FVec W = SupportA - SupportB;
			// No point of the difference lies meaningfully nearer the origin than V.
			if (DistanceSquared - V.Dot(W) <= 1e-12 * DistanceSquared + 1e-14)
			{
				break;
			}
			// There is room for this vertex: a reduction that lets the loop go on leaves three at
			// most. Its weight is not valid until the reduction below has run.
			Simplex.Vertices[Simplex.Num] = { W, SupportA, SupportB };
			++Simplex.Num;
			if (Simplex.Num == 2)
			{
				ReduceSegment(Simplex, 0, 1);
			}
			else if (Simplex.Num == 3)
			{
				ReduceTriangle(Simplex, 0, 1, 2);
			}
			else if (ReduceTetrahedron(Simplex))
			{
				V = FVec();
				break;
			}
			const FVec NewV = Simplex.Closest();
			// Rounding can keep a reduction from getting any nearer; stopping then avoids cycling
			// through the same vertices.
			if (NewV.SizeSquared() >= DistanceSquared)
			{
				break;
			}
			V = NewV;
		}
		Simplex.Witnesses(Result.PointA, Result.PointB);
		Result.Distance = FMath::Sqrt(V.SizeSquared());
		return Result;
	}

	struct FGapResult
	{
		double Gap = 0.0;
		// From B towards A; zero when the hulls themselves intersect.
		FVec Normal;
		FVec PointOnB;
	};

	// Measures the gap with A shifted by OffsetA and B left in place, so a sweep can move one
	// shape without rebuilding it.
	FGapResult ComputeGap(const FCollisionConvex& A, const FVec& OffsetA, const FCollisionConvex& B)
	{
		const FClosest Closest = ClosestPoints(FHull(A, OffsetA), FHull(B, FVec()));
		FGapResult Result;
		// Two spheres of radius 3 and 2 with centres 4 apart have a gap of -1. Once the bare hulls
		// intersect the distance is 0, and the gap stays at minus the summed radii however deep
		// they go.
		Result.Gap = Closest.Distance - double(A.Radius) - double(B.Radius);
		if (Closest.Distance > 1e-9)
		{
			Result.Normal = (Closest.PointA - Closest.PointB) * (1.0 / Closest.Distance);
			Result.PointOnB = Closest.PointB + Result.Normal * double(B.Radius);
		}
		else
		{
			Result.PointOnB = Closest.PointB;
		}
		return Result;
	}

	FVector SafeNormal(const FVec& Normal, const FVector& Fallback)
	{
		// The normal is either of unit length or exactly zero, so 0.5 merely tells the two apart.
		return Normal.SizeSquared() > 0.5 ? Normal.ToFVector() : Fallback;
	}
}

FCollisionConvex FCollisionConvex::MakePoint(const FVector& Point, float InRadius)
{
	FCollisionConvex Convex;
	Convex.Points[0] = Point;
	Convex.NumPoints = 1;
	Convex.Radius = InRadius;
	return Convex;
}

FCollisionConvex FCollisionConvex::MakeSegment(const FVector& A, const FVector& B, float InRadius)
{
	FCollisionConvex Convex;
	Convex.Points[0] = A;
	Convex.Points[1] = B;
	Convex.NumPoints = 2;
	Convex.Radius = InRadius;
	return Convex;
}

FCollisionConvex FCollisionConvex::MakeTriangle(const FVector& A, const FVector& B, const FVector& C)
{
	FCollisionConvex Convex;
	Convex.Points[0] = A;
	Convex.Points[1] = B;
	Convex.Points[2] = C;
	Convex.NumPoints = 3;
	return Convex;
}

FCollisionConvex FCollisionConvex::MakeBox(const FTransform& Transform, const FVector& Extent)
{
	FCollisionConvex Convex;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// Bits 0, 1 and 2 of Corner pick the signs of X, Y and Z: corner 5, binary 101, is (+X,
		// -Y, +Z).
		const FVector Local((Corner & 1) ? Extent.X : -Extent.X, (Corner & 2) ? Extent.Y : -Extent.Y, (Corner & 4) ? Extent.Z : -Extent.Z);
		Convex.Points[Corner] = Transform.TransformPosition(Local);
	}
	Convex.NumPoints = 8;
	return Convex;
}

FCollisionConvex FCollisionConvex::MakeQueryShape(const FCollisionShape& Shape, const FVector& Location, const FQuat& Rotation)
{
	switch (Shape.ShapeType)
	{
		case ECollisionShape::Box: return MakeBox(FTransform(Rotation, Location), Shape.HalfExtent);
		case ECollisionShape::Sphere: return MakePoint(Location, Shape.Radius);
		case ECollisionShape::Capsule:
		{
			// The segment joins the centres of the round caps: a half height of 90 and a radius of
			// 40 put its ends 50 from the middle. HalfHeight includes the cap and must not be less
			// than Radius.
			const FVector Axis = Rotation.RotateVector(FVector(0.0f, 0.0f, Shape.HalfHeight - Shape.Radius));
			return MakeSegment(Location - Axis, Location + Axis, Shape.Radius);
		}
		default: return MakePoint(Location);
	}
}

FBox FCollisionConvex::GetBounds() const
{
	FBox Box(Points, NumPoints);
	return Box.ExpandBy(Radius);
}

namespace CollisionConvex
{
	// Signed gap between two shapes at rest. Either output may be null. The normal falls back to
	// up when the bare hulls intersect and leave no direction.
	float Gap(const FCollisionConvex& A, const FCollisionConvex& B, FVector* OutNormal, FVector* OutPointOnB)
	{
		const FGapResult Result = ComputeGap(A, FVec(), B);
		if (OutNormal)
		{
			*OutNormal = SafeNormal(Result.Normal, FVector::UpVector);
		}
		if (OutPointOnB)
		{
			*OutPointOnB = Result.PointOnB.ToFVector();
		}
		return float(Result.Gap);
	}

	// Contact time is a fraction of Delta, from 0 to 1. OutContact is written only when the result
	// is true.
	bool Sweep(const FCollisionConvex& Moving, const FVector& Delta, const FCollisionConvex& Resting, FConvexContact& OutContact)
	{
		const FVec Travel(Delta);
		const FVector Backwards = Delta.IsNearlyZero() ? FVector::UpVector : -Delta.GetSafeNormal();
		constexpr double Tolerance = ContactTolerance;
		double Time = 0.0;
		for (int32 Iteration = 0; Iteration < 64; ++Iteration)
		{
			const FGapResult Gap = ComputeGap(Moving, Travel * Time, Resting);
			// Penetration is judged only at the start, and an overlap within the tolerance is left
			// to the touching case below.
			if (Iteration == 0 && Gap.Gap < -Tolerance)
			{
				OutContact.Time = 0.0f;
				OutContact.bStartPenetrating = true;
				OutContact.PenetrationDepth = float(-Gap.Gap);
				OutContact.Normal = SafeNormal(Gap.Normal, Backwards);
				OutContact.ImpactPoint = Gap.PointOnB.ToFVector();
				return true;
			}
			// How much the gap would close over the whole of Delta at the present rate; negative
			// when the shapes move apart.
			const double Approach = -Travel.Dot(Gap.Normal);
			if (Gap.Gap <= Tolerance)
			{
				// Touching at the start is no contact when the whole move stays within the tolerance of the surface:
				// the gap never falls below its tangent line, so sliding along a surface moves freely.
				if (Iteration == 0 && Gap.Gap - FMath::Max(Approach, 0.0) >= -Tolerance)
				{
					return false;
				}
				OutContact.Time = float(Time);
				OutContact.bStartPenetrating = false;
				OutContact.PenetrationDepth = 0.0f;
				OutContact.Normal = SafeNormal(Gap.Normal, Backwards);
				OutContact.ImpactPoint = Gap.PointOnB.ToFVector();
				return true;
			}
			// The gap is convex along the travel, so once it has stopped shrinking it cannot
			// shrink again later.
			if (Approach <= 0.0)
			{
				return false;
			}
			// The real gap never drops below the straight-line estimate, so this step cannot jump
			// past the contact. With a gap of 10 and an Approach of 40, Time grows by just under
			// 0.25. Aiming at half the tolerance rather than at its edge lets a straight approach
			// be accepted on the next pass.
			Time += (Gap.Gap - 0.5 * Tolerance) / Approach;
			if (Time > 1.0)
			{
				return false;
			}
		}
		return false;
	}
}
