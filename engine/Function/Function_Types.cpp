// Type tests, conversions and the array built-ins. The array built-ins write into the storage
// their argument shares with the caller's variable: no copy-on-write here.
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Math.h"

#include <cmath>

namespace {

// Kind tests compare the whole kind word: a value carrying marks above the kind bits is no kind.
void KindTest(DynValue* result, const DynValue& value, uint32_t kind)
{
    Result_SetReal(result, value.kind == kind ? 1.0 : 0.0);
}

// Reads a number with errors suppressed: what cannot be read reads as 0, without a message.
double QuietReal(const DynValue* args, int32_t n)
{
    bool probing = g_ErrorProbe;
    bool occurred = g_ErrorOccurred;
    g_ErrorProbe = true;
    double x = QVGR(args, n);
    g_ErrorProbe = probing;
    g_ErrorOccurred = occurred;
    return x;
}

bool IsArrayWithStorage(const DynValue& value)
{
    return value.Kind() == KIND_ARRAY && value.arr;
}

void ReportIndex(const char* name)
{
    const VarAccessFailure& f = g_VarAccessFailure;
    Error_Fatal("%s :: variable Index [%d,%d] out of range [%d,%d]", name, f.firstIndex, f.secondIndex, f.firstBound,
                f.secondBound);
}

// Writes a copy of value at index of the array's own storage; an index the write cannot take
// is reported under name.
void WriteElement(DynValue& array, int32_t index, const DynValue& value, const char* name)
{
    g_VarAccessFailure.indexOutOfRange = false;
    DynValue::SetArrayElement(array, value, index);
    if (g_VarAccessFailure.indexOutOfRange)
        ReportIndex(name);
}

// Copies the element at index into result; false (after the report under name) when out of range.
bool ReadElement(DynValue* result, const DynValue& array, int32_t index, const char* name)
{
    g_VarAccessFailure.indexOutOfRange = false;
    if (DynValue::GetIndexed(*result, array, index))
        return true;
    ReportIndex(name);
    return false;
}

// The checks of array_set and array_set_pre: true when the write may go ahead.
bool CheckArraySet(const DynValue& array, bool countOk)
{
    if (array.Kind() != KIND_ARRAY) {
        Error_Fatal("array_set :: argument 0 is not an array");
        return false;
    }
    if (!countOk || !array.arr) {
        Error_Fatal("array_set :: takes 3 arguments");
        return false;
    }
    return true;
}

// The checks of the two-dimensional setters.
bool CheckArraySet2D(const DynValue* args, int32_t argc)
{
    if (args[0].Kind() != KIND_ARRAY) {
        Error_Fatal("array_set_2d :: argument 0 is not an array");
        return false;
    }
    if (argc != 4 || !args[0].arr) {
        Error_Fatal("array_set_2d :: takes 4 arguments");
        return false;
    }
    return true;
}

int32_t Index2D(const DynValue* args)
{
    int32_t row = QVGI32(args, 1);
    int32_t column = QVGI32(args, 2);
    return Array_CombinedIndex(row, column);
}

} // namespace

// ---- type tests

BUILTIN(F_IsReal) { KindTest(result, args[0], KIND_REAL); }
BUILTIN(F_IsString) { KindTest(result, args[0], KIND_STRING); }
BUILTIN(F_IsArray) { KindTest(result, args[0], KIND_ARRAY); }
BUILTIN(F_IsPtr) { KindTest(result, args[0], KIND_PTR); }
BUILTIN(F_IsVec3) { KindTest(result, args[0], KIND_VEC3); }
BUILTIN(F_IsUndefined) { KindTest(result, args[0], KIND_UNDEFINED); }
BUILTIN(F_IsInt32) { KindTest(result, args[0], KIND_INT32); }
BUILTIN(F_IsVec4) { KindTest(result, args[0], KIND_VEC4); }
BUILTIN(F_IsMatrix) { KindTest(result, args[0], KIND_VEC44); }
BUILTIN(F_IsInt64) { KindTest(result, args[0], KIND_INT64); }
BUILTIN(F_IsBool) { KindTest(result, args[0], KIND_BOOL); }

