/*
 * Holds the one process-wide GPU frame time that RHIGetGPUFrameCycles returns.
 */
#include "RHI.h"

uint32 GGPUFrameTime = 0;
