/*
 * Drives the engine from the command line to shutdown. PreInit reads the options and brings up
 * config, objects, modules and Slate, which Init relies on to create the engine, the viewport
 * renderer and the link between widgets and textures. Each Tick then fixes the frame's time step,
 * pumps input, advances the engine and draws the viewport with the widgets on top. Exit takes
 * things down so that nothing outlives what it points at.
 */
#include "LaunchEngineLoop.h"

#include "CanvasDrawList.h"
#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameEngine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/NetDriver.h"
#include "Engine/UserInterfaceSettings.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "Engine/Texture.h"
#include "GameViewportRenderer.h"
#include "RenderTextureCache.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "HAL/PlatformTLS.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "Modules/ModuleManager.h"
#include "SDLInputPump.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
FSDLInputPump& GetInputPump()
{
	static FSDLInputPump Pump;
	return Pump;
}

// Null until a game engine with a game instance exists, and the two helpers below pass that null
// on.
const FWorldContext* GetGameWorldContext()
{
	const UGameEngine* GameEngine = Cast<UGameEngine>(GEngine);
	return (GameEngine && GameEngine->GameInstance) ? GameEngine->GameInstance->GetWorldContext() : nullptr;
}

UGameViewportClient* GetGameViewport()
{
	const FWorldContext* Context = GetGameWorldContext();
	return Context ? Context->GameViewport : nullptr;
}

UWorld* GetGameWorld()
{
	const FWorldContext* Context = GetGameWorldContext();
	return Context ? Context->World() : nullptr;
}

// The widgets laid out over the viewport at its size and DPI scale this frame, as a canvas list drawn above the HUD.
FCanvasDrawList TickWidgets(const UGameViewportClient& Viewport, float DeltaSeconds)
{
	const FIntPoint Size = Viewport.GetViewportSizeXY();
	FSlateApplication& Slate = FSlateApplication::Get();
	// Size and scale are set before the tick, so that layout and drawing use this frame's values.
	Slate.SetViewportSize(FVector2D(float(Size.X), float(Size.Y)));
	Slate.SetApplicationScale(GetDefault<UUserInterfaceSettings>()->GetDPIScaleBasedOnSize(Size));
	Slate.Tick(DeltaSeconds);
	FCanvasDrawList DrawList(Size);
	Slate.DrawToCanvas(DrawList);
	return DrawList;
}

// -ExecCmds="r.ScreenPercentage 50, other.Command 1": each command as if typed at the console, in order.
void RunCommandLineConsoleCommands(UEngine* Engine)
{
	FString Commands;
	// The final false stops the value from ending at the first comma, since commas separate the
	// commands.
	if (!FParse::Value(FCommandLine::Get(), TEXT("ExecCmds="), Commands, false))
	{
		return;
	}
	TArray<FString> Each;
	Commands.ParseIntoArray(Each, TEXT(","), true);
	for (const FString& Command : Each)
	{
		// The world is looked up again for each command, as the one before may have changed it.
		Engine->Exec(GetGameWorld(), *Command.TrimStartAndEnd());
	}
}
}

FEngineLoop::FEngineLoop() = default;

FEngineLoop::~FEngineLoop() = default;

int32 FEngineLoop::PreInit(int32 ArgC, ANSICHAR* ArgV[])
{
	FCommandLine::Set(*FCommandLine::BuildFromArgV(nullptr, ArgC, ArgV, nullptr));
	GGameThreadId = FPlatformTLS::GetCurrentThreadId();
	const TCHAR* CommandLine = FCommandLine::Get();

	if (FParse::Param(CommandLine, TEXT("UseFixedTimeStep")))
	{
		float FixedFPS = 30.0f;
		FParse::Value(CommandLine, TEXT("FPS="), FixedFPS);
		FApp::SetUseFixedTimeStep(true);
		// FPS=60 gives a step of 1/60 second; zero or a negative rate falls back to 30.
		FApp::SetFixedDeltaTime(1.0 / double(FixedFPS > 0.0f ? FixedFPS : 30.0f));
	}
	int32 Frames = 0;
	// Zero is accepted: ShouldExit is then true before the first Tick.
	if (FParse::Value(CommandLine, TEXT("ExitAfterFrames="), Frames) && Frames >= 0)
	{
		ExitAfterFrames = Frames;
	}
	float MaxFPS = 0.0f;
	if (FParse::Value(CommandLine, TEXT("MaxFPS="), MaxFPS) && MaxFPS >= 0.0f)
	{
		MaxFrameRate = MaxFPS;
	}

	FConfigCacheIni::InitializeConfigSystem();
	UObjectInitialize();
	FModuleManager::Get().LoadAllModules();
	FSlateApplication::Create();
	return 0;
}

