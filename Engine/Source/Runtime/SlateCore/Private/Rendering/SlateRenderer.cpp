/*
 * Hands a window's elements to the canvas together with the renderer's texture resolver.
 */
#include "Rendering/SlateRenderer.h"

#include "Rendering/DrawElements.h"

void FSlateRenderer::DrawWindow(const FSlateWindowElementList& ElementList, FCanvasDrawList& DrawList) const
{
	ElementList.AppendToCanvas(DrawList, TextureResolver);
}
