/*
 * Pins how seed text becomes an int32. Surrounding whitespace is dropped, an empty rest gives 0,
 * and a decimal number of at most 11 characters that fits int32 is taken as it is. Other text is
 * hashed, with upper and lower case kept apart.
 */
#include "TessaryTerrain.h"

#include <gtest/gtest.h>

struct FSeedCase
{
	const TCHAR* Text;
	int32 Seed;
};

// Hashed seeds are worked out from the written rule, not from this code.
TEST(TessarySeedWords, NumbersAndWords)
{
	const FSeedCase Cases[] = {
		{TEXT(""), 0},
		{TEXT("   "), 0},
		{TEXT(" 42 "), 42},
		{TEXT("\t1337\n"), 1337},
		{TEXT("-7"), -7},
		{TEXT("007"), 7},
		{TEXT("-2147483648"), MIN_int32},
		{TEXT("2147483647"), MAX_int32},
		{TEXT("-"), 1101173864},
		{TEXT("abc"), -224585515},
		{TEXT("2147483648"), -877375488},
		{TEXT("12a"), 823819383},
		{TEXT("123456789012"), -1458299609},
		{TEXT("My Island"), 414296268},
		{TEXT("my island"), -2133167476},
	};
	for (const FSeedCase& Case : Cases)
	{
		EXPECT_EQ(ATessaryTerrain::SeedFromText(FString(Case.Text)), Case.Seed) << FString(Case.Text).Len() << " units";
	}
}

TEST(TessarySeedWords, TextsThatOnlyLookNumericAreHashed)
{
	// -2147483649 misses the range by one, 000000000001 has 12 characters, and a plus sign, an
	// inner space or a second minus is not part of a number.
	for (const TCHAR* Text : {TEXT("-2147483649"), TEXT("99999999999"), TEXT("000000000001"), TEXT("+5"), TEXT("1-2"),
			 TEXT("4 2"), TEXT("--5")})
	{
		const FString Word(Text);
		const int32 Seed = ATessaryTerrain::SeedFromText(Word);
		// Padding must not change a hashed seed, so trimming comes before hashing.
		EXPECT_EQ(Seed, ATessaryTerrain::SeedFromText(TEXT("  ") + Word + TEXT(" "))) << Word.Len();
		EXPECT_NE(Seed, 0);
	}
	// Inside the range the 11-character limit still reads the number.
	EXPECT_EQ(ATessaryTerrain::SeedFromText(TEXT("00000000001")), 1);
}

TEST(TessarySeedWords, EveryUtf16UnitCountsWithBothBytes)
{
	const TCHAR Accented[] = {0x00E9, 0};
	const TCHAR Wide[] = {0x4E16, 0};
	// 0x0016 is the low byte of 0x4E16; its different seed shows that the high byte counts.
	const TCHAR LowByteOfWide[] = {0x0016, 0};
	const TCHAR Mixed[] = {'C', 'a', 'f', 0x00E9, ' ', 0x4E16, 0};
	EXPECT_EQ(ATessaryTerrain::SeedFromText(Accented), 1629766636);
	EXPECT_EQ(ATessaryTerrain::SeedFromText(Wide), -371141587);
	EXPECT_EQ(ATessaryTerrain::SeedFromText(LowByteOfWide), -1375639549);
	EXPECT_EQ(ATessaryTerrain::SeedFromText(Mixed), 680373980);
}