int32 FEngineLoop::Init()
{
	UGameEngine* Engine = NewObject<UGameEngine>(GetTransientPackage(), FName(TEXT("GameEngine")));
	// Rooted so that garbage collection keeps the engine until Exit releases it.
	Engine->AddToRoot();
	// Set before the start-up calls below, because the world and viewport helpers find the engine
	// through it.
	GEngine = Engine;
	Engine->Init();
	Engine->Start();
	RunCommandLineConsoleCommands(Engine);
	// An address instead of a map joins that server ("Map?listen" got its driver with the map).
	UNetDriver::CreateForURL(GetGameWorld(), UEngine::GetStartURL(FCommandLine::Get()));
	const UGameViewportClient* Viewport = GetGameViewport();
	ViewportRenderer = FGameViewportRenderer::Create(FCommandLine::Get(), Viewport ? Viewport->GetViewportSizeXY() : FIntPoint(1280, 720));
	FRenderTextureCache& Textures = ViewportRenderer->GetTextureCache();
	// The resolver keeps a reference into the renderer's texture cache, so Exit has to clear it
	// before the renderer goes.
	FSlateApplication::Get().GetRenderer()->SetTextureResolver([&Textures](const UObject* Resource) {
		return Textures.GetTexture(Cast<UTexture>(const_cast<UObject*>(Resource)));
	});
	// Taken last, so that the first frame's delta does not include loading time.
	LastFrameTime = FPlatformTime::Seconds();
	return 0;
}

float FEngineLoop::NextDeltaSeconds()
{
	if (FApp::UseFixedTimeStep())
	{
		return float(FApp::GetFixedDeltaTime());
	}
	// Without a fixed step, frames are held to the frame-rate limit so that a headless run does not spin.
	double Now = FPlatformTime::Seconds();
	if (MaxFrameRate > 0.0f)
	{
		const double MinFrameTime = 1.0 / double(MaxFrameRate);
		if (Now - LastFrameTime < MinFrameTime)
		{
			// At a limit of 50 a frame lasts at least 20 ms; if 12 ms have passed, this sleeps for
			// 8. The clock is read again because a sleep can overrun, and the delta must include
			// that.
			FPlatformProcess::Sleep(float(MinFrameTime - (Now - LastFrameTime)));
			Now = FPlatformTime::Seconds();
		}
	}
	const float Delta = float(Now - LastFrameTime);
	LastFrameTime = Now;
	return Delta;
}

void FEngineLoop::Tick()
{
	FrameDeltaSeconds = NextDeltaSeconds();
	FApp::SetDeltaTime(FrameDeltaSeconds);
	// Engine time is the sum of the deltas, so with a fixed step it advances evenly however long
	// frames really take.
	FApp::SetCurrentTime(FApp::GetCurrentTime() + FrameDeltaSeconds);

	// The window's events become the local player's input before anything of the frame runs.
	GetInputPump().PumpEvents(FSDLInputPump::FindLocalPlayerController());
	FTicker::GetCoreTicker().Tick(FrameDeltaSeconds);
	if (GEngine)
	{
		GEngine->Tick(FrameDeltaSeconds, false);
	}
	if (UGameViewportClient* Viewport = GetGameViewport(); Viewport && ViewportRenderer)
	{
		// Widgets are laid out after the engine's tick, so they show the state of this same frame.
		const FCanvasDrawList Widgets = TickWidgets(*Viewport, FrameDeltaSeconds);
		ViewportRenderer->DrawFrame(*Viewport, &Widgets);
	}
	++GFrameCounter;
	++FrameCount;
}

bool FEngineLoop::ShouldExit() const
{
	// FrameCount counts finished ticks, so a limit of 3 ends the loop after the third; a negative
	// limit means none.
	return IsEngineExitRequested() || (ExitAfterFrames >= 0 && int64(FrameCount) >= ExitAfterFrames);
}

void FEngineLoop::Exit()
{
	if (ViewportRenderer)
	{
		// Cut before the reset below, which would leave the resolver with a dangling texture
		// cache.
		FSlateApplication::Get().GetRenderer()->SetTextureResolver(nullptr);
		ViewportRenderer->FlushScreenshots();
		ViewportRenderer.Reset();
	}
	if (GEngine)
	{
		GEngine->PreExit();
		// Without its root the engine can be taken by the collection at the end.
		GEngine->RemoveFromRoot();
		GEngine = nullptr;
	}
	// The widgets go before the objects they may point at are collected.
	FSlateApplication::Shutdown();
	FModuleManager::Get().UnloadAllModules();
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
}
