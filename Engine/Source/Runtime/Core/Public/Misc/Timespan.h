/*
 * Wraps a signed 64-bit tick count in a type, so durations are added, subtracted and compared as
 * integers and meet floating point only when converted to or from seconds and milliseconds.
 */
#pragma once

#include <compare>

#include "CoreTypes.h"

// A time interval in 100-nanosecond ticks, the engine's unit for durations.
class FTimespan
{
public:
	static constexpr int64 TicksPerMicrosecond = 10;
	static constexpr int64 TicksPerMillisecond = 10000;
	static constexpr int64 TicksPerSecond = 10000000;

	constexpr FTimespan() = default;
	constexpr explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}

	static constexpr FTimespan Zero() { return FTimespan(0); }
	static constexpr FTimespan MaxValue() { return FTimespan(0x7fffffffffffffffLL); }
	// The cast drops any fraction of a tick, toward zero: 0.25 seconds gives 2,500,000 ticks. The
	// scaled value must fit in an int64.
	static FTimespan FromSeconds(double Seconds) { return FTimespan((int64)(Seconds * (double)TicksPerSecond)); }
	static FTimespan FromMilliseconds(double Milliseconds) { return FTimespan((int64)(Milliseconds * (double)TicksPerMillisecond)); }

	constexpr int64 GetTicks() const { return Ticks; }
	double GetTotalSeconds() const { return (double)Ticks / (double)TicksPerSecond; }
	double GetTotalMilliseconds() const { return (double)Ticks / (double)TicksPerMillisecond; }

	// The sum is not checked, so callers must not add a positive span to MaxValue().
	constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	constexpr auto operator<=>(const FTimespan& Other) const = default;

private:
	int64 Ticks = 0;
};
