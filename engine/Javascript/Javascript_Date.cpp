// Date objects: a time value in "[[PrimitiveValue]]", built from components or an ISO text and
// written back as an ISO text. No time zone applies anywhere.
#include "engine/Javascript/Javascript_Date.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_NumberFromText.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_ScriptObject.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

CScriptObject* JS_DatePrototype = nullptr;

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr double kMsPerHour = 3600000.0;
constexpr double kMsPerMinute = 60000.0;
constexpr double kMsPerSecond = 1000.0;

constexpr int32_t kMonthStarts[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The start of month m (0 .. 11) within a year, in days.
int32_t MonthStart(int32_t m, bool leap)
{
    return kMonthStarts[m] + (leap && m >= 2 ? 1 : 0);
}

// x modulo m, from 0 upward.
double Modulo(double x, double m)
{
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

double Day(double t)
{
    return std::floor(t / kMsPerDay);
}

// The current time at whole-second precision, in milliseconds.
double Now()
{
    return double(std::time(nullptr)) * kMsPerSecond;
}

// Year, month and the optional components (date 1, the rest 0) to a time value; a year from 0 to
// 99 is one of the 1900s.
double FromComponents(int32_t argc, DynValue* args)
{
    double c[7] = {0, 0, 1, 0, 0, 0, 0};
    for (int32_t i = 0; i < argc && i < 7; ++i)
        c[i] = QVGR(args, i);
    const double year = std::floor(c[0]);
    if (year >= 0 && year <= 99)
        c[0] = 1900 + year;
    return JS_TimeClip(JS_MakeDate(JS_MakeDay(c[0], c[1], c[2]), JS_MakeTime(c[3], c[4], c[5], c[6])));
}

bool Digits(const char* p, int n, int* value)
{
    *value = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        *value = *value * 10 + (p[i] - '0');
    }
    return true;
}

} // namespace

// ---- time arithmetic

double JS_DayFromYear(double y)
{
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) + std::floor((y - 1601) / 400);
}

double JS_YearFromTime(double t)
{
    if (!std::isfinite(t))
        return t;
    // The average year's length lands within a year of the answer; the steps are bounded because
    // far beyond the time-value range a year more or less is lost in the rounding.
    double y = std::floor(Day(t) / 365.2425) + 1970;
    for (int i = 0; i < 4 && JS_DayFromYear(y) * kMsPerDay > t; ++i)
        y -= 1;
    for (int i = 0; i < 4 && JS_DayFromYear(y + 1) * kMsPerDay <= t; ++i)
        y += 1;
    return y;
}

bool JS_InLeapYear(double y)
{
    return std::fmod(y, 4) == 0 && (std::fmod(y, 100) != 0 || std::fmod(y, 400) == 0);
}

int32_t JS_MonthFromTime(double t)
{
    const double y = JS_YearFromTime(t);
    const double d = Day(t) - JS_DayFromYear(y);
    const bool leap = JS_InLeapYear(y);
    int32_t m = 11;
    while (m > 0 && d < MonthStart(m, leap))
        --m;
    return m;
}

int32_t JS_DateFromTime(double t)
{
    const double y = JS_YearFromTime(t);
    const double d = Day(t) - JS_DayFromYear(y);
    return int32_t(d) - MonthStart(JS_MonthFromTime(t), JS_InLeapYear(y)) + 1;
}

double JS_MakeDay(double year, double month, double date)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date))
        return JS_NaN();
    year = std::floor(year);
    month = std::floor(month);
    date = std::floor(date);
    const double ym = year + std::floor(month / 12);
    const int32_t mn = int32_t(Modulo(month, 12));
    return JS_DayFromYear(ym) + MonthStart(mn, JS_InLeapYear(ym)) + date - 1;
}

double JS_MakeTime(double h, double min, double s, double ms)
{
    if (!std::isfinite(h) || !std::isfinite(min) || !std::isfinite(s) || !std::isfinite(ms))
        return JS_NaN();
    return std::floor(h) * kMsPerHour + std::floor(min) * kMsPerMinute + std::floor(s) * kMsPerSecond + std::floor(ms);
}

double JS_MakeDate(double day, double time)
{
    if (!std::isfinite(day) || !std::isfinite(time))
        return JS_NaN();
    return day * kMsPerDay + time;
}

