#pragma once

#include "CoreMinimal.h"
#include "IImageWrapper.h"

/** libpng behind plain functions: every failure, including corrupt or truncated input, returns false. */
namespace PngCodec
{
	struct FHeader
	{
		int32 Width = 0;
		int32 Height = 0;
		int32 BitDepth = 0;
		ERGBFormat Format = ERGBFormat::Invalid;
	};

	/** Bytes per pixel of a raw layout, or 0 for a combination that is not handled. */
	int32 BytesPerPixel(ERGBFormat Format, int32 BitDepth);

	bool ReadHeader(const uint8* Data, int64 Size, FHeader& OutHeader);
	bool Decode(const uint8* Data, int64 Size, ERGBFormat Format, int32 BitDepth, TArray<uint8>& OutRaw);
	bool Encode(const uint8* Raw, int32 Width, int32 Height, ERGBFormat Format, int32 BitDepth, TArray<uint8>& OutPng);
}
