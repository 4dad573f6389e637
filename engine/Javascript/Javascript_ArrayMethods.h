// Array methods that work on an Array's element store: sort, unshift, indexOf, lastIndexOf, the
// iteration methods, and Array.isArray.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CGameInstance;

// Statuses of the sort helpers besides -1, 0 and 1: an exception pending, no comparison possible.
constexpr int JS_SORT_PENDING = -4;
constexpr int JS_SORT_FAILED = -5;

typedef int (*JSSortCompare)(const DynValue* context, const DynValue* x, const DynValue* y);
// Quicksort of values[first .. last] in place (not stable); an error status stops it at once.
int JS_SortRange(DynValue* values, int32_t first, int32_t last, const DynValue* context, JSSortCompare compare);
int JS_SortCompareUser(const DynValue* function, const DynValue* x, const DynValue* y);
int JS_SortCompareDefault(const DynValue* context, const DynValue* x, const DynValue* y);

void JS_ArraySort(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArrayUnshift(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArrayIndexOf(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArrayLastIndexOf(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArrayEvery(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArraySome(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArrayForEach(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArrayMap(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArrayFilter(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArrayReduce(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArrayReduceRight(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
void JS_ArrayIsArray(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args);
