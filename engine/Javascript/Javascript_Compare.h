// The object runtime's comparisons: relational (x < y), strict and loose equality.
#pragma once

#include "engine/Code/Code_Value.h"

// x < y: result becomes a real 1 or 0, or undefined when either side is NaN. leftFirst fixes the
// order in which the operands are converted. Gives 0, 1 (a TypeError was thrown) or 2.
int JS_Compare(DynValue* result, const DynValue* x, const DynValue* y, bool leftFirst);
bool JS_StrictEquals(const DynValue* x, const DynValue* y);
// x == y: result (a real) becomes 1.0 or 0.0. Gives 0, 1 or 2 as above.
int JS_LooseEquals(DynValue* result, const DynValue* x, const DynValue* y);
