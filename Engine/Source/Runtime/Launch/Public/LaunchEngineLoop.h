#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"

class FGameViewportRenderer;

// The game's loop: start-up from the command line, one frame per Tick, shut-down.
//
// Switches: -UseFixedTimeStep with -FPS=N (default 30) gives every frame the same delta; -ExitAfterFrames=N
// stops after N frames; -NullRHI draws nothing (the HUDs still draw on their canvas); -Headless renders without a
// window even when a display exists;
// -SavedDir=<path> moves the saved folder; -ResX=/-ResY= size the viewport; -ExecCmds="a 1, b 2" runs console
// commands once the engine has started.
class LAUNCH_API FEngineLoop
{
public:
	FEngineLoop();
	~FEngineLoop();

	// Command line, game thread, config, reflected classes and their default objects. 0 on success.
	int32 PreInit(int32 ArgC, ANSICHAR* ArgV[]);
	// The game engine, its game instance (with its subsystems) and the start map.
	int32 Init();
	// One frame: the window's input (widgets first, then the local player), the core ticker, the engine (world
	// tick, level travel, HUDs, garbage collection), the widgets; then the viewport's scene, canvas and widgets
	// are rendered.
	void Tick();
	// Ends play, deinitialises the subsystems and releases the engine.
	void Exit();

	// Exit was requested, or the frame limit reached.
	bool ShouldExit() const;
	float GetFrameDeltaSeconds() const { return FrameDeltaSeconds; }
	uint64 GetFrameCount() const { return FrameCount; }
	// Null before Init and after Exit.
	FGameViewportRenderer* GetViewportRenderer() const { return ViewportRenderer.Get(); }

private:
	float NextDeltaSeconds();

	double LastFrameTime = 0.0;
	float FrameDeltaSeconds = 0.0f;
	float MaxFrameRate = 60.0f;
	uint64 FrameCount = 0;
	int64 ExitAfterFrames = -1;
	TUniquePtr<FGameViewportRenderer> ViewportRenderer;
};
