/*
 * Checks text conversion, FString editing and searching, number formatting and parsing, and
 * FCString against literal results or, for much of the printf output, against the C library. Many
 * results are turned into UTF-8 std::string before they are compared, because FString's == ignores
 * case and would accept a wrong letter case. Several tests fill a table and loop over it; where a
 * row has an Actual field, the code under test has already run while the table was built. The
 * tests share no state, so their order does not matter.
 */
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Misc/CString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace
{
std::string Utf8(const FString& String)
{
	return std::string(TCHAR_TO_UTF8(*String));
}

// The arguments go on to C varargs, so their types must match the format exactly. That is why the
// 64-bit values in the table below are cast to long long.
template <typename... Types>
std::string CPrintf(const char* Format, Types... Args)
{
	char Buffer[512];
	// Output past 511 characters would be cut off, so expected strings have to stay shorter than
	// the buffer.
	std::snprintf(Buffer, sizeof(Buffer), Format, Args...);
	return Buffer;
}
} // namespace

TEST(StringConv, SurrogatePairsAndInvalidUtf8)
{
	// U+1F600 is one UTF-8 sequence but two UTF-16 code units.
	const FString Smile(u8"a\U0001F600\u00e9");
	// One unit for 'a', two for the emoji and one for U+00E9.
	ASSERT_EQ(Smile.Len(), 4);
	// 0x1F600 - 0x10000 is 0xF600. Its top ten bits, 0x3D, are added to 0xD800 and its low ten,
	// 0x200, to 0xDC00.
	EXPECT_EQ(Smile[1], 0xD83D);
	EXPECT_EQ(Smile[2], 0xDE00);
	EXPECT_EQ(Utf8(Smile), std::string("a\xF0\x9F\x98\x80\xC3\xA9"));
	FTCHARToUTF8 Converted(*Smile);
	// 1 + 4 + 2 bytes; the terminator is not counted.
	EXPECT_EQ(Converted.Length(), 7);

	// Lone surrogates cannot be encoded; each becomes U+FFFD.
	const TCHAR Lone[] = { 'x', 0xD800, 'y', 0xDC00, 0 };
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(Lone)), "x\xEF\xBF\xBDy\xEF\xBF\xBD");

	struct FCase
	{
		const char* Bytes;
		std::u16string Expected;
	};
	// A rejected byte costs one U+FFFD, but a cut-off sequence that was valid so far costs one as
	// a whole. 0xED may not be followed by 0xA0, so ED A0 80 gives three, while E2 82 is a good
	// start of a three-byte sequence and gives one. The byte that breaks a sequence is read again,
	// which is why 'z' survives.
	const FCase Cases[] = {
		{ "\xC0\xAF", u"\uFFFD\uFFFD" },               // overlong '/'
		{ "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },     // encoded surrogate
		{ "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" }, // beyond U+10FFFF
		{ "ab\xE2\x82", u"ab\uFFFD" },                // truncated at the end
		{ "\xE2\x82z", u"\uFFFDz" },                  // truncated before an ASCII byte
		{ "\x80z", u"\uFFFDz" },                      // stray continuation byte
		{ "\xF0\x9F\x98\x80", u"\U0001F600" },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(std::u16string(UTF8_TO_TCHAR(Case.Bytes)), Case.Expected) << Case.Bytes;
	}

	// A long string goes through the heap buffer and round-trips.
	FString Long;
	// Each round adds 3 UTF-16 units, or 6 bytes in UTF-8, so the text ends at 900 units and 1800
	// bytes.
	for (int32 Index = 0; Index < 300; ++Index) Long.Append(u"\u00e9\U0001F600");
	EXPECT_EQ(FString(TCHAR_TO_UTF8(*Long)), Long);
	EXPECT_EQ(FString(TCHAR_TO_UTF8(*Long)).Len(), 900);

	// ANSI is Latin-1.
	EXPECT_EQ(std::string(TCHAR_TO_ANSI(u"\u00e9\u0100")), "\xE9?");
	// The way back widens the byte to the code point of the same number. U+0100 above is the first
	// one past that range and turns into '?'.
	EXPECT_EQ(std::u16string(ANSI_TO_TCHAR("\xE9")), u"\u00e9");
	EXPECT_EQ(std::u16string(StringCast<TCHAR>("ok").Get()), u"ok");
}

