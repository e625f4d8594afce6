/*
 * Checks transform composition, inversion, relative transforms, matrix conversion and blending.
 * Most tests send the shared Points through entries of the shared Samples and compare two routes
 * to the same position, so the expected value comes from the simpler route instead of a stored
 * number. NearlyEqual makes those comparisons with a tolerance chosen per check, and prints both
 * vectors on failure. The remaining checks use hand-worked values or look for NaN.
 */
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
	::testing::AssertionResult NearlyEqual(const FVector& Expected, const FVector& Actual, float Tolerance)
	{
		if (Expected.Equals(Actual, Tolerance))
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "expected (" << Expected.X << ", " << Expected.Y << ", " << Expected.Z << ") got ("
											 << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ")";
	}

	// Transforms whose products are again exact scale-rotation-translation transforms (uniform scale, or
	// non-uniform scale without rotation after it), including mirrors.
	const FTransform Samples[] = {
		FTransform::Identity,
		FTransform(FVector(100.f, -20.f, 5.f)),
		FTransform(FRotator(0.f, 90.f, 0.f), FVector(0.f, 0.f, 0.f)),
		FTransform(FRotator(30.f, -60.f, 15.f), FVector(250.f, 10.f, -40.f), FVector(2.f)),
		FTransform(FRotator(-10.f, 135.f, 0.f), FVector(-5.f, 7.f, 300.f), FVector(0.5f)),
		FTransform(FRotator(20.f, 40.f, 60.f), FVector(1.f, 2.f, 3.f), FVector(-1.f, 1.f, 1.f)),
	};
	// The origin shows translation alone, the unit X point adds rotation and scale on one axis,
	// and the last point mixes the three axes.
	const FVector Points[] = {FVector(0.f), FVector(1.f, 0.f, 0.f), FVector(-30.f, 45.f, 12.f)};
}

TEST(MathTransform, ProductAppliesTheLeftTransformFirst)
{
	// Move * Turn takes the origin to (100, 0, 0), and the 90 degree yaw then swings it to (0,
	// 100, 0). In Turn * Move the origin is unaffected by the turn and then moves to (100, 0, 0).
	const FTransform Move(FVector(100.f, 0.f, 0.f));
	const FTransform Turn(FRotator(0.f, 90.f, 0.f), FVector(0.f));
	EXPECT_TRUE(NearlyEqual(FVector(0.f, 100.f, 0.f), (Move * Turn).TransformPosition(FVector(0.f)), 1e-4f));
	EXPECT_TRUE(NearlyEqual(FVector(100.f, 0.f, 0.f), (Turn * Move).TransformPosition(FVector(0.f)), 1e-4f));

	for (const FTransform& A : Samples)
	{
		for (const FTransform& B : Samples)
		{
			const FTransform AB = A * B;
			for (const FVector& P : Points)
			{
				EXPECT_TRUE(NearlyEqual(B.TransformPosition(A.TransformPosition(P)), AB.TransformPosition(P), 2e-3f));
			}
			EXPECT_TRUE(AB.Rotation.IsNormalized());
		}
	}
}

TEST(MathTransform, InverseAndRelativeUndoTheTransform)
{
	for (const FTransform& T : Samples)
	{
		const FTransform Inverse = T.Inverse();
		for (const FVector& P : Points)
		{
			const FVector World = T.TransformPosition(P);
			// This also runs for the mirrored sample, whose X scale of -1 makes the check on
			// Inverse() below skip it.
			EXPECT_TRUE(NearlyEqual(P, T.InverseTransformPosition(World), 1e-3f));
			// Like the engine's, Inverse() is exact only without mirroring or non-uniform scale.
			if (T.GetScale3D().GetMin() > 0.f)
			{
				EXPECT_TRUE(NearlyEqual(P, Inverse.TransformPosition(World), 1e-3f));
			}
			EXPECT_TRUE(NearlyEqual(P, T.InverseTransformVector(T.TransformVector(P)), 1e-3f));
			EXPECT_TRUE(NearlyEqual(P, T.InverseTransformPositionNoScale(T.TransformPositionNoScale(P)), 1e-3f));
		}
		EXPECT_TRUE(T.InverseTransformRotation(T.TransformRotation(FQuat::Identity)).Equals(FQuat::Identity, 1e-5f));

		for (const FTransform& Parent : Samples)
		{
			// Relative is the left factor, so it is applied first and Parent then has to carry the
			// point to where T puts it. Each T also meets itself as Parent, where Relative should
			// leave points in place.
			const FTransform Relative = T.GetRelativeTransform(Parent);
			for (const FVector& P : Points)
			{
				EXPECT_TRUE(NearlyEqual(T.TransformPosition(P), (Relative * Parent).TransformPosition(P), 2e-3f));
			}
		}
	}
}

