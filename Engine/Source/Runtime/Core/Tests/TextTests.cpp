/*
 * Checks FText: what a text remembers of its origin, when two texts count as equal or identical,
 * how patterns are filled in and how numbers are written. Most results go through Utf8(), which
 * reads the display string, so these comparisons are exact in case. The expected numbers use comma
 * grouping and a decimal point, and numeric format arguments come out in the same style as
 * AsNumber().
 */
#include "Containers/StringConv.h"
#include "Internationalization/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

// LOCTEXT takes its namespace from this macro, so it has to be defined before the first use; the
// first test expects to read it back.
#define LOCTEXT_NAMESPACE "TextTests"

namespace
{
std::string Utf8(const FText& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text.ToString()));
}
} // namespace

TEST(FText, LiteralsCarryNamespaceKeyAndSource)
{
	const FText Title = NSLOCTEXT("Tessary", "HudTitle", "TESSARY TERRAIN");
	EXPECT_EQ(Utf8(Title), "TESSARY TERRAIN");
	EXPECT_EQ(FTextInspector::GetNamespace(Title).GetValue(), FString(TEXT("Tessary")));
	EXPECT_EQ(FTextInspector::GetKey(Title).GetValue(), FString(TEXT("HudTitle")));
	EXPECT_EQ(*FTextInspector::GetSourceString(Title), FString(TEXT("TESSARY TERRAIN")));

	const FText Local = LOCTEXT("Current", "Current");
	EXPECT_EQ(FTextInspector::GetNamespace(Local).GetValue(), FString(TEXT("TextTests")));

	const FText FromString = FText::FromString(TEXT("typed"));
	// A text made from a plain string has no namespace, so the optional must be tested before
	// GetValue() is called on it.
	EXPECT_FALSE(FTextInspector::GetNamespace(FromString).IsSet());
	EXPECT_TRUE(FromString.IsFromString());
	EXPECT_TRUE(INVTEXT("Enter").IsCultureInvariant());
	EXPECT_EQ(Utf8(FText::FromName(FName(TEXT("Oak_Log")))), "Oak_Log");

	EXPECT_TRUE(FText().IsEmpty());
	EXPECT_TRUE(FText::GetEmpty().IsEmpty());
	EXPECT_TRUE(FText::FromString(TEXT(" \t")).IsEmptyOrWhitespace());
	EXPECT_FALSE(Title.IsEmpty());
}

TEST(FText, ComparisonAndIdentity)
{
	const FText A = FText::FromString(TEXT("Stone"));
	const FText B = FText::FromString(TEXT("stone"));
	const FText Copy = A;
	EXPECT_FALSE(A.EqualTo(B));
	EXPECT_TRUE(A.EqualToCaseIgnored(B));
	EXPECT_TRUE(A.EqualTo(FText::FromString(TEXT("Stone"))));

	// Identity is about the shared body, not the string.
	EXPECT_TRUE(A.IdenticalTo(Copy));
	EXPECT_FALSE(A.IdenticalTo(FText::FromString(TEXT("Stone"))));
	// Empty texts share one body, so even separately made ones are identical.
	EXPECT_TRUE(FText().IdenticalTo(FText::GetEmpty()));
	const FText First = NSLOCTEXT("Ns", "Key", "Source");
	const FText Second = NSLOCTEXT("Ns", "Key", "Source");
	// Each NSLOCTEXT here yields its own body, so equal literals are not identical by default.
	// DeepCompare looks at namespace and key instead, and a different key is enough to fail it.
	EXPECT_FALSE(First.IdenticalTo(Second));
	EXPECT_TRUE(First.IdenticalTo(Second, ETextIdenticalModeFlags::DeepCompare));
	EXPECT_FALSE(First.IdenticalTo(NSLOCTEXT("Ns", "Other", "Source"), ETextIdenticalModeFlags::DeepCompare));
	EXPECT_TRUE(INVTEXT("x").IdenticalTo(INVTEXT("x"), ETextIdenticalModeFlags::LexicalCompareInvariants));
}

TEST(FText, Format)
{
	const FText Label = FText::Format(NSLOCTEXT("HollinHarvesting", "NameAndPercent", "{0} {1}%"), FText::FromString(TEXT("Oak")), 75);
	EXPECT_EQ(Utf8(Label), "Oak 75%");

	FFormatOrderedArguments Ordered;
	// The order of the Add() calls sets the index: the axe is {0} and the tier {1}.
	Ordered.Add(FText::FromString(TEXT("Axe")));
	Ordered.Add(2);
	EXPECT_EQ(Utf8(FText::Format(NSLOCTEXT("HollinHarvesting", "NeedsToolTier", "Needs {0} (tier {1})"), Ordered)), "Needs Axe (tier 2)");

	FFormatNamedArguments Named;
	Named.Add(TEXT("Seed"), 1337);
	Named.Add(TEXT("Preset"), FText::FromString(TEXT("Desert Canyons")));
	// An integer argument is formatted as a number, which puts a comma even into a seed.
	EXPECT_EQ(Utf8(FText::Format(FText::FromString(TEXT("Now: seed {Seed}, {Preset}")), Named)), "Now: seed 1,337, Desert Canyons");
	// Names and values alternate. The double dash is the pattern's own dash followed by the minus
	// of -2.
	EXPECT_EQ(Utf8(FText::FormatNamed(FText::FromString(TEXT("{A}-{B}")), TEXT("A"), 1.5f, TEXT("B"), -2)), "1.5--2");
	EXPECT_EQ(Utf8(FText::Format(NSLOCTEXT("HollinHarvesting", "Pickup", "+{0} {1}"), uint32(1200), FString(TEXT("Oak Log")))), "+1,200 Oak Log");

	struct FCase
	{
		const TCHAR* Pattern;
		const char* Expected;
	};
	// Arguments: "x", 12345, 0.125.
	const FCase Cases[] = {
		{ TEXT("{0}{1}{2}"), "x12,3450.125" },
		{ TEXT("{1} {1}"), "12,345 12,345" },
		{ TEXT("{3} {Name} {} {-1} {01}"), "{3} {Name} {} {-1} 12,345" }, // unknown arguments stay as written
		{ TEXT("`{0`} ``{0}"), "{0} `x" },
		{ TEXT("{0 {0} }{"), "{0 x }{" },
		{ TEXT("+{1} {0}"), "+12,345 x" },
		{ TEXT(""), "" },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(FText::Format(FText::FromString(Case.Pattern), FText::FromString(TEXT("x")), 12345, 0.125)), Case.Expected)
			<< std::string(TCHAR_TO_UTF8(Case.Pattern));
	}
}

