/*
 * Defines the named colours and converts between linear floats, 8-bit sRGB and hue, saturation and
 * value. An FColor is decoded through a table, while ToFColor clamps and encodes by formula. HSV
 * colours also travel in an FLinearColor, with hue in degrees in R, saturation in G and value in
 * B, so the caller must know which kind it holds. LerpUsingHSV goes through both HSV conversions.
 * Alpha stays linear and is not put through the sRGB curve.
 */
#include "Math/Color.h"

#include <array>

// constinit makes the compiler set these before any code runs, so initialisers of other statics
// can read them in any order.
constinit const FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
constinit const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
constinit const FLinearColor FLinearColor::Black(0, 0, 0);
constinit const FLinearColor FLinearColor::Transparent(0, 0, 0, 0);
constinit const FLinearColor FLinearColor::Red(1.f, 0, 0);
constinit const FLinearColor FLinearColor::Green(0, 1.f, 0);
constinit const FLinearColor FLinearColor::Blue(0, 0, 1.f);
constinit const FLinearColor FLinearColor::Yellow(1.f, 1.f, 0);

constinit const FColor FColor::White(255, 255, 255);
constinit const FColor FColor::Black(0, 0, 0);
constinit const FColor FColor::Transparent(0, 0, 0, 0);
constinit const FColor FColor::Red(255, 0, 0);
constinit const FColor FColor::Green(0, 255, 0);
constinit const FColor FColor::Blue(0, 0, 255);
constinit const FColor FColor::Yellow(255, 255, 0);
constinit const FColor FColor::Cyan(0, 255, 255);
constinit const FColor FColor::Magenta(255, 0, 255);
constinit const FColor FColor::Orange(243, 156, 18);
constinit const FColor FColor::Purple(169, 7, 228);
constinit const FColor FColor::Turquoise(26, 188, 156);
constinit const FColor FColor::Silver(189, 195, 199);
constinit const FColor FColor::Emerald(46, 204, 113);

