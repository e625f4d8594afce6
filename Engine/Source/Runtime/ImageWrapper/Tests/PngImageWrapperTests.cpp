/*
 * Checks the PNG wrapper through the public module interface: round trips, channel and byte order,
 * conversion between layouts, and refusal of bad input. A writer wrapper encodes small known
 * images and a separate reader wrapper decodes them, so nothing but the PNG bytes passes between
 * the two. The last test damages a good PNG in several ways and checks at which of the two steps,
 * SetCompressed or GetRaw, each kind of damage is noticed.
 */
#include "IImageWrapperModule.h"

#include <gtest/gtest.h>

namespace
{
	TSharedPtr<IImageWrapper> NewPng()
	{
		return IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
	}

	/** A 3x2 BGRA image whose every byte differs, so swapped channels or rows show. */
	TArray<uint8> MakeBgra()
	{
		TArray<uint8> Pixels;
		for (int32 Index = 0; Index < 3 * 2 * 4; ++Index)
		{
			// The last of the 24 values is 23 * 10 + 5 = 235, so none wraps past 255 and repeats
			// another.
			Pixels.Add(static_cast<uint8>(Index * 10 + 5));
		}
		return Pixels;
	}

	TArray<uint8> EncodeBgra()
	{
		const TArray<uint8> Pixels = MakeBgra();
		TSharedPtr<IImageWrapper> Writer = NewPng();
		EXPECT_TRUE(Writer->SetRaw(Pixels.GetData(), Pixels.Num(), 3, 2, ERGBFormat::BGRA, 8));
		return Writer->GetCompressed();
	}
}

TEST(PngImageWrapper, BgraRoundTripAndChannelOrder)
{
	const TArray<uint8> Png = EncodeBgra();
	ASSERT_GT(Png.Num(), 8);
	EXPECT_EQ(IImageWrapperModule::Get().DetectImageFormat(Png.GetData(), Png.Num()), EImageFormat::PNG);

	TSharedPtr<IImageWrapper> Reader = NewPng();
	ASSERT_TRUE(Reader->SetCompressed(Png.GetData(), Png.Num()));
	EXPECT_EQ(Reader->GetWidth(), 3);
	EXPECT_EQ(Reader->GetHeight(), 2);

	TArray<uint8> Bgra;
	ASSERT_TRUE(Reader->GetRaw(ERGBFormat::BGRA, 8, Bgra));
	EXPECT_EQ(Bgra, MakeBgra());

	TArray<uint8> Rgba;
	ASSERT_TRUE(Reader->GetRaw(ERGBFormat::RGBA, 8, Rgba));
	ASSERT_EQ(Rgba.Num(), Bgra.Num());
	for (int32 Pixel = 0; Pixel < 6; ++Pixel)
	{
		// Red and blue trade places while green and alpha stay: the first pixel is 5, 15, 25, 35
		// as BGRA and must read 25, 15, 5, 35 as RGBA.
		EXPECT_EQ(Rgba[Pixel * 4 + 0], Bgra[Pixel * 4 + 2]);
		EXPECT_EQ(Rgba[Pixel * 4 + 1], Bgra[Pixel * 4 + 1]);
		EXPECT_EQ(Rgba[Pixel * 4 + 2], Bgra[Pixel * 4 + 0]);
		EXPECT_EQ(Rgba[Pixel * 4 + 3], Bgra[Pixel * 4 + 3]);
	}
}

TEST(PngImageWrapper, Gray16IsLittleEndianRawAndBigEndianInFile)
{
	const uint16 Samples[4] = {0x0000, 0x1234, 0xF000, 0xFFFF};
	TSharedPtr<IImageWrapper> Writer = NewPng();
	ASSERT_TRUE(Writer->SetRaw(Samples, sizeof(Samples), 2, 2, ERGBFormat::Gray, 16));
	const TArray<uint8> Png = Writer->GetCompressed();

	TSharedPtr<IImageWrapper> Reader = NewPng();
	ASSERT_TRUE(Reader->SetCompressed(Png.GetData(), Png.Num()));
	EXPECT_EQ(Reader->GetBitDepth(), 16);
	EXPECT_EQ(Reader->GetFormat(), ERGBFormat::Gray);
	TArray<uint8> Raw;
	ASSERT_TRUE(Reader->GetRaw(ERGBFormat::Gray, 16, Raw));
	ASSERT_EQ(Raw.Num(), 8);
	EXPECT_EQ(memcmp(Raw.GetData(), Samples, sizeof(Samples)), 0);

	// Reduced to 8 bits the high byte survives: a file written in the wrong byte order would give 0x00 and 0x12.
	TArray<uint8> Gray8;
	ASSERT_TRUE(Reader->GetRaw(ERGBFormat::Gray, 8, Gray8));
	ASSERT_EQ(Gray8.Num(), 4);
	EXPECT_EQ(Gray8[1], 0x12);
	// The expected value fits a scaling of the whole 16-bit range to 8 bits, not a dropped low
	// byte: 0xF000 is 61440, and 61440 / 257 is about 239, which is 0xEF and not 0xF0.
	EXPECT_EQ(Gray8[2], 0xEF);
	EXPECT_EQ(Gray8[3], 0xFF);
}

