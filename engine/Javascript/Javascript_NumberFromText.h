// Numbers read from text by the script runtime's grammar: the string case of ToNumber, which
// the typed argument getters also use for numeric string arguments.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

// The quiet NaN every conversion gives (all bits but the sign set).
constexpr uint64_t JS_NAN_BITS = 0x7FFFFFFFFFFFFFFFull;
double JS_NaN();

// The number a UTF-8 text spells, white space around it allowed: a real, or an int64 value for a
// hexadecimal text outside the signed 32-bit range (or any hexadecimal text with keepHexAsInt64).
// A text that is not wholly a number gives NaN; an empty or blank text gives +0.
DynValue JS_StringToNumber(const char* text, bool keepHexAsInt64);
