// Array methods that work on any this object through its properties: toString, join,
// toLocaleString, pop, push, reverse, shift, slice, splice and concat.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CGameInstance;

#define JS_NATIVE(name) void name(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args)
JS_NATIVE(JS_ArrayToString);
JS_NATIVE(JS_ArrayJoin);
JS_NATIVE(JS_ArrayToLocaleString);
JS_NATIVE(JS_ArrayPop);
JS_NATIVE(JS_ArrayPush);
JS_NATIVE(JS_ArrayReverse);
JS_NATIVE(JS_ArrayShift);
JS_NATIVE(JS_ArraySlice);
JS_NATIVE(JS_ArraySplice);
JS_NATIVE(JS_ArrayConcat);
#undef JS_NATIVE
