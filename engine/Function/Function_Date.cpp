// The date built-ins: date-time values (days since 30 December 1899, the time of day as the
// fraction) read from the clock, built, checked, added to, taken apart, compared and written,
// in local time or UTC.
#include "engine/Function/Function_Date.h"

#include "engine/Code/Code_Error.h"
#include "engine/Support/Support_Convert.h"

#include <clocale>
#include <cmath>
#include <locale.h>

namespace {

// One switch for the whole game: local time (false, the start) or UTC.
bool g_DateUTC = false;

constexpr int32_t kMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(int64_t year)
{
    return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0);
}

int32_t DaysInMonth(int64_t year, int32_t month)
{
    return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month];
}

// Fields add in 32-bit wrap-around arithmetic; the conversion back then normalises or fails.
int WrapAdd(int field, int64_t n)
{
    return int(uint32_t(field) + uint32_t(n));
}

bool BreakDown(int64_t seconds, bool utc, struct tm* out)
{
    time_t t = time_t(seconds);
    return (utc ? gmtime_r(&t, out) : localtime_r(&t, out)) != nullptr;
}

bool BreakDownValue(double value, struct tm* out)
{
    return BreakDown(Date_ToSeconds(value), g_DateUTC, out);
}

// Builds a value from fields (daylight saving left to the system). A failed conversion is
// reported and gives the value of second -1.
double BuildDate(int year, int month, int day, int hour, int minute, int second)
{
    struct tm fields = {};
    fields.tm_year = year;
    fields.tm_mon = month;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    time_t seconds = g_DateUTC ? timegm(&fields) : mktime(&fields);
    if (seconds == time_t(-1))
        Error_Fatal("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    return Date_FromSeconds(int64_t(seconds));
}

bool ValidDate(int32_t year, int32_t month, int32_t day)
{
    return year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool ValidTime(int32_t hour, int32_t minute, int32_t second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

enum IncField { INC_YEAR, INC_MONTH, INC_DAY, INC_HOUR, INC_MINUTE, INC_SECOND };

// Adding always works in UTC, whatever the time-zone setting.
void IncDate(DynValue* result, const DynValue* args, IncField field, int64_t factor)
{
    double value = QVGR(args, 0);
    int32_t n = QVGI32(args, 1);
    struct tm fields;
    if (!BreakDown(Date_ToSeconds(value), true, &fields)) {
        Result_SetReal(result, -1.0);
        return;
    }
    int64_t amount = int64_t(n) * factor;
    switch (field) {
    case INC_YEAR: fields.tm_year = WrapAdd(fields.tm_year, amount); break;
    case INC_MONTH: fields.tm_mon = WrapAdd(fields.tm_mon, amount); break;
    case INC_DAY: fields.tm_mday = WrapAdd(fields.tm_mday, amount); break;
    case INC_HOUR: fields.tm_hour = WrapAdd(fields.tm_hour, amount); break;
    case INC_MINUTE: fields.tm_min = WrapAdd(fields.tm_min, amount); break;
    case INC_SECOND: fields.tm_sec = WrapAdd(fields.tm_sec, amount); break;
    }
    Result_SetReal(result, Date_FromSeconds(int64_t(timegm(&fields))));
}

// A broken-down field of the date, or failed when the date cannot be broken down.
template <typename Field>
void GetField(DynValue* result, const DynValue* args, Field field, double failed)
{
    struct tm fields;
    bool ok = BreakDownValue(QVGR(args, 0), &fields);
    Result_SetReal(result, ok ? double(field(fields)) : failed);
}

// Day of the year counted from 0, by the month table; 0 for years below 0.
int64_t DayOfYear(const struct tm& fields)
{
    int64_t year = int64_t(fields.tm_year) + 1900;
    int64_t day = 0;
    for (int32_t month = 1; month < fields.tm_mon + 1 && month <= 12; ++month)
        day += DaysInMonth(year, month);
    return day + fields.tm_mday - 1;
}

// Breaks the date down for the of-year getters: false when it cannot be; a year below 0 gives
// zero fields throughout.
bool YearFields(const DynValue* args, struct tm* fields)
{
    if (!BreakDownValue(QVGR(args, 0), fields))
        return false;
    if (int64_t(fields->tm_year) + 1900 < 0) {
        *fields = tm();
        fields->tm_mday = 1;  // day 0 of the year, at 00:00:00
    }
    return true;
}

int64_t SecondOfYear(const struct tm& fields)
{
    return DayOfYear(fields) * 86400 + int64_t(fields.tm_hour) * 3600 + int64_t(fields.tm_min) * 60 + fields.tm_sec;
}

void Span(DynValue* result, const DynValue* args, double factor)
{
    double a = QVGR(args, 0);
    double b = QVGR(args, 1);
    Result_SetReal(result, std::fabs(a - b) * factor);
}

template <typename T>
double Compare3(T a, T b)
{
    return a > b ? 1.0 : (a < b ? -1.0 : 0.0);
}

double FractionOf(double value)
{
    double whole;
    return std::modf(value, &whole);
}

// Formats the date with the user's locale (the process locale stays "C").
void DateText(DynValue* result, const DynValue* args, const char* format)
{
    struct tm fields;
    if (!BreakDownValue(QVGR(args, 0), &fields)) {
        Value_SetString(*result, "invalid time");
        return;
    }
    locale_t locale = newlocale(LC_ALL_MASK, "", locale_t(0));
    if (!locale)
        locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char text[1024];
    if (strftime_l(text, sizeof text, format, &fields, locale) == 0)
        text[0] = '\0';
    if (locale)
        freelocale(locale);
    Value_SetString(*result, text);
}

} // namespace

// ---- conversions

double Date_FromSeconds(int64_t seconds)
{
    // Half a second is added, so that the cut toward zero on the way back lands on the second.
    return double(seconds) * (1.0 / 86400.0) + 25569.00000578704;
}

int64_t Date_ToSeconds(double value)
{
    return Real_ToInt64((value - 25569.0) * 86400.0);
}

void Date_CurrentTm(struct tm* out)
{
    BreakDown(int64_t(time(nullptr)), g_DateUTC, out);
}

// ---- the clock and building dates

BUILTIN(F_DateCurrentDatetime)
{
    Result_SetReal(result, Date_FromSeconds(int64_t(time(nullptr))));
}

BUILTIN(F_DateCreateDatetime)
{
    int32_t year = QVGI32(args, 0);
    int32_t month = QVGI32(args, 1);
    int32_t day = QVGI32(args, 2);
    int32_t hour = QVGI32(args, 3);
    int32_t minute = QVGI32(args, 4);
    int32_t second = QVGI32(args, 5);
    int yearField = year < 1900 ? 0 : WrapAdd(year, -1900);
    Result_SetReal(result, BuildDate(yearField, WrapAdd(month, -1), day, hour, minute, second));
}

BUILTIN(F_DateCreateDate)
{
    int32_t year = QVGI32(args, 0);
    int32_t month = QVGI32(args, 1);
    int32_t day = QVGI32(args, 2);
    Result_SetReal(result, BuildDate(WrapAdd(year, -1900), WrapAdd(month, -1), day, 0, 0, 0));
}

BUILTIN(F_DateCreateTime)
{
    int32_t hour = QVGI32(args, 0);
    int32_t minute = QVGI32(args, 1);
    int32_t second = QVGI32(args, 2);
    // Day 0 of January 1900: 31 December 1899.
    Result_SetReal(result, BuildDate(0, 0, 0, hour, minute, second));
}

// ---- checks

BUILTIN(F_DateValidDatetime)
{
    int32_t year = QVGI32(args, 0);
    int32_t month = QVGI32(args, 1);
    int32_t day = QVGI32(args, 2);
    int32_t hour = QVGI32(args, 3);
    int32_t minute = QVGI32(args, 4);
    int32_t second = QVGI32(args, 5);
    Result_SetReal(result, ValidDate(year, month, day) && ValidTime(hour, minute, second) ? 1.0 : 0.0);
}

BUILTIN(F_DateValidDate)
{
    int32_t year = QVGI32(args, 0);
    int32_t month = QVGI32(args, 1);
    int32_t day = QVGI32(args, 2);
    Result_SetReal(result, ValidDate(year, month, day) ? 1.0 : 0.0);
}

BUILTIN(F_DateValidTime)
{
    int32_t hour = QVGI32(args, 0);
    int32_t minute = QVGI32(args, 1);
    int32_t second = QVGI32(args, 2);
    Result_SetReal(result, ValidTime(hour, minute, second) ? 1.0 : 0.0);
}

// ---- adding

BUILTIN(F_DateIncYear) { IncDate(result, args, INC_YEAR, 1); }
BUILTIN(F_DateIncMonth) { IncDate(result, args, INC_MONTH, 1); }
BUILTIN(F_DateIncWeek) { IncDate(result, args, INC_DAY, 7); }
BUILTIN(F_DateIncDay) { IncDate(result, args, INC_DAY, 1); }
BUILTIN(F_DateIncHour) { IncDate(result, args, INC_HOUR, 1); }
BUILTIN(F_DateIncMinute) { IncDate(result, args, INC_MINUTE, 1); }
BUILTIN(F_DateIncSecond) { IncDate(result, args, INC_SECOND, 1); }

// ---- taking apart

BUILTIN(F_DateGetYear) { GetField(result, args, [](const tm& t) { return int64_t(t.tm_year) + 1900; }, -1.0); }
BUILTIN(F_DateGetMonth) { GetField(result, args, [](const tm& t) { return t.tm_mon + 1; }, -1.0); }
BUILTIN(F_DateGetDay) { GetField(result, args, [](const tm& t) { return t.tm_mday; }, -1.0); }
BUILTIN(F_DateGetHour) { GetField(result, args, [](const tm& t) { return t.tm_hour; }, -1.0); }
BUILTIN(F_DateGetMinute) { GetField(result, args, [](const tm& t) { return t.tm_min; }, -1.0); }
BUILTIN(F_DateGetSecond) { GetField(result, args, [](const tm& t) { return t.tm_sec; }, -1.0); }
BUILTIN(F_DateGetWeekday) { GetField(result, args, [](const tm& t) { return t.tm_wday; }, -1.0); }

BUILTIN(F_DateGetDayOfYear)
{
    struct tm fields;
    bool ok = YearFields(args, &fields);
    Result_SetReal(result, ok ? double(DayOfYear(fields)) : 0.0);
}

BUILTIN(F_DateGetWeek)
{
    struct tm fields;
    bool ok = YearFields(args, &fields);
    Result_SetReal(result, ok ? double(DayOfYear(fields) / 7) : -1.0);
}

BUILTIN(F_DateGetHourOfYear)
{
    struct tm fields;
    bool ok = YearFields(args, &fields);
    Result_SetReal(result, ok ? double(SecondOfYear(fields) / 3600) : 0.0);
}

BUILTIN(F_DateGetMinuteOfYear)
{
    struct tm fields;
    bool ok = YearFields(args, &fields);
    Result_SetReal(result, ok ? double(SecondOfYear(fields) / 60) : 0.0);
}

BUILTIN(F_DateGetSecondOfYear)
{
    struct tm fields;
    bool ok = YearFields(args, &fields);
    Result_SetReal(result, ok ? double(SecondOfYear(fields)) : 0.0);
}

// ---- spans (never rounded, never negative)

BUILTIN(F_DateYearSpan) { Span(result, args, 0.0027378507871321013); }
BUILTIN(F_DateMonthSpan) { Span(result, args, 0.03285420944558522); }
BUILTIN(F_DateWeekSpan) { Span(result, args, 0.14285714285714285); }
BUILTIN(F_DateHourSpan) { Span(result, args, 24.0); }
BUILTIN(F_DateMinuteSpan) { Span(result, args, 1440.0); }
BUILTIN(F_DateSecondSpan) { Span(result, args, 86400.0); }

BUILTIN(F_DateDaySpan)
{
    double a = QVGR(args, 0);
    double b = QVGR(args, 1);
    Result_SetReal(result, a > b ? a - b : b - a);
}

// ---- comparing and splitting

BUILTIN(F_DateCompareDatetime)
{
    double a = QVGR(args, 0);
    double b = QVGR(args, 1);
    Result_SetReal(result, Compare3(a, b));
}

BUILTIN(F_DateCompareDate)
{
    double a = QVGR(args, 0);
    double b = QVGR(args, 1);
    Result_SetReal(result, Compare3(Real_ToInt32(a), Real_ToInt32(b)));
}

BUILTIN(F_DateCompareTime)
{
    double a = QVGR(args, 0);
    double b = QVGR(args, 1);
    Result_SetReal(result, Compare3(FractionOf(a), FractionOf(b)));
}

BUILTIN(F_DateDateOf) { Result_SetReal(result, std::trunc(QVGR(args, 0))); }
BUILTIN(F_DateTimeOf) { Result_SetReal(result, FractionOf(QVGR(args, 0))); }

// ---- text

BUILTIN(F_DateDatetimeString) { DateText(result, args, "%c"); }
BUILTIN(F_DateDateString) { DateText(result, args, "%x"); }
BUILTIN(F_DateTimeString) { DateText(result, args, "%X"); }

// ---- months and years

BUILTIN(F_DateDaysInMonth)
{
    struct tm fields;
    bool ok = BreakDownValue(QVGR(args, 0), &fields);
    Result_SetReal(result, ok ? double(DaysInMonth(int64_t(fields.tm_year) + 1900, fields.tm_mon + 1)) : 0.0);
}

BUILTIN(F_DateDaysInYear)
{
    struct tm fields;
    bool ok = BreakDownValue(QVGR(args, 0), &fields);
    Result_SetReal(result, ok && IsLeapYear(int64_t(fields.tm_year) + 1900) ? 366.0 : 365.0);
}

BUILTIN(F_DateLeapYear)
{
    struct tm fields;
    bool ok = BreakDownValue(QVGR(args, 0), &fields);
    Result_SetReal(result, ok && IsLeapYear(int64_t(fields.tm_year) + 1900) ? 1.0 : 0.0);
}

BUILTIN(F_DateIsToday)
{
    struct tm date, now;
    bool ok = BreakDownValue(QVGR(args, 0), &date) && BreakDown(int64_t(time(nullptr)), g_DateUTC, &now);
    bool today = ok && date.tm_year == now.tm_year && date.tm_mon == now.tm_mon && date.tm_yday == now.tm_yday;
    Result_SetReal(result, today ? 1.0 : 0.0);
}

// ---- time zone

BUILTIN(F_DateSetTimezone)
{
    g_DateUTC = QVGI32(args, 0) != 0;
    Result_SetReal(result, 0.0);
}

BUILTIN(F_DateGetTimezone)
{
    Result_SetReal(result, g_DateUTC ? 1.0 : 0.0);
}

const DateBuiltin kDateBuiltins[49] = {
    {"date_current_datetime", F_DateCurrentDatetime, 0},
    {"date_current_date", F_DateCurrentDatetime, 0},
    {"date_current_time", F_DateCurrentDatetime, 0},
    {"date_create_datetime", F_DateCreateDatetime, 6},
    {"date_create_date", F_DateCreateDate, 3},
    {"date_create_time", F_DateCreateTime, 3},
    {"date_valid_datetime", F_DateValidDatetime, 6},
    {"date_valid_date", F_DateValidDate, 3},
    {"date_valid_time", F_DateValidTime, 3},
    {"date_inc_year", F_DateIncYear, 2},
    {"date_inc_month", F_DateIncMonth, 2},
    {"date_inc_week", F_DateIncWeek, 2},
    {"date_inc_day", F_DateIncDay, 2},
    {"date_inc_hour", F_DateIncHour, 2},
    {"date_inc_minute", F_DateIncMinute, 2},
    {"date_inc_second", F_DateIncSecond, 2},
    {"date_get_year", F_DateGetYear, 1},
    {"date_get_month", F_DateGetMonth, 1},
    {"date_get_day", F_DateGetDay, 1},
    {"date_get_hour", F_DateGetHour, 1},
    {"date_get_minute", F_DateGetMinute, 1},
    {"date_get_second", F_DateGetSecond, 1},
    {"date_get_weekday", F_DateGetWeekday, 1},
    {"date_get_day_of_year", F_DateGetDayOfYear, 1},
    {"date_get_week", F_DateGetWeek, 1},
    {"date_get_hour_of_year", F_DateGetHourOfYear, 1},
    {"date_get_minute_of_year", F_DateGetMinuteOfYear, 1},
    {"date_get_second_of_year", F_DateGetSecondOfYear, 1},
    {"date_year_span", F_DateYearSpan, 2},
    {"date_month_span", F_DateMonthSpan, 2},
    {"date_week_span", F_DateWeekSpan, 2},
    {"date_day_span", F_DateDaySpan, 2},
    {"date_hour_span", F_DateHourSpan, 2},
    {"date_minute_span", F_DateMinuteSpan, 2},
    {"date_second_span", F_DateSecondSpan, 2},
    {"date_compare_datetime", F_DateCompareDatetime, 2},
    {"date_compare_date", F_DateCompareDate, 2},
    {"date_compare_time", F_DateCompareTime, 2},
    {"date_date_of", F_DateDateOf, 1},
    {"date_time_of", F_DateTimeOf, 1},
    {"date_datetime_string", F_DateDatetimeString, 1},
    {"date_date_string", F_DateDateString, 1},
    {"date_time_string", F_DateTimeString, 1},
    {"date_days_in_month", F_DateDaysInMonth, 1},
    {"date_days_in_year", F_DateDaysInYear, 1},
    {"date_leap_year", F_DateLeapYear, 1},
    {"date_is_today", F_DateIsToday, 1},
    {"date_set_timezone", F_DateSetTimezone, 1},
    {"date_get_timezone", F_DateGetTimezone, 0},
};
