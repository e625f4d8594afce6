/*
 * Reads and writes PNG images in memory through libpng. Decoding goes in two guarded steps, first
 * the header, then the pixels; in between, the caller sizes the output buffer from the header.
 * Encoding collects the compressed bytes in an array. Both hand over their result only after
 * libpng has finished without an error, so a failed call leaves the caller's output as it was.
 */
#include "PngCodec.h"

#include <csetjmp>
#include <png.h>

// libpng reports errors by longjmp to the last setjmp on png_jmpbuf. Every function below that calls setjmp
// keeps its C++ objects outside the jump (created before it, or in the caller), so the jump destroys nothing.
namespace PngCodec
{
	namespace
	{
		// Larger images are refused before any allocation, so a corrupt header cannot ask for gigabytes.
		constexpr uint32 MaxDimension = 16384;
		// At the largest dimensions, 16384 * 16384 pixels of 4 bytes take exactly this much, which
		// still fits the int32 that sizes the array.
		constexpr int32 MaxRawBytes = 1 << 30;

		struct FReadSource
		{
			const uint8* Data = nullptr;
			size_t Size = 0;
			size_t Offset = 0;
		};

		void ReadFromMemory(png_structp Png, png_bytep Out, png_size_t Count)
		{
			FReadSource* Source = static_cast<FReadSource*>(png_get_io_ptr(Png));
			// Compares with what is left instead of adding Count to Offset, which could overflow.
			// Offset never exceeds Size, so the subtraction cannot wrap.
			if (Count > Source->Size - Source->Offset)
			{
				png_error(Png, "truncated");
			}
			memcpy(Out, Source->Data + Source->Offset, Count);
			Source->Offset += Count;
		}

		void WriteToArray(png_structp Png, png_bytep Data, png_size_t Count)
		{
			static_cast<TArray<uint8>*>(png_get_io_ptr(Png))->Append(Data, static_cast<int32>(Count));
		}

		// Passed explicitly because libpng replaces a null flush callback with its own, which
		// expects a FILE.
		void FlushNothing(png_structp) {}

		void IgnoreWarning(png_structp, png_const_charp) {}

		[[noreturn]] void JumpOnError(png_structp Png, png_const_charp)
		{
			// An error callback must not return to libpng. The value 1 makes the matching setjmp
			// return nonzero, which takes its failure branch.
			png_longjmp(Png, 1);
		}

		/** One libpng read struct with its info struct, destroyed with the reader whatever happened. */
		struct FPngReader
		{
			png_structp Png = nullptr;
			png_infop Info = nullptr;
			// libpng keeps a pointer to this member, so a reader must stay where it was built and
			// not be copied or moved.
			FReadSource Source;

			FPngReader(const uint8* Data, int64 Size)
			{
				Source.Data = Data;
				// A negative size counts as empty, so the first read fails as truncated.
				Source.Size = Size > 0 ? static_cast<size_t>(Size) : 0;
				Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
				Info = Png ? png_create_info_struct(Png) : nullptr;
				if (Info)
				{
					png_set_read_fn(Png, &Source, ReadFromMemory);
					// Set before the header is read, so that an oversized image already fails in
					// ReadInfo.
					png_set_user_limits(Png, MaxDimension, MaxDimension);
				}
			}
			~FPngReader() { png_destroy_read_struct(Png ? &Png : nullptr, Info ? &Info : nullptr, nullptr); }
			bool IsValid() const { return Info != nullptr; }
		};

		ERGBFormat FormatOfColorType(int ColorType)
		{
			// Palette images carry the colour bit too and count as RGBA. Gray with alpha counts as
			// Gray.
			return (ColorType & PNG_COLOR_MASK_COLOR) ? ERGBFormat::RGBA : ERGBFormat::Gray;
		}

		/** Reads the header; false on any error. Holds nothing that needs destroying across the jump. */
		bool ReadInfo(FPngReader& Reader)
		{
			if (setjmp(png_jmpbuf(Reader.Png)))
			{
				return false;
			}
			png_read_info(Reader.Png, Reader.Info);
			return true;
		}

