#include "TessaryTerrain.h"

namespace
{
	// "-2147483648" is the longest text that can name an int32.
	constexpr int32 MaxNumericLength = 11;

	bool IsDigit(TCHAR C)
	{
		return C >= TEXT('0') && C <= TEXT('9');
	}

	/** Reads a decimal int32 when the whole text is one, else leaves OutValue alone and returns false. */
	bool ParseSeedNumber(const FString& Text, int32& OutValue)
	{
		const int32 Length = Text.Len();
		if (Length > MaxNumericLength)
		{
			return false;
		}
		const bool bNegative = Length >= 2 && Text[0] == TEXT('-');
		int64 Magnitude = 0;
		for (int32 Index = bNegative ? 1 : 0; Index < Length; ++Index)
		{
			if (!IsDigit(Text[Index]))
			{
				return false;
			}
			Magnitude = Magnitude * 10 + (Text[Index] - TEXT('0'));
		}
		const int64 Value = bNegative ? -Magnitude : Magnitude;
		if (Value < (int64)MIN_int32 || Value > (int64)MAX_int32)
		{
			return false;
		}
		OutValue = (int32)Value;
		return true;
	}

	int32 HashSeedWord(const FString& Text)
	{
		uint32 H = 0x811C9DC5u;
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			const uint32 C = (uint16)Text[Index];
			H = ((H ^ (C & 0xFFu)) * 0x01000193u) ^ (C >> 8);
			H = H * 0x3EE6B34Bu;
		}
		return (int32)H;
	}
}

int32 ATessaryTerrain::SeedFromText(FString Text)
{
	const FString Trimmed = Text.TrimStartAndEnd();
	if (Trimmed.IsEmpty())
	{
		return 0;
	}
	int32 Seed = 0;
	if (ParseSeedNumber(Trimmed, Seed))
	{
		return Seed;
	}
	return HashSeedWord(Trimmed);
}
