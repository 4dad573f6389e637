// What the getters and setters of the built-in variables share: writing a result into a fresh
// destination, taking a setter's value as a real, and the rounding and flag conventions.
#pragma once

#include "engine/Code/Code_Value.h"
#include "engine/Support/Support_Convert.h"

#include <cmath>

// Getters write into a destination that holds nothing (the caller marked it unset), so nothing
// is released here.
inline int32_t BuiltIn_PutReal(DynValue* destination, double x)
{
    destination->real = x;
    destination->flags = 0;
    destination->kind = KIND_REAL;
    return 1;
}

inline int32_t BuiltIn_PutFlag(DynValue* destination, bool flag)
{
    return BuiltIn_PutReal(destination, flag ? 1.0 : 0.0);
}

inline int32_t BuiltIn_PutUndefined(DynValue* destination)
{
    *destination = DynValue_Undefined();
    return 1;
}

inline int32_t BuiltIn_PutString(DynValue* destination, const char* text)
{
    destination->flags = 0;
    Value_MakeString(*destination, text ? text : "");
    return 1;
}

// A setter's value as a real: a real as it is, any other kind through the value conversion
// (which raises its own errors).
inline double BuiltIn_Real(const DynValue* value)
{
    return value->Kind() == KIND_REAL ? value->real : DynValue_ToReal(*value);
}

// Nearest integer, halves to even (the default rounding mode), saturating.
inline int32_t BuiltIn_Round(double x)
{
    return Real_ToInt32(std::nearbyint(x));
}

// A setter's value rounded to an integer.
inline int32_t BuiltIn_Int(const DynValue* value)
{
    return BuiltIn_Round(BuiltIn_Real(value));
}

// A flag stored from a value: set when the rounded value is above 0.
inline bool BuiltIn_Flag(const DynValue* value)
{
    return BuiltIn_Round(BuiltIn_Real(value)) > 0;
}

// The text of a string value, or null for any other kind.
inline const char* BuiltIn_Text(const DynValue* value)
{
    if (value->Kind() != KIND_STRING)
        return nullptr;
    return value->str && value->str->text ? value->str->text : "";
}
