// Date objects of the object runtime: time values in milliseconds since 1970 (UTC throughout),
// the constructor, Date.now, Date.UTC, Date.parse and toISOString, and the time arithmetic.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CGameInstance;
class CScriptObject;

// Date.prototype once the runtime has started (null before).
extern CScriptObject* JS_DatePrototype;

// Time arithmetic: day numbers, years and months of time values.
double JS_DayFromYear(double year);
double JS_YearFromTime(double t);
bool JS_InLeapYear(double year);
int32_t JS_MonthFromTime(double t);
int32_t JS_DateFromTime(double t);
double JS_MakeDay(double year, double month, double date);
double JS_MakeTime(double hours, double minutes, double seconds, double ms);
double JS_MakeDate(double day, double time);
double JS_TimeClip(double t);
// The time value of a text in the ISO form (year, then month, day, time, milliseconds and offset).
double JS_DateParseText(const char* text);

// Native bodies (result, this, other, argc, args).
void JS_DateConstruct(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_DateCall(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_DateNow(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_DateUTC(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_DateParse(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_DateToISOString(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
