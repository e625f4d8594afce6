/*
 * Provides the single-precision 3D vector used for points, directions and scales, with its
 * arithmetic, normalising, clamping, projection and distance functions. Most methods return a new
 * vector; the compound assignments, Set, Normalize and InitFromString change the object. Scalar
 * work goes to FMath, and larger operations are built from the cross and dot operators. Methods
 * that take a normal or a rotation axis expect unit length and do not check it. The conversions
 * from FVector to FVector2D and FIntVector stand at the end, because they need the complete type.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/Axis.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

/** A vector in three dimensions, single precision; X forward, Y right, Z up. */
struct FVector
{
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;

	static CORE_API const FVector ZeroVector;
	static CORE_API const FVector OneVector;
	static CORE_API const FVector UpVector;
	static CORE_API const FVector DownVector;
	static CORE_API const FVector ForwardVector;
	static CORE_API const FVector BackwardVector;
	static CORE_API const FVector RightVector;
	static CORE_API const FVector LeftVector;
	static CORE_API const FVector XAxisVector;
	static CORE_API const FVector YAxisVector;
	static CORE_API const FVector ZAxisVector;

	/* Gives the zero vector through the member initialisers. The EForceInit constructor does the
	   same, whichever enum value it receives. */
	constexpr FVector() = default;
	constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
	/* Explicit, so that a plain number does not silently turn into a vector where one is expected. */
	explicit constexpr FVector(float InF) : X(InF), Y(InF), Z(InF) {}
	explicit constexpr FVector(EForceInit) {}
	explicit constexpr FVector(const FVector2D V, float InZ) : X(V.X), Y(V.Y), Z(InZ) {}
	explicit constexpr FVector(FIntVector InVector) : X((float)InVector.X), Y((float)InVector.Y), Z((float)InVector.Z) {}
	explicit constexpr FVector(FIntPoint A) : X((float)A.X), Y((float)A.Y), Z(0.f) {}
	/** The X, Y, Z of V. Defined in Vector4.h. */
	FVector(const FVector4& V);
	/** R, G, B as X, Y, Z. Defined in Color.h. */
	explicit FVector(const FLinearColor& InColor);

	/* Cross product, where order matters: X ^ Y is Z, but Y ^ X is -Z. In C++ both ^ and | bind
	   more loosely than +, - and ==, so put parentheses around them, as PointPlaneDist does around
	   its subtraction. */
	constexpr FVector operator^(const FVector& V) const
	{
		return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
	}
	constexpr float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
	static constexpr float DotProduct(const FVector& A, const FVector& B) { return A | B; }

	constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	constexpr FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
	constexpr FVector operator-(float Bias) const { return FVector(X - Bias, Y - Bias, Z - Bias); }
	constexpr FVector operator+(float Bias) const { return FVector(X + Bias, Y + Bias, Z + Bias); }
	constexpr FVector operator*(float Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	/* Divides once and multiplies three times, so the last bit may differ from a true division. A
	   zero Scale is not checked and gives infinite or NaN components. */
	constexpr FVector operator/(float Scale) const
	{
		const float RScale = 1.f / Scale;
		return FVector(X * RScale, Y * RScale, Z * RScale);
	}
	constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }

	/* The right-hand side is computed in full before the assignment, and scalars are passed by
	   value, so V += V and V *= V.X use the old components throughout. */
	FVector& operator+=(const FVector& V) { return *this = *this + V; }
	FVector& operator-=(const FVector& V) { return *this = *this - V; }
	FVector& operator*=(const FVector& V) { return *this = *this * V; }
	FVector& operator/=(const FVector& V) { return *this = *this / V; }
	FVector& operator*=(float Scale) { return *this = *this * Scale; }
	FVector& operator/=(float V) { return *this = *this / V; }

