#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"

class FCanvasDrawList;
class FRenderTextureCache;
class FRenderer;
class FWorldSceneCollector;
class IRenderContext;
class UGameViewportClient;

/**
 * The game's renderer for one viewport: -NullRHI draws nothing; a window opens when a display exists
 * (DISPLAY or WAYLAND_DISPLAY) unless -Headless; otherwise a headless EGL context, or nothing when that fails.
 */
class RENDERER_API FGameViewportRenderer
{
public:
	/** Chooses the mode from the command line and the environment; a failed context is said once on stderr. */
	static TUniquePtr<FGameViewportRenderer> Create(const TCHAR* CommandLine, FIntPoint ViewportSize);
	~FGameViewportRenderer();

	/**
	 * Draws the frame after the viewport's HUDs drew on its canvas: the world's scene, the "Game" debug-draw
	 * channel on the same canvas, then the canvas, then Overlay (the widgets) above it; pending screenshots are
	 * written as the frame ends.
	 */
	void DrawFrame(UGameViewportClient& Viewport, const FCanvasDrawList* Overlay = nullptr);

	/** Writes every screenshot still pending; called before exit. */
	void FlushScreenshots();

	FRenderer& GetRenderer() { return *Renderer; }
	/** The renderer textures of texture assets, for the canvas and the widgets' brushes. */
	FRenderTextureCache& GetTextureCache() { return *Textures; }

private:
	FGameViewportRenderer(TUniquePtr<IRenderContext> InContext, FIntPoint ViewportSize);

	TUniquePtr<IRenderContext> Context;
	TUniquePtr<FRenderer> Renderer;
	TUniquePtr<FRenderTextureCache> Textures;
	TUniquePtr<FWorldSceneCollector> Scene;
};
