#include "PassState.h"

#include "OpenGL.h"

void ApplyPassState(EPassState State)
{
	const bool bDepthTest = State == EPassState::Opaque || State == EPassState::Sky || State == EPassState::Translucent;
	const bool bBlend = State == EPassState::Translucent || State == EPassState::Canvas;
	// Meshes are drawn two-sided: the scene's winding is not something callers promise.
	glDisable(GL_CULL_FACE);
	if (bDepthTest)
	{
		glEnable(GL_DEPTH_TEST);
		glDepthFunc(State == EPassState::Sky ? GL_LEQUAL : GL_LESS);
	}
	else
	{
		glDisable(GL_DEPTH_TEST);
	}
	glDepthMask(State == EPassState::Opaque ? GL_TRUE : GL_FALSE);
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
