// The date built-ins: date-time values (days since 30 December 1899, the time of day as the
// fraction) read from the clock, built, checked, added to, taken apart, compared and written,
// in local time or UTC.
#pragma once

#include "engine/Function/Function_Common.h"

#include <ctime>

// The current time broken down in the current time-zone mode (the engine's current-time
// variables read their fields from it).
void Date_CurrentTm(struct tm* out);

// Seconds since 1970 (UTC) and date-time values, both ways.
double Date_FromSeconds(int64_t seconds);
int64_t Date_ToSeconds(double value);

BUILTIN(F_DateCurrentDatetime);
BUILTIN(F_DateCreateDatetime);
BUILTIN(F_DateCreateDate);
BUILTIN(F_DateCreateTime);
BUILTIN(F_DateValidDatetime);
BUILTIN(F_DateValidDate);
BUILTIN(F_DateValidTime);
BUILTIN(F_DateIncYear);
BUILTIN(F_DateIncMonth);
BUILTIN(F_DateIncWeek);
BUILTIN(F_DateIncDay);
BUILTIN(F_DateIncHour);
BUILTIN(F_DateIncMinute);
BUILTIN(F_DateIncSecond);
BUILTIN(F_DateGetYear);
BUILTIN(F_DateGetMonth);
BUILTIN(F_DateGetDay);
BUILTIN(F_DateGetHour);
BUILTIN(F_DateGetMinute);
BUILTIN(F_DateGetSecond);
BUILTIN(F_DateGetWeekday);
BUILTIN(F_DateGetDayOfYear);
BUILTIN(F_DateGetWeek);
BUILTIN(F_DateGetHourOfYear);
BUILTIN(F_DateGetMinuteOfYear);
BUILTIN(F_DateGetSecondOfYear);
BUILTIN(F_DateYearSpan);
BUILTIN(F_DateMonthSpan);
BUILTIN(F_DateWeekSpan);
BUILTIN(F_DateDaySpan);
BUILTIN(F_DateHourSpan);
BUILTIN(F_DateMinuteSpan);
BUILTIN(F_DateSecondSpan);
BUILTIN(F_DateCompareDatetime);
BUILTIN(F_DateCompareDate);
BUILTIN(F_DateCompareTime);
BUILTIN(F_DateDateOf);
BUILTIN(F_DateTimeOf);
BUILTIN(F_DateDatetimeString);
BUILTIN(F_DateDateString);
BUILTIN(F_DateTimeString);
BUILTIN(F_DateDaysInMonth);
BUILTIN(F_DateDaysInYear);
BUILTIN(F_DateLeapYear);
BUILTIN(F_DateIsToday);
BUILTIN(F_DateSetTimezone);
BUILTIN(F_DateGetTimezone);

// The 49 date built-ins in their registration order, from date_current_datetime to
// date_get_timezone.
struct DateBuiltin {
    const char* name;
    BuiltinFunction function;
    int32_t argCount;
};
extern const DateBuiltin kDateBuiltins[49];