	/* Exact comparison: one NaN component makes a vector unequal even to itself. Use Equals for
	   computed values. */
	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FVector& V) const { return X != V.X || Y != V.Y || Z != V.Z; }
	/* The tolerance applies to each component separately, not to the distance, so two equal
	   vectors may lie up to about 1.73 tolerances apart. */
	bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}
	/* All three pairs are needed because near equality does not carry over: with tolerance 1, the
	   vector (0.8, 0, 1.6) passes the first two tests and fails on Y and Z. */
	bool AllComponentsEqual(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
	}

	/* There is no range check: an index other than 0 or 1 means Z. */
	constexpr float& operator[](int32 Index) { return Index == 0 ? X : Index == 1 ? Y : Z; }
	constexpr float operator[](int32 Index) const { return Index == 0 ? X : Index == 1 ? Y : Z; }
	float& Component(int32 Index) { return (*this)[Index]; }
	float Component(int32 Index) const { return (*this)[Index]; }
	/* Unlike the index operator, a value that is none of the three axes gives 0. */
	float GetComponentForAxis(EAxis::Type Axis) const
	{
		return Axis == EAxis::X ? X : Axis == EAxis::Y ? Y : Axis == EAxis::Z ? Z : 0.f;
	}
	void Set(float InX, float InY, float InZ)
	{
		X = InX;
		Y = InY;
		Z = InZ;
	}

	constexpr float GetMax() const { return FMath::Max3(X, Y, Z); }
	float GetAbsMax() const { return FMath::Max3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	constexpr float GetMin() const { return FMath::Min3(X, Y, Z); }
	float GetAbsMin() const { return FMath::Min3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	constexpr FVector ComponentMin(const FVector& Other) const
	{
		return FVector(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y), FMath::Min(Z, Other.Z));
	}
	constexpr FVector ComponentMax(const FVector& Other) const
	{
		return FVector(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y), FMath::Max(Z, Other.Z));
	}
	/** 1 for each component at or above zero, -1 below. */
	constexpr FVector GetSignVector() const
	{
		return FVector(FMath::FloatSelect(X, 1.f, -1.f), FMath::FloatSelect(Y, 1.f, -1.f), FMath::FloatSelect(Z, 1.f, -1.f));
	}
	/** 1 / each component, BIG_NUMBER for a zero component. */
	constexpr FVector Reciprocal() const
	{
		return FVector(X != 0.f ? 1.f / X : BIG_NUMBER, Y != 0.f ? 1.f / Y : BIG_NUMBER, Z != 0.f ? 1.f / Z : BIG_NUMBER);
	}

	/* The squares must fit in a float, so lengths beyond about 1.8e19 come out infinite. For
	   comparisons, SizeSquared saves the root. */
	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
	float Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr float SizeSquared2D() const { return X * X + Y * Y; }

	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }
	/* The tolerance is on the squared length, so the default accepts a length within about 0.00005
	   of 1. IsNormalized is the looser test. */
	bool IsUnit(float LengthSquaredTolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(1.0f - SizeSquared()) < LengthSquaredTolerance;
	}
	bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_VECTOR_NORMALIZED; }
	/** True when a component is NaN or infinite. */
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }

	/** Normalises in place when the squared length is above Tolerance; returns whether it did. */
	bool Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		/* A vector that is too short keeps its value, so callers must look at the return value or
		   accept a vector that is not unit length. GetSafeNormal returns zero instead. */
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			return true;
		}
		return false;
	}
	/**
	 * The unit vector: unchanged when the squared length is exactly 1, zero when it is below Tolerance,
	 * else scaled by the reciprocal square root.
	 */
	FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		/* Skips the root and keeps an exact unit vector free of new rounding error. */
		if (SquareSum == 1.f)
		{
			return *this;
		}
		/* Tolerance must be above zero: with 0, a zero vector would pass this test and be scaled
		   by infinity. */
		if (SquareSum < Tolerance)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}
	/** The unit vector of X and Y with Z = 0, by the same rules as GetSafeNormal. */
	FVector GetSafeNormal2D(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum == 1.f)
		{
			return FVector(X, Y, 0.f);
		}
		if (SquareSum < Tolerance)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, 0.f);
	}
	/* For vectors known to be non-zero: a zero vector gives 0 times infinity, which is NaN. */
	FVector GetUnsafeNormal() const
	{
		const float Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}
	void ToDirectionAndLength(FVector& OutDir, float& OutLength) const
	{
		OutLength = Size();
		/* Tests the length itself, while GetSafeNormal tests its square, so shorter vectors still
		   get a direction: a length of 1.e-5 passes here, but its square, 1.e-10, is below the
		   default there. */
		if (OutLength > SMALL_NUMBER)
		{
			const float OneOverLength = 1.0f / OutLength;
			OutDir = FVector(X * OneOverLength, Y * OneOverLength, Z * OneOverLength);
		}
		else
		{
			OutDir = FVector(0.f, 0.f, 0.f);
		}
	}

	/** The vector shortened to MaxSize when longer; zero when MaxSize is below KINDA_SMALL_NUMBER. */
	FVector GetClampedToMaxSize(float MaxSize) const
	{
		if (MaxSize < KINDA_SMALL_NUMBER)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float VSq = SizeSquared();
		/* Comparing squares avoids the root when nothing has to be shortened. For (3, 4, 0) and
		   MaxSize 2, 25 exceeds 4 and the scale is 2 / 5, giving (1.2, 1.6, 0). */
		if (VSq > FMath::Square(MaxSize))
		{
			const float Scale = MaxSize * FMath::InvSqrt(VSq);
			return FVector(X * Scale, Y * Scale, Z * Scale);
		}
		return *this;
	}
	/* Limits only the XY length; Z passes through unchanged in each branch, even when MaxSize is
	   close to zero. */
	FVector GetClampedToMaxSize2D(float MaxSize) const
	{
		if (MaxSize < KINDA_SMALL_NUMBER)
		{
			return FVector(0.f, 0.f, Z);
		}
		const float VSq2D = SizeSquared2D();
		if (VSq2D > FMath::Square(MaxSize))
		{
			const float Scale = MaxSize * FMath::InvSqrt(VSq2D);
			return FVector(X * Scale, Y * Scale, Z);
		}
		return *this;
	}
	FVector GetClampedToSize(float Min, float Max) const
	{
		float VecSize = Size();
		/* A vector of almost no length has no direction to stretch, so the result is zero even
		   when Min is above zero. */
		const FVector VecDir = (VecSize > SMALL_NUMBER) ? (*this / VecSize) : FVector(0.f, 0.f, 0.f);
		VecSize = FMath::Clamp(VecSize, Min, Max);
		return VecDir * VecSize;
	}
	/* Limits each component on its own, so the direction can change: (10, 1, 0) with Radius 5
	   becomes (5, 1, 0). Radius must not be negative. */
	constexpr FVector BoundToCube(float Radius) const
	{
		return FVector(FMath::Clamp(X, -Radius, Radius), FMath::Clamp(Y, -Radius, Radius), FMath::Clamp(Z, -Radius, Radius));
	}
	FVector GridSnap(const float& GridSz) const
	{
		return FVector(FMath::GridSnap(X, GridSz), FMath::GridSnap(Y, GridSz), FMath::GridSnap(Z, GridSz));
	}

	/** Rotated by the angle in degrees about the (unit) axis. */
	FVector RotateAngleAxis(const float AngleDeg, const FVector& Axis) const
	{
		float S, C;
		/* The shared polynomial version is used, so a rotation gives the same sine and cosine on
		   every machine. */
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));

		const float XX = Axis.X * Axis.X;
		const float YY = Axis.Y * Axis.Y;
		const float ZZ = Axis.Z * Axis.Z;
		const float XY = Axis.X * Axis.Y;
		const float YZ = Axis.Y * Axis.Z;
		const float ZX = Axis.Z * Axis.X;
		const float XS = Axis.X * S;
		const float YS = Axis.Y * S;
		const float ZS = Axis.Z * S;
		const float OMC = 1.f - C;

		/* The product with the axis-angle rotation matrix, written out. Turning (1, 0, 0) by 90
		   degrees about Z has S = 1, C = 0 and OMC = 1, and only the ZS term survives: (0, 1, 0).
		   An axis that is not unit length would also distort the vector. */
		return FVector(
			(OMC * XX + C) * X + (OMC * XY - ZS) * Y + (OMC * ZX + YS) * Z,
			(OMC * XY + ZS) * X + (OMC * YY + C) * Y + (OMC * YZ - XS) * Z,
			(OMC * ZX - YS) * X + (OMC * YZ + XS) * Y + (OMC * ZZ + C) * Z);
	}
	/* Takes away the part along the normal twice, which reverses it: (1, 0, -1) mirrored by (0, 0,
	   1) gives (1, 0, 1). */
	constexpr FVector MirrorByVector(const FVector& MirrorNormal) const
	{
		return *this - MirrorNormal * (2.f * (*this | MirrorNormal));
	}
	/* Dividing by A | A allows A to have any length but zero: (3, 4, 0) onto (2, 0, 0) is A * (6 /
	   4) = (3, 0, 0). ProjectOnToNormal leaves the division out and so needs a unit vector. */
	constexpr FVector ProjectOnTo(const FVector& A) const { return A * ((*this | A) / (A | A)); }
	constexpr FVector ProjectOnToNormal(const FVector& Normal) const { return Normal * (*this | Normal); }

	/** The yaw of the vector's XY direction in radians, in [-pi, pi]. */
	float HeadingAngle() const
	{
		/* Without an XY part this is the zero vector, and the result is then Acos(0), a quarter
		   turn. */
		const FVector PlaneDir = FVector(X, Y, 0.f).GetSafeNormal();
		float Angle = FMath::Acos(PlaneDir.X);
		/* Acos covers only [0, pi], so the sign of Y decides the side: (0, -1, 0) gives pi / 2 and
		   then -pi / 2. */
		if (PlaneDir.Y < 0.0f)
		{
			Angle *= -1.0f;
		}
		return Angle;
	}
	/** The cosine of the angle between the XY parts of this and B. */
	float CosineAngle2D(FVector B) const
	{
		/* Both vectors are copies, B through its by-value parameter, so flattening and normalising
		   them does not touch the caller's data. If one has no XY part, Normalize leaves it at
		   zero and the result is 0. */
		FVector A(*this);
		A.Z = 0.0f;
		B.Z = 0.0f;
		A.Normalize();
		B.Normalize();
		return A | B;
	}

	/** The rotation whose forward vector points along this vector (no roll). */
	CORE_API FRotator ToOrientationRotator() const;
	CORE_API FQuat ToOrientationQuat() const;
	CORE_API FRotator Rotation() const;

	static FVector VectorPlaneProject(const FVector& V, const FVector& PlaneNormal)
	{
		return V - V.ProjectOnToNormal(PlaneNormal);
	}
	/* The distance is signed: positive on the side the normal points to, negative behind the
	   plane. */
	static constexpr float PointPlaneDist(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
	{
		return (Point - PlaneBase) | PlaneNormal;
	}
	/* Works from both sides because the distance is signed: (1, 2, 5) on the plane through the
	   origin with normal Z loses 5 along Z and becomes (1, 2, 0). */
	static constexpr FVector PointPlaneProject(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
	{
		return Point - PlaneNormal * PointPlaneDist(Point, PlaneBase, PlaneNormal);
	}
	/** Defined in Plane.h. */
	static FVector PointPlaneProject(const FVector& Point, const FPlane& Plane);

	static constexpr float DistSquared(const FVector& V1, const FVector& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y) + FMath::Square(V2.Z - V1.Z);
	}
	static constexpr float DistSquaredXY(const FVector& V1, const FVector& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y);
	}
	static constexpr float DistSquared2D(const FVector& V1, const FVector& V2) { return DistSquaredXY(V1, V2); }
	static float Dist(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
	static float Distance(const FVector& V1, const FVector& V2) { return Dist(V1, V2); }
	static float DistXY(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquaredXY(V1, V2)); }
	static float Dist2D(const FVector& V1, const FVector& V2) { return DistXY(V1, V2); }
	/* The signed volume of the box spanned by the three vectors: 1 for the X, Y and Z axes in
	   order, 0 when they lie in one plane. */
	static constexpr float Triple(const FVector& X, const FVector& Y, const FVector& Z) { return X | (Y ^ Z); }
	/* The absolute value makes opposite normals count as parallel. The threshold is a cosine, so
	   both inputs must be unit length; the same holds for Orthogonal. */
	static bool Parallel(const FVector& Normal1, const FVector& Normal2, float ParallelCosineThreshold = THRESH_NORMALS_ARE_PARALLEL)
	{
		return FMath::Abs(Normal1 | Normal2) >= ParallelCosineThreshold;
	}
	static bool Orthogonal(const FVector& Normal1, const FVector& Normal2, float OrthogonalCosineThreshold = THRESH_NORMALS_ARE_ORTHOGONAL)
	{
		return FMath::Abs(Normal1 | Normal2) <= OrthogonalCosineThreshold;
	}

	/** "X=%3.3f Y=%3.3f Z=%3.3f" */
	CORE_API FString ToString() const;
	/** Reads "X= Y= Z="; false (and the vector zero) unless all three are present. */
	CORE_API bool InitFromString(const FString& InSourceString);

	friend CORE_API uint32 GetTypeHash(const FVector& Vector);
};

