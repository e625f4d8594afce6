/*
 * Checks that dates survive the trip from calendar fields to ticks and back, and that text formats
 * and Unix timestamps agree with known values. The cases sit at the edges of the calendar: the
 * first and last representable years, leap days and year ends. Only the final checks read the real
 * clock, so they use loose bounds.
 */
#include "Misc/DateTime.h"

#include "PlatformTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(DateTimeTest, CalendarFieldsRoundTrip)
{
	struct FCase
	{
		int32 Year, Month, Day, Hour, Minute, Second, Millisecond;
		// Counts from 1, so 29 February 2000 is 31 + 29 = 60.
		int32 DayOfYear;
		const char* Text;
	};
	const FCase Cases[] = {
		{1, 1, 1, 0, 0, 0, 0, 1, "0001.01.01-00.00.00"},
		{1970, 1, 1, 0, 0, 0, 0, 1, "1970.01.01-00.00.00"},
		{2000, 2, 29, 23, 59, 59, 999, 60, "2000.02.29-23.59.59"},
		{2024, 12, 31, 12, 0, 0, 0, 366, "2024.12.31-12.00.00"},
		{2026, 12, 21, 14, 5, 9, 123, 355, "2026.12.21-14.05.09"},
		{9999, 12, 31, 23, 59, 59, 999, 365, "9999.12.31-23.59.59"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		const FDateTime Date(Case.Year, Case.Month, Case.Day, Case.Hour, Case.Minute, Case.Second, Case.Millisecond);
		int32 Year, Month, Day;
		Date.GetDate(Year, Month, Day);
		EXPECT_EQ(Year, Case.Year);
		EXPECT_EQ(Month, Case.Month);
		EXPECT_EQ(Day, Case.Day);
		EXPECT_EQ(Date.GetHour(), Case.Hour);
		EXPECT_EQ(Date.GetMinute(), Case.Minute);
		EXPECT_EQ(Date.GetSecond(), Case.Second);
		EXPECT_EQ(Date.GetMillisecond(), Case.Millisecond);
		EXPECT_EQ(Date.GetDayOfYear(), Case.DayOfYear);
		EXPECT_EQ(Utf8(Date.ToString()), Case.Text);
	}
	EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
	// Compared in whole milliseconds because the constructor takes nothing finer, while the
	// maximum may lie further on within that millisecond.
	EXPECT_EQ(FDateTime(9999, 12, 31, 23, 59, 59, 999).GetTicks() / FDateTime::TicksPerMillisecond,
		FDateTime::MaxValue().GetTicks() / FDateTime::TicksPerMillisecond);
	// 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is.
	EXPECT_EQ(FDateTime::DaysInMonth(1900, 2), 28);
	EXPECT_EQ(FDateTime::DaysInMonth(2000, 2), 29);
}

TEST(DateTimeTest, FormatsAndUnixTime)
{
	const FDateTime Midnight(2026, 3, 4, 0, 7, 8, 9);
	// Hour 0 reads as 12 on the 12-hour clock, 4 March is day 31 + 28 + 4 = 63, and an unknown
	// letter such as Q is kept without its percent sign.
	EXPECT_EQ(Utf8(Midnight.ToString(TEXT("%y/%m/%d %h:%M %a %A %s %D %% %Q"))), "26/03/04 12:07 am AM 009 063 % Q");
	EXPECT_EQ(Utf8(FDateTime(2026, 3, 4, 13, 0, 0).ToString(TEXT("%h %H %a"))), "01 13 pm");
	EXPECT_EQ(Utf8(Midnight.ToIso8601()), "2026-03-04T00:07:08.009Z");

	EXPECT_EQ(FDateTime::FromUnixTimestamp(0), FDateTime(1970, 1, 1));
	EXPECT_EQ(FDateTime::FromUnixTimestamp(-86400), FDateTime(1969, 12, 31));
	EXPECT_EQ(FDateTime(2026, 12, 21, 14, 5, 9).ToUnixTimestamp(), 1797861909);

	// The clock and the calendar agree to within a day (time zones), and the clock moves forward.
	const FDateTime Utc = FDateTime::UtcNow();
	// Local time runs at most 14 hours from UTC, so 15 hours leaves room to spare.
	EXPECT_LT(std::abs(FDateTime::Now().GetTicks() - Utc.GetTicks()), 15 * 3600 * FDateTime::TicksPerSecond);
	EXPECT_GE(Utc.GetYear(), 2024);
}
