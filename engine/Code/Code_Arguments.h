// Typed argument getters of built-in bodies: argument n converted to the native type the body
// needs; a wrong kind is a fatal error naming the running built-in, the position and the kind.
#pragma once

#include "engine/Code/Code_Value.h"
#include "engine/Support/Support_Convert.h"

#include <cstdint>

// Reals and bools, what nearly every call passes, are read inline; the other kinds out of line.
double QVGROther(const DynValue* args, int32_t n);
int32_t QVGI32Other(const DynValue* args, int32_t n);
inline double QVGR(const DynValue* args, int32_t n)
{
    return args[n].IsNumber() ? args[n].real : QVGROther(args, n);
}
inline int32_t QVGI32(const DynValue* args, int32_t n)
{
    return args[n].IsNumber() ? Real_ToInt32(args[n].real) : QVGI32Other(args, n);
}
float QVGF(const DynValue* args, int32_t n);
uint32_t QVGU32(const DynValue* args, int32_t n);
int64_t QVGI64(const DynValue* args, int32_t n);
bool QVGB(const DynValue* args, int32_t n);
intptr_t QVGPtrOrInt(const DynValue* args, int32_t n);
void* QVGPtr(const DynValue* args, int32_t n);
// Numbers come back as text in the temporary text area, valid until Code_ResetTempStrings.
const char* QVGS(const DynValue* args, int32_t n);

// Rewinds the temporary text area: once per frame and at the start of each interpreted call.
void Code_ResetTempStrings();
// Frees the area (shut-down).
void Code_FreeTempStrings();