TEST(FString, StorageAndEditing)
{
	FString Empty;
	EXPECT_TRUE(Empty.IsEmpty());
	// An empty string stores nothing, not even a terminator, yet operator* must still give a
	// readable pointer to a zero character for C-style callers.
	EXPECT_EQ(Empty.GetCharArray().Num(), 0);
	EXPECT_NE(*Empty, nullptr);
	EXPECT_EQ(**Empty, 0);

	FString Text(TEXT("Hello"));
	EXPECT_EQ(Text.GetCharArray().Num(), 6); // with the terminator
	Text += TEXT(", ");
	Text += FString(TEXT("World"));
	Text.AppendChar('!');
	// operator== ignores case, whereas Equals() respects it unless told otherwise. The next two
	// lines pin down that difference.
	EXPECT_EQ(Text, TEXT("hello, world!"));
	EXPECT_FALSE(Text.Equals(TEXT("hello, world!")));
	EXPECT_TRUE(Text.Equals(TEXT("hello, world!"), ESearchCase::IgnoreCase));

	Text.InsertAt(5, TEXT(" there"));
	EXPECT_EQ(Utf8(Text), "Hello there, World!");
	// Takes out the six characters that were just inserted, space included.
	Text.RemoveAt(5, 6);
	EXPECT_EQ(Utf8(Text), "Hello, World!");
	// A count beyond the end is cut to what is there, here 13 characters.
	Text.RemoveAt(0, 100);
	EXPECT_TRUE(Text.IsEmpty());

	// Feeding a string its own characters must not read memory that growing freed.
	FString Self(TEXT("abcdef"));
	// The source pointer lies inside the buffer that is being replaced.
	Self = *Self + 3;
	EXPECT_EQ(Utf8(Self), "def");
	// Doubling three characters four times gives 3 * 16 = 48. Each round appends the string's own
	// buffer while that buffer may have to grow.
	for (int32 Round = 0; Round < 4; ++Round) Self += Self;
	EXPECT_EQ(Self.Len(), 48);
	EXPECT_EQ(Utf8(Self.Right(6)), "defdef");
	Self = TEXT("ab");
	// The inserted text is the original "ab", placed between its own 'a' and 'b'.
	Self.InsertAt(1, Self);
	EXPECT_EQ(Utf8(Self), "aabb");
	Self /= *Self;
	EXPECT_EQ(Utf8(Self), "aabb/aabb");

	// Joining leaves exactly one separator whether neither side or both sides bring one, and an
	// empty left side adds none, so "Logs" does not become an absolute path.
	EXPECT_EQ(Utf8(FString(TEXT("Saved")) / TEXT("Logs")), "Saved/Logs");
	EXPECT_EQ(Utf8(FString(TEXT("Saved/")) / TEXT("/Logs")), "Saved/Logs");
	EXPECT_EQ(Utf8(FString() / TEXT("Logs")), "Logs");

	EXPECT_EQ(Utf8(FString::ChrN(3, 'x') + FString::Chr('y')), "xxxy");
	EXPECT_EQ(Utf8(FString(TEXT("ab")).LeftPad(4)), "  ab");
	EXPECT_EQ(Utf8(FString(TEXT("ab")).RightPad(4)), "ab  ");
	EXPECT_EQ(Utf8(FString(TEXT("abc")).Reverse()), "cba");
	EXPECT_EQ(Utf8(FString::Join(TArray<FString>{ TEXT("a"), TEXT("b"), TEXT("c") }, TEXT(", "))), "a, b, c");
}

TEST(FString, Slicing)
{
	const FString Text(TEXT("Terrain"));
	struct FCase
	{
		FString Actual;
		const char* Expected;
	};
	// Counts are clamped instead of failing: too large means the whole string, negative means
	// nothing. Mid() clips a range rather than shifting it, so Mid(-2, 4) covers positions -2 to 1
	// and keeps just 0 and 1, "Te". A start past the 7 characters gives an empty string.
	const FCase Cases[] = {
		{ Text.Left(3), "Ter" }, { Text.Left(99), "Terrain" }, { Text.Left(-1), "" },
		{ Text.Right(4), "rain" }, { Text.Right(99), "Terrain" },
		{ Text.LeftChop(4), "Ter" }, { Text.LeftChop(99), "" },
		{ Text.RightChop(3), "rain" }, { Text.RightChop(99), "" },
		{ Text.Mid(2, 3), "rra" }, { Text.Mid(4), "ain" }, { Text.Mid(-2, 4), "Te" }, { Text.Mid(9, 2), "" },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(Case.Actual), Case.Expected);
	}
	FString Inline(Text);
	// The steps build on each other: "Terrain" becomes "erra", then "rra", then "rr".
	Inline.MidInline(1, 4);
	Inline.RightChopInline(1);
	Inline.LeftInline(2);
	EXPECT_EQ(Utf8(Inline), "rr");
}

