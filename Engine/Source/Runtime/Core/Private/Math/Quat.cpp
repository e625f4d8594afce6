/*
 * Converts between quaternions, matrices and rotators, and builds the rotation between two vectors
 * or part-way between two quaternions. The signs match the matrix code, where rows are axes, so
 * converting to a matrix and back keeps the rotation. Quaternions are taken to be unit length and
 * matrices free of scale.
 */
#include "Math/Quat.h"

#include "Math/Matrix.h"

constinit const FQuat FQuat::Identity(0.f, 0.f, 0.f, 1.f);

FQuat::FQuat(const FMatrix& M)
{
	// A matrix with a zero axis has lost its rotation.
	if (M.GetScaledAxis(EAxis::X).IsNearlyZero() || M.GetScaledAxis(EAxis::Y).IsNearlyZero() || M.GetScaledAxis(EAxis::Z).IsNearlyZero())
	{
		*this = Identity;
		return;
	}

	const float Trace = M.M[0][0] + M.M[1][1] + M.M[2][2];
	if (Trace > 0.0f)
	{
		// For a pure rotation Trace + 1 is 4 * W * W, so 1 / InvS is 2 * W, and the off-diagonal
		// differences are 4 * W times X, Y and Z. A positive trace keeps W above 0.5, away from a
		// small divisor.
		const float InvS = FMath::InvSqrt(Trace + 1.f);
		const float S = 0.5f * InvS;
		W = 0.5f * (1.f / InvS);
		X = (M.M[1][2] - M.M[2][1]) * S;
		Y = (M.M[2][0] - M.M[0][2]) * S;
		Z = (M.M[0][1] - M.M[1][0]) * S;
		return;
	}

	// Start from the largest diagonal element for accuracy.
	int32 i = 0;
	if (M.M[1][1] > M.M[0][0])
	{
		i = 1;
	}
	if (M.M[2][2] > M.M[i][i])
	{
		i = 2;
	}
	static constexpr int32 Next[3] = {1, 2, 0};
	const int32 j = Next[i];
	const int32 k = Next[j];

	// The root is of 4 * Qt[i] * Qt[i]. A half turn about X has diagonal 1, -1, -1, so i = 0, InvS
	// = 0.5 and Qt[0] = 1.
	const float InvS = FMath::InvSqrt(M.M[i][i] - M.M[j][j] - M.M[k][k] + 1.0f);
	const float S = 0.5f * InvS;
	float Qt[4];
	Qt[i] = 0.5f * (1.f / InvS);
	Qt[3] = (M.M[j][k] - M.M[k][j]) * S;
	Qt[j] = (M.M[i][j] + M.M[j][i]) * S;
	Qt[k] = (M.M[i][k] + M.M[k][i]) * S;
	X = Qt[0];
	Y = Qt[1];
	Z = Qt[2];
	W = Qt[3];
}

FRotator FQuat::Rotator() const
{
	// Half the sine of the pitch, so it lies within -0.5 to 0.5 for a unit quaternion.
	const float SingularityTest = Z * X - W * Y;
	const float YawY = 2.f * (W * Z + X * Y);
	const float YawX = (1.f - 2.f * (FMath::Square(Y) + FMath::Square(Z)));

	// Near straight up or down, yaw and roll turn about the same axis: fold the roll into them.
	constexpr float SingularityThreshold = 0.4999995f;
	constexpr float RadToDeg = (180.f) / PI;
	FRotator Result;
	if (SingularityTest < -SingularityThreshold)
	{
		Result.Pitch = -90.f;
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		// Only the sum of yaw and roll is defined at -90 pitch, and only yaw minus roll at 90; the
		// roll takes what the yaw leaves over.
		Result.Roll = FRotator::NormalizeAxis(-Result.Yaw - (2.f * FMath::Atan2(X, W) * RadToDeg));
	}
	else if (SingularityTest > SingularityThreshold)
	{
		Result.Pitch = 90.f;
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = FRotator::NormalizeAxis(Result.Yaw - (2.f * FMath::Atan2(X, W) * RadToDeg));
	}
	else
	{
		Result.Pitch = FMath::FastAsin(2.f * SingularityTest) * RadToDeg;
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = FMath::Atan2(-2.f * (W * X + Y * Z), (1.f - 2.f * (FMath::Square(X) + FMath::Square(Y)))) * RadToDeg;
	}
	return Result;
}

namespace
{
	FQuat FindBetweenHelper(const FVector& A, const FVector& B, float NormAB)
	{
		float W = NormAB + FVector::DotProduct(A, B);
		FQuat Result;
		// W and the cross product are |A||B| times 1 + cos and sin, which normalise to the cosine
		// and sine of the half angle. The limit scales with NormAB, so vector length does not
		// affect it.
		if (W >= 1e-6f * NormAB)
		{
			Result = FQuat(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, W);
		}
		else
		{
			// Opposite directions: a half turn about any axis perpendicular to A.
			W = 0.f;
			Result = FMath::Abs(A.X) > FMath::Abs(A.Y) ? FQuat(-A.Z, 0.f, A.X, W) : FQuat(0.f, -A.Z, A.Y, W);
		}
		Result.Normalize();
		return Result;
	}
}

FQuat FQuat::FindBetweenNormals(const FVector& A, const FVector& B)
{
	return FindBetweenHelper(A, B, 1.f);
}

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B)
{
	return FindBetweenHelper(A, B, FMath::Sqrt(A.SizeSquared() * B.SizeSquared()));
}

FQuat FQuat::Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Slerp)
{
	const float RawCosom = Quat1 | Quat2;
	// Take the shorter way round.
	const float Cosom = FMath::FloatSelect(RawCosom, RawCosom, -RawCosom);

	float Scale0, Scale1;
	if (Cosom < 0.9999f)
	{
		const float Omega = FMath::Acos(Cosom);
		const float InvSin = 1.f / FMath::Sin(Omega);
		Scale0 = FMath::Sin((1.f - Slerp) * Omega) * InvSin;
		Scale1 = FMath::Sin(Slerp * Omega) * InvSin;
	}
	else
	{
		// Nearly the same rotation: linear interpolation is accurate and avoids dividing by a tiny sine.
		Scale0 = 1.0f - Slerp;
		Scale1 = Slerp;
	}
	// Negating the weight stands in for negating Quat2, which is the same rotation.
	Scale1 = FMath::FloatSelect(RawCosom, Scale1, -Scale1);

	return FQuat(
		Scale0 * Quat1.X + Scale1 * Quat2.X,
		Scale0 * Quat1.Y + Scale1 * Quat2.Y,
		Scale0 * Quat1.Z + Scale1 * Quat2.Z,
		Scale0 * Quat1.W + Scale1 * Quat2.W);
}
