/*
 * Checks the text forms of the maths types in both directions. Hex colours and ToString output are
 * compared character by character, since a change in decimals or separators would alter the
 * written format. InitFromString is then fed both ToString output and shorter handwritten text,
 * including incomplete input that it must reject.
 */
#include "Containers/UnrealString.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Quat.h"
#include "Math/RandomStream.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// Exact, case-sensitive text.
	std::u16string Text(const FString& String)
	{
		// Building from a bare pointer requires TCHAR to be char16_t and stops at the first null
		// character.
		return std::u16string(*String);
	}
}

TEST(MathText, FromHexAcceptsTheEngineForms)
{
	struct FCase
	{
		const TCHAR* Hex;
		FColor Expected;
	};
	// The number of digits decides the form: 3 are doubled one by one, so A becomes AA or 170; 6
	// leave alpha at 255; 8 end with alpha, so 80 gives 128. Lengths such as 5 or 7 give zero in
	// each channel, alpha included, whereas bad digits in a valid length keep alpha at 255.
	const FCase Cases[] = {
		{TEXT("5FD49A"), FColor(0x5F, 0xD4, 0x9A, 255)},
		{TEXT("#5FD49A"), FColor(0x5F, 0xD4, 0x9A, 255)},
		{TEXT("5fd49a"), FColor(0x5F, 0xD4, 0x9A, 255)},
		{TEXT("0B1216"), FColor(0x0B, 0x12, 0x16, 255)},
		{TEXT("FF000080"), FColor(255, 0, 0, 128)},
		{TEXT("#ECF0EC14"), FColor(0xEC, 0xF0, 0xEC, 0x14)},
		{TEXT("F0A"), FColor(255, 0, 170, 255)},
		{TEXT("#fff"), FColor(255, 255, 255, 255)},
		{TEXT("GG00ZZ"), FColor(0, 0, 0, 255)}, // non-hex digits read as 0
		{TEXT(""), FColor(0, 0, 0, 0)},
		{TEXT("#"), FColor(0, 0, 0, 0)},
		{TEXT("12345"), FColor(0, 0, 0, 0)},
		{TEXT("#1234567"), FColor(0, 0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		// The pointer difference is the index of the failing entry in the table.
		EXPECT_EQ(Case.Expected, FColor::FromHex(Case.Hex)) << "case " << (&Case - Cases);
	}
	// ToHex writes alpha even when it is 255, so six digits going in come back as eight.
	EXPECT_EQ(u"5FD49AFF", Text(FColor(0x5F, 0xD4, 0x9A).ToHex()));
	EXPECT_EQ(FColor(1, 2, 3, 4), FColor::FromHex(FColor(1, 2, 3, 4).ToHex()));
}

TEST(MathText, ToStringFormats)
{
	EXPECT_EQ(u"X=1.500 Y=-2.000 Z=300.250", Text(FVector(1.5f, -2.f, 300.25f).ToString()));
	EXPECT_EQ(u"X=0.125 Y=4.000", Text(FVector2D(0.125f, 4.f).ToString()));
	EXPECT_EQ(u"X=3 Y=-4", Text(FIntPoint(3, -4).ToString()));
	EXPECT_EQ(u"X=1 Y=2 Z=-3", Text(FIntVector(1, 2, -3).ToString()));
	EXPECT_EQ(u"P=10.000000 Y=-90.500000 R=0.000000", Text(FRotator(10.f, -90.5f, 0.f).ToString()));
	EXPECT_EQ(u"X=0.000000000 Y=0.000000000 Z=0.000000000 W=1.000000000", Text(FQuat::Identity.ToString()));
	EXPECT_EQ(u"(R=1.000000,G=0.500000,B=0.000000,A=1.000000)", Text(FLinearColor(1.f, 0.5f, 0.f).ToString()));
	EXPECT_EQ(u"(R=1,G=2,B=3,A=255)", Text(FColor(1, 2, 3).ToString()));
	// The parts are translation, rotation and scale, separated by bars.
	EXPECT_EQ(u"1.000000,2.000000,3.000000|0.000000,0.000000,0.000000|1.000000,1.000000,2.000000",
		Text(FTransform(FQuat::Identity, FVector(1.f, 2.f, 3.f), FVector(1.f, 1.f, 2.f)).ToString()));
	EXPECT_EQ(u"IsValid=false, Min=(X=0.000 Y=0.000 Z=0.000), Max=(X=0.000 Y=0.000 Z=0.000)", Text(FBox().ToString()));
	// No draw has been made, so both numbers hold the same 32 bits: signed they read -1, unsigned
	// 2^32 - 1.
	EXPECT_EQ(u"FRandomStream(InitialSeed=-1, Seed=4294967295)", Text(FRandomStream(-1).ToString()));
}

TEST(MathText, InitFromStringReadsWhatToStringWrites)
{
	FVector V;
	// These values fit into the three decimals that ToString writes, which is why the result can
	// be compared exactly.
	EXPECT_TRUE(V.InitFromString(FVector(1.5f, -2.f, 300.25f).ToString()));
	EXPECT_EQ(FVector(1.5f, -2.f, 300.25f), V);
	// A missing component makes the read fail.
	EXPECT_FALSE(V.InitFromString(TEXT("X=1 Y=2")));

	FRotator R;
	EXPECT_TRUE(R.InitFromString(TEXT("P=10 Y=-90.5 R=3")));
	EXPECT_EQ(FRotator(10.f, -90.5f, 3.f), R);

	FIntPoint P;
	EXPECT_TRUE(P.InitFromString(TEXT("X=3 Y=-4")));
	EXPECT_EQ(FIntPoint(3, -4), P);

	FLinearColor C;
	EXPECT_TRUE(C.InitFromString(TEXT("(R=0.5,G=0.25,B=1)")));
	// Alpha may be left out and then becomes 1.
	EXPECT_EQ(FLinearColor(0.5f, 0.25f, 1.f, 1.f), C);

	FColor Bytes;
	EXPECT_TRUE(Bytes.InitFromString(FColor(9, 8, 7, 6).ToString()));
	EXPECT_EQ(FColor(9, 8, 7, 6), Bytes);

	FTransform T;
	// The middle part is pitch, yaw and roll in degrees. Exactly three parts are required, so both
	// two and four are refused below.
	EXPECT_TRUE(T.InitFromString(TEXT("1,2,3|0,90,0|1,1,2")));
	EXPECT_TRUE(T.Equals(FTransform(FRotator(0.f, 90.f, 0.f), FVector(1.f, 2.f, 3.f), FVector(1.f, 1.f, 2.f)), 1e-5f));
	EXPECT_FALSE(T.InitFromString(TEXT("1,2,3|0,90,0")));
	EXPECT_FALSE(T.InitFromString(TEXT("1,2,3|0,90,0|1,1,2|4")));
}
