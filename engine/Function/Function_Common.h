// What the built-in bodies of the Function module share: their calling form and result helpers.
#pragma once

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Value.h"

#include <cstdint>

class CGameInstance;

// Declares or defines a built-in body with the registry's calling form. The caller has made
// result undefined; the arguments are borrowed.
#define BUILTIN(name)                                                                                     \
    void name([[maybe_unused]] DynValue* result, [[maybe_unused]] CGameInstance* self,                   \
              [[maybe_unused]] CGameInstance* other, [[maybe_unused]] int32_t argc,                       \
              [[maybe_unused]] DynValue* args)

inline void Result_SetReal(DynValue* result, double x)
{
    result->Destroy();
    *result = DynValue_Real(x);
}

// Element index row * 32000 + column in the wrap-around arithmetic of 32-bit integers.
inline int32_t Array_CombinedIndex(int32_t row, int32_t column)
{
    return int32_t(uint32_t(row) * uint32_t(ARRAY_ROW_STRIDE) + uint32_t(column));
}
