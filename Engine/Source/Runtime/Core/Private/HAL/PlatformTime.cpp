/*
 * Reads the monotonic clock, which setting the wall clock does not move, and scales it to seconds,
 * microseconds or 100 ns ticks. Cycles and Cycles64 therefore count different units and must not
 * be mixed.
 */
#include "HAL/PlatformTime.h"

#include <time.h>

namespace
{
	timespec MonotonicNow()
	{
		timespec Now;
		clock_gettime(CLOCK_MONOTONIC, &Now);
		return Now;
	}
}

double FPlatformTime::Seconds()
{
	const timespec Now = MonotonicNow();
	return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}

uint32 FPlatformTime::Cycles()
{
	const timespec Now = MonotonicNow();
	// Microseconds cut to 32 bits wrap after about 71.6 minutes; unsigned subtraction still gives
	// the right span across one wrap.
	return uint32(uint64(Now.tv_sec) * 1000000ull + uint64(Now.tv_nsec) / 1000ull);
}

uint64 FPlatformTime::Cycles64()
{
	const timespec Now = MonotonicNow();
	return uint64(Now.tv_sec) * 10000000ull + uint64(Now.tv_nsec) / 100ull;
}
