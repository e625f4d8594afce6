#pragma once

#include "CoreMinimal.h"

// Small helpers shared by all generation code, so that every caller rounds, clamps and blends the same way.
namespace TessaryMath
{
	/** Floor to int32, saturating at the int32 range and mapping NaN to 0: the same on every machine. */
	inline int32 FloorToInt32(double Value)
	{
		return FMath::SaturatingToInt(FMath::FloorToDouble(Value));
	}

	/** Rotates the bits of V left by Bits (1..31), as the hashes are written. */
	inline uint32 RotateLeft(uint32 V, int32 Bits)
	{
		return (V << Bits) | (V >> (32 - Bits));
	}

	template <typename T>
	inline T Clamp01(T Value)
	{
		return FMath::Min(FMath::Max(Value, (T)0), (T)1);
	}

	/** 0 below A, 1 at or above B, 3t^2 - 2t^3 between; a step at A when B equals A. */
	template <typename T>
	inline T SmoothStep(T A, T B, T X)
	{
		if (X < A)
		{
			return (T)0;
		}
		if (X >= B)
		{
			return (T)1;
		}
		const T t = (X - A) / (B - A);
		return (T)3 * t * t - (T)2 * t * t * t;
	}

	/** Unit length kept exactly, a near-zero vector becomes zero, anything else is normalised. */
	inline FVector SafeNormal(const FVector& V)
	{
		const float SquareSum = V.X * V.X + V.Y * V.Y + V.Z * V.Z;
		if (SquareSum == 1.0f)
		{
			return V;
		}
		if (SquareSum < 1.e-8f)
		{
			return FVector(0.0f, 0.0f, 0.0f);
		}
		const float Scale = 1.0f / FMath::Sqrt(SquareSum);
		return FVector(V.X * Scale, V.Y * Scale, V.Z * Scale);
	}
}
