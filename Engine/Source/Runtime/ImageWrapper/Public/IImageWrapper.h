#pragma once

#include "CoreMinimal.h"

enum class EImageFormat : int8
{
	Invalid = -1,
	PNG,
};

/** Channel layout of raw pixel data. 16-bit samples are in native (little-endian) byte order. */
enum class ERGBFormat : int8
{
	Invalid = -1,
	RGBA,
	BGRA,
	Gray,
};

/** Converts between raw pixels and one compressed image format. */
class IImageWrapper
{
public:
	virtual ~IImageWrapper() = default;

	/** Takes compressed file data; false when its header is not a valid image of this format. */
	virtual bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) = 0;

	/** Takes raw pixels: Width x Height samples of the layout and bit depth given, rows tightly packed. */
	virtual bool SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight, const ERGBFormat InFormat, const int32 InBitDepth) = 0;

	/** The compressed image of the raw data last set (empty when encoding failed). */
	virtual const TArray<uint8>& GetCompressed(int32 Quality = 0) = 0;

	/** Decodes into the layout and bit depth asked for; false for corrupt or truncated data. */
	virtual bool GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData) = 0;

	virtual int32 GetWidth() const = 0;
	virtual int32 GetHeight() const = 0;
	virtual int32 GetBitDepth() const = 0;
	virtual ERGBFormat GetFormat() const = 0;
};
