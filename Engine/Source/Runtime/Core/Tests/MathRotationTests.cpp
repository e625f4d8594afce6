/*
 * Checks that rotators, quaternions and matrices describe the same rotations and follow one set of
 * axis conventions. The first test fixes the signs of yaw, pitch and roll, and the round trips
 * then compare the three forms with each other over shared sample tables. Further tests cover
 * cases where the usual formulas break down: straight up or down, opposite vectors, matrices
 * without an inverse and hints parallel to the main axis. Vectors are rows here, so a matrix
 * product applies its left factor first, while a quaternion product applies its right factor
 * first.
 */
#include "Math/InverseRotationMatrix.h"
#include "Math/LookAtMatrix.h"
#include "Math/Matrix.h"
#include "Math/PerspectiveMatrix.h"
#include "Math/Quat.h"
#include "Math/QuatRotationTranslationMatrix.h"
#include "Math/RotationMatrix.h"
#include "Math/RotationTranslationMatrix.h"
#include "Math/Rotator.h"
#include "Math/ScaleMatrix.h"
#include "Math/TranslationMatrix.h"
#include "Math/Vector.h"

#include <gtest/gtest.h>

namespace
{
	// The round trips expect the very same angles back, so entries must keep yaw and roll within
	// -180 to 180 and pitch short of 90 either way. Beyond that, one rotation has several sets of
	// angles.
	const FRotator SampleRotators[] = {
		FRotator(0.f, 0.f, 0.f),
		FRotator(0.f, 90.f, 0.f),
		FRotator(30.f, -45.f, 10.f),
		FRotator(-80.f, 170.f, -120.f),
		FRotator(45.f, 179.f, 179.f),
		FRotator(10.f, -179.5f, 60.f),
		FRotator(-38.f, 12.5f, 0.f),
	};

	// Lengths differ widely, so tests that use these vectors scale their tolerance by the length.
	const FVector SampleVectors[] = {
		FVector(1.f, 0.f, 0.f),
		FVector(0.f, 0.f, 1.f),
		FVector(3.f, -4.f, 12.f),
		FVector(-250.f, 80.f, -5.f),
	};

	::testing::AssertionResult NearlyEqual(const FVector& Expected, const FVector& Actual, float Tolerance)
	{
		// Unlike a fixed tolerance, the caller's value has to suit the size of the vectors, as the
		// comparison is absolute per component.
		if (Expected.Equals(Actual, Tolerance))
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "expected (" << Expected.X << ", " << Expected.Y << ", " << Expected.Z << ") got ("
											 << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ")";
	}
}

TEST(MathRotation, AxesFollowTheEngineConvention)
{
	// Positive yaw turns forward (X) towards right (Y); positive pitch looks up.
	EXPECT_TRUE(NearlyEqual(FVector(0.f, 1.f, 0.f), FRotator(0.f, 90.f, 0.f).Vector(), 1e-6f));
	EXPECT_TRUE(NearlyEqual(FVector(0.f, 0.f, 1.f), FRotator(90.f, 0.f, 0.f).Vector(), 1e-6f));
	// Positive roll lowers the right side.
	EXPECT_TRUE(NearlyEqual(FVector(0.f, 0.f, -1.f), FRotator(0.f, 0.f, 90.f).RotateVector(FVector(0.f, 1.f, 0.f)), 1e-6f));
	// The ^ operator is the cross product, and X ^ Y gives Z.
	EXPECT_EQ(FVector(0.f, 0.f, 1.f), FVector(1.f, 0.f, 0.f) ^ FVector(0.f, 1.f, 0.f));
	EXPECT_TRUE(NearlyEqual(FVector(0.f, 1.f, 0.f), FVector(1.f, 0.f, 0.f).RotateAngleAxis(90.f, FVector(0.f, 0.f, 1.f)), 1e-6f));

	// A direction fixes only yaw and pitch. Equal X and Y give a yaw of 45, and with no Z part the
	// pitch is exactly 0.
	const FRotator Diagonal = FVector(1.f, 1.f, 0.f).Rotation();
	EXPECT_NEAR(45.f, Diagonal.Yaw, 1e-4f);
	EXPECT_EQ(0.f, Diagonal.Pitch);
	EXPECT_NEAR(-45.f, FVector(1.f, 0.f, -1.f).Rotation().Pitch, 1e-4f);
	EXPECT_TRUE(FVector(1.f, 2.f, 3.f).ToOrientationQuat().Equals(FVector(1.f, 2.f, 3.f).Rotation().Quaternion(), 1e-5f));
}