TEST(PngImageWrapper, RawOfAnotherLayoutConvertsThroughTheCodec)
{
	const uint8 Gray[2] = {0x40, 0xC0};
	TSharedPtr<IImageWrapper> Image = NewPng();
	ASSERT_TRUE(Image->SetRaw(Gray, 2, 2, 1, ERGBFormat::Gray, 8));
	TArray<uint8> Rgba;
	ASSERT_TRUE(Image->GetRaw(ERGBFormat::RGBA, 8, Rgba));
	// Grey is repeated in the three colour channels and an opaque alpha is added.
	const TArray<uint8> Expected = {0x40, 0x40, 0x40, 0xFF, 0xC0, 0xC0, 0xC0, 0xFF};
	EXPECT_EQ(Rgba, Expected);
}

TEST(PngImageWrapper, RejectsRawThatDoesNotMatchItsDescription)
{
	const uint8 Pixels[16] = {};
	TSharedPtr<IImageWrapper> Image = NewPng();
	// This size needs 24 bytes, not 16. The 2x2 image below needs exactly 16 at 8 bits, so the
	// null case can fail for its pointer alone.
	EXPECT_FALSE(Image->SetRaw(Pixels, 16, 2, 3, ERGBFormat::BGRA, 8));
	EXPECT_FALSE(Image->SetRaw(Pixels, 16, 2, 2, ERGBFormat::BGRA, 16));
	EXPECT_FALSE(Image->SetRaw(nullptr, 16, 2, 2, ERGBFormat::BGRA, 8));
	EXPECT_FALSE(Image->SetRaw(Pixels, 0, 0, 0, ERGBFormat::Gray, 8));
	EXPECT_EQ(Image->GetCompressed().Num(), 0);
	TArray<uint8> Raw;
	EXPECT_FALSE(Image->GetRaw(ERGBFormat::BGRA, 8, Raw));
}

namespace
{
	enum class EDecodeStage
	{
		Header,
		Pixels,
	};

	struct FCorruptCase
	{
		const char* Name;
		TFunction<void(TArray<uint8>&)> Damage;
		EDecodeStage FailsAt;
	};

	// Walks the chunks from the end of the 8-byte signature and returns the offset of the chunk's
	// length field, not of its data; INDEX_NONE when the type does not occur.
	int32 FindChunk(const TArray<uint8>& Png, const char* Type)
	{
		for (int32 Offset = 8; Offset + 8 <= Png.Num();)
		{
			const int32 Length = (Png[Offset] << 24) | (Png[Offset + 1] << 16) | (Png[Offset + 2] << 8) | Png[Offset + 3];
			if (memcmp(&Png[Offset + 4], Type, 4) == 0)
			{
				return Offset;
			}
			// Length counts the data alone; the length field, type and CRC add 4 bytes each. IHDR
			// at offset 8 holds 13 bytes, so the next chunk starts at 8 + 12 + 13 = 33.
			Offset += 12 + Length;
		}
		return INDEX_NONE;
	}

	void Truncate(TArray<uint8>& Png, int32 Size) { Png.SetNum(Size); }
}

TEST(PngImageWrapper, CorruptOrTruncatedDataFailsQuietly)
{
	// The fixed offsets follow from IHDR coming first: width is in bytes 16 to 19, high byte
	// first, and the CRC starts at 29. From an IDAT offset, +8 is the first data byte, so cutting
	// at +12 leaves four of them. Cutting the file just before IDAT is expected to fail in
	// SetCompressed already.
	const TArray<FCorruptCase> Cases = {
		{"empty", [](TArray<uint8>& Png) { Png.Reset(); }, EDecodeStage::Header},
		{"signature only", [](TArray<uint8>& Png) { Truncate(Png, 8); }, EDecodeStage::Header},
		{"not a png", [](TArray<uint8>& Png) { Png[1] = 'X'; }, EDecodeStage::Header},
		{"header cut short", [](TArray<uint8>& Png) { Truncate(Png, 20); }, EDecodeStage::Header},
		{"header crc wrong", [](TArray<uint8>& Png) { Png[29] ^= 0xFF; }, EDecodeStage::Header},
		{"zero width", [](TArray<uint8>& Png) { Png[16] = Png[17] = Png[18] = Png[19] = 0; }, EDecodeStage::Header},
		{"huge width", [](TArray<uint8>& Png) { Png[16] = 0x7F; }, EDecodeStage::Header},
		{"cut inside image data", [](TArray<uint8>& Png) { Truncate(Png, FindChunk(Png, "IDAT") + 12); }, EDecodeStage::Pixels},
		{"image data crc wrong", [](TArray<uint8>& Png) { Png[FindChunk(Png, "IDAT") + 10] ^= 0x55; }, EDecodeStage::Pixels},
		{"image data missing", [](TArray<uint8>& Png) { Truncate(Png, FindChunk(Png, "IDAT")); }, EDecodeStage::Header},
	};
	for (const FCorruptCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<uint8> Png = EncodeBgra();
		Case.Damage(Png);
		TSharedPtr<IImageWrapper> Reader = NewPng();
		const bool bHeader = Reader->SetCompressed(Png.GetData(), Png.Num());
		EXPECT_EQ(bHeader, Case.FailsAt != EDecodeStage::Header);
		TArray<uint8> Raw;
		// GetRaw must fail in both stages: after a header failure the reader holds nothing, and
		// after a pixel failure no partly decoded image may be left in Raw.
		EXPECT_FALSE(Reader->GetRaw(ERGBFormat::BGRA, 8, Raw));
		EXPECT_EQ(Raw.Num(), 0);
	}
}
