// Conversions of the object runtime between its value kinds.
#pragma once

#include "engine/Code/Code_Value.h"

class CGameInstance;
class CScriptObject;

// Numbers: false for ±0 and NaN; undefined and null false; a text when non-empty; objects true;
// bool by value. Any other kind is a fatal error (then false).
bool JS_ToBoolean(const DynValue* value);
// Whether the exponent bits are all ones (NaN or an infinity).
bool JS_IsNonFinite(double x);

// Completion codes of conversions that may run script code.
constexpr int JS_OK = 0;
constexpr int JS_FAILED = 1;       // the caller throws a TypeError with its own message
constexpr int JS_PROPAGATING = 2;  // an exception is on its way: return at once

// The out value of every conversion must hold nothing (unset or fresh); conversions release what
// they replace in it.

// A primitive as it is (a referenced copy); an object through its DefaultValue. hint: the kinds
// real, int32, int64 ask for a number, string for a string; any other kind for none (a string for
// "Date" objects, a number for the rest).
int F_JS_ToPrimitive(DynValue* out, const DynValue* value, uint32_t hint);
int JS_Object_DefaultValue(CScriptObject* object, DynValue* out, uint32_t hint);
// Numbers (a real, or an int64 from a hexadecimal text with keepHexAsInt64); other kinds than the
// language's leave out unchanged.
int JS_ToNumber(DynValue* out, const DynValue* value, bool keepHexAsInt64);
// A new string value.
int JS_ToString(DynValue* out, const DynValue* value);
// Reals holding the 32-bit integer (signed or unsigned) of the number, modulo 2^32.
int JS_ToInt32(DynValue* out, const DynValue* value);
int JS_ToUint32(DynValue* out, const DynValue* value);

// Boolean.prototype and Number.prototype once the runtime has started (null before).
extern CScriptObject* JS_BooleanPrototype;
extern CScriptObject* JS_NumberPrototype;

// A value as an object: numbers, texts and booleans in wrapper objects, objects as they are;
// 1 for undefined and null.
int F_JS_ToObject(DynValue* out, const DynValue* value);
// Object called as a function: the same, with the caller's argument count for the wrappers.
int JS_ToObjectChecked(DynValue* out, CGameInstance* self, CGameInstance* other, int32_t argc, const DynValue* value);
// Wrapper constructors (native bodies).
void JS_NewBooleanObject(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_NewNumberObject(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
