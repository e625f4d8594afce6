#pragma once

#include "HAL/ThreadSafeCounter.h"

using FThreadSafeCounter64 = TThreadSafeCounter<int64>;
