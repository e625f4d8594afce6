/*
 * Checks the conversions between byte colours and linear float colours, the byte order in memory,
 * the hue form and plain colour arithmetic. Decoding and encoding are tested apart against known
 * values and then together over the full byte range, so an error that cancels out in a round trip
 * still shows. Throughout, alpha is treated as a plain fraction of 255 and is left out of the sRGB
 * curve.
 */
#include "Math/Color.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

TEST(MathColor, SRGBDecodingTable)
{
	struct FCase
	{
		uint8 Value;
		float Linear;
	};
	// Value 10 lies on the straight part of the sRGB curve near black, the larger middle values on
	// its power part, so both branches are covered.
	const FCase Cases[] = {{0, 0.f}, {10, 0.0030352698f}, {128, 0.21586050f}, {188, 0.50288646f}, {255, 1.f}};
	for (const FCase& Case : Cases)
	{
		const FLinearColor Linear(FColor(Case.Value, Case.Value, Case.Value, Case.Value));
		EXPECT_NEAR(Case.Linear, Linear.R, 1e-7f) << int32(Case.Value);
		EXPECT_EQ(Linear.R, Linear.G);
		EXPECT_EQ(Linear.R, Linear.B);
		EXPECT_EQ(Case.Value / 255.f, Linear.A); // alpha is not sRGB-encoded
	}
	// The accent colour 5FD49A.
	const FLinearColor Accent = FLinearColor::FromSRGBColor(FColor(0x5F, 0xD4, 0x9A));
	EXPECT_NEAR(0.1144f, Accent.R, 1e-4f);
	EXPECT_NEAR(0.6584f, Accent.G, 1e-4f);
	EXPECT_NEAR(0.3231f, Accent.B, 1e-4f);
	EXPECT_EQ(1.f, Accent.A);
}

TEST(MathColor, EncodingClampsRoundsDownAndRoundTrips)
{
	struct FCase
	{
		float Linear;
		uint8 SRGB;
		uint8 Raw;
	};
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	// Out-of-range input is clamped and NaN ends up as 255. Results round down: 0.002 * 255 is
	// 0.51, yet the raw byte is 0.
	const FCase Cases[] = {{0.f, 0, 0}, {0.5f, 188, 127}, {1.f, 255, 255}, {-3.f, 0, 0}, {7.f, 255, 255}, {NaN, 255, 255}, {0.002f, 6, 0}};
	for (const FCase& Case : Cases)
	{
		const FLinearColor Color(Case.Linear, Case.Linear, Case.Linear, Case.Linear);
		const FColor SRGB = Color.ToFColor(true);
		EXPECT_EQ(Case.SRGB, SRGB.R) << Case.Linear;
		EXPECT_EQ(Case.Raw, SRGB.A) << Case.Linear; // alpha is never sRGB-encoded
		EXPECT_EQ(Case.Raw, Color.ToFColor(false).R) << Case.Linear;
	}
	for (int32 i = 0; i < 256; ++i)
	{
		// Green runs against the other channels, so a swap of green with another one cannot go
		// unnoticed. Both round trips have to be exact for each byte, although encoding rounds
		// down.
		const FColor Original((uint8)i, (uint8)(255 - i), (uint8)i, (uint8)i);
		EXPECT_EQ(Original, FLinearColor(Original).ToFColor(true)) << i;
		EXPECT_EQ(Original, Original.ReinterpretAsLinear().ToFColor(false)) << i;
	}
}

TEST(MathColor, ByteLayoutIsBGRA)
{
	const FColor Color(0x11, 0x22, 0x33, 0x44);
	uint8 Bytes[4];
	static_assert(sizeof(FColor) == 4);
	std::memcpy(Bytes, &Color, 4);
	EXPECT_EQ(0x33, Bytes[0]);
	EXPECT_EQ(0x22, Bytes[1]);
	EXPECT_EQ(0x11, Bytes[2]);
	EXPECT_EQ(0x44, Bytes[3]);
	// The packed value reads as ARGB from the high byte down. On a little-endian machine that puts
	// blue first in memory.
	EXPECT_EQ(0x44112233u, Color.DWColor());
	EXPECT_EQ(Color, FColor(0x44112233u));
}

TEST(MathColor, HueSaturationValue)
{
	struct FCase
	{
		FLinearColor RGB;
		FLinearColor HSV;
	};
	// The HSV colour reuses the RGB fields: R is the hue in degrees, G the saturation, B the
	// value. For (0.2, 0.6, 0.4) the spread is 0.4, so saturation is 0.4 / 0.6 and hue is 120 + 60
	// * (0.4 - 0.2) / 0.4 = 150. Grey has no hue and reports 0.
	const FCase Cases[] = {
		{FLinearColor(1.f, 0.f, 0.f, 0.5f), FLinearColor(0.f, 1.f, 1.f, 0.5f)},
		{FLinearColor(0.f, 1.f, 0.f), FLinearColor(120.f, 1.f, 1.f)},
		{FLinearColor(0.f, 0.f, 0.5f), FLinearColor(240.f, 1.f, 0.5f)},
		{FLinearColor(1.f, 0.f, 1.f), FLinearColor(300.f, 1.f, 1.f)},
		{FLinearColor(0.4f, 0.4f, 0.4f), FLinearColor(0.f, 0.f, 0.4f)},
		{FLinearColor(0.2f, 0.6f, 0.4f), FLinearColor(150.f, 2.f / 3.f, 0.6f)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Case.RGB.LinearRGBToHSV().Equals(Case.HSV, 1e-5f)) << Case.HSV.R;
		EXPECT_TRUE(Case.HSV.HSVToLinearRGB().Equals(Case.RGB, 1e-5f)) << Case.HSV.R;
	}
	// A hue beyond a whole turn wraps.
	EXPECT_TRUE(FLinearColor(-240.f, 1.f, 1.f).HSVToLinearRGB().Equals(FLinearColor(0.f, 1.f, 0.f), 1e-5f));
	// Red to blue goes the short way, through magenta.
	const FLinearColor Mid = FLinearColor::LerpUsingHSV(FLinearColor(1.f, 0.f, 0.f, 0.f), FLinearColor(0.f, 0.f, 1.f, 1.f), 0.5f);
	// Hue 0 counts as 360 here, so halfway to 240 is 300. Alpha is blended directly, from 0 to 1.
	EXPECT_TRUE(Mid.Equals(FLinearColor(1.f, 0.f, 1.f, 0.5f), 1e-5f));
}

TEST(MathColor, LinearColourArithmetic)
{
	const FLinearColor A(0.2f, 0.4f, 0.6f, 1.f);
	EXPECT_TRUE((A * 2.f).Equals(FLinearColor(0.4f, 0.8f, 1.2f, 2.f)));
	// Scaling also acts on alpha, so the clamp has to bring both blue 1.2 and alpha 2 back to 1.
	EXPECT_TRUE((A * 2.f).GetClamped().Equals(FLinearColor(0.4f, 0.8f, 1.f, 1.f)));
	EXPECT_TRUE((A + A - A).Equals(A));
	EXPECT_EQ(0.5f, A.CopyWithNewOpacity(0.5f).A);
	EXPECT_NEAR(0.2f * 0.3f + 0.4f * 0.59f + 0.6f * 0.11f, A.GetLuminance(), 1e-7f);
	EXPECT_EQ(FLinearColor(1.f, 1.f, 1.f, 1.f), FLinearColor::White);
	EXPECT_EQ(0.f, FLinearColor::Transparent.A);
	EXPECT_EQ(FColor(255, 255, 255, 255), FColor::White);
}
