#pragma once

#include "CoreMinimal.h"
#include "NetSerialization.generated.h"

// Vectors that travel rounded: to whole units, tenths, hundredths, or as a unit normal in 16-bit components.
// Values that cannot be represented (NaN, infinities) travel as zero; huge ones are clamped.
namespace NetQuantize
{
	// The integer a component travels as, at Scale steps per unit.
	NET_API int32 QuantizeComponent(float Value, int32 Scale);
	NET_API int16 QuantizeNormalComponent(float Value);
	NET_API float DequantizeNormalComponent(int16 Value);
	// Steps per unit of one of the quantised vector structs below, 0 for any other struct.
	NET_API int32 GetScaleOfStruct(FName StructName);
	constexpr int32 NormalScale = -1;
}

USTRUCT()
struct FVector_NetQuantize : public FVector
{
	GENERATED_BODY()

	FVector_NetQuantize() : FVector(0.0f, 0.0f, 0.0f) {}
	FVector_NetQuantize(const FVector& Vector) : FVector(Vector) {}
	FVector_NetQuantize(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}
};

USTRUCT()
struct FVector_NetQuantize10 : public FVector
{
	GENERATED_BODY()

	FVector_NetQuantize10() : FVector(0.0f, 0.0f, 0.0f) {}
	FVector_NetQuantize10(const FVector& Vector) : FVector(Vector) {}
	FVector_NetQuantize10(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}
};

USTRUCT()
struct FVector_NetQuantize100 : public FVector
{
	GENERATED_BODY()

	FVector_NetQuantize100() : FVector(0.0f, 0.0f, 0.0f) {}
	FVector_NetQuantize100(const FVector& Vector) : FVector(Vector) {}
	FVector_NetQuantize100(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}
};

USTRUCT()
struct FVector_NetQuantizeNormal : public FVector
{
	GENERATED_BODY()

	FVector_NetQuantizeNormal() : FVector(0.0f, 0.0f, 0.0f) {}
	FVector_NetQuantizeNormal(const FVector& Vector) : FVector(Vector) {}
	FVector_NetQuantizeNormal(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}
};
