#pragma once

#include "CoreMinimal.h"

/** One positioned glyph of laid-out text, in pixels relative to the text's top left. */
struct FLaidOutGlyph
{
	FVector2D Position;
	FVector2D Size;
	/** Top left of the glyph in the glyph atlas, in texels. */
	FIntPoint AtlasPosition;
};

/**
 * A TrueType face rendered with FreeType. Sizes are in points at 96 dots per inch times a DPI scale. Measuring
 * and drawing share one layout, so a measured width is exactly the advance the drawn text takes.
 */
class RENDERCORE_API FFontFace
{
public:
	/** The face loaded from a font file, kept for the process; null when the file is not a font. */
	static FFontFace* Find(const FString& Filename);

	/** The engine's default sans face, "Regular" or "Bold" (Engine/Content/Fonts). */
	static FFontFace* GetDefault(bool bBold);

	~FFontFace();

	/** Width of the widest line and height of all lines (line height = ascent + descent). */
	FVector2D MeasureText(const FString& Text, float SizePoints, float Scale) const;

	/** Lays the text out; returns the same size MeasureText does. */
	FVector2D LayoutText(const FString& Text, float SizePoints, float Scale, TArray<FLaidOutGlyph>& OutGlyphs) const;

private:
	struct FGlyph;
	struct FImpl;

	explicit FFontFace(FImpl* InImpl);
	FVector2D Layout(const FString& Text, float SizePoints, float Scale, TArray<FLaidOutGlyph>* OutGlyphs) const;

	FImpl* Impl;
};
