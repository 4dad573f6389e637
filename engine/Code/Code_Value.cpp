// Copying, assigning and freeing values; shared strings and the string helpers.
#include "engine/Code/Code_Value.h"

#include "engine/Object/Object_Collector.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cstring>

// ---- shared strings

SharedString* SharedString::Create(const char* text)
{
    // Records are many and small: one memory-manager block holds the record and, right after it,
    // its text.
    const size_t n = text ? strlen(text) : 0;
    SharedString* record =
        static_cast<SharedString*>(MEM_ALLOC_UNCLEARED(sizeof(SharedString) + (text ? n + 1 : 0)));
    record->refCount = 1;
    record->length = uint32_t(n);
    record->text = nullptr;
    if (text) {
        record->text = reinterpret_cast<char*>(record + 1);
        memcpy(record->text, text, n + 1);
    }
    return record;
}

void SharedString::Init(const char* source)
{
    refCount = 1;
    if (!source) {
        text = nullptr;
        length = 0;
        return;
    }
    size_t n = strlen(source);
    length = uint32_t(n);
    text = static_cast<char*>(MEM_ALLOC_UNCLEARED(n + 1));
    memcpy(text, source, n + 1);
}

void SharedString::Release(SharedString* record)
{
    RefLock_Lock();
    if (--record->refCount == 0) {
        // A text of its own block (Init's) is freed apart; Create's lives in the record's block.
        if (record->text != reinterpret_cast<char*>(record + 1))
            Code_Free(record->text);
        record->text = nullptr;
        record->length = 0;
        MEM_FREE(record);
    }
    RefLock_Unlock();
}

// ---- copy, assign, free

namespace {

// The payload part of a copy; the owner rule is the caller's.
inline void CopyPayload(DynValue& to, const DynValue& from)
{
    switch (from.Kind()) {
    case KIND_STRING:
        to.str = from.str;
        if (from.str)
            ++from.str->refCount;
        break;
    case KIND_ARRAY:
        to.arr = from.arr;
        if (from.arr)
            ++from.arr->refCount;
        break;
    case KIND_INT32:
        to.i32 = from.i32;
        break;
    case KIND_OBJECT:
        to.obj = from.obj;
        GC_RecordOwnedReference(from.obj);
        break;
    case KIND_REAL:
    case KIND_PTR:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_ITERATOR:
        to.i64 = from.i64;
        break;
    default:  // vec3, undefined, vec4, vec44, accessor, null, unset: the payload is not copied
        break;
    }
}

} // namespace

void DynValue::InitCopyOther(const DynValue& source)
{
    flags = source.flags;
    kind = source.kind;
    CopyPayload(*this, source);
    if (source.Kind() == KIND_ARRAY && source.arr && !source.arr->owner)
        source.arr->owner = &source;
}

void DynValue::AssignOther(const DynValue& source)
{
    if (this == &source)
        return;
    // Take the new reference before dropping the old one: the source may live inside what this
    // value frees (an element of its own array), and may be its last holder.
    DynValue copy = DynValue_Real(0.0);
    copy.InitCopy(source);
    const DynValue* ownerBefore = copy.Kind() == KIND_ARRAY && copy.arr ? copy.arr->owner : nullptr;
    Destroy();
    // Freeing this value cleared the owner link only if this value was the owner (the source then
    // still lives) or the source itself died with what was freed (then the array stays ownerless).
    if (ownerBefore == this && !copy.arr->owner)
        copy.arr->owner = &source;
    *this = copy;
}

void DynValue::Free()
{
    switch (Kind()) {
    case KIND_STRING:
        if (str)
            SharedString::Release(str);
        i64 = 0;
        break;
    case KIND_ARRAY:
        if (!arr)
            break;
        RefLock_Lock();
        if (arr->owner == this)
            arr->owner = nullptr;
        if (arr->refCount-- <= 1) {
            SharedArray_Free(arr);
            i64 = 0;
        }
        RefLock_Unlock();
        break;
    case KIND_PTR:
        if ((flags & FLAG_OWNS_POINTER) && ptr)
            delete static_cast<CPointerTarget*>(ptr);
        break;
    default:
        break;
    }
}

void DynValue_FixOwners(DynValue* values, int32_t count, const DynValue* oldBase)
{
    if (values == oldBase || !oldBase)
        return;
    uintptr_t from = reinterpret_cast<uintptr_t>(oldBase);
    uintptr_t end = from + uintptr_t(count) * sizeof(DynValue);
    for (int32_t n = 0; n < count; ++n) {
        DynValue& value = values[n];
        if (value.Kind() != KIND_ARRAY || !value.arr)
            continue;
        uintptr_t owner = reinterpret_cast<uintptr_t>(value.arr->owner);
        if (owner >= from && owner < end && (owner - from) / sizeof(DynValue) == uintptr_t(n))
            value.arr->owner = &value;
    }
}

void DynValue::AssignCString(const char* text)
{
    Value_SetString(*this, text);
}

// ---- making string values

void Value_MakeString(DynValue& value, const char* text)
{
    value.str = SharedString::Create(text);
    value.kind = KIND_STRING;
}

void Value_SetString(DynValue& value, const char* text)
{
    value.Destroy();
    value.flags = 0;
    Value_MakeString(value, text);
}

void Value_SetStringRecord(DynValue& value, const SharedString* record)
{
    // Copy the text first: the record may be the one this value is about to drop.
    SharedString* copy = SharedString::Create(record ? record->text : nullptr);
    value.Destroy();
    value.flags = 0;
    value.str = copy;
    value.kind = KIND_STRING;
}

// ---- string helpers

char* String_Duplicate(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text) + 1;
    char* copy = static_cast<char*>(MEM_ALLOC_UNCLEARED(n));
    memcpy(copy, text, n);
    return copy;
}

char* String_Concat(const char* a, const char* b)
{
    if (!a)
        return String_Duplicate(b);
    if (!b)
        return String_Duplicate(a);
    size_t na = strlen(a), nb = strlen(b);
    char* joined = static_cast<char*>(MEM_ALLOC_UNCLEARED(na + nb + 1));
    memcpy(joined, a, na);
    memcpy(joined + na, b, nb + 1);
    return joined;
}

size_t String_BoundedLength(const char* text, size_t n)
{
    const void* zero = memchr(text, 0, n);
    return zero ? size_t(static_cast<const char*>(zero) - text) : n;
}
