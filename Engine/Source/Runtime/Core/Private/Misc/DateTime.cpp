/*
 * Converts between calendar fields, Unix seconds and one tick count measured from 0001-01-01, and
 * formats the result as text. The field constructor turns a date into a day number and adds the
 * time of day in ticks; the date getters reverse this through the day number. Formatting walks a
 * percent-style pattern and calls the getters. No time zone is stored, so callers must know
 * whether a value is local or UTC.
 */
#include "Misc/DateTime.h"

#include <time.h>

namespace
{
	// Days from 0001-01-01 in the proleptic Gregorian calendar.
	int64 DaysFromCivil(int64 Year, int64 Month, int64 Day)
	{
		// Years are counted from March, so a leap day falls at the end of its year and needs no
		// special case.
		Year -= Month <= 2 ? 1 : 0;
		// Integer division truncates toward zero; subtracting 399 first makes negative years round
		// down to the right 400-year era.
		const int64 Era = (Year >= 0 ? Year : Year - 399) / 400;
		const int64 YearOfEra = Year - Era * 400;
		const int64 DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
		const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
		// An era has 146097 days. The 306 days from March to December move day zero to 1 January
		// of year 1, so 1970-01-01 gives 719468 - 306 = 719162.
		return Era * 146097 + DayOfEra - 306;
	}

	const int64 UnixEpochDays = DaysFromCivil(1970, 1, 1);

	// Inverse of DaysFromCivil: undoes the 306-day shift, then peels off era, year and March-based
	// month in turn.
	void CivilFromDays(int64 Days, int32& OutYear, int32& OutMonth, int32& OutDay)
	{
		Days += 306;
		const int64 Era = (Days >= 0 ? Days : Days - 146096) / 146097;
		const int64 DayOfEra = Days - Era * 146097;
		// Removes the leap days seen so far so that 365 divides evenly. The last term keeps the
		// final day of an era, 146096, in year 399 instead of 400.
		const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
		const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
		const int64 MonthIndex = (5 * DayOfYear + 2) / 153;
		OutDay = int32(DayOfYear - (153 * MonthIndex + 2) / 5 + 1);
		OutMonth = int32(MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9);
		// January and February belong to the previous March-based year, so they add one back.
		OutYear = int32(YearOfEra + Era * 400 + (OutMonth <= 2 ? 1 : 0));
	}

	// Value must not be negative and MinDigits must fit the 12-digit buffer. Digits come out
	// lowest first and are then copied in reverse: 7 with MinDigits 3 gives 007.
	void AppendNumber(FString& Out, int32 Value, int32 MinDigits)
	{
		TCHAR Digits[12];
		int32 Count = 0;
		do
		{
			Digits[Count++] = TCHAR(TEXT('0') + Value % 10);
			Value /= 10;
		} while (Value > 0 || Count < MinDigits);
		while (Count > 0)
		{
			Out += Digits[--Count];
		}
	}

	FDateTime FromTimeT(const tm& Parts, int64 Nanoseconds)
	{
		return FDateTime(Parts.tm_year + 1900, Parts.tm_mon + 1, Parts.tm_mday, Parts.tm_hour, Parts.tm_min,
			Parts.tm_sec, int32(Nanoseconds / 1000000));
	}
}

// Fields are not range-checked. Excess days or hours simply carry over, so hour 24 lands on
// midnight of the next day. The int64 casts keep the products out of 32-bit arithmetic.
FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
	: Ticks(DaysFromCivil(Year, Month, Day) * TicksPerDay + (int64(Hour) * 3600 + int64(Minute) * 60 + Second) * TicksPerSecond
		+ int64(Millisecond) * TicksPerMillisecond)
{
}

FDateTime FDateTime::Now()
{
	timespec Clock;
	clock_gettime(CLOCK_REALTIME, &Clock);
	tm Parts;
	localtime_r(&Clock.tv_sec, &Parts);
	return FromTimeT(Parts, Clock.tv_nsec);
}

FDateTime FDateTime::UtcNow()
{
	timespec Clock;
	clock_gettime(CLOCK_REALTIME, &Clock);
	tm Parts;
	gmtime_r(&Clock.tv_sec, &Parts);
	return FromTimeT(Parts, Clock.tv_nsec);
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
	return FDateTime(UnixEpochDays * TicksPerDay + UnixTime * TicksPerSecond);
}

// Division truncates toward zero, so half a second before 1970 also yields 0.
int64 FDateTime::ToUnixTimestamp() const
{
	return (Ticks - UnixEpochDays * TicksPerDay) / TicksPerSecond;
}

bool FDateTime::IsLeapYear(int32 Year)
{
	return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

// Month must be 1 to 12, as it indexes the table directly.
int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	static const int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	CivilFromDays(Ticks / TicksPerDay, OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Year;
}

int32 FDateTime::GetMonth() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Month;
}

int32 FDateTime::GetDay() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Day;
}

int32 FDateTime::GetDayOfYear() const
{
	return int32(Ticks / TicksPerDay - DaysFromCivil(GetYear(), 1, 1)) + 1;
}

int32 FDateTime::GetHour12() const
{
	const int32 Hour = GetHour() % 12;
	return Hour == 0 ? 12 : Hour;
}

FString FDateTime::ToString() const
{
	return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	for (const TCHAR* Char = Format; *Char; ++Char)
	{
		// A lone percent sign at the end is copied as text, which keeps the step below from
		// running past the terminator.
		if (*Char != TEXT('%') || Char[1] == 0)
		{
			Result += *Char;
			continue;
		}
		switch (*++Char)
		{
		case TEXT('a'): Result += IsMorning() ? TEXT("am") : TEXT("pm"); break;
		case TEXT('A'): Result += IsMorning() ? TEXT("AM") : TEXT("PM"); break;
		case TEXT('d'): AppendNumber(Result, GetDay(), 2); break;
		case TEXT('D'): AppendNumber(Result, GetDayOfYear(), 3); break;
		case TEXT('m'): AppendNumber(Result, GetMonth(), 2); break;
		case TEXT('y'): AppendNumber(Result, GetYear() % 100, 2); break;
		case TEXT('Y'): AppendNumber(Result, GetYear(), 4); break;
		case TEXT('h'): AppendNumber(Result, GetHour12(), 2); break;
		case TEXT('H'): AppendNumber(Result, GetHour(), 2); break;
		case TEXT('M'): AppendNumber(Result, GetMinute(), 2); break;
		case TEXT('S'): AppendNumber(Result, GetSecond(), 2); break;
		case TEXT('s'): AppendNumber(Result, GetMillisecond(), 3); break;
		// An unknown letter is written without its percent sign, which is also how %% yields a
		// single one.
		default: Result += *Char; break;
		}
	}
	return Result;
}

// The Z is literal text and nothing is converted, so the value must already hold UTC.
FString FDateTime::ToIso8601() const
{
	return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}