		/** Asks libpng to deliver pixels in the raw layout requested. */
		void SetOutputTransforms(png_structp Png, png_infop Info, ERGBFormat Format, int32 BitDepth)
		{
			const int ColorType = png_get_color_type(Png, Info);
			const int SourceDepth = png_get_bit_depth(Png, Info);
			// Turns palettes into RGB, gray below 8 bits into 8 and a tRNS chunk into an alpha
			// channel. The choices below build on that.
			png_set_expand(Png);
			if (Format == ERGBFormat::Gray)
			{
				png_set_strip_alpha(Png);
				if (ColorType & PNG_COLOR_MASK_COLOR)
				{
					// The 1 converts without warning or error when pixels are not gray; the
					// negative weights select libpng's defaults.
					png_set_rgb_to_gray_fixed(Png, 1, -1, -1);
				}
			}
			else
			{
				if (!(ColorType & PNG_COLOR_MASK_COLOR))
				{
					png_set_gray_to_rgb(Png);
				}
				// With a tRNS chunk the expansion has already made alpha; otherwise an opaque
				// channel is added after the colours.
				if (!(ColorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(Png, Info, PNG_INFO_tRNS))
				{
					png_set_add_alpha(Png, 0xFFFF, PNG_FILLER_AFTER);
				}
				if (Format == ERGBFormat::BGRA)
				{
					png_set_bgr(Png);
				}
			}
			if (BitDepth == 8 && SourceDepth == 16)
			{
				png_set_scale_16(Png);
			}
			if (BitDepth == 16)
			{
				png_set_expand_16(Png);
				png_set_swap(Png);
			}
		}

		bool ReadPixels(FPngReader& Reader, ERGBFormat Format, int32 BitDepth, uint8* Out, size_t RowBytes)
		{
			// A new jump point is needed: the one set in ReadInfo died when that function
			// returned.
			if (setjmp(png_jmpbuf(Reader.Png)))
			{
				return false;
			}
			SetOutputTransforms(Reader.Png, Reader.Info, Format, BitDepth);
			// Has to precede the update call. Interlaced images take several passes over the same
			// rows, others one.
			const int Passes = png_set_interlace_handling(Reader.Png);
			png_read_update_info(Reader.Png, Reader.Info);
			// The caller's buffer was sized from RowBytes, so a different row size from libpng
			// would write outside it.
			if (png_get_rowbytes(Reader.Png, Reader.Info) != RowBytes)
			{
				return false;
			}
			const uint32 Height = png_get_image_height(Reader.Png, Reader.Info);
			for (int Pass = 0; Pass < Passes; ++Pass)
			{
				for (uint32 Row = 0; Row < Height; ++Row)
				{
					png_read_row(Reader.Png, Out + Row * RowBytes, nullptr);
				}
			}
			// Reads on to the end of the file, so data cut off after the last row still fails.
			png_read_end(Reader.Png, nullptr);
			return true;
		}

		bool WritePixels(png_structp Png, png_infop Info, const uint8* Raw, int32 Width, int32 Height, ERGBFormat Format, int32 BitDepth)
		{
			if (setjmp(png_jmpbuf(Png)))
			{
				return false;
			}
			const int ColorType = Format == ERGBFormat::Gray ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGBA;
			png_set_IHDR(Png, Info, Width, Height, BitDepth, ColorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
			png_write_info(Png, Info);
			if (Format == ERGBFormat::BGRA)
			{
				png_set_bgr(Png);
			}
			if (BitDepth == 16)
			{
				// Raw 16-bit samples are little-endian; the file stores them big-endian.
				png_set_swap(Png);
			}
			const size_t RowBytes = static_cast<size_t>(Width) * BytesPerPixel(Format, BitDepth);
			for (int32 Row = 0; Row < Height; ++Row)
			{
				png_write_row(Png, Raw + Row * RowBytes);
			}
			png_write_end(Png, nullptr);
			return true;
		}
	}

	// Returns 0 for combinations that are not supported, which Decode refuses. 16 bits are
	// available for Gray only.
	int32 BytesPerPixel(ERGBFormat Format, int32 BitDepth)
	{
		switch (Format)
		{
		case ERGBFormat::RGBA:
		case ERGBFormat::BGRA:
			return BitDepth == 8 ? 4 : 0;
		case ERGBFormat::Gray:
			return BitDepth == 8 ? 1 : BitDepth == 16 ? 2 : 0;
		default:
			return 0;
		}
	}

	bool ReadHeader(const uint8* Data, int64 Size, FHeader& OutHeader)
	{
		FPngReader Reader(Data, Size);
		if (!Reader.IsValid() || !ReadInfo(Reader))
		{
			return false;
		}
		OutHeader.Width = static_cast<int32>(png_get_image_width(Reader.Png, Reader.Info));
		OutHeader.Height = static_cast<int32>(png_get_image_height(Reader.Png, Reader.Info));
		// Depths of 1, 2 and 4 are reported as 8, the size their samples have once decoded.
		OutHeader.BitDepth = png_get_bit_depth(Reader.Png, Reader.Info) == 16 ? 16 : 8;
		OutHeader.Format = FormatOfColorType(png_get_color_type(Reader.Png, Reader.Info));
		return true;
	}

	bool Decode(const uint8* Data, int64 Size, ERGBFormat Format, int32 BitDepth, TArray<uint8>& OutRaw)
	{
		const int32 PixelBytes = BytesPerPixel(Format, BitDepth);
		FPngReader Reader(Data, Size);
		if (PixelBytes == 0 || !Reader.IsValid() || !ReadInfo(Reader))
		{
			return false;
		}
		const size_t Width = png_get_image_width(Reader.Png, Reader.Info);
		const size_t Height = png_get_image_height(Reader.Png, Reader.Info);
		const size_t RowBytes = Width * PixelBytes;
		if (RowBytes * Height > static_cast<size_t>(MaxRawBytes))
		{
			return false;
		}
		// Filled locally and moved out at the end, so OutRaw is untouched when the pixels fail to
		// read.
		TArray<uint8> Pixels;
		Pixels.SetNumZeroed(static_cast<int32>(RowBytes * Height));
		if (!ReadPixels(Reader, Format, BitDepth, Pixels.GetData(), RowBytes))
		{
			return false;
		}
		OutRaw = MoveTemp(Pixels);
		return true;
	}

	bool Encode(const uint8* Raw, int32 Width, int32 Height, ERGBFormat Format, int32 BitDepth, TArray<uint8>& OutPng)
	{
		png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
		png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
		TArray<uint8> Written;
		bool bWritten = false;
		if (Info)
		{
			png_set_write_fn(Png, &Written, WriteToArray, FlushNothing);
			bWritten = WritePixels(Png, Info, Raw, Width, Height, Format, BitDepth);
		}
		// Reached on success and failure alike; either struct may be missing if its creation
		// failed.
		png_destroy_write_struct(Png ? &Png : nullptr, Info ? &Info : nullptr);
		if (bWritten)
		{
			OutPng = MoveTemp(Written);
		}
		return bWritten;
	}
}
