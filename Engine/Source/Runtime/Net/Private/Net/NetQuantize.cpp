/*
 * Packs floats into scaled integers for the network, unpacks normal components again and picks a
 * component's scale from its struct's name.
 */
#include "Engine/NetSerialization.h"

#include <cmath>

namespace
{
// Keeps a quantised component and its packed form within 31 bits.
constexpr double MaxQuantized = double(1 << 30);
}

int32 NetQuantize::QuantizeComponent(float Value, int32 Scale)
{
	if (!std::isfinite(Value))
	{
		return 0;
	}
	const double Scaled = std::round(double(Value) * double(Scale));
	// Clamped while still a double: 20,000,000 at scale 100 gives 2,000,000,000, which is held at
	// 1,073,741,824.
	return int32(FMath::Clamp(Scaled, -MaxQuantized, MaxQuantized));
}

int16 NetQuantize::QuantizeNormalComponent(float Value)
{
	if (!std::isfinite(Value))
	{
		return 0;
	}
	return int16(std::round(double(FMath::Clamp(Value, -1.0f, 1.0f)) * 32767.0));
}

float NetQuantize::DequantizeNormalComponent(int16 Value)
{
	// -32768 fits the type but would give slightly less than -1, so it reads as -32767.
	return float(FMath::Max(int32(Value), -32767)) / 32767.0f;
}

int32 NetQuantize::GetScaleOfStruct(FName StructName)
{
	static const FName Whole(TEXT("Vector_NetQuantize"));
	static const FName Tenths(TEXT("Vector_NetQuantize10"));
	static const FName Hundredths(TEXT("Vector_NetQuantize100"));
	static const FName Normal(TEXT("Vector_NetQuantizeNormal"));
	if (StructName == Whole)
	{
		return 1;
	}
	if (StructName == Tenths)
	{
		return 10;
	}
	if (StructName == Hundredths)
	{
		return 100;
	}
	// 0 means the name has no known scale.
	return StructName == Normal ? NormalScale : 0;
}
