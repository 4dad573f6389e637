// Two-dimensional copy-on-write arrays: the record, element reads and writes, growth and copies.
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"

VarAccessFailure g_VarAccessFailure;

namespace {

// Element handed to a write whose index cannot name an element: the caller assigns into it and
// the next such write drops what it got.
DynValue g_ScratchElement;

inline void SplitIndex(int32_t index, int32_t& i, int32_t& j)
{
    i = index / ARRAY_ROW_STRIDE;  // both toward zero: a negative index gives negative parts
    j = index % ARRAY_ROW_STRIDE;
}

void FillOutOfRange(const SharedArray* array, int32_t i, int32_t j)
{
    g_VarAccessFailure.indexOutOfRange = true;
    g_VarAccessFailure.firstIndex = i;
    g_VarAccessFailure.secondIndex = j;
    g_VarAccessFailure.firstBound = array ? array->rowCount : 0;
    g_VarAccessFailure.secondBound = array && i >= 0 && i < array->rowCount ? array->rows[i].length : -1;
}

void GrowRows(SharedArray* array, int32_t count)
{
    MEM_GROW(array->rows, size_t(count) * sizeof(ArrayRow));
    array->rowCount = count;
}

// New elements appear as the real 0 (all bits zero). Elements that move keep their owner links.
void GrowRow(ArrayRow& row, int32_t length)
{
    const DynValue* old = row.elements;
    MEM_GROW(row.elements, size_t(length) * sizeof(DynValue));
    DynValue_FixOwners(row.elements, row.length, old);
    row.length = length;
}

// The array a write through value goes into: the value's own, made or copied as needed.
SharedArray* ArrayForWrite(DynValue& value)
{
    if (value.Kind() != KIND_ARRAY || !value.arr) {
        value.Destroy();
        value.kind = KIND_ARRAY;
        value.flags = 0;
        value.arr = SharedArray_Create(&value);
    } else if (value.arr->owner != &value && value.arr->refCount != 1) {
        value.arr = SharedArray_Copy(value.arr, &value);
    }
    return value.arr;
}

// Stores held (a counted copy, consumed) at index of value's array.
void StoreElement(DynValue& variable, int32_t index, DynValue& held)
{
    SharedArray* array = variable.arr;
    int32_t i, j;
    SplitIndex(index, i, j);
    if (i >= array->rowCount)
        GrowRows(array, i + 1);
    if (i < 0 || j < 0) {
        FillOutOfRange(array, i, j);
        held.Destroy();
        return;
    }
    ArrayRow& row = array->rows[i];
    if (j >= row.length)
        GrowRow(row, j + 1);
    DynValue& element = row.elements[j];
    element.Destroy();
    element.MoveFrom(held);
}

} // namespace

SharedArray* SharedArray_Create(const DynValue* owner)
{
    SharedArray* array = static_cast<SharedArray*>(MEM_ALLOC(sizeof(SharedArray)));
    array->refCount = 1;
    array->owner = owner;
    return array;
}

SharedArray* SharedArray_Copy(SharedArray* array, const DynValue* newOwner)
{
    if (!array)
        return nullptr;
    SharedArray* copy = SharedArray_Create(newOwner);
    if (array->rowCount > 0) {
        copy->rows = static_cast<ArrayRow*>(MEM_ALLOC(size_t(array->rowCount) * sizeof(ArrayRow)));
        copy->rowCount = array->rowCount;
        for (int32_t i = 0; i < array->rowCount; ++i) {
            const ArrayRow& from = array->rows[i];
            ArrayRow& to = copy->rows[i];
            if (from.length <= 0)
                continue;
            to.elements = static_cast<DynValue*>(MEM_ALLOC(size_t(from.length) * sizeof(DynValue)));
            to.length = from.length;
            for (int32_t j = 0; j < from.length; ++j)
                to.elements[j].InitCopy(from.elements[j]);
        }
    }
    RefLock_Lock();
    --array->refCount;  // the caller held one of several references
    RefLock_Unlock();
    return copy;
}

void SharedArray_Free(SharedArray* array)
{
    for (int32_t i = 0; i < array->rowCount; ++i) {
        ArrayRow& row = array->rows[i];
        for (int32_t j = 0; j < row.length; ++j) {
            row.elements[j].Destroy();
            row.elements[j] = DynValue_Undefined();
        }
        MEM_FREE(row.elements);
    }
    MEM_FREE(array->rows);
    MEM_FREE(array);
}