TEST(MathTransform, ZeroScaleDoesNotProduceNaN)
{
	// A Z scale of 0 has no reciprocal. The inverse is expected to carry 0 on that axis, where a
	// plain division would give infinity, and NaN once multiplied by zero.
	const FTransform Flat(FRotator(0.f, 30.f, 0.f), FVector(10.f, 0.f, 0.f), FVector(1.f, 1.f, 0.f));
	EXPECT_FALSE(Flat.Inverse().ContainsNaN());
	EXPECT_EQ(0.f, Flat.Inverse().GetScale3D().Z);
	EXPECT_FALSE(Flat.InverseTransformPosition(FVector(5.f, 5.f, 5.f)).ContainsNaN());
	// The matrix has a zero-length Z axis, so the conversion back cannot get a direction by
	// dividing that axis by its length.
	EXPECT_FALSE(FTransform(Flat.ToMatrixWithScale()).ContainsNaN());
}

TEST(MathTransform, MatrixConversionRoundTrips)
{
	for (const FTransform& T : Samples)
	{
		const FMatrix M = T.ToMatrixWithScale();
		// Back is judged by where it sends points, not field by field, because a mirror can be
		// split into rotation and scale in more than one way.
		const FTransform Back(M);
		for (const FVector& P : Points)
		{
			EXPECT_TRUE(NearlyEqual(T.TransformPosition(P), FVector(M.TransformPosition(P)), 1e-3f));
			EXPECT_TRUE(NearlyEqual(T.TransformPosition(P), Back.TransformPosition(P), 1e-3f));
			EXPECT_TRUE(NearlyEqual(T.TransformPositionNoScale(P), FVector(T.ToMatrixNoScale().TransformPosition(P)), 1e-3f));
		}
	}
	// A mirror comes back with the negative scale on X.
	const FTransform Mirrored(FMatrix(FPlane(1, 0, 0, 0), FPlane(0, -1, 0, 0), FPlane(0, 0, 1, 0), FPlane(0, 0, 0, 1)));
	// The matrix flips Y. A scale of -1 on X gives (-x, y, z), and a half turn about Z then gives
	// (x, -y, z), which is the same mapping.
	EXPECT_EQ(-1.f, Mirrored.GetScale3D().X);
}

TEST(MathTransform, ValidityBlendAndAccessors)
{
	FTransform T(FRotator(0.f, 45.f, 0.f), FVector(1.f, 2.f, 3.f), FVector(2.f, 2.f, 2.f));
	EXPECT_TRUE(T.IsValid());
	// The axis has length 1 despite the scale of 2: its components are the cosine and sine of 45
	// degrees.
	EXPECT_TRUE(NearlyEqual(FVector(0.70710678f, 0.70710678f, 0.f), T.GetUnitAxis(EAxis::X), 1e-6f));
	EXPECT_TRUE(T.Rotator().Equals(FRotator(0.f, 45.f, 0.f), 1e-4f));
	EXPECT_EQ(2.f, T.GetMaximumAxisScale());
	T.SetLocation(FVector(5.f));
	EXPECT_EQ(FVector(5.f), T.GetTranslation());

	FTransform Broken = T;
	Broken.SetTranslation(FVector(std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f));
	EXPECT_FALSE(Broken.IsValid());
	// Starting again from T removes the NaN, so the next check fails on the rotation alone.
	Broken = T;
	// This quaternion is finite but has length 2, so IsValid() has to check normalization as well
	// as NaN.
	Broken.SetRotation(FQuat(0.f, 0.f, 0.f, 2.f));
	EXPECT_FALSE(Broken.IsValid());

	FTransform Blended;
	// Halfway gives yaw 45, X translation 50 and scale (1 + 3) / 2 = 2.
	Blended.Blend(FTransform(FRotator(0.f, 0.f, 0.f), FVector(0.f), FVector(1.f)), FTransform(FRotator(0.f, 90.f, 0.f), FVector(100.f, 0.f, 0.f), FVector(3.f)), 0.5f);
	EXPECT_TRUE(Blended.Rotator().Equals(FRotator(0.f, 45.f, 0.f), 1e-3f));
	EXPECT_TRUE(NearlyEqual(FVector(50.f, 0.f, 0.f), Blended.GetTranslation(), 1e-4f));
	EXPECT_TRUE(NearlyEqual(FVector(2.f), Blended.GetScale3D(), 1e-6f));

	// A quaternion and its negation describe the same rotation, so a comparison by component alone
	// would fail here.
	EXPECT_TRUE(FTransform(FQuat(0.f, 0.f, 0.f, 1.f)).Equals(FTransform(FQuat(0.f, 0.f, 0.f, -1.f))));
}
