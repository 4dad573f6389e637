// Values built by hand for the value tests: any kind word over a raw payload, and an array
// variable that frees itself.
#pragma once

#include "engine/Code/Code_Value.h"

// A value of that kind word holding the payload's bits, flags clear.
inline DynValue WithKind(uint32_t kind, int64_t payload = 0)
{
    DynValue v;
    v.i64 = payload;
    v.flags = 0;
    v.kind = kind;
    return v;
}

// An array variable that frees itself.
struct ArrayVar {
    DynValue v = DynValue_Undefined();
    ~ArrayVar() { v.Destroy(); }
    void Set(int32_t row, int32_t column, const DynValue& x)
    {
        DynValue::SetIndexed(v, x, row * ARRAY_ROW_STRIDE + column);
    }
};