TEST(FText, AsNumber)
{
	// The setters return the options object, so they can be chained. What is not set keeps its
	// default, such as grouping, at most three decimals and rounding half to even.
	FNumberFormattingOptions TwoDigits;
	TwoDigits.SetMinimumFractionalDigits(2).SetMaximumFractionalDigits(2);
	FNumberFormattingOptions Padded;
	// The minimum counts digits without the sign, so -7.25 becomes -007.25.
	Padded.SetMinimumIntegralDigits(3).SetUseGrouping(false);
	FNumberFormattingOptions Signed;
	Signed.SetAlwaysSign(true).SetMaximumFractionalDigits(0);
	FNumberFormattingOptions Truncated;
	Truncated.SetRoundingMode(ERoundingMode::ToZero).SetMaximumFractionalDigits(1);
	FNumberFormattingOptions AwayHalf;
	AwayHalf.SetRoundingMode(ERoundingMode::HalfFromZero).SetMaximumFractionalDigits(0);
	// Differs from ToZero for negative values: -2.1 goes down to -3, while 2.9 goes to 2.
	FNumberFormattingOptions Floor;
	Floor.SetRoundingMode(ERoundingMode::ToNegativeInfinity).SetMaximumFractionalDigits(0);

	struct FCase
	{
		FText Actual;
		const char* Expected;
	};
	// Rounding comes before grouping and sign: 999.9996 rounds to 1000 and so gains a comma, and
	// -0.0004 rounds to 0 and loses its minus. With Signed, 1.5 and 2.5 are both ties and both go
	// to the even 2, while AwayHalf turns 2.5 into 3. The 64-bit limits must keep every digit,
	// which a detour through double would not.
	const FCase Cases[] = {
		{ FText::AsNumber(12345), "12,345" },
		{ FText::AsNumber(-1234567), "-1,234,567" },
		{ FText::AsNumber(999), "999" },
		{ FText::AsNumber(0), "0" },
		{ FText::AsNumber(std::numeric_limits<int64>::min()), "-9,223,372,036,854,775,808" },
		{ FText::AsNumber(std::numeric_limits<uint64>::max()), "18,446,744,073,709,551,615" },
		{ FText::AsNumber(12345, &FNumberFormattingOptions::DefaultNoGrouping()), "12345" },
		{ FText::AsNumber(1234.5678f), "1,234.568" },
		{ FText::AsNumber(0.1), "0.1" },
		{ FText::AsNumber(2.0), "2" },
		{ FText::AsNumber(1e21), "1,000,000,000,000,000,000,000" },
		// Half to even on the exact binary value: 0.125 is exact, 0.0625 too; 2.675 is just below half.
		{ FText::AsNumber(0.125, &TwoDigits), "0.12" },
		{ FText::AsNumber(0.375, &TwoDigits), "0.38" },
		{ FText::AsNumber(2.675, &TwoDigits), "2.67" },
		{ FText::AsNumber(0.5, &Signed), "+0" },
		{ FText::AsNumber(1.5, &Signed), "+2" },
		{ FText::AsNumber(2.5, &Signed), "+2" },
		{ FText::AsNumber(-0.0004), "0" },
		{ FText::AsNumber(-0.0), "0" },
		{ FText::AsNumber(999.9996), "1,000" },
		{ FText::AsNumber(5, &TwoDigits), "5.00" },
		{ FText::AsNumber(7, &Padded), "007" },
		{ FText::AsNumber(-7.25, &Padded), "-007.25" },
		{ FText::AsNumber(1.99, &Truncated), "1.9" },
		{ FText::AsNumber(-1.99, &Truncated), "-1.9" },
		{ FText::AsNumber(2.5, &AwayHalf), "3" },
		{ FText::AsNumber(-2.5, &AwayHalf), "-3" },
		{ FText::AsNumber(-2.1, &Floor), "-3" },
		{ FText::AsNumber(2.9, &Floor), "2" },
		{ FText::AsNumber(std::numeric_limits<double>::quiet_NaN()), "NaN" },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(Case.Actual), Case.Expected);
	}
}
