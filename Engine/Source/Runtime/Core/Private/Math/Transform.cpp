#include "Math/Transform.h"

#include "Math/QuatRotationTranslationMatrix.h"

constinit const FTransform FTransform::Identity(FQuat(0.f, 0.f, 0.f, 1.f), FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f));

namespace
{
	// Quaternions cannot carry a mirror, so with negative scale the product goes through matrices: their
	// orientation with the scale taken out, then the sign of the wanted scale put back on each axis.
	FTransform FromMatrixWithDesiredScale(const FMatrix& AMatrix, const FMatrix& BMatrix, const FVector& DesiredScale)
	{
		FMatrix M = AMatrix * BMatrix;
		M.RemoveScaling();

		const FVector SignedScale = DesiredScale.GetSignVector();
		M.SetAxis(0, SignedScale.X * M.GetScaledAxis(EAxis::X));
		M.SetAxis(1, SignedScale.Y * M.GetScaledAxis(EAxis::Y));
		M.SetAxis(2, SignedScale.Z * M.GetScaledAxis(EAxis::Z));

		// A zero-scaled axis loses the rotation: the quaternion of such a matrix is the identity.
		FQuat Rotation(M);
		Rotation.Normalize();
		return FTransform(Rotation, M.GetOrigin(), DesiredScale);
	}
}

void FTransform::Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B)
{
	if (AnyHasNegativeScale(A->Scale3D, B->Scale3D))
	{
		*OutTransform = FromMatrixWithDesiredScale(A->ToMatrixWithScale(), B->ToMatrixWithScale(), A->Scale3D * B->Scale3D);
		return;
	}
	// Rotation(AB) = Rotation(B) * Rotation(A), Scale(AB) = Scale(A) * Scale(B),
	// Translation(AB) = Rotation(B) * (Scale(B) * Translation(A)) + Translation(B).
	OutTransform->Rotation = B->Rotation * A->Rotation;
	OutTransform->Scale3D = A->Scale3D * B->Scale3D;
	OutTransform->Translation = B->Rotation * (B->Scale3D * A->Translation) + B->Translation;
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
	const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, SMALL_NUMBER);
	const FVector DesiredScale3D = Scale3D * SafeRecipScale3D;
	if (AnyHasNegativeScale(Scale3D, Other.Scale3D))
	{
		return FromMatrixWithDesiredScale(ToMatrixWithScale(), Other.ToMatrixWithScale().Inverse(), DesiredScale3D);
	}
	if (!Other.Rotation.IsNormalized())
	{
		return Identity;
	}
	const FQuat Inverse = Other.Rotation.Inverse();
	return FTransform(Inverse * Rotation, (Inverse * (Translation - Other.Translation)) * SafeRecipScale3D, DesiredScale3D);
}

FTransform FTransform::GetRelativeTransformReverse(const FTransform& Other) const
{
	const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Scale3D);
	const FQuat RotationResult = Other.Rotation * Rotation.Inverse();
	const FVector Scale3DResult = Other.Scale3D * SafeRecipScale3D;
	const FVector TranslationResult = Other.Translation - Scale3DResult * (RotationResult * Translation);
	return FTransform(RotationResult, TranslationResult, Scale3DResult);
}

FMatrix FTransform::ToMatrixNoScale() const
{
	return FQuatRotationTranslationMatrix(Rotation, Translation);
}

FMatrix FTransform::ToMatrixWithScale() const
{
	FMatrix OutMatrix = ToMatrixNoScale();
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		for (int32 Col = 0; Col < 3; ++Col)
		{
			OutMatrix.M[Axis][Col] *= Scale3D[Axis];
		}
	}
	return OutMatrix;
}

void FTransform::SetFromMatrix(const FMatrix& InMatrix)
{
	FMatrix M = InMatrix;
	Scale3D = M.ExtractScaling();
	// A mirror can sit on any axis; put it on X.
	if (InMatrix.Determinant() < 0.f)
	{
		Scale3D.X *= -1.f;
		M.SetAxis(0, -M.GetScaledAxis(EAxis::X));
	}
	Rotation = FQuat(M);
	Rotation.Normalize();
	Translation = InMatrix.GetOrigin();
}

void FTransform::Blend(const FTransform& Atom1, const FTransform& Atom2, float Alpha)
{
	constexpr float ZeroWeightThreshold = 0.00001f;
	if (Alpha <= ZeroWeightThreshold)
	{
		*this = Atom1;
	}
	else if (Alpha >= 1.f - ZeroWeightThreshold)
	{
		*this = Atom2;
	}
	else
	{
		Rotation = FQuat::FastLerp(Atom1.Rotation, Atom2.Rotation, Alpha);
		Rotation.Normalize();
		Translation = FMath::Lerp(Atom1.Translation, Atom2.Translation, Alpha);
		Scale3D = FMath::Lerp(Atom1.Scale3D, Atom2.Scale3D, Alpha);
	}
}