TEST(MathRotation, RotatorQuatMatrixRoundTrips)
{
	for (const FRotator& R : SampleRotators)
	{
		const FQuat Q = R.Quaternion();
		EXPECT_TRUE(Q.IsNormalized());
		EXPECT_TRUE(Q.Rotator().Equals(R, 1e-3f)) << R.Pitch << " " << R.Yaw << " " << R.Roll;
		EXPECT_TRUE(FRotationMatrix(R).Rotator().Equals(R, 1e-3f)) << R.Pitch << " " << R.Yaw << " " << R.Roll;
		EXPECT_TRUE(FQuat(FRotationMatrix(R)).Equals(Q, 1e-5f));
		EXPECT_TRUE(FQuatRotationMatrix(Q).Equals(FRotationMatrix(R), 1e-5f));
		EXPECT_TRUE(FQuat::MakeFromEuler(Q.Euler()).Equals(Q, 1e-4f));
		// The inverse rotation matrix must undo the rotation when applied after it.
		EXPECT_TRUE((FRotationMatrix(R) * FInverseRotationMatrix(R)).Equals(FMatrix::Identity, 1e-5f));

		for (const FVector& V : SampleVectors)
		{
			// The matrix result serves as the reference for the rotator and the quaternion, so a
			// mismatch shows which form disagrees.
			const FVector Rotated = FRotationMatrix(R).TransformVector(V);
			// Float error grows with the length: for (-250, 80, -5), about 262 long, this allows
			// roughly 0.0026.
			const float Tolerance = 1e-5f * V.Size();
			EXPECT_TRUE(NearlyEqual(Rotated, R.RotateVector(V), Tolerance));
			EXPECT_TRUE(NearlyEqual(Rotated, Q.RotateVector(V), Tolerance));
			EXPECT_TRUE(NearlyEqual(V, Q.UnrotateVector(Rotated), Tolerance));
			EXPECT_TRUE(NearlyEqual(V, R.UnrotateVector(Rotated), Tolerance));
			// The inverse is turned into angles and back again, which loses some precision, hence
			// a tolerance ten times as wide.
			EXPECT_TRUE(NearlyEqual(V, R.GetInverse().RotateVector(Rotated), 1e-4f * V.Size()));
		}
	}
}

TEST(MathRotation, StraightUpKeepsTheDirection)
{
	for (float Pitch : {90.f, -90.f})
	{
		// At a pitch of 90 or -90, yaw and roll turn about the same line, so the angles 30 and 20
		// cannot be told apart afterwards.
		const FRotator R(Pitch, 30.f, 20.f);
		const FRotator Back = R.Quaternion().Rotator();
		EXPECT_EQ(Pitch, Back.Pitch);
		// Comparing quaternions checks the rotation itself and accepts a different split between
		// yaw and roll.
		EXPECT_TRUE(Back.Quaternion().Equals(R.Quaternion(), 1e-4f));
	}
}

