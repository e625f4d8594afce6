/*
 * Packs glyph coverage bitmaps into one square byte image, left to right on shelves stacked
 * downwards. An Add that finds no room only marks the atlas full, and the space comes back when
 * Clear runs, directly or through ClearIfFull.
 */
#include "GlyphAtlas.h"

FGlyphAtlas& FGlyphAtlas::Get()
{
	static FGlyphAtlas Atlas;
	return Atlas;
}

FGlyphAtlas::FGlyphAtlas()
{
	Pixels.SetNumZeroed(Size * Size);
}

bool FGlyphAtlas::Add(const uint8* Bitmap, int32 Width, int32 Height, int32 Pitch, FIntPoint& OutPosition)
{
	// One pixel of padding keeps bilinear samples of neighbours out of each glyph.
	const int32 PaddedWidth = Width + 1;
	const int32 PaddedHeight = Height + 1;
	if (ShelfX + PaddedWidth > Size)
	{
		ShelfX = 0;
		ShelfY += ShelfHeight;
		ShelfHeight = 0;
	}
	if (PaddedWidth > Size || ShelfY + PaddedHeight > Size)
	{
		bFull = true;
		return false;
	}
	OutPosition = FIntPoint(ShelfX, ShelfY);
	for (int32 Row = 0; Row < Height; ++Row)
	{
		memcpy(&Pixels[(ShelfY + Row) * Size + ShelfX], Bitmap + Row * Pitch, Width);
	}
	ShelfX += PaddedWidth;
	// The tallest padded glyph sets where the next shelf starts: heights 10 and 14 give 15.
	ShelfHeight = FMath::Max(ShelfHeight, PaddedHeight);
	++Version;
	return true;
}

void FGlyphAtlas::Clear()
{
	memset(Pixels.GetData(), 0, Pixels.Num());
	ShelfX = ShelfY = ShelfHeight = 0;
	bFull = false;
	++Version;
	++ClearCount;
}

void FGlyphAtlas::ClearIfFull()
{
	if (bFull)
	{
		Clear();
	}
}