TEST(FString, SearchingAndReplacing)
{
	const FString Path(TEXT("/Game/Maps/Island.Island"));
	// The two "Island" matches start at 11 and 18 in a path of 24 characters. Find() ignores case
	// by default.
	EXPECT_EQ(Path.Find(TEXT("island")), 11);
	EXPECT_EQ(Path.Find(TEXT("island"), ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_EQ(Path.Find(TEXT("Island"), ESearchCase::CaseSensitive, ESearchDir::FromEnd), 18);
	// Searching backwards, the start position is where a match must end at the latest. The one at
	// 18 ends at 24, past 23, so the result is 11.
	EXPECT_EQ(Path.Find(TEXT("Island"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 23), 11);
	// Searching forwards, it is the first position where a match may begin, so 12 skips the one at
	// 11.
	EXPECT_EQ(Path.Find(TEXT("Island"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 12), 18);
	EXPECT_EQ(Path.Find(TEXT("/")), 0);
	EXPECT_TRUE(Path.Contains(TEXT("MAPS")));
	EXPECT_FALSE(Path.Contains(TEXT("MAPS"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Path.StartsWith(TEXT("/game")));
	EXPECT_FALSE(Path.StartsWith(TEXT("/game"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Path.EndsWith(TEXT(".island")));
	// An empty suffix does not count as a match.
	EXPECT_FALSE(Path.EndsWith(TEXT("")));

	int32 Index = 0;
	EXPECT_TRUE(Path.FindLastChar('/', Index));
	EXPECT_EQ(Index, 10);
	// A failed search overwrites the 10 left by the previous call, so Index cannot be mistaken for
	// a hit.
	EXPECT_FALSE(Path.FindChar('?', Index));
	EXPECT_EQ(Index, INDEX_NONE);

	FString Left, Right;
	EXPECT_TRUE(Path.Split(TEXT("."), &Left, &Right));
	EXPECT_EQ(Utf8(Left), "/Game/Maps/Island");
	EXPECT_EQ(Utf8(Right), "Island");
	// From the end, the cut is at the last slash, position 10.
	EXPECT_TRUE(Path.Split(TEXT("/"), &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_EQ(Utf8(Right), "Island.Island");
	FString Untouched(TEXT("keep"));
	// Unlike FindChar(), a failed Split() leaves its output alone.
	EXPECT_FALSE(Path.Split(TEXT("?"), &Untouched, nullptr));
	EXPECT_EQ(Utf8(Untouched), "keep");

	FString Name(TEXT("PF_Tessary_DesertCanyons"));
	// Prefix and suffix removal ignore case here. The second call finds "DesertCanyons", which no
	// longer starts with the prefix, and reports false.
	EXPECT_TRUE(Name.RemoveFromStart(TEXT("pf_tessary_")));
	EXPECT_FALSE(Name.RemoveFromStart(TEXT("PF_")));
	EXPECT_TRUE(Name.RemoveFromEnd(TEXT("Canyons")));
	EXPECT_EQ(Utf8(Name), "Desert");

	FString Text(TEXT("aXbxc"));
	// Returns the number of replacements. The default search ignores case, so both 'X' and 'x'
	// count.
	EXPECT_EQ(Text.ReplaceInline(TEXT("x"), TEXT("--")), 2);
	EXPECT_EQ(Utf8(Text), "a--b--c");
	EXPECT_EQ(Utf8(Text.Replace(TEXT("--"), TEXT(""))), "abc");
	EXPECT_EQ(Utf8(FString(TEXT("aaa")).Replace(TEXT("aa"), TEXT("a"))), "aa"); // no rescanning of output
	EXPECT_EQ(Utf8(FString(TEXT("aXbx")).Replace(TEXT("x"), TEXT("y"), ESearchCase::CaseSensitive)), "aXby");
}

TEST(FString, ParseIntoArray)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bCullEmpty;
		std::vector<std::string> Expected;
	};
	// Without culling, n delimiters give n + 1 parts: ",a," has two and yields three. Empty text
	// is the exception and yields no parts rather than one empty part.
	const FCase Cases[] = {
		{ TEXT("a,b,,c"), true, { "a", "b", "c" } },
		{ TEXT("a,b,,c"), false, { "a", "b", "", "c" } },
		{ TEXT(",a,"), false, { "", "a", "" } },
		{ TEXT(""), false, {} },
		{ TEXT(",,"), true, {} },
	};
	for (const FCase& Case : Cases)
	{
		TArray<FString> Parts;
		FString(Case.Text).ParseIntoArray(Parts, TEXT(","), Case.bCullEmpty);
		// Copied into standard strings so that the comparison is exact in case and failures print
		// readable text.
		std::vector<std::string> Actual;
		for (const FString& Part : Parts) Actual.push_back(Utf8(Part));
		EXPECT_EQ(Actual, Case.Expected) << Utf8(Case.Text);
	}
	TArray<FString> Lines;
	// "\r\n", "\n" and "\r" all end a line, and the blank line between "two" and "three" is
	// dropped, which leaves 3.
	EXPECT_EQ(FString(TEXT("one\r\ntwo\n\nthree\r")).ParseIntoArrayLines(Lines), 3);
	EXPECT_EQ(Utf8(Lines[1]), "two");
	TArray<FString> Words;
	// The extra delimiter adds to whitespace instead of replacing it, and runs of delimiters leave
	// no empty words: a, b, c, d.
	EXPECT_EQ(FString(TEXT(" a\tb  c;d ")).ParseIntoArrayWS(Words, TEXT(";")), 4);
	EXPECT_EQ(Utf8(Words[3]), "d");
}

TEST(FString, TrimCaseAndCompare)
{
	EXPECT_EQ(Utf8(FString(TEXT(" \t x y \r\n")).TrimStartAndEnd()), "x y");
	EXPECT_EQ(Utf8(FString(TEXT("  x ")).TrimStart()), "x ");
	EXPECT_EQ(Utf8(FString(TEXT("  x ")).TrimEnd()), "  x");
	EXPECT_TRUE(FString(TEXT(" \t")).TrimStartAndEnd().IsEmpty());

	// Latin-1 letters have case; other scripts are left alone.
	EXPECT_EQ(FString(u"Äbc\u00ff\u0101").ToUpper(), FString(u"ÄBC\u00ff\u0101"));
	EXPECT_TRUE(FString(u"ÉTÉ").Equals(FString(u"été"), ESearchCase::IgnoreCase));
	EXPECT_EQ(Utf8(FString(TEXT("MiXed")).ToLower()), "mixed");

	// operator< ignores case like ==, so sorting puts "apple" first. Compare() defaults to
	// case-sensitive and gives the opposite order two lines down.
	EXPECT_TRUE(FString(TEXT("apple")) < FString(TEXT("Banana")));
	EXPECT_LT(FString(TEXT("apple")).Compare(FString(TEXT("Banana")), ESearchCase::IgnoreCase), 0);
	EXPECT_GT(FString(TEXT("apple")).Compare(FString(TEXT("Banana"))), 0); // 'a' > 'B' by code unit
	// Strings that compare equal must hash equal, or a hashed container would miss a key that
	// differs only in case.
	EXPECT_EQ(GetTypeHash(FString(TEXT("Tree"))), GetTypeHash(FString(TEXT("TREE"))));
	// A hash may collide in general; this relies on these two words having different values.
	EXPECT_NE(GetTypeHash(FString(TEXT("Tree"))), GetTypeHash(FString(TEXT("Trees"))));
	EXPECT_TRUE(FString(TEXT("abc")) != TEXT("abd"));
	EXPECT_TRUE(TEXT("ABC") == FString(TEXT("abc")));
}

TEST(FString, QuotesAndEscapes)
{
	bool bRemoved = false;
	EXPECT_EQ(Utf8(FString(TEXT("\"a b\"")).TrimQuotes(&bRemoved)), "a b");
	EXPECT_TRUE(bRemoved);
	// The flag is written on every call, so the true from the call before does not linger.
	EXPECT_EQ(Utf8(FString(TEXT("plain")).TrimQuotes(&bRemoved)), "plain");
	EXPECT_FALSE(bRemoved);
	// A lone quote is removed too, although it has no partner.
	EXPECT_EQ(Utf8(FString(TEXT("\"")).TrimQuotes()), "");

	const FString Raw(TEXT("say \"hi\"\tC:\\dir\nit's"));
	// Quotes, tab, backslash, newline and apostrophe each become a two-character escape. The round
	// trip is compared with Equals(), so case has to match as well.
	const FString Escaped = Raw.ReplaceCharWithEscapedChar();
	EXPECT_EQ(Utf8(Escaped), "say \\\"hi\\\"\\tC:\\\\dir\\nit\\'s");
	EXPECT_TRUE(Escaped.ReplaceEscapedCharWithChar().Equals(Raw));
	// An escape of something else, and a trailing backslash, stay as they are.
	EXPECT_EQ(Utf8(FString(TEXT("a\\qb\\")).ReplaceEscapedCharWithChar()), "a\\qb\\");
	// "\\n" is an escaped backslash followed by 'n', not a newline.
	EXPECT_EQ(Utf8(FString(TEXT("\\\\n")).ReplaceEscapedCharWithChar()), "\\n");
	// A list limits escaping to the characters in it, so the newline stays raw.
	const TArray<TCHAR> OnlyQuotes{ TCHAR('"') };
	EXPECT_EQ(Utf8(FString(TEXT("\"\n")).ReplaceCharWithEscapedChar(&OnlyQuotes)), "\\\"\n");
}

TEST(FString, PrintfMatchesC)
{
	// Expected comes from CPrintf() where C defines the result for the same arguments. It is a
	// literal where FString::Printf goes its own way, such as with UTF-16 strings, missing
	// arguments or a type that does not fit the specifier.
	struct FCase
	{
		FString Actual;
		std::string Expected;
	};
	// Some rows depend on narrowing or rounding. %hhd keeps the low 8 bits of 300, which is 44,
	// and %hu the low 16 of 70000, which is 4464. 1234.5 is an exact tie and goes to the even
	// 1234. uint32(-5) wraps to 4294967291. With %d, 2.9 is cut to 2, and %s accepts the integer 5
	// and prints its digits.
	const FCase Cases[] = {
		{ FString::Printf(TEXT("%d|%i|%5d|%-5d|%05d|%+d|% d"), 42, -7, 42, 42, -42, 3, 3), CPrintf("%d|%i|%5d|%-5d|%05d|%+d|% d", 42, -7, 42, 42, -42, 3, 3) },
		{ FString::Printf(TEXT("%u %x %X %#x %o %08X"), 3000000000u, 255, 255, 255, 8, 0xBEEFu), CPrintf("%u %x %X %#x %o %08X", 3000000000u, 255, 255, 255, 8, 0xBEEFu) },
		{ FString::Printf(TEXT("%x %u"), -1, -1), CPrintf("%x %u", -1, -1) },
		{ FString::Printf(TEXT("%lld %llu %llx"), std::numeric_limits<int64>::min(), std::numeric_limits<uint64>::max(), int64(-2)),
		  CPrintf("%lld %llu %llx", (long long)std::numeric_limits<int64>::min(), (unsigned long long)std::numeric_limits<uint64>::max(), (long long)-2) },
		{ FString::Printf(TEXT("%hhd %hu"), 300, 70000), CPrintf("%hhd %hu", 300, 70000) },
		{ FString::Printf(TEXT("%f|%.2f|%.0f|%5.1f|%-8.3f|%+.1f"), 3.14159, 2.005, 2.5, 9.96, 1.0, 0.05),
		  CPrintf("%f|%.2f|%.0f|%5.1f|%-8.3f|%+.1f", 3.14159, 2.005, 2.5, 9.96, 1.0, 0.05) },
		{ FString::Printf(TEXT("%e %E %g %g %g %.3g"), 12345.678, 0.00012, 1e-5, 123456789.0, 0.5, 3.14159f),
		  CPrintf("%e %E %g %g %g %.3g", 12345.678, 0.00012, 1e-5, 123456789.0, 0.5, double(3.14159f)) },
		{ FString::Printf(TEXT("%f %f %.1f"), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::quiet_NaN(), -0.04),
		  CPrintf("%f %f %.1f", std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::quiet_NaN(), -0.04) },
		{ FString::Printf(TEXT("%.0f m above the sea   %s"), 1234.5f, TEXT("12 chunks")), "1234 m above the sea   12 chunks" },
		{ FString::Printf(TEXT("[%s|%10s|%-6s|%.3s|%c%c]"), TEXT("a"), TEXT("right"), TEXT("left"), TEXT("truncate"), TCHAR('o'), 'k'),
		  "[a|     right|left  |tru|ok]" },
		{ FString::Printf(TEXT("%*d|%-*d|%.*f"), 4, 7, 3, 1, 2, 3.14159), CPrintf("%*d|%-*d|%.*f", 4, 7, 3, 1, 2, 3.14159) },
		{ FString::Printf(TEXT("100%% %s"), "utf8 \xC3\xA9"), "100% utf8 \xC3\xA9" },
		{ FString::Printf(TEXT("TessaryScatter_S%u_R%d_X%d_Y%d"), uint32(-5), 2, -3, 4), "TessaryScatter_S4294967291_R2_X-3_Y4" },
		{ FString::Printf(TEXT("g%02d_preset_%s"), 3, *FString(TEXT("Temperate"))), "g03_preset_Temperate" },
		{ FString::Printf(TEXT("%s"), static_cast<const TCHAR*>(nullptr)), "(null)" },
		{ FString::Printf(TEXT("%d %d"), 1), "1 " },            // a missing argument prints nothing
		{ FString::Printf(TEXT("%d %s"), 2.9, 5), "2 5" },      // each argument is read by its own type
		{ FString::Printf(TEXT("%d %d"), true, int8(-3)), "1 -3" },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(Case.Actual), Case.Expected);
	}
	// Output longer than the formatter's stack buffer.
	EXPECT_EQ(FString::Printf(TEXT("%300d"), 1).Len(), 300);
	// %c takes a whole code point; this one needs two UTF-16 units in the string and four bytes in
	// UTF-8.
	EXPECT_EQ(Utf8(FString::Printf(TEXT("%c"), 0x1F600)), "\xF0\x9F\x98\x80");
	EXPECT_EQ(Utf8(FString::Printf(TEXT("%s"), u"\u00e9\U0001F600")), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(FString, NumbersToText)
{
	struct FCase
	{
		FString Actual;
		const char* Expected;
	};
	// SanitizeFloat() drops trailing zeros but keeps at least as many decimals as its second
	// argument asks for, one by default: 1.0 stays "1.0", 100 with 0 gives "100", and 2.25 with 4
	// gives "2.2500". A value that rounds to zero loses its minus sign. The smallest int32 is
	// written as -2147483647 - 1 because 2147483648 alone does not fit an int.
	const FCase Cases[] = {
		{ FString::SanitizeFloat(1.0), "1.0" },
		{ FString::SanitizeFloat(1.5), "1.5" },
		{ FString::SanitizeFloat(100.0, 0), "100" },
		{ FString::SanitizeFloat(0.1f), "0.1" },
		{ FString::SanitizeFloat(-0.0), "0.0" },
		{ FString::SanitizeFloat(-0.0000001), "0.0" },
		{ FString::SanitizeFloat(2.25, 4), "2.2500" },
		{ FString::SanitizeFloat(-12.125), "-12.125" },
		{ FString::SanitizeFloat(std::numeric_limits<double>::infinity()), "inf" },
		{ FString::FromInt(-2147483647 - 1), "-2147483648" },
		{ LexToString(int64(-9000000000)), "-9000000000" },
		{ LexToString(uint8(255)), "255" },
		{ LexToString(true), "true" },
		{ LexToString(0.5f), "0.500000" },
		{ LexToSanitizedString(0.5f), "0.5" },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Utf8(Case.Actual), Case.Expected);
	}
}

TEST(FString, TextToNumbers)
{
	// Lenient readers: leading space and sign, stop at garbage, saturate on overflow.
	EXPECT_EQ(FCString::Atoi(TEXT("  +42xyz")), 42);
	// Without digits the result is 0, so callers cannot tell this from a real zero.
	EXPECT_EQ(FCString::Atoi(TEXT("-")), 0);
	EXPECT_EQ(FCString::Atoi(TEXT("abc")), 0);
	EXPECT_EQ(FCString::Atoi(TEXT("99999999999")), std::numeric_limits<int32>::max());
	EXPECT_EQ(FCString::Atoi(TEXT("-99999999999")), std::numeric_limits<int32>::min());
	EXPECT_EQ(FCString::Atoi64(TEXT("-9223372036854775808")), std::numeric_limits<int64>::min());
	EXPECT_EQ(FCString::Atoi64(TEXT("99999999999999999999999")), std::numeric_limits<int64>::max());
	// Base 0 takes the base from the prefix: 0x1F is 16 + 15 = 31, and the leading 0 of 017 means
	// octal, 8 + 7 = 15.
	EXPECT_EQ(FCString::Strtoi(TEXT("0x1F"), nullptr, 0), 31);
	EXPECT_EQ(FCString::Strtoi(TEXT("ff"), nullptr, 16), 255);
	EXPECT_EQ(FCString::Strtoi(TEXT("017"), nullptr, 0), 15);
	TCHAR* End = nullptr;
	const TCHAR* Source = TEXT("12 rest");
	EXPECT_EQ(FCString::Strtoi(Source, &End, 10), 12);
	// End is left on the first character not used, the space after "12".
	EXPECT_EQ(End, Source + 2);
	// The exponent is read before 'm' stops the scan: 1.5 * 100.
	EXPECT_FLOAT_EQ(FCString::Atof(TEXT(" 1.5e2m")), 150.0f);
	// Floating-point overflow goes to infinity with the sign kept, and underflow goes to zero.
	EXPECT_EQ(FCString::Atof(TEXT("1e999")), std::numeric_limits<float>::infinity());
	EXPECT_EQ(FCString::Atod(TEXT("-1e999")), -std::numeric_limits<double>::infinity());
	EXPECT_EQ(FCString::Atod(TEXT("1e-999")), 0.0);
	// Compared exactly, so the parser has to round correctly to the nearest double.
	EXPECT_EQ(FCString::Atod(TEXT("0.000000000000000000001")), 1e-21);
	EXPECT_EQ(FCString::Atof(TEXT("--1")), 0.0f);
	EXPECT_EQ(FCString::Atod(TEXT(".25")), 0.25);

	// Strict readers: the whole text must be one number of the type.
	struct FIntCase
	{
		const TCHAR* Text;
		bool bValid;
		int32 Value;
	};
	// Outer spaces and one sign are accepted. A fraction, hex prefix, inner space or trailing text
	// fails, and a value one past either limit is refused where Atoi() would saturate.
	const FIntCase IntCases[] = {
		{ TEXT("42"), true, 42 }, { TEXT(" -17 "), true, -17 }, { TEXT("+5"), true, 5 },
		{ TEXT("2147483647"), true, 2147483647 }, { TEXT("-2147483648"), true, -2147483647 - 1 },
		{ TEXT("2147483648"), false, 0 }, { TEXT("-2147483649"), false, 0 },
		{ TEXT("1.5"), false, 0 }, { TEXT("12abc"), false, 0 }, { TEXT(""), false, 0 }, { TEXT("-"), false, 0 },
		{ TEXT("1 2"), false, 0 }, { TEXT("0x10"), false, 0 },
	};
	for (const FIntCase& Case : IntCases)
	{
		int32 Value = 0;
		EXPECT_EQ(LexTryParseString(Value, Case.Text), Case.bValid) << Utf8(Case.Text);
		// Value is checked on success alone, so the test promises nothing about it after a
		// failure.
		if (Case.bValid)
		{
			EXPECT_EQ(Value, Case.Value);
		}
	}
	uint8 Byte = 0;
	EXPECT_TRUE(LexTryParseString(Byte, TEXT("255")));
	EXPECT_FALSE(LexTryParseString(Byte, TEXT("256")));
	// A negative number is refused for an unsigned type instead of wrapping to 255.
	EXPECT_FALSE(LexTryParseString(Byte, TEXT("-1")));
	uint64 Big = 0;
	EXPECT_TRUE(LexTryParseString(Big, TEXT("18446744073709551615")));
	EXPECT_EQ(Big, std::numeric_limits<uint64>::max());
	EXPECT_FALSE(LexTryParseString(Big, TEXT("18446744073709551616")));

	float Float = 0;
	EXPECT_TRUE(LexTryParseString(Float, TEXT(" -2.5e1 ")));
	EXPECT_EQ(Float, -25.0f);
	EXPECT_FALSE(LexTryParseString(Float, TEXT("2.5f")));
	EXPECT_FALSE(LexTryParseString(Float, TEXT("")));
	bool bValue = false;
	// && runs the parse first, so bValue is read after it has been written.
	EXPECT_TRUE(LexTryParseString(bValue, TEXT("True")) && bValue);
	EXPECT_TRUE(LexTryParseString(bValue, TEXT("off")) && !bValue);
	EXPECT_FALSE(LexTryParseString(bValue, TEXT("maybe")));

	int32 Lenient = 0;
	// LexFromString() is the lenient counterpart: it stops at the first foreign character and
	// clamps to the type, so 300 becomes 255 in a uint8.
	LexFromString(Lenient, TEXT("7 apples"));
	EXPECT_EQ(Lenient, 7);
	uint8 Clamped = 0;
	LexFromString(Clamped, TEXT("300"));
	EXPECT_EQ(Clamped, 255);

	struct FNumericCase
	{
		const TCHAR* Text;
		bool bNumeric;
	};
	// Numeric here means an optional sign, digits and at most one point, with at least one digit.
	// Exponents and leading spaces are refused although the float parser above accepts them.
	const FNumericCase NumericCases[] = {
		{ TEXT("12"), true }, { TEXT("-1.5"), true }, { TEXT("+.5"), true }, { TEXT("1."), true },
		{ TEXT(""), false }, { TEXT("-"), false }, { TEXT("."), false }, { TEXT("1.2.3"), false }, { TEXT("1e5"), false }, { TEXT(" 1"), false },
	};
	for (const FNumericCase& Case : NumericCases)
	{
		EXPECT_EQ(FString(Case.Text).IsNumeric(), Case.bNumeric) << Utf8(Case.Text);
	}
}

TEST(FCString, FindAndCompare)
{
	EXPECT_EQ(FCString::Strlen(TEXT("abc")), 3);
	EXPECT_LT(FCString::Strcmp(TEXT("a"), TEXT("b")), 0);
	EXPECT_EQ(FCString::Stricmp(TEXT("ABC"), TEXT("abc")), 0);
	// Only the first three characters count, so the differing fourth is ignored.
	EXPECT_EQ(FCString::Strnicmp(TEXT("ABCx"), TEXT("abcy"), 3), 0);
	EXPECT_NE(FCString::Strncmp(TEXT("ABCx"), TEXT("abcy"), 3), 0);
	// The option name occurs at 4 inside "MaxResX", at 13 inside the quotes and at 22 in lower
	// case, so each search below can be told apart by its offset.
	const TCHAR* Line = TEXT("-MaxResX=5 \"-ResX=9\" -resx=7");
	EXPECT_EQ(FCString::Strstr(Line, TEXT("ResX=")), Line + 4);
	EXPECT_EQ(FCString::Stristr(Line, TEXT("resx=")), Line + 4);
	// Word starts only, and quoted text skipped on request.
	EXPECT_EQ(FCString::Strifind(Line, TEXT("resx="), true), Line + 22);
	// Offset 4 is passed over because a letter comes before it; 13 follows a dash and counts as a
	// word start.
	EXPECT_EQ(FCString::Strifind(Line, TEXT("resx=")), Line + 13);
	// Case-sensitive, so "ResX" at 13 does not match.
	EXPECT_EQ(FCString::Strfind(Line, TEXT("resx=")), Line + 22);
	EXPECT_TRUE(FChar::IsWhitespace(0xA0));
	// The capital form of this letter is outside Latin-1, so ToUpper() returns it unchanged. The
	// multiplication sign below sits among the Latin-1 letters without being one.
	EXPECT_TRUE(FChar::IsAlpha(u'ß') && FChar::IsLower(u'ß') && FChar::ToUpper(u'ß') == u'ß');
	EXPECT_FALSE(FChar::IsAlpha(u'×'));
	EXPECT_TRUE(FChar::IsHexDigit('F') && !FChar::IsHexDigit('g'));
	// Besides words, a non-zero number counts as true.
	EXPECT_TRUE(FCString::ToBool(TEXT("Yes")) && FCString::ToBool(TEXT("2")) && !FCString::ToBool(TEXT("off")));
}
