#pragma once

#include "CoreMinimal.h"

/** One 8-bit coverage texture holding every rasterised glyph; the renderer uploads it when its version moves. */
class RENDERCORE_API FGlyphAtlas
{
public:
	static constexpr int32 Size = 1024;

	static FGlyphAtlas& Get();

	/** Copies a Width x Height coverage bitmap in; false when the atlas is full. */
	bool Add(const uint8* Bitmap, int32 Width, int32 Height, int32 Pitch, FIntPoint& OutPosition);

	/** Starts empty again (glyph caches holding positions must be cleared with it). */
	void Clear();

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
};
