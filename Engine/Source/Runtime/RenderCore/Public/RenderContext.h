#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"

/**
 * An OpenGL 3.3 core context that the renderer draws with. Each backend (headless EGL, an SDL2 window)
 * implements this; the renderer itself never sees the platform. No context at all means the null renderer.
 */
class RENDERCORE_API IRenderContext
{
public:
	virtual ~IRenderContext() = default;

	/** Makes the context current on the calling thread. */
	virtual bool MakeCurrent() = 0;

	/** The size of the window's back buffer in pixels that a finished frame is scaled to; (0, 0) when headless. */
	virtual FIntPoint GetPresentSize() const = 0;

	/** Shows the frame copied to the back buffer (a swap for a window; nothing headless). */
	virtual void Present() = 0;

	/** The platform window (an SDL_Window*) for input and sizing; null when headless. */
	virtual void* GetNativeWindow() const = 0;

	/** A surfaceless EGL context on the Mesa device (software rasteriser when there is no GPU). */
	static TUniquePtr<IRenderContext> CreateHeadless(FString& OutError);

	/** A resizable SDL2 window of that client size with its own context. */
	static TUniquePtr<IRenderContext> CreateWindowed(const FString& Title, FIntPoint Size, FString& OutError);
};
