#pragma once

#include "CoreMinimal.h"
#include "Fonts/FontMeasure.h"
#include "Templates/Function.h"

class FCanvasDrawList;
class FSlateWindowElementList;
class UObject;

/** Turns the widgets' draw elements into the renderer's 2D draw list, and measures text as it draws it. */
class SLATECORE_API FSlateRenderer
{
public:
	FSlateRenderer() : FontMeasure(MakeShared<FSlateFontMeasure>()) {}

	TSharedRef<FSlateFontMeasure> GetFontMeasureService() const { return FontMeasure; }
	void DrawWindow(const FSlateWindowElementList& ElementList, FCanvasDrawList& DrawList) const;

	/** How a brush's resource object (a texture asset) becomes a renderer texture; without one, brushes draw flat. */
	void SetTextureResolver(TFunction<int32(const UObject*)> InResolver) { TextureResolver = MoveTemp(InResolver); }

private:
	TSharedRef<FSlateFontMeasure> FontMeasure;
	TFunction<int32(const UObject*)> TextureResolver;
};
