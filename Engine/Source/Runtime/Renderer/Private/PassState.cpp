/*
 * Sets the complete depth, polygon offset and blend state for a pass, switching off what the pass
 * does not use, so that nothing leaks in from the previous one.
 */
#include "PassState.h"

#include "OpenGL.h"

void ApplyPassState(EPassState State)
{
	const bool bDepthWrite = State == EPassState::Opaque || State == EPassState::ShadowDepth;
	const bool bDepthTest = bDepthWrite || State == EPassState::Sky || State == EPassState::Translucent;
	const bool bBlend = State == EPassState::Translucent || State == EPassState::Canvas;
	// Meshes are drawn two-sided: the scene's winding is not something callers promise.
	glDisable(GL_CULL_FACE);
	if (bDepthTest)
	{
		glEnable(GL_DEPTH_TEST);
		// The sky lies at depth 1, where GL_LESS would reject it against a buffer cleared to 1.
		glDepthFunc(State == EPassState::Sky ? GL_LEQUAL : GL_LESS);
	}
	else
	{
		glDisable(GL_DEPTH_TEST);
	}
	// A false mask also stops glClear from clearing depth.
	glDepthMask(bDepthWrite ? GL_TRUE : GL_FALSE);
	if (State == EPassState::ShadowDepth)
	{
		glEnable(GL_POLYGON_OFFSET_FILL);
		glPolygonOffset(2.f, 4.f);
	}
	else
	{
		glDisable(GL_POLYGON_OFFSET_FILL);
	}
	if (bBlend)
	{
		glEnable(GL_BLEND);
		glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
	}
	else
	{
		glDisable(GL_BLEND);
	}
}
