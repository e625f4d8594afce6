#pragma once

#include "CoreMinimal.h"

// GPU time of the last frame whose timer queries have come back, in cycles of FPlatformTime::GetSecondsPerCycle();
// 0 before the first result and when the driver has no timer queries (or nothing is drawn).
extern RENDERCORE_API uint32 GGPUFrameTime;

inline uint32 RHIGetGPUFrameCycles(uint32 GPUIndex = 0)
{
	return GGPUFrameTime;
}