TEST(MathRotation, AxisNormalisation)
{
	struct FCase
	{
		float Angle;
		float Clamped;
		float Normalized;
	};
	// ClampAxis gives 0 up to but not including 360, and NormalizeAxis gives values above -180 up
	// to and including 180. So 190 stays 190 in the first and becomes -170 in the second, while
	// -180 and -540 both land on 180.
	const FCase Cases[] = {{-1.f, 359.f, -1.f}, {720.f, 0.f, 0.f}, {190.f, 190.f, -170.f}, {180.f, 180.f, 180.f}, {-180.f, 180.f, 180.f}, {-540.f, 180.f, 180.f}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Clamped, FRotator::ClampAxis(Case.Angle)) << Case.Angle;
		EXPECT_EQ(Case.Normalized, FRotator::NormalizeAxis(Case.Angle)) << Case.Angle;
	}
	// These comparisons ignore whole turns, so 360 and -720 count as zero and 370 equals 10.
	EXPECT_TRUE(FRotator(0.f, 360.f, -720.f).IsNearlyZero());
	EXPECT_TRUE(FRotator(10.f, 370.f, 0.f).Equals(FRotator(10.f, 10.f, 0.f)));
	// Each axis is brought into range by itself: 350 becomes -10, -190 becomes 170 and 360 becomes
	// 0.
	EXPECT_EQ(FRotator(-10.f, 170.f, 0.f), FRotator(350.f, -190.f, 360.f).GetNormalized());
}

TEST(MathRotation, FindBetweenNormalsIsTheShortestArc)
{
	struct FCase
	{
		FVector A;
		FVector B;
	};
	// A direction off the axes matters for the opposite case, where a fixed choice of turning axis
	// might not be perpendicular to it.
	const FVector Slope = FVector(0.3f, -0.2f, 0.9f).GetSafeNormal();
	const FCase Cases[] = {
		{FVector(0.f, 0.f, 1.f), Slope},
		{FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f)},
		{FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, -1.f)}, // opposite
		{FVector(1.f, 0.f, 0.f), FVector(-1.f, 0.f, 0.f)}, // opposite
		{Slope, -Slope},                                   // opposite, off-axis
		{Slope, Slope},                                    // equal
	};
	for (const FCase& Case : Cases)
	{
		// For opposite vectors the cross product is zero and many axes are equally short, so the
		// checks ask for the properties of a valid arc and not for one particular quaternion.
		const FQuat Q = FQuat::FindBetweenNormals(Case.A, Case.B);
		EXPECT_NEAR(1.f, Q.Size(), 1e-6f);
		EXPECT_TRUE(NearlyEqual(Case.B, Q.RotateVector(Case.A), 1e-5f));
		// The shortest arc turns about an axis perpendicular to both.
		EXPECT_NEAR(0.f, FVector(Q.X, Q.Y, Q.Z) | Case.A, 1e-5f);
		// The inputs are stretched by 7 and 0.5, and these lengths must cancel out of the result.
		EXPECT_TRUE(FQuat::FindBetweenVectors(Case.A * 7.f, Case.B * 0.5f).Equals(Q, 1e-5f));
	}
	// Up onto up is exactly the identity, so an unaligned object keeps its yaw alone.
	EXPECT_EQ(FQuat(0.f, 0.f, 0.f, 1.f), FQuat::FindBetweenNormals(FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, 1.f)));
	EXPECT_NEAR(PI / 2.f, FQuat::FindBetweenNormals(FVector(1.f, 0.f, 0.f), FVector(0.f, 0.f, 1.f)).GetAngle(), 1e-5f);
}

