/*
 * Stores an orientation as three angles and converts it to and from quaternions, vectors and Euler
 * triples. Arithmetic works on each angle separately and never wraps, so angles can grow past a
 * full turn. Wrapping happens on request through ClampAxis and NormalizeAxis, on which the
 * tolerant comparisons also rely. Composing rotations properly takes the quaternion form.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

/**
 * An orientation in degrees: Pitch about the right axis (Y, positive looks up), Yaw about the up axis (Z,
 * positive turns right), Roll about the forward axis (X).
 */
struct FRotator
{
	float Pitch = 0.f;
	float Yaw = 0.f;
	float Roll = 0.f;

	static CORE_API const FRotator ZeroRotator;

	constexpr FRotator() = default;
	explicit constexpr FRotator(float InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	explicit constexpr FRotator(EForceInit) {}
	explicit CORE_API FRotator(const FQuat& Quat);

	/* Adds angle by angle, which in general is not the same as applying one rotation after the
	   other. The sum is not wrapped: 350 + 20 gives 370. */
	constexpr FRotator operator+(const FRotator& R) const { return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	constexpr FRotator operator-(const FRotator& R) const { return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	/* Negates each angle; with more than one angle set this is in general not the opposite
	   rotation, for which there is GetInverse(). */
	constexpr FRotator operator-() const { return FRotator(-Pitch, -Yaw, -Roll); }
	constexpr FRotator operator*(float Scale) const { return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale); }
	FRotator& operator*=(float Scale) { return *this = *this * Scale; }
	FRotator& operator+=(const FRotator& R) { return *this = *this + R; }
	FRotator& operator-=(const FRotator& R) { return *this = *this - R; }
	/* Compares the raw angles, so 0 and 360 differ here although Equals() accepts them. */
	constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const FRotator& V) const { return !(*this == V); }

	/** Equal up to whole turns on each axis. */
	bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		/* The difference is wrapped, not the two angles, so values on either side of the seam
		   still match: 359 and -1 differ by 360, which wraps to 0. */
		return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance
			&& FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance
			&& FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
	}
	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance
			&& FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance
			&& FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
	}
	/* Exact, but whole turns count as zero: 360 and -720 pass, 0.001 does not. */
	bool IsZero() const { return ClampAxis(Pitch) == 0.f && ClampAxis(Yaw) == 0.f && ClampAxis(Roll) == 0.f; }
	bool ContainsNaN() const { return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll); }

	/* Changes this rotator in place and returns a copy of the result, so chained calls would act
	   on the copy. */
	FRotator Add(float DeltaPitch, float DeltaYaw, float DeltaRoll)
	{
		Yaw += DeltaYaw;
		Pitch += DeltaPitch;
		Roll += DeltaRoll;
		return *this;
	}

	/** The unit forward vector of this orientation. */
	CORE_API FVector Vector() const;
	CORE_API FQuat Quaternion() const;
	/** (Roll, Pitch, Yaw) as (X, Y, Z). */
	constexpr FVector Euler() const { return FVector(Roll, Pitch, Yaw); }
	/* Undoes Euler(): X is roll, Y pitch and Z yaw, reordered for the constructor, which takes
	   pitch, yaw, roll. */
	static constexpr FRotator MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X); }
	CORE_API FVector RotateVector(const FVector& V) const;
	CORE_API FVector UnrotateVector(const FVector& V) const;
	CORE_API FRotator GetInverse() const;

	/** Each axis in [0, 360). */
	FRotator Clamp() const { return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)); }
	/** Each axis in (-180, 180]. */
	FRotator GetNormalized() const
	{
		FRotator Rot = *this;
		Rot.Normalize();
		return Rot;
	}
	/** Each axis in [0, 360). */
	FRotator GetDenormalized() const { return Clamp(); }
	void Normalize()
	{
		Pitch = NormalizeAxis(Pitch);
		Yaw = NormalizeAxis(Yaw);
		Roll = NormalizeAxis(Roll);
	}
	/* Another set of angles for the same orientation: (10, 20, 30) becomes (170, 200, 210). The
	   result is not wrapped. */
	FRotator GetEquivalentRotator() const { return FRotator(180.0f - Pitch, Yaw + 180.0f, Roll + 180.0f); }

	/** The angle in [0, 360). */
	static float ClampAxis(float Angle)
	{
		/* Fmod keeps the sign of Angle, so negative input needs one more turn added: -450 gives
		   -90, then 270. */
		Angle = FMath::Fmod(Angle, 360.f);
		if (Angle < 0.f)
		{
			Angle += 360.f;
		}
		return Angle;
	}
	/** The angle in (-180, 180]. */
	static float NormalizeAxis(float Angle)
	{
		Angle = ClampAxis(Angle);
		/* Only the upper half is moved down: 270 becomes -90, while -180 was clamped to 180 and
		   stays there. */
		if (Angle > 180.f)
		{
			Angle -= 360.f;
		}
		return Angle;
	}

	/** "P=%f Y=%f R=%f" */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);
};

constexpr FRotator operator*(float Scale, const FRotator& R)
{
	return R * Scale;
}
