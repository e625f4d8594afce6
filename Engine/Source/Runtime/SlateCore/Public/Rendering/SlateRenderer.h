#pragma once

#include "CoreMinimal.h"
#include "Fonts/FontMeasure.h"

class FCanvasDrawList;
class FSlateWindowElementList;

/** Turns the widgets' draw elements into the renderer's 2D draw list, and measures text as it draws it. */
class SLATECORE_API FSlateRenderer
{
public:
	FSlateRenderer() : FontMeasure(MakeShared<FSlateFontMeasure>()) {}

	TSharedRef<FSlateFontMeasure> GetFontMeasureService() const { return FontMeasure; }
	void DrawWindow(const FSlateWindowElementList& ElementList, FCanvasDrawList& DrawList) const;

private:
	TSharedRef<FSlateFontMeasure> FontMeasure;
};