namespace
{
	// The sRGB decoding curve for every 8-bit value, evaluated in double and rounded once to float.
	const std::array<float, 256>& SRGBToLinearTable()
	{
		// Built on the first call, once even when several threads race for it, and only read
		// afterwards.
		static const std::array<float, 256> Table = []
		{
			std::array<float, 256> Result;
			for (int32 i = 0; i < 256; ++i)
			{
				// The curve is a straight line near black and a power above it: 10 / 255 = 0.0392
				// takes the line, 11 / 255 = 0.0431 the power.
				const double C = i / 255.0;
				Result[i] = (float)(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
			}
			return Result;
		}();
		return Table;
	}

	// Inverse of the table's curve for a C already clamped to 0..1. For example 0.5 gives about
	// 0.7354, which QuantizeUnit turns into 188.
	float LinearToSRGB(float C)
	{
		return C <= 0.0031308f ? C * 12.92f : FMath::Pow(C, 1.0f / 2.4f) * 1.055f - 0.055f;
	}

	uint8 QuantizeUnit(float C)
	{
		// Splits 0..1 into 256 nearly equal steps. With a factor of 256, 1.0 would give 256 and
		// wrap to 0 in a uint8; here it gives 255. C must already lie in 0..1.
		return (uint8)FMath::FloorToInt(C * 255.999f);
	}
}

FLinearColor::FLinearColor(const FColor& Color)
{
	const std::array<float, 256>& Table = SRGBToLinearTable();
	R = Table[Color.R];
	G = Table[Color.G];
	B = Table[Color.B];
	A = float(Color.A) * (1.0f / 255.0f);
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(Color);
}

FColor FLinearColor::ToFColor(const bool bSRGB) const
{
	// Values above 1 are lost here, and QuantizeUnit relies on the clamp.
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
	if (bSRGB)
	{
		FloatR = LinearToSRGB(FloatR);
		FloatG = LinearToSRGB(FloatG);
		FloatB = LinearToSRGB(FloatB);
	}
	return FColor(QuantizeUnit(FloatR), QuantizeUnit(FloatG), QuantizeUnit(FloatB), QuantizeUnit(FloatA));
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
	const float RGBMin = FMath::Min3(R, G, B);
	const float RGBMax = FMath::Max3(R, G, B);
	const float RGBRange = RGBMax - RGBMin;

	// The largest channel picks the third of the circle and the other two the offset within it.
	// Equal channels have no hue and get 0, which also avoids dividing by a zero range. In the red
	// case the offset may be negative: (1, 0, 0.5) gives -30, and adding 360 makes it 330.
	const float Hue = (RGBMax == RGBMin ? 0.0f
		: RGBMax == R ? FMath::Fmod((((G - B) / RGBRange) * 60.0f) + 360.0f, 360.0f)
		: RGBMax == G ? (((B - R) / RGBRange) * 60.0f) + 120.0f
		: RGBMax == B ? (((R - G) / RGBRange) * 60.0f) + 240.0f
		: 0.0f);
	// Black would divide by zero, so its saturation is set to 0.
	const float Saturation = (RGBMax == 0.0f ? 0.0f : RGBRange / RGBMax);
	const float Value = RGBMax;
	return FLinearColor(Hue, Saturation, Value, A);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
	const float Hue = R;
	const float Saturation = G;
	const float Value = B;

	// The whole part selects one of six 60 degree sectors and the fraction is the position inside
	// it.
	const float HDiv60 = Hue / 60.0f;
	const float HDiv60Floor = FMath::FloorToFloat(HDiv60);
	const float HDiv60Fraction = HDiv60 - HDiv60Floor;

	const float RGBValues[4] = {
		Value,
		Value * (1.0f - Saturation),
		Value * (1.0f - (HDiv60Fraction * Saturation)),
		Value * (1.0f - ((1.0f - HDiv60Fraction) * Saturation)),
	};
	// For each sector, which of the four values above goes to red, green and blue. Hue 330 with
	// saturation and value 1 is 5.5, so row 5 picks values 0, 1 and 2: (1, 0, 0.5).
	static constexpr uint32 RGBSwizzle[6][3] = {
		{0, 3, 1},
		{2, 0, 1},
		{1, 0, 3},
		{1, 2, 0},
		{3, 1, 0},
		{0, 1, 2},
	};
	// Wrapped to whole turns, so that a negative or huge hue stays inside the table.
	const int32 SwizzleIndex = ((FMath::FloorToInt(HDiv60Floor) % 6) + 6) % 6;
	return FLinearColor(RGBValues[RGBSwizzle[SwizzleIndex][0]], RGBValues[RGBSwizzle[SwizzleIndex][1]], RGBValues[RGBSwizzle[SwizzleIndex][2]], A);
}

FLinearColor FLinearColor::LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, const float Progress)
{
	const FLinearColor FromHSV = From.LinearRGBToHSV();
	const FLinearColor ToHSV = To.LinearRGBToHSV();

	float FromHue = FromHSV.R;
	float ToHue = ToHSV.R;
	// The shorter way round the hue circle.
	if (FMath::Abs(FromHue - ToHue) > 180.0f)
	{
		// The smaller hue gains a full turn, so that 350 to 10 runs from 350 to 370 and its
		// midpoint is 360, not 180.
		if (ToHue > FromHue)
		{
			FromHue += 360.0f;
		}
		else
		{
			ToHue += 360.0f;
		}
	}

	float NewHue = FMath::Fmod(FMath::Lerp(FromHue, ToHue, Progress), 360.0f);
	// Fmod keeps the sign, and a Progress outside 0..1 can give a negative hue: from 10 to 60 at
	// -1 is -40, which becomes 320.
	if (NewHue < 0.0f)
	{
		NewHue += 360.0f;
	}
	const float NewSaturation = FMath::Lerp(FromHSV.G, ToHSV.G, Progress);
	const float NewValue = FMath::Lerp(FromHSV.B, ToHSV.B, Progress);
	FLinearColor Interpolated = FLinearColor(NewHue, NewSaturation, NewValue).HSVToLinearRGB();
	// Set last, because the HSV colour above was built without an alpha.
	Interpolated.A = FMath::Lerp(From.A, To.A, Progress);
	return Interpolated;
}

uint32 GetTypeHash(const FLinearColor& LinearColor)
{
	// The 8-bit form clamps red, green and blue, so colours that differ only above 1 share a hash
	// and must be told apart by comparison. Alpha is mixed in again at a finer scale.
	return GetTypeHash(LinearColor.ToFColor(false)) ^ (uint32)FMath::FloorToInt(LinearColor.A * 65535.f);
}
