#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// A calendar date and time of day, in 100-nanosecond ticks since midnight, 1 January 0001.
class CORE_API FDateTime
{
public:
	FDateTime() = default;
	explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	static constexpr int64 TicksPerMillisecond = 10000;
	static constexpr int64 TicksPerSecond = 10000000;
	static constexpr int64 TicksPerDay = 864000000000;

	static FDateTime Now();
	static FDateTime UtcNow();
	static FDateTime MinValue() { return FDateTime(0); }
	static FDateTime MaxValue() { return FDateTime(3652059 * TicksPerDay - 1); }
	static FDateTime FromUnixTimestamp(int64 UnixTime);

	static bool IsLeapYear(int32 Year);
	static int32 DaysInMonth(int32 Year, int32 Month);

	int64 GetTicks() const { return Ticks; }
	int64 ToUnixTimestamp() const;

	void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	int32 GetYear() const;
	int32 GetMonth() const;
	int32 GetDay() const;
	int32 GetDayOfYear() const;
	int32 GetHour() const { return int32((Ticks / (TicksPerSecond * 3600)) % 24); }
	int32 GetHour12() const;
	int32 GetMinute() const { return int32((Ticks / (TicksPerSecond * 60)) % 60); }
	int32 GetSecond() const { return int32((Ticks / TicksPerSecond) % 60); }
	int32 GetMillisecond() const { return int32((Ticks / TicksPerMillisecond) % 1000); }
	bool IsMorning() const { return GetHour() < 12; }

	// "2026.12.21-14.05.09"
	FString ToString() const;
	// %a am/pm, %A AM/PM, %d day, %D day of year, %m month, %y two-digit year, %Y year, %h 12-hour,
	// %H 24-hour, %M minute, %S second, %s millisecond; any other character is copied.
	FString ToString(const TCHAR* Format) const;
	// "2026-12-21T14:05:09.123Z"
	FString ToIso8601() const;

	bool operator==(const FDateTime& Other) const { return Ticks == Other.Ticks; }
	bool operator!=(const FDateTime& Other) const { return Ticks != Other.Ticks; }
	bool operator<(const FDateTime& Other) const { return Ticks < Other.Ticks; }
	bool operator>(const FDateTime& Other) const { return Ticks > Other.Ticks; }
	bool operator<=(const FDateTime& Other) const { return Ticks <= Other.Ticks; }
	bool operator>=(const FDateTime& Other) const { return Ticks >= Other.Ticks; }

private:
	int64 Ticks = 0;
};
