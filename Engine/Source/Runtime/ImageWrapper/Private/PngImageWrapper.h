/*
 * Declares the PNG wrapper, which stores an image's compressed bytes, raw pixels or both beside
 * one shared set of dimensions, depth and layout.
 */
#pragma once

#include "IImageWrapper.h"

/** PNG through libpng: 8-bit RGBA/BGRA and 8- or 16-bit greyscale in both directions. */
class FPngImageWrapper final : public IImageWrapper
{
public:
	static bool HasPngSignature(const void* Data, int64 Size);

	virtual bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) override;
	virtual bool SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight, const ERGBFormat InFormat, const int32 InBitDepth) override;
	/* The reference is to the member array, so the next SetCompressed or SetRaw changes what it
	   shows. */
	virtual const TArray<uint8>& GetCompressed(int32 Quality = 0) override;
	virtual bool GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData) override;

	virtual int32 GetWidth() const override { return Width; }
	virtual int32 GetHeight() const override { return Height; }
	virtual int32 GetBitDepth() const override { return BitDepth; }
	virtual ERGBFormat GetFormat() const override { return Format; }

private:
	void Reset();

	TArray<uint8> CompressedData;
	/* Filled by SetRaw alone: pixels that GetRaw decodes go to the caller, so each such call
	   decodes again. */
	TArray<uint8> RawData;
	int32 Width = 0;
	int32 Height = 0;
	int32 BitDepth = 0;
	ERGBFormat Format = ERGBFormat::Invalid;
};
