#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

/**
 * A seeded random number stream, the same on every machine: each draw advances the seed by the linear
 * congruential step Seed = Seed * 196314165 + 907633515 (mod 2^32).
 */
struct FRandomStream
{
	constexpr FRandomStream() = default;
	constexpr FRandomStream(int32 InSeed) : InitialSeed(InSeed), Seed((uint32)InSeed) {}

	void Initialize(int32 InSeed)
	{
		InitialSeed = InSeed;
		Seed = (uint32)InSeed;
	}
	/** Back to the initial seed. */
	void Reset() const { Seed = (uint32)InitialSeed; }
	int32 GetInitialSeed() const { return InitialSeed; }
	int32 GetCurrentSeed() const { return (int32)Seed; }
	/** Starts over from a seed taken from FMath::Rand(). */
	void GenerateNewSeed() { Initialize(FMath::Rand()); }

	/** A fraction in [0, 1): the top 23 bits of the new seed as the mantissa of a float in [1, 2), minus 1. */
	float GetFraction() const
	{
		MutateSeed();
		const uint32 Bits = 0x3F800000U | (Seed >> 9);
		float Result;
		__builtin_memcpy(&Result, &Bits, sizeof(Result));
		return Result - 1.0f;
	}
	uint32 GetUnsignedInt() const
	{
		MutateSeed();
		return Seed;
	}
	float FRand() const { return GetFraction(); }
	/** An integer in [0, A), 0 when A <= 0. */
	int32 RandHelper(int32 A) const { return A > 0 ? FMath::TruncToInt(GetFraction() * (float)A) : 0; }
	/** An integer in [Min, Max]; Min when the range is empty or does not fit in int32. */
	int32 RandRange(int32 Min, int32 Max) const
	{
		const int32 Range = (int32)((uint32)Max - (uint32)Min + 1u);
		return Min + RandHelper(Range);
	}
	float FRandRange(float InMin, float InMax) const { return InMin + (InMax - InMin) * FRand(); }
	/** A uniformly distributed unit vector. */
	CORE_API FVector GetUnitVector() const;
	FVector VRand() const { return GetUnitVector(); }
	/** A unit vector within ConeHalfAngleRad of Dir. */
	CORE_API FVector VRandCone(const FVector& Dir, float ConeHalfAngleRad) const;
	CORE_API FVector VRandCone(const FVector& Dir, float HorizontalConeHalfAngleRad, float VerticalConeHalfAngleRad) const;

	/** "FRandomStream(InitialSeed=%i, Seed=%u)" */
	CORE_API FString ToString() const;

private:
	void MutateSeed() const { Seed = (Seed * 196314165U) + 907633515U; }

	int32 InitialSeed = 0;
	mutable uint32 Seed = 0;
};
