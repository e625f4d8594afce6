/*
 * Creates an OpenGL 3.3 core context through EGL, without a window or a surface. CreateHeadless
 * opens a display, initialises it, picks a configuration, creates the context and makes it
 * current, in that order because each step needs the one before. A step that fails sets OutError
 * and returns null, and the destructor of the half-built object releases the context if there is
 * one.
 */
#include "RenderContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace
{
	class FHeadlessRenderContext final : public IRenderContext
	{
	public:
		EGLDisplay Display = EGL_NO_DISPLAY;
		EGLContext Context = EGL_NO_CONTEXT;

		// The display stays initialised for the process: EGL hands every caller the same display, so
		// terminating it here would pull it from under any other context still alive on it.
		virtual ~FHeadlessRenderContext() override
		{
			if (Context != EGL_NO_CONTEXT)
			{
				// EGL keeps a destroyed context alive while it is current, so it is unbound first.
				if (eglGetCurrentContext() == Context)
				{
					eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
				}
				eglDestroyContext(Display, Context);
			}
		}

		virtual bool MakeCurrent() override
		{
			return eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context) == EGL_TRUE;
		}

		virtual FIntPoint GetPresentSize() const override { return FIntPoint(0, 0); }
		virtual void Present() override {}
		virtual void* GetNativeWindow() const override { return nullptr; }
	};

	/** The surfaceless platform first (no window system needed), then the default display. */
	EGLDisplay OpenDisplay()
	{
		// Without a display this asks for the client extensions; EGL returns null where it has
		// none to report.
		const char* Extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
		if (Extensions && strstr(Extensions, "EGL_MESA_platform_surfaceless"))
		{
			auto GetPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
			if (GetPlatformDisplay)
			{
				EGLDisplay Display = GetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
				if (Display != EGL_NO_DISPLAY)
				{
					return Display;
				}
			}
		}
		return eglGetDisplay(EGL_DEFAULT_DISPLAY);
	}
}

TUniquePtr<IRenderContext> IRenderContext::CreateHeadless(FString& OutError)
{
	TUniquePtr<FHeadlessRenderContext> Result(new FHeadlessRenderContext());
	Result->Display = OpenDisplay();
	EGLint Major = 0;
	EGLint Minor = 0;
	if (Result->Display == EGL_NO_DISPLAY || !eglInitialize(Result->Display, &Major, &Minor))
	{
		OutError = TEXT("no EGL display could be opened");
		return nullptr;
	}
	// A surface type of 0 also accepts configurations without window support, which EGL would
	// otherwise require by default.
	const EGLint ConfigAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
	EGLConfig Config = nullptr;
	EGLint NumConfigs = 0;
	// eglCreateContext follows the bound API, which is OpenGL ES unless changed. eglChooseConfig
	// can succeed with no match, hence the count check.
	if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(Result->Display, ConfigAttributes, &Config, 1, &NumConfigs) || NumConfigs < 1)
	{
		OutError = TEXT("the EGL display has no desktop OpenGL configuration");
		return nullptr;
	}
	const EGLint ContextAttributes[] = {
		EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
		EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
	Result->Context = eglCreateContext(Result->Display, Config, EGL_NO_CONTEXT, ContextAttributes);
	if (Result->Context == EGL_NO_CONTEXT)
	{
		OutError = TEXT("EGL could not create an OpenGL 3.3 core context");
		return nullptr;
	}
	if (!Result->MakeCurrent())
	{
		OutError = TEXT("EGL could not make the context current without a surface");
		return nullptr;
	}
	return Result;
}
