#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

/** A colour in linear space, float channels (not clamped). */
struct FLinearColor
{
	float R = 0.f;
	float G = 0.f;
	float B = 0.f;
	float A = 0.f;

	static CORE_API const FLinearColor White;
	static CORE_API const FLinearColor Gray;
	static CORE_API const FLinearColor Black;
	static CORE_API const FLinearColor Transparent;
	static CORE_API const FLinearColor Red;
	static CORE_API const FLinearColor Green;
	static CORE_API const FLinearColor Blue;
	static CORE_API const FLinearColor Yellow;

	constexpr FLinearColor() = default;
	explicit constexpr FLinearColor(EForceInit) {}
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	/** Decodes the sRGB channels of an 8-bit colour to linear values (alpha stays linear). */
	CORE_API FLinearColor(const FColor& Color);
	explicit constexpr FLinearColor(const FVector& Vector) : R(Vector.X), G(Vector.Y), B(Vector.Z), A(1.0f) {}
	explicit constexpr FLinearColor(const FVector4& Vector) : R(Vector.X), G(Vector.Y), B(Vector.Z), A(Vector.W) {}

	/** The same as FLinearColor(Color): the sRGB curve applied to R, G and B. */
	static CORE_API FLinearColor FromSRGBColor(const FColor& Color);
	/**
	 * Encodes to 8 bits per channel: each channel clamped to [0, 1] (NaN gives 1), through the sRGB curve when
	 * bSRGB, then floor(value * 255.999).
	 */
	CORE_API FColor ToFColor(const bool bSRGB) const;

	float& Component(int32 Index) { return Index == 0 ? R : Index == 1 ? G : Index == 2 ? B : A; }
	float Component(int32 Index) const { return Index == 0 ? R : Index == 1 ? G : Index == 2 ? B : A; }

	constexpr FLinearColor operator+(const FLinearColor& C) const { return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A); }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A); }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A); }
	constexpr FLinearColor operator/(const FLinearColor& C) const { return FLinearColor(R / C.R, G / C.G, B / C.B, A / C.A); }
	constexpr FLinearColor operator*(float Scalar) const { return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar); }
	constexpr FLinearColor operator/(float Scalar) const
	{
		const float InvScalar = 1.0f / Scalar;
		return FLinearColor(R * InvScalar, G * InvScalar, B * InvScalar, A * InvScalar);
	}
	FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
	FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
	FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
	FLinearColor& operator/=(const FLinearColor& C) { return *this = *this / C; }
	FLinearColor& operator*=(float Scalar) { return *this = *this * Scalar; }
	FLinearColor& operator/=(float Scalar) { return *this = *this / Scalar; }
	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
	bool Equals(const FLinearColor& C, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - C.R) < Tolerance && FMath::Abs(G - C.G) < Tolerance && FMath::Abs(B - C.B) < Tolerance && FMath::Abs(A - C.A) < Tolerance;
	}

	constexpr FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
	{
		return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax), FMath::Clamp(A, InMin, InMax));
	}
	constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }
	constexpr float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	constexpr float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
	constexpr float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
	bool IsAlmostBlack() const { return FMath::Square(R) < DELTA && FMath::Square(G) < DELTA && FMath::Square(B) < DELTA; }

	/** Hue in degrees [0, 360) as R, saturation as G, value as B; alpha kept. */
	CORE_API FLinearColor LinearRGBToHSV() const;
	/** The inverse of LinearRGBToHSV (any hue, wrapped to whole turns). */
	CORE_API FLinearColor HSVToLinearRGB() const;
	/** Interpolates hue (along the shorter way round), saturation, value and alpha. */
	static CORE_API FLinearColor LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, const float Progress);

	/** "(R=%f,G=%f,B=%f,A=%f)" */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);

	friend CORE_API uint32 GetTypeHash(const FLinearColor& LinearColor);
};

constexpr FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
	return Color * Scalar;
}

/** An 8-bit-per-channel colour, normally sRGB-encoded; laid out B, G, R, A in memory. */
struct FColor
{
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	static CORE_API const FColor White;
	static CORE_API const FColor Black;
	static CORE_API const FColor Transparent;
	static CORE_API const FColor Red;
	static CORE_API const FColor Green;
	static CORE_API const FColor Blue;
	static CORE_API const FColor Yellow;
	static CORE_API const FColor Cyan;
	static CORE_API const FColor Magenta;
	static CORE_API const FColor Orange;
	static CORE_API const FColor Purple;
	static CORE_API const FColor Turquoise;
	static CORE_API const FColor Silver;
	static CORE_API const FColor Emerald;

	constexpr FColor() = default;
	explicit constexpr FColor(EForceInit) {}
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
	/** From the packed value 0xAARRGGBB. */
	explicit constexpr FColor(uint32 InColor) : B((uint8)InColor), G((uint8)(InColor >> 8)), R((uint8)(InColor >> 16)), A((uint8)(InColor >> 24)) {}

	/** The packed value 0xAARRGGBB (the four bytes in memory read as one little-endian word). */
	constexpr uint32 DWColor() const { return ((uint32)A << 24) | ((uint32)R << 16) | ((uint32)G << 8) | (uint32)B; }
	constexpr uint32 ToPackedARGB() const { return DWColor(); }
	constexpr uint32 ToPackedRGBA() const { return ((uint32)R << 24) | ((uint32)G << 16) | ((uint32)B << 8) | (uint32)A; }

	constexpr bool operator==(const FColor& C) const { return DWColor() == C.DWColor(); }
	constexpr bool operator!=(const FColor& C) const { return DWColor() != C.DWColor(); }
	/** Adds per channel, saturating at 255. */
	void operator+=(const FColor& C)
	{
		R = (uint8)FMath::Min((int32)R + (int32)C.R, 255);
		G = (uint8)FMath::Min((int32)G + (int32)C.G, 255);
		B = (uint8)FMath::Min((int32)B + (int32)C.B, 255);
		A = (uint8)FMath::Min((int32)A + (int32)C.A, 255);
	}

	constexpr FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }
	/** Each channel divided by 255, without decoding sRGB. */
	constexpr FLinearColor ReinterpretAsLinear() const { return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f); }

	/**
	 * Parses "RGB", "RRGGBB" or "RRGGBBAA", each with or without a leading '#' ("RGB" doubles each digit,
	 * alpha defaults to 255); a non-hex digit reads as 0, any other length gives (0, 0, 0, 0).
	 */
	static CORE_API FColor FromHex(const FString& HexString);
	/** "RRGGBBAA" in upper case. */
	CORE_API FString ToHex() const;
	/** "(R=%i,G=%i,B=%i,A=%i)" */
	CORE_API FString ToString() const;
	CORE_API bool InitFromString(const FString& InSourceString);

	friend constexpr uint32 GetTypeHash(const FColor& Color) { return Color.DWColor(); }
};

inline FVector::FVector(const FLinearColor& InColor) : X(InColor.R), Y(InColor.G), Z(InColor.B)
{
}

inline FVector4::FVector4(const FLinearColor& InColor) : X(InColor.R), Y(InColor.G), Z(InColor.B), W(InColor.A)
{
}
