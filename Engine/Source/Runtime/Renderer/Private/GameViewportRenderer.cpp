/*
 * Draws a game viewport by chaining four owned objects: a render context, the renderer on top of
 * it, a texture cache and a scene collector. In each DrawFrame the world is turned into a frame
 * description and rendered first, then the canvas and the optional overlay are laid over it.
 * Without a context the same path still runs, but the renderer only keeps counts.
 */
#include "GameViewportRenderer.h"

#include "CanvasDrawList.h"
#include "CanvasDrawListBuilder.h"
#include "Containers/StringConv.h"
#include "Debug/DebugDrawService.h"
#include "Engine/Canvas.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Misc/Parse.h"
#include "RenderContext.h"
#include "RenderTextureCache.h"
#include "Renderer.h"
#include "SceneFrame.h"
#include "WorldSceneCollector.h"

#include <cstdio>
#include <cstdlib>

namespace
{
bool HasDisplay()
{
	const char* X11 = std::getenv("DISPLAY");
	const char* Wayland = std::getenv("WAYLAND_DISPLAY");
	return (X11 && *X11) || (Wayland && *Wayland);
}

TUniquePtr<IRenderContext> CreateContext(const TCHAR* CommandLine, FIntPoint ViewportSize)
{
	// This choice is deliberate, so it is silent; a context that fails to start is reported below.
	if (FParse::Param(CommandLine, TEXT("NullRHI")))
	{
		return nullptr;
	}
	FString Error;
	// With neither display variable set, rendering is headless even without the switch.
	const bool bWindowed = HasDisplay() && !FParse::Param(CommandLine, TEXT("Headless"));
	TUniquePtr<IRenderContext> Context = bWindowed ? IRenderContext::CreateWindowed(TEXT("TessaryGame"), ViewportSize, Error)
												   : IRenderContext::CreateHeadless(Error);
	if (!Context)
	{
		std::fprintf(stderr, "%s rendering is not available (%s); running without drawing, as with -NullRHI\n",
			bWindowed ? "Windowed" : "Headless", TCHAR_TO_UTF8(*Error));
	}
	return Context;
}
}

TUniquePtr<FGameViewportRenderer> FGameViewportRenderer::Create(const TCHAR* CommandLine, FIntPoint ViewportSize)
{
	return TUniquePtr<FGameViewportRenderer>(new FGameViewportRenderer(CreateContext(CommandLine, ViewportSize), ViewportSize));
}

// The initialisers use one another, so the class must declare Context, Renderer, Textures and
// Scene in this order.
FGameViewportRenderer::FGameViewportRenderer(TUniquePtr<IRenderContext> InContext, FIntPoint ViewportSize)
	: Context(MoveTemp(InContext))
	, Renderer(new FRenderer(Context.Get(), ViewportSize))
	, Textures(new FRenderTextureCache(*Renderer))
	, Scene(new FWorldSceneCollector(*Renderer, *Textures))
{
	// A null context was either requested or already reported, so only a failure on a working
	// context is printed here.
	if (Context && Renderer->IsNullRenderer())
	{
		std::fprintf(stderr, "The renderer could not start (%s); running without drawing\n", TCHAR_TO_UTF8(*Renderer->GetError()));
	}
}

FGameViewportRenderer::~FGameViewportRenderer()
{
	// GPU resources go before the renderer, the renderer before its context.
	Scene.Reset();
	Textures.Reset();
	Renderer.Reset();
	Context.Reset();
}

void FGameViewportRenderer::DrawFrame(UGameViewportClient& Viewport, const FCanvasDrawList* Overlay)
{
	UWorld* World = Viewport.GetWorld();
	UCanvas* Canvas = Viewport.GetCanvas();
	// Must precede BeginFrame, which derives the frame's target sizes from it.
	Renderer->SetViewportSize(Viewport.GetViewportSizeXY());
	Renderer->BeginFrame();

	FSceneFrame Frame;
	Scene->Collect(World, Frame);
	Renderer->RenderScene(Frame);

	if (Canvas)
	{
		// Runs before the draw list is built, so that debug drawing on the canvas is part of it.
		UDebugDrawService::Draw(FName(TEXT("Game")), Canvas, World ? World->GetFirstPlayerController() : nullptr);
		FCanvasDrawList DrawList;
		BuildCanvasDrawList(*Canvas, *Textures, DrawList);
		Renderer->RenderCanvas(DrawList);
	}
	if (Overlay)
	{
		Renderer->RenderCanvas(*Overlay);
	}
	Renderer->EndFrame();
}

void FGameViewportRenderer::FlushScreenshots()
{
	Renderer->FlushScreenshots();
}
