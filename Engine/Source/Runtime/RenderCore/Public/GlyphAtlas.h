#pragma once

#include "CoreMinimal.h"

/** One 8-bit coverage texture holding every rasterised glyph; the renderer uploads it when its version moves. */
class RENDERCORE_API FGlyphAtlas
{
public:
	static constexpr int32 Size = 2048;

	static FGlyphAtlas& Get();

	/** Copies a Width x Height coverage bitmap in; false when the atlas is full. */
	bool Add(const uint8* Bitmap, int32 Width, int32 Height, int32 Pitch, FIntPoint& OutPosition);

	/** Starts empty again; faces notice through the clear count and rasterise their glyphs anew. */
	void Clear();

	/**
	 * Clears the atlas when a glyph did not fit since the last clear. The renderer calls this as a frame
	 * begins, so glyphs missing from the frame that filled it come back in the next.
	 */
	void ClearIfFull();

	const TArray<uint8>& GetPixels() const { return Pixels; }
	uint32 GetVersion() const { return Version; }
	/** Counts the clears, so that glyph caches know their positions went stale. */
	uint32 GetClearCount() const { return ClearCount; }

private:
	FGlyphAtlas();

	TArray<uint8> Pixels;
	int32 ShelfX = 0;
	int32 ShelfY = 0;
	int32 ShelfHeight = 0;
	uint32 Version = 1;
	uint32 ClearCount = 0;
	bool bFull = false;
};
