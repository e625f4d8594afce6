#pragma once

#include "CoreTypes.h"

// The thread that runs game logic: the thread that loaded Core, until the launcher sets it.
extern CORE_API uint32 GGameThreadId;

CORE_API bool IsInGameThread();
