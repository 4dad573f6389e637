// Values written into and read back from binary buffers.
#include "engine/Code/Code_ValueBinary.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Platform/Platform_MemoryManager.h"

namespace {

// The arrays being written, innermost first: an array met again inside itself is written as an
// empty one, so a self-containing array ends instead of recursing until the stack runs out.
struct ArrayPath {
    const SharedArray* array;
    const ArrayPath* outer;
};

bool OnPath(const ArrayPath* path, const SharedArray* array)
{
    for (; path; path = path->outer)
        if (path->array == array)
            return true;
    return false;
}

void WriteValue(const DynValue& value, IBuffer* buffer, const ArrayPath* path)
{
    buffer->Write(buffer_s32, DynValue_Int32(int32_t(value.kind)));
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        buffer->Write(buffer_f64, DynValue_Real(value.real));
        break;
    case KIND_STRING:
        buffer->WriteString(value.str ? value.str->text : nullptr);
        break;
    case KIND_ARRAY: {
        const SharedArray* array = value.arr;
        if (!array || OnPath(path, array)) {
            buffer->Write(buffer_s32, DynValue_Int32(0));
            break;
        }
        ArrayPath inner = {array, path};
        buffer->Write(buffer_s32, DynValue_Int32(array->rowCount));
        for (int32_t i = 0; i < array->rowCount; ++i) {
            const ArrayRow& row = array->rows[i];
            buffer->Write(buffer_s32, DynValue_Int32(row.length));
            for (int32_t j = 0; j < row.length; ++j)
                WriteValue(row.elements[j], buffer, &inner);
        }
        break;
    }
    case KIND_PTR:
    case KIND_INT64:
        buffer->Write(buffer_u64, DynValue_Int64(value.i64));
        break;
    case KIND_INT32:
        buffer->Write(buffer_s32, DynValue_Int32(value.i32));
        break;
    default:
        break;
    }
}

// Deeper than any array a game builds; a saved file claiming more is damaged.
constexpr int kMaxNesting = 1000;

// Every count read is checked against the bytes left before anything is sized by it: each row
// and each element takes at least the four bytes of its length or kind word.
bool CountFits(const IBuffer* buffer, int32_t count)
{
    int64_t left = buffer->kind == buffer_wrap ? buffer->size : int64_t(buffer->size) - buffer->cursor;
    return count >= 0 && int64_t(count) * 4 <= left;
}

int32_t NextCapacity(int32_t capacity, int32_t count)
{
    int64_t next = capacity < 8 ? 8 : int64_t(capacity) * 2;
    return int32_t(next < count ? next : count);
}

bool ReadInt32(IBuffer* buffer, int32_t* out)
{
    DynValue read = DynValue_Real(0.0);
    bool ok = buffer->Read(buffer_s32, read) == 0 && read.Kind() == KIND_INT32;
    *out = ok ? read.i32 : 0;
    return ok;
}

bool Fail(IBuffer* buffer)
{
    buffer->Seek(buffer_seek_end, 0);
    return false;
}

bool ReadValue(DynValue& value, IBuffer* buffer, int depth)
{
    value.i64 = 0;
    int32_t kindWord;
    if (!ReadInt32(buffer, &kindWord)) {
        value.kind = KIND_UNDEFINED;
        return Fail(buffer);
    }
    value.kind = uint32_t(kindWord);
    DynValue read = DynValue_Real(0.0);
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        if (buffer->Read(buffer_f64, read) != 0)
            return Fail(buffer);
        value.real = read.real;
        return true;
    case KIND_STRING: {
        char* text = buffer->ReadString();
        Value_SetString(value, text);
        bool ok = text != nullptr;
        MEM_FREE(text);
        return ok || Fail(buffer);
    }
    case KIND_ARRAY: {
        SharedArray* array = SharedArray_Create(&value);
        value.arr = array;
        int32_t rowCount;
        if (depth >= kMaxNesting || !ReadInt32(buffer, &rowCount) || !CountFits(buffer, rowCount))
            return Fail(buffer);
        // Rows and elements are allocated as they are read, so what a damaged count can make
        // the reader allocate stays in proportion to the bytes actually there.
        int32_t rowCapacity = 0;
        for (int32_t i = 0; i < rowCount; ++i) {
            if (i == rowCapacity) {
                rowCapacity = NextCapacity(rowCapacity, rowCount);
                MEM_GROW(array->rows, size_t(rowCapacity) * sizeof(ArrayRow));
            }
            array->rowCount = i + 1;
            int32_t length;
            if (!ReadInt32(buffer, &length) || !CountFits(buffer, length))
                return Fail(buffer);
            ArrayRow& row = array->rows[i];
            int32_t capacity = 0;
            for (int32_t j = 0; j < length; ++j) {
                if (j == capacity) {
                    const DynValue* old = row.elements;
                    capacity = NextCapacity(capacity, length);
                    MEM_GROW(row.elements, size_t(capacity) * sizeof(DynValue));
                    DynValue_FixOwners(row.elements, row.length, old);
                }
                // New elements are zero bits, real 0s: the row stays whole if reading stops.
                row.length = j + 1;
                if (!ReadValue(row.elements[j], buffer, depth + 1))
                    return false;
            }
        }
        return true;
    }
    case KIND_PTR:
    case KIND_INT64:
        if (buffer->Read(buffer_u64, read) != 0)
            return Fail(buffer);
        value.i64 = read.i64;
        return true;
    case KIND_INT32:
        if (buffer->Read(buffer_s32, read) != 0)
            return Fail(buffer);
        value.i32 = read.i32;
        return true;
    default:
        return true;
    }
}

} // namespace

void DynValue_WriteToBuffer(const DynValue& value, IBuffer* buffer)
{
    WriteValue(value, buffer, nullptr);
}

bool DynValue_ReadFromBuffer(DynValue& value, IBuffer* buffer)
{
    return ReadValue(value, buffer, 0);
}
