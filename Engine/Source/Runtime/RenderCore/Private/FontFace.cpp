/*
 * Loads fonts with FreeType and lays out text in whole-pixel lines. Measuring and drawing share
 * Layout, so their sizes agree; only drawing asks for bitmaps, which go into the shared glyph
 * atlas. Each face caches its glyphs by size and index until the atlas is cleared.
 */
#include "FontFace.h"

#include "GlyphAtlas.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
	FT_Library FreeTypeLibrary()
	{
		static FT_Library Library = []
		{
			FT_Library Result = nullptr;
			return FT_Init_FreeType(&Result) == 0 ? Result : nullptr;
		}();
		return Library;
	}

	// Light hinting for both metrics and bitmaps: advances are whole pixels, so measured and drawn text agree.
	constexpr FT_Int32 LoadFlags = FT_LOAD_TARGET_LIGHT;

	/** Reads one code point from UTF-16, combining surrogate pairs. */
	uint32 NextCodePoint(const FString& Text, int32& Index)
	{
		const uint32 First = Text[Index++];
		if (First >= 0xD800 && First < 0xDC00 && Index < Text.Len())
		{
			const uint32 Second = Text[Index];
			if (Second >= 0xDC00 && Second < 0xE000)
			{
				++Index;
				// The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without
				// its partner is returned as it is.
				return 0x10000 + ((First - 0xD800) << 10) + (Second - 0xDC00);
			}
		}
		return First;
	}
}

struct FFontFace::FGlyph
{
	FT_Pos Advance = 0;
	int32 Left = 0;
	int32 Top = 0;
	int32 Width = 0;
	int32 Height = 0;
	FIntPoint AtlasPosition;
	bool bInAtlas = false;
};

struct FFontFace::FImpl
{
	// FreeType reads from this buffer without copying it, so it must live as long as Face.
	TArray<uint8> FileData;
	FT_Face Face = nullptr;
	FT_F26Dot6 CurrentSize = 0;
	uint32 AtlasClearCount = 0;
	TMap<uint64, FGlyph> Glyphs;

	bool SetPixelSize(FT_F26Dot6 PixelSize)
	{
		if (PixelSize != CurrentSize)
		{
			// At 72 dots per inch one point is one pixel, so the size asked for is the pixel size.
			if (FT_Set_Char_Size(Face, 0, PixelSize, 72, 72) != 0)
			{
				return false;
			}
			CurrentSize = PixelSize;
		}
		return true;
	}

	// The returned reference holds only until the next call, which may empty the map or move its
	// entries.
	const FGlyph& GetGlyph(FT_UInt GlyphIndex, bool bNeedBitmap)
	{
		// After a clear the cached atlas positions no longer point at their glyphs, so all entries
		// are dropped.
		if (AtlasClearCount != FGlyphAtlas::Get().GetClearCount())
		{
			Glyphs.Reset();
			AtlasClearCount = FGlyphAtlas::Get().GetClearCount();
		}
		// The size fills the upper 32 bits and the glyph index the lower ones, so one glyph has an
		// entry per size.
		const uint64 Key = (static_cast<uint64>(CurrentSize) << 32) | GlyphIndex;
		FGlyph* Glyph = Glyphs.Find(Key);
		if (!Glyph)
		{
			// The entry is kept even if loading fails, with an advance of 0.
			Glyph = &Glyphs.Add(Key, FGlyph());
			if (FT_Load_Glyph(Face, GlyphIndex, LoadFlags) == 0)
			{
				Glyph->Advance = Face->glyph->advance.x;
			}
		}
		// A glyph that was only measured has no bitmap yet and gets it on the first draw. One that
		// did not get into the atlas is tried again on the next draw.
		if (bNeedBitmap && !Glyph->bInAtlas && FT_Load_Glyph(Face, GlyphIndex, LoadFlags | FT_LOAD_RENDER) == 0)
		{
			const FT_GlyphSlot Slot = Face->glyph;
			Glyph->Left = Slot->bitmap_left;
			Glyph->Top = Slot->bitmap_top;
			Glyph->Width = static_cast<int32>(Slot->bitmap.width);
			Glyph->Height = static_cast<int32>(Slot->bitmap.rows);
			Glyph->bInAtlas = Slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY
				&& FGlyphAtlas::Get().Add(Slot->bitmap.buffer, Glyph->Width, Glyph->Height, Slot->bitmap.pitch, Glyph->AtlasPosition);
		}
		return *Glyph;
	}
};