double JS_TimeClip(double t)
{
    if (!std::isfinite(t) || std::fabs(t) > 8.64e15)
        return JS_NaN();
    return std::floor(t);
}

double JS_DateParseText(const char* text)
{
    const char* p = text ? text : "";
    int year = 1970, month = 1, day = 1, hours = 0, minutes = 0, seconds = 0, ms = 0;
    int offsetHours = 0, offsetMinutes = 0, offsetSign = 0;
    if (Digits(p, 4, &year)) {
        p += 4;
        bool wholeDate = false;
        if (p[0] == '-' && Digits(p + 1, 2, &month)) {
            p += 3;
            if (p[0] == '-' && Digits(p + 1, 2, &day)) {
                p += 3;
                wholeDate = true;
            } else {
                day = 1;
            }
        } else {
            month = 1;
        }
        // The time only after a whole date, the offset only after the milliseconds.
        if (wholeDate && p[0] == 'T') {
            // Two characters of hours are taken whatever they are (not digits: 0).
            ++p;
            Digits(p, 2, &hours);
            if (p[0] && p[1])
                p += 2;
            if (p[0] == ':' && Digits(p + 1, 2, &minutes)) {
                p += 3;
                if (p[0] == ':' && Digits(p + 1, 2, &seconds)) {
                    p += 3;
                    if (p[0] == '.' && Digits(p + 1, 3, &ms)) {
                        p += 4;
                        if (p[0] == '+' || p[0] == '-') {
                            offsetSign = p[0] == '+' ? 1 : -1;
                            Digits(p + 1, 2, &offsetHours);
                            if (p[1] && p[2] && p[3] == ':')
                                Digits(p + 4, 2, &offsetMinutes);
                        }
                    }
                }
            }
        }
    } else {
        year = 1970;
    }
    const double offset = offsetHours * kMsPerHour + offsetMinutes * kMsPerMinute;
    return JS_MakeDay(year, month - 1, day) * kMsPerDay + JS_MakeTime(hours, minutes, seconds, ms) - offsetSign * offset;
}

// ---- Date and its functions

void JS_DateConstruct(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    double t;
    if (argc == 0)
        t = Now();
    else if (argc == 1)
        t = args[0].Kind() == KIND_STRING ? JS_DateParseText(QVGS(args, 0)) : QVGR(args, 0);
    else
        t = FromComponents(argc, args);
    CScriptObject* date = JS_NewOrdinaryObject("Date", JS_DatePrototype);
    date->AddPropertyReal("[[PrimitiveValue]]", t, 0);
    result->Destroy();
    *result = JS_ObjectValue(date);
}

void JS_DateCall(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args)
{
    DynValue date = DynValue_Undefined();
    JS_DateConstruct(&date, self, other, argc, args);
    DynValue text = DynValue_Undefined();
    text.kind = KIND_UNSET;
    if (JS_ToString(&text, &date) == JS_OK && text.Kind() == KIND_STRING) {
        result->Destroy();
        *result = text;
        return;
    }
    text.Destroy();
}

void JS_DateNow(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    result->Destroy();
    *result = DynValue_Real(Now());
}

void JS_DateUTC(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    const double t = FromComponents(argc, args);
    result->Destroy();
    *result = DynValue_Real(t);
}

void JS_DateParse(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    const double t = JS_DateParseText(argc > 0 ? QVGS(args, 0) : "");
    result->Destroy();
    *result = DynValue_Real(t);
}

void JS_DateToISOString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* date = reinterpret_cast<CScriptObject*>(self);
    const DynValue* held = date ? date->FindProperty("[[PrimitiveValue]]") : nullptr;
    // NaN, or a number outside the time-value range (the constructor keeps a single number as it
    // is), has no date to print.
    if (!held || !held->IsNumber() || !(std::fabs(held->real) <= 8.64e15)) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    const double t = held->real;
    const int year = int(JS_YearFromTime(t));
    const int month = JS_MonthFromTime(t) + 1;
    const int day = JS_DateFromTime(t);
    const int hours = int(Modulo(std::floor(t / kMsPerHour), 24));
    const int minutes = int(Modulo(std::floor(t / kMsPerMinute), 60));
    const int seconds = int(Modulo(std::floor(t / kMsPerSecond), 60));
    const int ms = int(std::floor(Modulo(t, 1000)));
    char text[1024];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, day, hours, minutes, seconds, ms);
    Value_SetString(*result, text);
}
