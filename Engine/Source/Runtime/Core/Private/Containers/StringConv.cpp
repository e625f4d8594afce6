/*
 * Converts strings between UTF-16 and UTF-8 or Latin-1. Each Convert returns the number of output
 * units and, when Dest is null, only counts, so a caller can measure first, allocate, and convert
 * in a second call. Dest is not bounds-checked and no terminator is added. The UTF-8 directions go
 * through whole code points, and malformed input becomes U+FFFD instead of stopping the
 * conversion.
 */
#include "Containers/StringConv.h"

namespace
{
constexpr uint32 ReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(uint32 Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
bool IsLowSurrogate(uint32 Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; }

// Appends one code point; with Dest null it only counts.
int32 WriteUTF8(uint32 CodePoint, ANSICHAR* Dest)
{
	uint8 Bytes[4];
	int32 Count = 0;
	if (CodePoint < 0x80)
	{
		Bytes[Count++] = uint8(CodePoint);
	}
	else if (CodePoint < 0x800)
	{
		// The lead byte carries the high bits and each following byte six more: U+00E9 gives 0xC3
		// 0xA9.
		Bytes[Count++] = uint8(0xC0 | (CodePoint >> 6));
		Bytes[Count++] = uint8(0x80 | (CodePoint & 0x3F));
	}
	else if (CodePoint < 0x10000)
	{
		Bytes[Count++] = uint8(0xE0 | (CodePoint >> 12));
		Bytes[Count++] = uint8(0x80 | ((CodePoint >> 6) & 0x3F));
		Bytes[Count++] = uint8(0x80 | (CodePoint & 0x3F));
	}
	else
	{
		Bytes[Count++] = uint8(0xF0 | (CodePoint >> 18));
		Bytes[Count++] = uint8(0x80 | ((CodePoint >> 12) & 0x3F));
		Bytes[Count++] = uint8(0x80 | ((CodePoint >> 6) & 0x3F));
		Bytes[Count++] = uint8(0x80 | (CodePoint & 0x3F));
	}
	for (int32 Index = 0; Dest && Index < Count; ++Index)
	{
		Dest[Index] = ANSICHAR(Bytes[Index]);
	}
	return Count;
}

// With Dest null it only counts. Code points above 0xFFFF become a surrogate pair: U+1F600 less
// 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
int32 WriteUTF16(uint32 CodePoint, TCHAR* Dest)
{
	if (CodePoint < 0x10000)
	{
		if (Dest) Dest[0] = TCHAR(CodePoint);
		return 1;
	}
	if (Dest)
	{
		Dest[0] = TCHAR(0xD800 + ((CodePoint - 0x10000) >> 10));
		Dest[1] = TCHAR(0xDC00 + ((CodePoint - 0x10000) & 0x3FF));
	}
	return 2;
}

// Decodes one UTF-8 sequence at Src[0..Remaining). A malformed sequence yields U+FFFD and consumes its longest
// valid-looking prefix (at least one byte), so the bytes after it are decoded afresh.
uint32 ReadUTF8(const uint8* Src, int32 Remaining, int32& Consumed)
{
	const uint8 Lead = Src[0];
	Consumed = 1;
	if (Lead < 0x80) return Lead;

	int32 Length = 0;
	uint32 CodePoint = 0;
	// Some lead bytes narrow the range of the second byte; later bytes always use 0x80 to 0xBF.
	uint8 SecondMin = 0x80, SecondMax = 0xBF;
	if (Lead >= 0xC2 && Lead <= 0xDF) { Length = 2; CodePoint = Lead & 0x1F; }
	else if (Lead >= 0xE0 && Lead <= 0xEF)
	{
		Length = 3;
		CodePoint = Lead & 0x0F;
		if (Lead == 0xE0) SecondMin = 0xA0;      // overlong
		else if (Lead == 0xED) SecondMax = 0x9F; // surrogates
	}
	else if (Lead >= 0xF0 && Lead <= 0xF4)
	{
		Length = 4;
		CodePoint = Lead & 0x07;
		if (Lead == 0xF0) SecondMin = 0x90;      // overlong
		else if (Lead == 0xF4) SecondMax = 0x8F; // beyond U+10FFFF
	}
	else
	{
		// Reached by stray continuation bytes, by 0xC0 and 0xC1, which could only start overlong
		// forms, and by leads above 0xF4.
		return ReplacementCharacter;
	}

	for (int32 Index = 1; Index < Length; ++Index)
	{
		const uint8 Min = Index == 1 ? SecondMin : 0x80;
		const uint8 Max = Index == 1 ? SecondMax : 0xBF;
		// The length test comes first so that a sequence cut off at the end is not read past. In
		// E2 82 41 the third byte fails, two bytes are consumed, and 41 is then decoded as 'A'.
		if (Index >= Remaining || Src[Index] < Min || Src[Index] > Max)
		{
			Consumed = Index;
			return ReplacementCharacter;
		}
		CodePoint = (CodePoint << 6) | (Src[Index] & 0x3F);
	}
	Consumed = Length;
	return CodePoint;
}
} // namespace

int32 StringConv::FUTF16ToUTF8::Convert(const TCHAR* Src, int32 SrcLen, ANSICHAR* Dest)
{
	int32 Written = 0;
	for (int32 Index = 0; Index < SrcLen; ++Index)
	{
		uint32 CodePoint = Src[Index];
		if (IsHighSurrogate(CodePoint) && Index + 1 < SrcLen && IsLowSurrogate(Src[Index + 1]))
		{
			// Reverses the split: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200, or U+1F600.
			CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (uint32(Src[Index + 1]) - 0xDC00);
			++Index;
		}
		else if (IsHighSurrogate(CodePoint) || IsLowSurrogate(CodePoint))
		{
			// Half a pair on its own has no valid UTF-8 form.
			CodePoint = ReplacementCharacter;
		}
		Written += WriteUTF8(CodePoint, Dest ? Dest + Written : nullptr);
	}
	return Written;
}

int32 StringConv::FUTF8ToUTF16::Convert(const ANSICHAR* Src, int32 SrcLen, TCHAR* Dest)
{
	const uint8* Bytes = reinterpret_cast<const uint8*>(Src);
	int32 Written = 0;
	for (int32 Index = 0; Index < SrcLen;)
	{
		int32 Consumed = 1;
		const uint32 CodePoint = ReadUTF8(Bytes + Index, SrcLen - Index, Consumed);
		Index += Consumed;
		Written += WriteUTF16(CodePoint, Dest ? Dest + Written : nullptr);
	}
	return Written;
}

int32 StringConv::FUTF16ToLatin1::Convert(const TCHAR* Src, int32 SrcLen, ANSICHAR* Dest)
{
	for (int32 Index = 0; Dest && Index < SrcLen; ++Index)
	{
		// Works per UTF-16 unit, so a surrogate pair becomes two question marks.
		Dest[Index] = Src[Index] <= 0xFF ? ANSICHAR(uint8(Src[Index])) : '?';
	}
	return SrcLen;
}

int32 StringConv::FLatin1ToUTF16::Convert(const ANSICHAR* Src, int32 SrcLen, TCHAR* Dest)
{
	for (int32 Index = 0; Dest && Index < SrcLen; ++Index)
	{
		// The cast to uint8 prevents sign extension where char is signed: 0xE9 must become U+00E9,
		// not U+FFE9.
		Dest[Index] = TCHAR(uint8(Src[Index]));
	}
	return SrcLen;
}