TEST(MathRotation, QuaternionCompositionAndSlerp)
{
	// The two turns are about different axes, so their order matters and a swapped product would
	// show.
	const FQuat Yaw(FVector(0.f, 0.f, 1.f), PI / 2.f);
	const FQuat Tilt(FVector(1.f, 0.f, 0.f), PI / 4.f);
	for (const FVector& V : SampleVectors)
	{
		// A * B applies B first.
		EXPECT_TRUE(NearlyEqual(Tilt.RotateVector(Yaw.RotateVector(V)), (Tilt * Yaw).RotateVector(V), 1e-5f * V.Size()));
	}
	EXPECT_TRUE((Yaw * Yaw.Inverse()).IsIdentity(1e-6f));
	EXPECT_TRUE(FQuat::Slerp(FQuat::Identity, Yaw, 0.f).Equals(FQuat::Identity, 1e-6f));
	EXPECT_TRUE(FQuat::Slerp(FQuat::Identity, Yaw, 1.f).Equals(Yaw, 1e-6f));
	// Halfway through a quarter turn is 45 degrees about the same axis.
	EXPECT_TRUE(FQuat::Slerp(FQuat::Identity, Yaw, 0.5f).Equals(FQuat(FVector(0.f, 0.f, 1.f), PI / 4.f), 1e-6f));
	// The shorter way: -Yaw is the same rotation.
	EXPECT_TRUE(FQuat::Slerp(FQuat::Identity, -Yaw, 0.5f).Equals(FQuat(FVector(0.f, 0.f, 1.f), PI / 4.f), 1e-6f));
	EXPECT_NEAR(PI / 2.f, FQuat::Identity.AngularDistance(Yaw), 1e-3f);

	FVector Axis;
	float Angle;
	Tilt.ToAxisAndAngle(Axis, Angle);
	EXPECT_TRUE(NearlyEqual(FVector(1.f, 0.f, 0.f), Axis, 1e-6f));
	EXPECT_NEAR(PI / 4.f, Angle, 1e-6f);
	// The forward vector is the X axis after rotation, and a quarter turn of yaw brings it to Y.
	EXPECT_TRUE(NearlyEqual(FVector(0.f, 1.f, 0.f), Yaw.GetForwardVector(), 1e-6f));

	FQuat Zero(0.f, 0.f, 0.f, 0.f);
	// A zero quaternion has no direction to scale, so it becomes the identity instead of being
	// divided by zero.
	Zero.Normalize();
	EXPECT_EQ(FQuat::Identity, Zero);
}

TEST(MathRotation, MatrixInverseAndDeterminant)
{
	// Applied from left to right: scale, then rotate, then move. This order lets the scale and the
	// origin be read back unchanged further down.
	const FMatrix M = FScaleMatrix(FVector(2.f, 3.f, 0.5f)) * FRotationMatrix(FRotator(20.f, 30.f, 40.f)) * FTranslationMatrix(FVector(100.f, -50.f, 7.f));
	// Rotation and translation keep volume, so only the scale counts: 2 * 3 * 0.5 = 3.
	EXPECT_NEAR(3.f, M.Determinant(), 1e-4f);
	EXPECT_NEAR(3.f, M.RotDeterminant(), 1e-4f);
	EXPECT_TRUE((M * M.Inverse()).Equals(FMatrix::Identity, 1e-5f));
	EXPECT_TRUE((M.InverseFast() * M).Equals(FMatrix::Identity, 1e-5f));
	const FVector P(1.f, 2.f, 3.f);
	EXPECT_TRUE(NearlyEqual(P, M.InverseTransformPosition(M.TransformPosition(P)), 1e-4f));
	EXPECT_TRUE(NearlyEqual(FVector(2.f, 3.f, 0.5f), M.GetScaleVector(), 1e-5f));
	// Translation comes last and nothing alters it, so the origin must match exactly.
	EXPECT_TRUE(NearlyEqual(FVector(100.f, -50.f, 7.f), M.GetOrigin(), 0.f));
	EXPECT_TRUE(M.GetTransposed().GetTransposed() == M);

	// A matrix without an inverse yields the identity. The first has zero scale, and in the second
	// the row (2, 4, 6) is twice the row (1, 2, 3), which makes the determinant 0.
	EXPECT_EQ(FMatrix::Identity, FScaleMatrix(0.f).Inverse());
	EXPECT_EQ(FMatrix::Identity, FMatrix(FPlane(1, 2, 3, 0), FPlane(2, 4, 6, 0), FPlane(0, 0, 1, 0), FPlane(0, 0, 0, 1)).Inverse());
}

