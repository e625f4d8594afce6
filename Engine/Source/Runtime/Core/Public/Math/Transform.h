/*
 * Keeps scale, rotation and translation apart, so that each can be read or replaced without taking
 * a matrix to pieces. Points pass through the three in that order, and the InverseTransform
 * functions take the steps back from the last to the first. Composition goes through Multiply, and
 * matrices enter through SetFromMatrix. The rotation is used as a unit quaternion, but the setters
 * store what they are given, so a caller whose quaternion has drifted must call
 * NormalizeRotation().
 */
#pragma once

#include "CoreTypes.h"
#include "Math/Axis.h"
#include "Math/MathFwd.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

/**
 * Scale, then rotation, then translation. A * B applies A first, then B (so a child's world transform is
 * Child * Parent).
 */
struct alignas(16) FTransform
{
	/* Must have unit length: Inverse() and UnrotateVector() only flip the sign of X, Y and Z,
	   which undoes a rotation only for a unit quaternion. */
	FQuat Rotation = FQuat(0.f, 0.f, 0.f, 1.f);
	FVector Translation = FVector(0.f, 0.f, 0.f);
	FVector Scale3D = FVector(1.f, 1.f, 1.f);

	static CORE_API const FTransform Identity;

	constexpr FTransform() = default;
	/* The member initialisers still run, so this also yields the identity. */
	explicit constexpr FTransform(ENoInit) {}
	explicit constexpr FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
	explicit constexpr FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation) {}
	constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.f, 1.f, 1.f))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.f, 1.f, 1.f))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	explicit FTransform(const FMatrix& InMatrix) { SetFromMatrix(InMatrix); }

	/** This transform followed by Other. */
	FTransform operator*(const FTransform& Other) const
	{
		/* The product is built in a separate local, so neither operand changes while it is being
		   read, even in A *= A. */
		FTransform Output;
		Multiply(&Output, this, &Other);
		return Output;
	}
	FTransform& operator*=(const FTransform& Other) { return *this = *this * Other; }
	/** This transform followed by the rotation Other. */
	FTransform operator*(const FQuat& Other) const { return *this * FTransform(Other); }
	/* The rotation comes after the whole transform, so it also swings Translation around the
	   origin; to turn in place, change Rotation alone. */
	FTransform& operator*=(const FQuat& Other) { return *this = *this * Other; }
	static CORE_API void Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B);

	/** The transform that undoes this one (zero scale components stay zero). */
	FTransform Inverse() const
	{
		const FQuat InvRotation = Rotation.Inverse();
		const FVector InvScale3D = GetSafeScaleReciprocal(Scale3D);
		/* The inverse also scales and rotates before it translates, so -Translation has to pass
		   through both steps. With no rotation, scale 2 and translation (10, 0, 0) this gives (-5,
		   0, 0), and the point (10, 0, 0) returns to 5 - 5 = 0. */
		const FVector InvTranslation = InvRotation * (InvScale3D * -Translation);
		return FTransform(InvRotation, InvTranslation, InvScale3D);
	}
	/** This transform relative to Other: this == Result * Other. */
	CORE_API FTransform GetRelativeTransform(const FTransform& Other) const;
	CORE_API FTransform GetRelativeTransformReverse(const FTransform& Other) const;
	void SetToRelativeTransform(const FTransform& ParentTransform) { *this = GetRelativeTransform(ParentTransform); }

	/* With scale (2, 1, 1), a 90 degree yaw and translation (0, 0, 5), the point (1, 0, 0) becomes
	   (2, 0, 0), then (0, 2, 0), then (0, 2, 5). */
	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
	/* For directions and offsets, which translation must not affect. Scale can change the length,
	   so a unit vector may need normalising afterwards. */
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	/* Removes translation, then rotation, then scale. On an axis with zero scale the original
	   coordinate is lost, and the result there is 0. */
	FVector InverseTransformPosition(const FVector& V) const { return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D); }
	FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
	FVector InverseTransformVector(const FVector& V) const { return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D); }
	FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
	/* Q is applied first, then this rotation; scale plays no part. */
	FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
	FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

	FVector GetLocation() const { return Translation; }
	void SetLocation(const FVector& Origin) { Translation = Origin; }
	/* Refers to the member itself, so it follows later changes and must not outlive this
	   transform; GetLocation() returns a copy. */
	const FVector& GetTranslation() const { return Translation; }
	void SetTranslation(const FVector& NewTranslation) { Translation = NewTranslation; }
	void AddToTranslation(const FVector& DeltaTranslation) { Translation += DeltaTranslation; }
	const FQuat& GetRotation() const { return Rotation; }
	void SetRotation(const FQuat& NewRotation) { Rotation = NewRotation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	const FVector& GetScale3D() const { return Scale3D; }
	void SetScale3D(const FVector& NewScale3D) { Scale3D = NewScale3D; }
	void MultiplyScale3D(const FVector& Scale3DMultiplier) { Scale3D *= Scale3DMultiplier; }
	void SetComponents(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D)
	{
		Rotation = InRotation;
		Translation = InTranslation;
		Scale3D = InScale3D;
	}
	void SetIdentity() { *this = FTransform(); }
	float GetMaximumAxisScale() const { return Scale3D.GetAbsMax(); }
	float GetMinimumAxisScale() const { return Scale3D.GetAbsMin(); }
	FVector GetUnitAxis(EAxis::Type InAxis) const
	{
		/* Any value other than X or Y selects the Z axis. */
		return TransformVectorNoScale(InAxis == EAxis::X ? FVector(1.f, 0.f, 0.f) : InAxis == EAxis::Y ? FVector(0.f, 1.f, 0.f) : FVector(0.f, 0.f, 1.f));
	}
	FVector GetScaledAxis(EAxis::Type InAxis) const
	{
		/* Unlike GetUnitAxis(), the result has the length of that axis's scale and points the
		   opposite way when the scale is negative. */
		return TransformVector(InAxis == EAxis::X ? FVector(1.f, 0.f, 0.f) : InAxis == EAxis::Y ? FVector(0.f, 1.f, 0.f) : FVector(0.f, 0.f, 1.f));
	}

	CORE_API FMatrix ToMatrixWithScale() const;
	CORE_API FMatrix ToMatrixNoScale() const;
	/** Takes scale, rotation and translation apart; a mirroring matrix puts the negative scale on X. */
	CORE_API void SetFromMatrix(const FMatrix& InMatrix);

	/** Rotation (as the same rotation, either sign), translation and scale each within Tolerance. */
	bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) && Scale3D.Equals(Other.Scale3D, Tolerance);
	}
	bool EqualsNoScale(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance);
	}
	/** True when a component is NaN or infinite. */
	bool ContainsNaN() const { return Translation.ContainsNaN() || Rotation.ContainsNaN() || Scale3D.ContainsNaN(); }
	/** Finite with a normalised rotation. */
	bool IsValid() const { return !ContainsNaN() && Rotation.IsNormalized(); }
	bool IsRotationNormalized() const { return Rotation.IsNormalized(); }
	/* A quaternion too close to zero to be scaled becomes the identity. */
	void NormalizeRotation() { Rotation.Normalize(); }

	/** Sets this to the blend of Atom1 and Atom2 (rotations by normalised lerp along the shorter arc). */
	CORE_API void Blend(const FTransform& Atom1, const FTransform& Atom2, float Alpha);
	/* Blend writes to this object while taking its inputs by reference, so the old value is passed
	   as a copy. */
	void BlendWith(const FTransform& OtherAtom, float Alpha) { Blend(FTransform(*this), OtherAtom, Alpha); }

	/** 1 / each component, 0 for a component within Tolerance of zero. */
	static FVector GetSafeScaleReciprocal(const FVector& InScale, float Tolerance = SMALL_NUMBER)
	{
		/* Returning 0 keeps infinities out of the inverse functions: (2, 0, -4) gives (0.5, 0,
		   -0.25). */
		return FVector(
			FMath::Abs(InScale.X) <= Tolerance ? 0.f : 1.f / InScale.X,
			FMath::Abs(InScale.Y) <= Tolerance ? 0.f : 1.f / InScale.Y,
			FMath::Abs(InScale.Z) <= Tolerance ? 0.f : 1.f / InScale.Z);
	}
	static bool AnyHasNegativeScale(const FVector& InScale3D, const FVector& InOtherScale3D)
	{
		/* A single negative component in either scale is enough, even if two of them together
		   amount to a rotation and not a mirroring. */
		return InScale3D.X < 0.f || InScale3D.Y < 0.f || InScale3D.Z < 0.f || InOtherScale3D.X < 0.f || InOtherScale3D.Y < 0.f || InOtherScale3D.Z < 0.f;
	}

	/** "X,Y,Z|Pitch,Yaw,Roll|SX,SY,SZ" */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);
};
