#pragma once

#include "CoreTypes.h"

// The thread that runs game logic: the thread that loaded Core, until the launcher sets it.
extern CORE_API uint32 GGameThreadId;

CORE_API bool IsInGameThread();

// Frames the engine loop has finished.
extern CORE_API uint64 GFrameCounter;

// Set once something asked the engine loop to stop; it stops after the frame it is in.
CORE_API bool IsEngineExitRequested();
CORE_API void RequestEngineExit(const TCHAR* ReasonString);
