/*
 * Holds one image as PNG bytes, raw pixels or both, and converts between the two on demand through
 * PngCodec. SetCompressed and SetRaw clear the object before they check their input, so a refused
 * call leaves it empty. GetRaw copies the stored pixels when layout and depth match; otherwise it
 * decodes the PNG, which GetCompressed encodes from the pixels first if there is none yet.
 */
#include "PngImageWrapper.h"

#include "PngCodec.h"

bool FPngImageWrapper::HasPngSignature(const void* Data, int64 Size)
{
	static constexpr uint8 Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	return Data && Size >= 8 && memcmp(Data, Signature, 8) == 0;
}

void FPngImageWrapper::Reset()
{
	CompressedData.Reset();
	RawData.Reset();
	Width = Height = BitDepth = 0;
	Format = ERGBFormat::Invalid;
}

bool FPngImageWrapper::SetCompressed(const void* InCompressedData, int64 InCompressedSize)
{
	Reset();
	PngCodec::FHeader Header;
	if (!HasPngSignature(InCompressedData, InCompressedSize) || InCompressedSize > MAX_int32
		|| !PngCodec::ReadHeader(static_cast<const uint8*>(InCompressedData), InCompressedSize, Header))
	{
		return false;
	}
	CompressedData.Append(static_cast<const uint8*>(InCompressedData), static_cast<int32>(InCompressedSize));
	Width = Header.Width;
	Height = Header.Height;
	BitDepth = Header.BitDepth;
	Format = Header.Format;
	return true;
}

bool FPngImageWrapper::SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight, const ERGBFormat InFormat, const int32 InBitDepth)
{
	Reset();
	const int64 PixelBytes = PngCodec::BytesPerPixel(InFormat, InBitDepth);
	// The byte count must match exactly: 3x2 BGRA at 8 bits is 4 * 3 * 2 = 24 bytes. The upper
	// limit keeps the cast to the array's 32-bit count from losing bits.
	if (!InRawData || PixelBytes == 0 || InWidth <= 0 || InHeight <= 0 || InRawSize != PixelBytes * InWidth * InHeight || InRawSize > MAX_int32)
	{
		return false;
	}
	RawData.Append(static_cast<const uint8*>(InRawData), static_cast<int32>(InRawSize));
	Width = InWidth;
	Height = InHeight;
	BitDepth = InBitDepth;
	Format = InFormat;
	return true;
}

const TArray<uint8>& FPngImageWrapper::GetCompressed(int32 Quality)
{
	// A successful encode is kept, so later calls return the same bytes. After SetCompressed the
	// caller's own PNG comes back unchanged.
	if (CompressedData.Num() == 0 && RawData.Num() > 0)
	{
		PngCodec::Encode(RawData.GetData(), Width, Height, Format, BitDepth, CompressedData);
	}
	return CompressedData;
}

bool FPngImageWrapper::GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData)
{
	if (RawData.Num() > 0 && InFormat == Format && InBitDepth == BitDepth)
	{
		OutRawData = RawData;
		return true;
	}
	// Any other layout goes through the codec, so conversions behave exactly as for a file.
	const TArray<uint8>& Png = GetCompressed();
	return Png.Num() > 0 && PngCodec::Decode(Png.GetData(), Png.Num(), InFormat, InBitDepth, OutRawData);
}
