#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"

/**
 * An OpenGL 3.3 core context that the renderer draws with. Each backend (headless EGL here; a window later)
 * implements this; the renderer itself never sees the platform. No context at all means the null renderer.
 */
class RENDERCORE_API IRenderContext
{
public:
	virtual ~IRenderContext() = default;

	/** Makes the context current on the calling thread. */
	virtual bool MakeCurrent() = 0;

	/** The framebuffer that a finished frame is copied to: 0 for a window's back buffer, none when headless. */
	virtual bool HasPresentTarget() const = 0;

	/** Shows the frame copied to the present target (a swap for a window; nothing headless). */
	virtual void Present() = 0;

	/** A surfaceless EGL context on the Mesa device (software rasteriser when there is no GPU). */
	static TUniquePtr<IRenderContext> CreateHeadless(FString& OutError);
};
