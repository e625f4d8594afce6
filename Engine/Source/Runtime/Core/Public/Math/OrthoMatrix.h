#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"

/** Orthographic projection: X and Y divided by the half sizes Width and Height, depth (Z + ZOffset) * ZScale. */
struct FOrthoMatrix : public FMatrix
{
	constexpr FOrthoMatrix(float Width, float Height, float ZScale, float ZOffset)
		: FMatrix(
			FPlane(Width != 0.f ? (1.0f / Width) : 1.0f, 0.0f, 0.0f, 0.0f),
			FPlane(0.0f, Height != 0.f ? (1.0f / Height) : 1.f, 0.0f, 0.0f),
			FPlane(0.0f, 0.0f, ZScale, 0.0f),
			FPlane(0.0f, 0.0f, ZOffset * ZScale, 1.0f))
	{
	}
};

/** Orthographic projection with reversed depth: 1 - (Z + ZOffset) * ZScale. */
struct FReversedZOrthoMatrix : public FMatrix
{
	constexpr FReversedZOrthoMatrix(float Width, float Height, float ZScale, float ZOffset)
		: FMatrix(
			FPlane(Width != 0.f ? (1.0f / Width) : 1.0f, 0.0f, 0.0f, 0.0f),
			FPlane(0.0f, Height != 0.f ? (1.0f / Height) : 1.f, 0.0f, 0.0f),
			FPlane(0.0f, 0.0f, -ZScale, 0.0f),
			FPlane(0.0f, 0.0f, 1.0f - ZOffset * ZScale, 1.0f))
	{
	}
};