BUILTIN(F_IsNan)
{
    double x = QuietReal(args, 0);
    Result_SetReal(result, x != x ? 1.0 : 0.0);
}

BUILTIN(F_IsInfinity)
{
    double x = QuietReal(args, 0);
    Result_SetReal(result, std::isinf(x) ? 1.0 : 0.0);
}

BUILTIN(F_TypeOf)
{
    Value_SetString(*result, DynValue_KindName(args[0]));
}

// ---- conversions

BUILTIN(F_Real)
{
    double x = args[0].Kind() == KIND_REAL ? args[0].real : DynValue_ToReal(args[0]);
    Result_SetReal(result, x);
}

BUILTIN(F_Bool)
{
    bool b = DynValue_ToBool(args[0]);
    result->Destroy();
    *result = DynValue_Bool(b);
}

BUILTIN(F_Int64)
{
    int64_t x = DynValue_ToInt64(args[0]);
    result->Destroy();
    *result = DynValue_Int64(x);
}

BUILTIN(F_Ptr)
{
    void* p = DynValue_ToPointer(args[0]);
    result->Destroy();
    result->ptr = p;
    result->flags = 0;
    result->kind = KIND_PTR;
}

// ---- array sizes

BUILTIN(F_ArrayLength1D)
{
    const DynValue& a = args[0];
    bool rows = IsArrayWithStorage(a) && a.arr->rowCount > 0;
    Result_SetReal(result, rows ? double(a.arr->rows[0].length) : 0.0);
}

BUILTIN(F_ArrayLength2D)
{
    int32_t row = QVGI32(args, 1);
    const DynValue& a = args[0];
    bool inside = IsArrayWithStorage(a) && row >= 0 && row < a.arr->rowCount;
    Result_SetReal(result, inside ? double(a.arr->rows[row].length) : 0.0);
}

BUILTIN(F_ArrayHeight2D)
{
    bool array = argc == 1 && IsArrayWithStorage(args[0]);
    Result_SetReal(result, array ? double(args[0].arr->rowCount) : 0.0);
}

// ---- element reads and writes

BUILTIN(F_ArrayGet)
{
    if (args[0].Kind() != KIND_ARRAY) {
        Error_Fatal("array_get :: argument 0 is not an array");
        return;
    }
    if (!args[0].arr) {
        Error_Fatal("array_get :: takes 2 arguments");
        return;
    }
    int32_t index = QVGI32(args, 1);
    g_VarAccessFailure.indexOutOfRange = false;
    if (!DynValue::GetIndexed(*result, args[0], index)) {
        const VarAccessFailure& f = g_VarAccessFailure;
        Error_Fatal("array_get :: Index [%d,%d] out of range [%d,%d]", f.firstIndex, f.secondIndex, f.firstBound,
                    f.secondBound);
    }
}

void Array_Set(DynValue& array, int32_t index, const DynValue& value)
{
    if (CheckArraySet(array, true))
        WriteElement(array, index, value, "array_set");
}

BUILTIN(F_ArraySet)
{
    if (!CheckArraySet(args[0], argc == 3))
        return;
    int32_t index = QVGI32(args, 1);
    WriteElement(args[0], index, args[2], "array_set");
}

BUILTIN(F_ArraySetPre)
{
    if (!CheckArraySet(args[0], argc == 3))
        return;
    int32_t index = QVGI32(args, 1);
    WriteElement(args[0], index, args[2], "array_set_pre");
    result->Assign(args[2]);
}

BUILTIN(F_ArraySetPost)
{
    int32_t index = QVGI32(args, 1);
    bool array = args[0].Kind() == KIND_ARRAY;
    ReadElement(result, args[0], index, "array_set_post");
    // A non-array was reported by the read; there is nothing to write into.
    if (array)
        WriteElement(args[0], index, args[2], "array_set_post");
}

