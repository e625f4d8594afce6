#pragma once

#include "CoreMinimal.h"

class FFontFace;

/** What a canvas quad samples: white, a renderer texture (id > 0), or the glyph atlas as coverage. */
namespace CanvasTexture
{
	constexpr int32 White = 0;
	constexpr int32 GlyphAtlas = -1;
}

/** One textured, coloured quad in pixels (origin top left); corners in order top left, top right, bottom right, bottom left. */
struct FCanvasQuad
{
	FVector2D Corners[4];
	FVector2D UVs[4];
	FLinearColor Color;
	int32 Texture = CanvasTexture::White;
};

/** The 2D draw list of one frame: drawn in order, alpha-blended, over the finished scene. */
class RENDERCORE_API FCanvasDrawList
{
public:
	explicit FCanvasDrawList(FIntPoint InClipSize = FIntPoint(0, 0)) : ClipSize(InClipSize) {}

	/** A rectangle, optionally textured with UV0..UV1 spanning it. */
	void AddTile(FVector2D Position, FVector2D Size, const FLinearColor& Color, int32 Texture = CanvasTexture::White,
		FVector2D UV0 = FVector2D(0.f, 0.f), FVector2D UV1 = FVector2D(1.f, 1.f));

	/** A line as a quad Thickness pixels wide. */
	void AddLine(FVector2D Start, FVector2D End, const FLinearColor& Color, float Thickness = 1.f);

	/** Text with its top left at Position, laid out exactly as FFontFace::MeasureText measures it. */
	void AddText(const FFontFace& Font, const FString& Text, float SizePoints, float Scale, FVector2D Position, const FLinearColor& Color);

	void Reset() { Quads.Reset(); }

	/** The viewport size in pixels: the canvas clip size. */
	FIntPoint ClipSize;
	TArray<FCanvasQuad> Quads;
};