FFontFace* FFontFace::Find(const FString& Filename)
{
	static TMap<FString, TUniquePtr<FFontFace>> Faces;
	if (TUniquePtr<FFontFace>* Found = Faces.Find(Filename))
	{
		return Found->Get();
	}
	TUniquePtr<FImpl> Impl(new FImpl());
	FFontFace* Result = nullptr;
	if (FreeTypeLibrary() && FFileHelper::LoadFileToArray(Impl->FileData, *Filename)
		&& FT_New_Memory_Face(FreeTypeLibrary(), Impl->FileData.GetData(), Impl->FileData.Num(), 0, &Impl->Face) == 0)
	{
		Result = new FFontFace(Impl.Release());
	}
	// Failures are stored as null, so a font that cannot be loaded is not read again. The map owns
	// the faces; callers must not delete them.
	Faces.Add(Filename, TUniquePtr<FFontFace>(Result));
	return Result;
}

FFontFace* FFontFace::GetDefault(bool bBold)
{
	return Find(FPaths::Combine(FPaths::EngineContentDir(), bBold ? TEXT("Fonts/DejaVuSans-Bold.ttf") : TEXT("Fonts/DejaVuSans.ttf")));
}

FFontFace::FFontFace(FImpl* InImpl) : Impl(InImpl) {}

FFontFace::~FFontFace()
{
	// The face goes first, because it still uses the file data that Impl owns.
	FT_Done_Face(Impl->Face);
	delete Impl;
}

FVector2D FFontFace::MeasureText(const FString& Text, float SizePoints, float Scale) const
{
	return Layout(Text, SizePoints, Scale, nullptr);
}

FVector2D FFontFace::LayoutText(const FString& Text, float SizePoints, float Scale, TArray<FLaidOutGlyph>& OutGlyphs) const
{
	return Layout(Text, SizePoints, Scale, &OutGlyphs);
}

FVector2D FFontFace::Layout(const FString& Text, float SizePoints, float Scale, TArray<FLaidOutGlyph>* OutGlyphs) const
{
	// Point sizes are at 96 dots per inch, as the interface toolkit's fonts are.
	const FT_F26Dot6 PixelSize = static_cast<FT_F26Dot6>(FMath::RoundToInt(SizePoints * Scale * (96.f / 72.f) * 64.f));
	// Sizes are in 64ths of a pixel: 12 points at scale 1 is 16 pixels, or 1024.
	if (PixelSize <= 0 || !Impl->SetPixelSize(PixelSize))
	{
		return FVector2D(0.f, 0.f);
	}
	const FT_Face Face = Impl->Face;
	const int32 Ascent = static_cast<int32>(Face->size->metrics.ascender >> 6);
	const int32 LineHeight = Ascent + static_cast<int32>((-Face->size->metrics.descender) >> 6);
	const bool bKerning = FT_HAS_KERNING(Face);

	FT_Pos Pen = 0;
	FT_Pos WidestLine = 0;
	int32 Line = 0;
	FT_UInt Previous = 0;
	for (int32 Index = 0; Index < Text.Len();)
	{
		const uint32 CodePoint = NextCodePoint(Text, Index);
		// Skipped, so that "\r\n" breaks the line only once.
		if (CodePoint == '\r')
		{
			continue;
		}
		if (CodePoint == '\n')
		{
			WidestLine = FMath::Max(WidestLine, Pen);
			Pen = 0;
			// Stops kerning between the last glyph of one line and the first of the next.
			Previous = 0;
			++Line;
			continue;
		}
		const FT_UInt GlyphIndex = FT_Get_Char_Index(Face, CodePoint);
		FT_Vector Kerning = {0, 0};
		if (bKerning && Previous && FT_Get_Kerning(Face, Previous, GlyphIndex, FT_KERNING_DEFAULT, &Kerning) == 0)
		{
			Pen += Kerning.x;
		}
		const FGlyph& Glyph = Impl->GetGlyph(GlyphIndex, OutGlyphs != nullptr);
		if (OutGlyphs && Glyph.bInAtlas && Glyph.Width > 0 && Glyph.Height > 0)
		{
			FLaidOutGlyph& Out = OutGlyphs->AddDefaulted_GetRef();
			// Adding 32 rounds the pen to the nearest pixel: 100 becomes 2. Top counts upwards
			// from the baseline while Y grows downwards, so it is subtracted.
			Out.Position = FVector2D(static_cast<float>(((Pen + 32) >> 6) + Glyph.Left), static_cast<float>(Line * LineHeight + Ascent - Glyph.Top));
			Out.Size = FVector2D(static_cast<float>(Glyph.Width), static_cast<float>(Glyph.Height));
			Out.AtlasPosition = Glyph.AtlasPosition;
		}
		Pen += Glyph.Advance;
		Previous = GlyphIndex;
	}
	// The last line has no line break to record its width. Empty text has width 0 but the height
	// of one line.
	WidestLine = FMath::Max(WidestLine, Pen);
	return FVector2D(static_cast<float>(WidestLine) / 64.f, static_cast<float>((Line + 1) * LineHeight));
}