DynValue* DynValue::ArrayElement(int32_t index)
{
    if (Kind() != KIND_ARRAY || !arr) {
        Error_Fatal("trying to index variable that is not an array");
        return this;
    }
    if (!arr->owner)
        arr->owner = this;
    int32_t i, j;
    SplitIndex(index, i, j);
    if (i < 0 || i >= arr->rowCount) {
        Error_Fatal("first index out of bounds request %d maximum size is %d", i, arr->rowCount);
        return nullptr;
    }
    ArrayRow& row = arr->rows[i];
    if (j < 0 || j >= row.length) {
        Error_Fatal("second index out of bounds request %d,%d maximum size is %d", i, j, row.length);
        return nullptr;
    }
    return &row.elements[j];
}

DynValue* DynValue::ArrayElementForRead(int32_t index)
{
    if (Kind() == KIND_UNSET) {
        Error_Fatal("ARRAY argument is unset");
        return nullptr;
    }
    if (Kind() != KIND_ARRAY || !arr)
        return nullptr;
    int32_t i, j;
    SplitIndex(index, i, j);
    if (i < 0 || i >= arr->rowCount)
        return nullptr;
    ArrayRow& row = arr->rows[i];
    if (j < 0 || j >= row.length)
        return nullptr;
    return &row.elements[j];
}

DynValue* DynValue::ArrayElementForWrite(int32_t index)
{
    int32_t i, j;
    SplitIndex(index, i, j);
    if (i < 0 || j < 0) {
        // No element can be named: report it and hand out the scratch element, never a null.
        const SharedArray* array = Kind() == KIND_ARRAY ? arr : nullptr;
        FillOutOfRange(array, i, j);
        if (i < 0)
            Error_Fatal("first index out of bounds request %d maximum size is %d", i, array ? array->rowCount : 0);
        else
            Error_Fatal("second index out of bounds request %d,%d maximum size is %d", i, j,
                        g_VarAccessFailure.secondBound < 0 ? 0 : g_VarAccessFailure.secondBound);
        g_ScratchElement.Destroy();
        g_ScratchElement = DynValue_Real(0.0);
        return &g_ScratchElement;
    }
    SharedArray* array = ArrayForWrite(*this);
    if (i >= array->rowCount)
        GrowRows(array, i + 1);
    ArrayRow& row = array->rows[i];
    if (j >= row.length)
        GrowRow(row, j + 1);
    return &row.elements[j];
}

bool DynValue::GetIndexed(DynValue& destination, const DynValue& source, int32_t index)
{
    if (index == ARRAY_NO_INDEX) {
        destination.Assign(source);
        return true;
    }
    if (source.Kind() != KIND_ARRAY) {
        Error_Fatal("trying to index a variable which is not an array");
        destination.Assign(source);
        return true;
    }
    SharedArray* array = source.arr;
    if (array && !array->owner)
        array->owner = &source;
    int32_t i, j;
    SplitIndex(index, i, j);
    if (array && i >= 0 && i < array->rowCount && j >= 0 && j < array->rows[i].length) {
        destination.Assign(array->rows[i].elements[j]);
        return true;
    }
    FillOutOfRange(array, i, j);
    destination.Destroy();
    destination = DynValue_Real(0.0);
    return false;
}

void DynValue::SetIndexed(DynValue& variable, const DynValue& source, int32_t index)
{
    if (index == ARRAY_NO_INDEX) {
        variable.Assign(source);
        return;
    }
    // Hold the source first: it may live in storage this write copies, moves or frees.
    DynValue held = DynValue_Real(0.0);
    held.InitCopy(source);
    SharedArray* array = ArrayForWrite(variable);
    if (!array->owner)
        array->owner = &variable;
    StoreElement(variable, index, held);
}

void DynValue::SetArrayElement(DynValue& variable, const DynValue& source, int32_t index)
{
    if (variable.Kind() != KIND_ARRAY || !variable.arr)
        return;  // callers hand an array; nothing to write into otherwise
    DynValue held = DynValue_Real(0.0);
    held.InitCopy(source);
    StoreElement(variable, index, held);
}
