#pragma once

#include "CoreMinimal.h"

class FCanvasDrawList;
class FRenderTextureCache;
class UCanvas;

/** The canvas's drawing calls as the renderer's draw list, clipped to the canvas size (the viewport). */
RENDERER_API void BuildCanvasDrawList(const UCanvas& Canvas, FRenderTextureCache& Textures, FCanvasDrawList& OutDrawList);