TEST(MathRotation, MakeFromAxesBuildsOrthonormalFrames)
{
	// Several directions lie along a hint used below, such as Z with MakeFromXZ. Such a hint
	// cannot fix the second axis, yet the frame must still come out valid. The length of -3 checks
	// that the input is normalised.
	const FVector Dirs[] = {FVector(1.f, 2.f, 0.5f), FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, -3.f), FVector(-1.f, 0.f, 0.f)};
	for (const FVector& D : Dirs)
	{
		const FVector N = D.GetSafeNormal();
		const FMatrix Frames[] = {FRotationMatrix::MakeFromX(D), FRotationMatrix::MakeFromY(D), FRotationMatrix::MakeFromZ(D),
			FRotationMatrix::MakeFromXZ(D, FVector(0.f, 0.f, 1.f)), FRotationMatrix::MakeFromZX(D, FVector(1.f, 0.f, 0.f)),
			FRotationMatrix::MakeFromXY(D, FVector(0.f, 1.f, 0.f)), FRotationMatrix::MakeFromYX(D, FVector(1.f, 0.f, 0.f)),
			FRotationMatrix::MakeFromYZ(D, FVector(0.f, 0.f, 1.f)), FRotationMatrix::MakeFromZY(D, FVector(0.f, 1.f, 0.f))};
		// Entries pair by index with Frames and name the axis that must equal the given direction
		// exactly in heading. Adding a frame means extending both arrays and the loop bound.
		const EAxis::Type FirstAxis[] = {EAxis::X, EAxis::Y, EAxis::Z, EAxis::X, EAxis::Z, EAxis::X, EAxis::Y, EAxis::Y, EAxis::Z};
		for (int32 i = 0; i < 9; ++i)
		{
			const FMatrix& F = Frames[i];
			EXPECT_TRUE(NearlyEqual(N, F.GetScaledAxis(FirstAxis[i]), 1e-5f)) << i;
			// A determinant of 1 rules out a mirrored frame, and the product with the transpose
			// shows that the axes are perpendicular and of unit length.
			EXPECT_NEAR(1.f, F.Determinant(), 1e-5f) << i;
			EXPECT_TRUE((F * F.GetTransposed()).Equals(FMatrix::Identity, 1e-5f)) << i;
		}
	}
	// The second axis stays in the plane of the first and the hint.
	const FMatrix XZ = FRotationMatrix::MakeFromXZ(FVector(1.f, 0.f, 0.2f), FVector(0.f, 0.f, 1.f));
	// Y is perpendicular to the plane through X and the vertical hint, so it has to be horizontal.
	EXPECT_NEAR(0.f, XZ.GetScaledAxis(EAxis::Y).Z, 1e-6f);
}

TEST(MathRotation, ViewAndProjectionMatrices)
{
	// The look-at view puts the target on the view's +Z axis.
	const FLookAtMatrix View(FVector(0.f, 0.f, 0.f), FVector(100.f, 0.f, 0.f), FVector(0.f, 0.f, 1.f));
	EXPECT_TRUE(NearlyEqual(FVector(0.f, 0.f, 100.f), View.TransformPosition(FVector(100.f, 0.f, 0.f)), 1e-4f));
	// A point 10 above the target comes out at Y = 10, so world up becomes the view's Y axis.
	EXPECT_TRUE(NearlyEqual(FVector(0.f, 10.f, 100.f), View.TransformPosition(FVector(100.f, 0.f, 10.f)), 1e-4f));

	const float HalfFOV = PI / 4.f;
	const FPerspectiveMatrix Projection(HalfFOV, 1920.f, 1080.f, 10.f, 1000.f);
	const FVector4 Near = Projection.TransformFVector4(FVector4(0.f, 0.f, 10.f, 1.f));
	const FVector4 Far = Projection.TransformFVector4(FVector4(0.f, 0.f, 1000.f, 1.f));
	// Depth only has meaning after the division by W. It runs from 0 at the near plane, 10, to 1
	// at the far plane, 1000.
	EXPECT_NEAR(0.f, Near.Z / Near.W, 1e-6f);
	EXPECT_NEAR(1.f, Far.Z / Far.W, 1e-6f);
	const FReversedZPerspectiveMatrix Reversed(HalfFOV, 1920.f, 1080.f, 10.f);
	const FVector4 RNear = Reversed.TransformFVector4(FVector4(0.f, 0.f, 10.f, 1.f));
	// Reversed depth puts the near plane at 1 instead of 0, and this matrix is built without a far
	// distance.
	EXPECT_NEAR(1.f, RNear.Z / RNear.W, 1e-6f);
}
