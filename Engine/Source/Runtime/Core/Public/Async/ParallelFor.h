#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"
#include "Templates/Function.h"

enum class EParallelForFlags
{
	None = 0,
	// Runs every index on the calling thread, in order.
	ForceSingleThread = 1,
	// Hands out one index at a time, for bodies of very uneven cost.
	Unbalanced = 2,
	PumpRenderingThread = 4,
	BackgroundPriority = 8,
};
ENUM_CLASS_FLAGS(EParallelForFlags)

// Calls Body once for every index in [0, Num), spread over the pool's workers and the calling thread, and
// returns when all calls are done. Indices run in no particular order; without workers they run in order on
// the caller.
CORE_API void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, EParallelForFlags Flags = EParallelForFlags::None);

inline void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, bool bForceSingleThread, bool bPumpRenderingThread = false)
{
	ParallelFor(Num, Body, bForceSingleThread ? EParallelForFlags::ForceSingleThread : EParallelForFlags::None);
}