BUILTIN(F_ArrayGet2D)
{
    if (args[0].Kind() != KIND_ARRAY) {
        Error_Fatal("array_get_2D :: argument 0 is not an array");
        return;
    }
    if (argc != 3 || !args[0].arr) {
        Error_Fatal("array_get_2D :: takes 3 arguments");
        return;
    }
    ReadElement(result, args[0], Index2D(args), "array_get_2d");
}

BUILTIN(F_ArraySet2D)
{
    if (!CheckArraySet2D(args, argc))
        return;
    WriteElement(args[0], Index2D(args), args[3], "array_set_2d");
}

BUILTIN(F_ArraySet2DPre)
{
    if (!CheckArraySet2D(args, argc))
        return;
    WriteElement(args[0], Index2D(args), args[3], "array_set_2d_pre");
    result->Assign(args[3]);
}

BUILTIN(F_ArraySet2DPost)
{
    if (!CheckArraySet2D(args, argc))
        return;
    int32_t index = Index2D(args);
    ReadElement(result, args[0], index, "array_set_2d_post");
    WriteElement(args[0], index, args[3], "array_set_2d_post");
}

// ---- whole arrays

BUILTIN(F_ArrayEquals)
{
    result->Destroy();
    *result = DynValue_Bool(false);
    if (argc != 2) {
        Error_Fatal("array_equals :: takes 2 arguments");
        return;
    }
    for (int32_t n = 0; n < 2; ++n) {
        if (args[n].Kind() != KIND_ARRAY) {
            Error_Fatal("array_equals :: argument %d is not an array", int(n));
            return;
        }
    }
    const SharedArray* a = args[0].arr;
    const SharedArray* b = args[1].arr;
    int32_t rowsA = a ? a->rowCount : 0;
    int32_t rowsB = b ? b->rowCount : 0;
    if (rowsA != rowsB)
        return;
    for (int32_t i = 0; i < rowsA; ++i) {
        const ArrayRow& ra = a->rows[i];
        const ArrayRow& rb = b->rows[i];
        if (ra.length != rb.length)
            return;
        for (int32_t j = 0; j < ra.length; ++j)
            if (DynValue_Compare(rb.elements[j], ra.elements[j], false, MathEpsilon) != 0)
                return;
    }
    result->real = 1.0;
}

BUILTIN(F_ArrayCreate)
{
    result->Destroy();
    result->flags = 0;
    result->kind = KIND_ARRAY;
    result->arr = SharedArray_Create(result);
    // Without even a size there is nothing to read: the array stays empty.
    if (argc < 1)
        return;
    int32_t size = QVGI32(args, 0);
    if (size <= 0)
        return;
    // From the top down, so that each row is sized once.
    if (argc >= 2) {
        for (int32_t n = size - 1; n >= 0; --n)
            DynValue::SetArrayElement(*result, args[1], n);
    } else {
        DynValue::SetArrayElement(*result, DynValue_Real(0.0), size - 1);
    }
}

BUILTIN(F_ArrayCopy)
{
    if (argc != 5) {
        Error_Fatal("array_copy :: takes 5 arguments");
        return;
    }
    if (args[0].Kind() != KIND_ARRAY) {
        Error_Fatal("array_copy :: argument 0 is not an array");
        return;
    }
    if (args[2].Kind() != KIND_ARRAY) {
        Error_Fatal("array_copy :: argument 2 is not an array");
        return;
    }
    int32_t to = QVGI32(args, 1);
    int32_t from = QVGI32(args, 3);
    int32_t length = QVGI32(args, 4);
    // From the end, so that a copy up within one array reads each cell before it is overwritten.
    for (int32_t k = length - 1; k >= 0; --k) {
        const DynValue* source = args[2].ArrayElementForRead(int32_t(uint32_t(from) + uint32_t(k)));
        if (!source)
            continue;
        // Held first: growing the destination row may move the source element.
        DynValue held = DynValue_Real(0.0);
        held.InitCopy(*source);
        DynValue::SetArrayElement(args[0], held, int32_t(uint32_t(to) + uint32_t(k)));
        held.Destroy();
    }
}
