#pragma once

/** The fixed-function state of each kind of pass; ApplyPassState is the only place that sets it. */
enum class EPassState
{
	/** Depth test and write, no blending. */
	Opaque,
	/** As opaque, with depth pushed back by the slope so that surfaces do not shadow themselves. */
	ShadowDepth,
	/** Drawn where nothing nearer is, at the far plane, without writing depth. */
	Sky,
	/** Depth test without write, alpha blending. */
	Translucent,
	/** No depth, no blending: full-screen copies. */
	Fullscreen,
	/** No depth, alpha blending over what is there. */
	Canvas,
};

void ApplyPassState(EPassState State);
