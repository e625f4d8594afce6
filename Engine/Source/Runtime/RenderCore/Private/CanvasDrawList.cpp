/*
 * Turns tiles, lines and text into textured quads, appended to one list in the order of the calls.
 * Text is laid out by the font and then becomes one tile per glyph.
 */
#include "CanvasDrawList.h"

#include "FontFace.h"
#include "GlyphAtlas.h"

void FCanvasDrawList::AddTile(FVector2D Position, FVector2D Size, const FLinearColor& Color, int32 Texture, FVector2D UV0, FVector2D UV1)
{
	FCanvasQuad& Quad = Quads.AddDefaulted_GetRef();
	// Corners and UVs go round the tile in the same order, so each corner gets its own UV.
	Quad.Corners[0] = Position;
	Quad.Corners[1] = FVector2D(Position.X + Size.X, Position.Y);
	Quad.Corners[2] = FVector2D(Position.X + Size.X, Position.Y + Size.Y);
	Quad.Corners[3] = FVector2D(Position.X, Position.Y + Size.Y);
	Quad.UVs[0] = UV0;
	Quad.UVs[1] = FVector2D(UV1.X, UV0.Y);
	Quad.UVs[2] = UV1;
	Quad.UVs[3] = FVector2D(UV0.X, UV1.Y);
	Quad.Color = Color;
	Quad.Texture = Texture;
}

void FCanvasDrawList::AddLine(FVector2D Start, FVector2D End, const FLinearColor& Color, float Thickness)
{
	const FVector2D Delta = End - Start;
	const float Length = Delta.Size();
	// A line without length has no direction, and the division below would be by zero.
	if (Length <= 0.f)
	{
		return;
	}
	// Perpendicular to the line and half the thickness long: for Delta (10, 0) and thickness 2 it
	// is (0, 1).
	const FVector2D Side = FVector2D(-Delta.Y, Delta.X) * (0.5f * Thickness / Length);
	FCanvasQuad& Quad = Quads.AddDefaulted_GetRef();
	Quad.Corners[0] = Start + Side;
	Quad.Corners[1] = End + Side;
	Quad.Corners[2] = End - Side;
	Quad.Corners[3] = Start - Side;
	Quad.Color = Color;
}

void FCanvasDrawList::AddText(const FFontFace& Font, const FString& Text, float SizePoints, float Scale, FVector2D Position, const FLinearColor& Color)
{
	TArray<FLaidOutGlyph> Glyphs;
	Font.LayoutText(Text, SizePoints, Scale, Glyphs);
	const float TexelSize = 1.f / static_cast<float>(FGlyphAtlas::Size);
	for (const FLaidOutGlyph& Glyph : Glyphs)
	{
		// Atlas positions are in texels and UVs run from 0 to 1.
		const FVector2D UV0(Glyph.AtlasPosition.X * TexelSize, Glyph.AtlasPosition.Y * TexelSize);
		AddTile(Position + Glyph.Position, Glyph.Size, Color, CanvasTexture::GlyphAtlas, UV0, UV0 + Glyph.Size * TexelSize);
	}
}
