#pragma once

#include "CoreMinimal.h"

/** What the last finished frame cost, and the state of shader compilation. */
struct FRenderFrameStats
{
	/** GPU time of the last measured frame in milliseconds; CPU time of the render calls when bGpuTimerQueries is false. */
	double FrameTimeMs = 0.0;
	bool bGpuTimerQueries = false;
	int32 DrawCalls = 0;
	int32 Triangles = 0;
	int32 InstancesDrawn = 0;
	/** Instances not drawn because their transform scales an axis to zero. */
	int32 InstancesSkipped = 0;
	int32 CanvasQuads = 0;
	/** Programs linked since start, and programs asked for but not linked yet. */
	int32 ShaderCompiles = 0;
	int32 OutstandingShaderCompiles = 0;
	int32 ScreenshotsWritten = 0;
};
