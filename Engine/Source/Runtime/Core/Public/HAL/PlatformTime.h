/*
 * Reads a clock as seconds or as integer ticks, and converts tick counts to seconds or
 * milliseconds.
 */
#pragma once

#include "CoreTypes.h"

// Monotonic clock of this machine. Cycles count microseconds, Cycles64 counts 100-nanosecond ticks.
struct CORE_API FPlatformTime
{
	static double Seconds();
	// In 32 bits, microseconds wrap after about 4295 seconds; unsigned subtraction still gives the
	// right interval across one wrap.
	static uint32 Cycles();
	static uint64 Cycles64();

	static double GetSecondsPerCycle() { return 1e-6; }
	static double GetSecondsPerCycle64() { return 1e-7; }

	static float ToMilliseconds(uint32 CycleCount) { return float(double(CycleCount) * GetSecondsPerCycle() * 1000.0); }
	static float ToSeconds(uint32 CycleCount) { return float(double(CycleCount) * GetSecondsPerCycle()); }
	static double ToMilliseconds64(uint64 CycleCount) { return double(CycleCount) * GetSecondsPerCycle64() * 1000.0; }
	static double ToSeconds64(uint64 CycleCount) { return double(CycleCount) * GetSecondsPerCycle64(); }
};