/* Lets the scalar stand on the left, the order in which FMath::Lerp multiplies Alpha by a
   difference of vectors. */
constexpr FVector operator*(float Scale, const FVector& V)
{
	return V * Scale;
}

/** The squared distance from Point to the box [Mins, Maxs]; 0 inside. */
constexpr float ComputeSquaredDistanceFromBoxToPoint(const FVector& Mins, const FVector& Maxs, const FVector& Point)
{
	float DistSquared = 0.f;
	/* Each axis adds only the distance by which the point lies outside the box. For a box from 0
	   to 1 and the point (3, -2, 0.5) the sum is 4 + 4 + 0 = 8. Compare the result with a squared
	   radius. */
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (Point[Axis] < Mins[Axis])
		{
			DistSquared += FMath::Square(Point[Axis] - Mins[Axis]);
		}
		else if (Point[Axis] > Maxs[Axis])
		{
			DistSquared += FMath::Square(Point[Axis] - Maxs[Axis]);
		}
	}
	return DistSquared;
}

/* Drops Z. */
inline FVector2D::FVector2D(const FVector& V) : X(V.X), Y(V.Y)
{
}

/* Truncates toward zero, so -1.5 becomes -1 and not -2. Components beyond the int32 range saturate
   and NaN becomes 0, as in FMath::TruncToInt. */
inline FIntVector::FIntVector(const FVector& InVector)
	: X(FMath::TruncToInt(InVector.X)), Y(FMath::TruncToInt(InVector.Y)), Z(FMath::TruncToInt(InVector.Z))
{
}
