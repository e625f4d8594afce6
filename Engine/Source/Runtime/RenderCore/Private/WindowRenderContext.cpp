/*
 * Opens an SDL2 window with its own OpenGL 3.3 core context. CreateWindowed takes a reference on
 * the video subsystem, sets the context attributes, and then creates the window and the context. A
 * step that fails sets OutError and returns null, and once the object exists its destructor undoes
 * the steps already done.
 */
#include "RenderContext.h"

#include "Containers/StringConv.h"

#include <SDL.h>

namespace
{
	class FWindowRenderContext final : public IRenderContext
	{
	public:
		SDL_Window* Window = nullptr;
		SDL_GLContext Context = nullptr;

		virtual ~FWindowRenderContext() override
		{
			// Teardown runs in reverse order: the context, its window, then the subsystem
			// reference.
			if (Context)
			{
				SDL_GL_DeleteContext(Context);
			}
			if (Window)
			{
				SDL_DestroyWindow(Window);
			}
			SDL_QuitSubSystem(SDL_INIT_VIDEO);
		}

		virtual bool MakeCurrent() override
		{
			return SDL_GL_MakeCurrent(Window, Context) == 0;
		}

		virtual FIntPoint GetPresentSize() const override
		{
			int Width = 0;
			int Height = 0;
			// On a high-DPI display the drawable has more pixels than the window's size in screen
			// units.
			SDL_GL_GetDrawableSize(Window, &Width, &Height);
			return FIntPoint(Width, Height);
		}

		virtual void Present() override
		{
			SDL_GL_SwapWindow(Window);
		}

		virtual void* GetNativeWindow() const override { return Window; }
	};

	FString SDLError(const TCHAR* What)
	{
		return FString::Printf(TEXT("%s: %s"), What, UTF8_TO_TCHAR(SDL_GetError()));
	}
}

TUniquePtr<IRenderContext> IRenderContext::CreateWindowed(const FString& Title, FIntPoint Size, FString& OutError)
{
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		OutError = SDLError(TEXT("no video device"));
		return nullptr;
	}
	// From here the context owns the video subsystem reference, and its destructor releases it.
	TUniquePtr<FWindowRenderContext> Result(new FWindowRenderContext());
	// SDL reads these attributes while creating the window and the context, so they must be set
	// before both.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	Result->Window = SDL_CreateWindow(TCHAR_TO_UTF8(*Title), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
		FMath::Max(Size.X, 1), FMath::Max(Size.Y, 1), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
	if (!Result->Window)
	{
		OutError = SDLError(TEXT("the window could not be opened"));
		return nullptr;
	}
	Result->Context = SDL_GL_CreateContext(Result->Window);
	if (!Result->Context)
	{
		OutError = SDLError(TEXT("the window has no OpenGL 3.3 core context"));
		return nullptr;
	}
	return Result;
}
