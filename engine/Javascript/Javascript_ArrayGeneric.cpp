// Generic Array methods: every read and write goes through the this object's properties.
#include "engine/Javascript/Javascript_ArrayGeneric.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_ObjectMethods.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Name {
    char text[16];
    explicit Name(uint32_t i) { std::snprintf(text, sizeof text, "%u", i); }
};

// A property read along the chain as a value of its own (unset when absent).
DynValue GetOwned(CScriptObject* object, const char* name)
{
    DynValue raw;
    JS_GetProperty(object, &raw, name);
    if (JS_IsAccessorProperty(raw)) {
        DynValue got;
        JS_Get(object, &got, name);
        return got;
    }
    DynValue owned = DynValue_Undefined();
    if (raw.Kind() == KIND_UNSET)
        owned.kind = KIND_UNSET;
    else
        owned.InitCopy(raw);
    return owned;
}

uint32_t Length(CScriptObject* object)
{
    DynValue length = GetOwned(object, "length");
    if (length.Kind() == KIND_UNSET)
        return 0;
    const uint32_t n = QVGU32(&length, 0);
    length.Destroy();
    return n;
}

void PutLength(CScriptObject* object, double n)
{
    const DynValue value = DynValue_Real(n);
    JS_Put(object, &value, "length", false);
}

void Delete(CScriptObject* object, const char* name)
{
    DynValue ignored;
    JSDeleteCallback remove = JS_FindDelete(object);
    (remove ? remove : JS_ObjectDeleteProperty)(object, &ignored, name, true);
}

// The text of a value; 1 failed, 2 pending.
int TextOf(const DynValue& value, std::string* text)
{
    DynValue out = DynValue_Undefined();
    out.kind = KIND_UNSET;
    const int code = JS_ToString(&out, &value);
    const bool ok = code == JS_OK && out.Kind() == KIND_STRING;
    if (ok)
        *text += out.str && out.str->text ? out.str->text : "";
    out.Destroy();
    return ok ? JS_OK : (code == JS_OK ? JS_FAILED : code);
}

// start of slice and splice: QVGI32, negative from the end (at least 0), limited to len.
uint32_t Position(const DynValue* args, int32_t n, uint32_t len)
{
    const int64_t x = QVGI32(args, n);
    if (x < 0)
        return x + int64_t(len) > 0 ? uint32_t(x + int64_t(len)) : 0;
    return x > int64_t(len) ? len : uint32_t(x);
}

DynValue NewArray()
{
    DynValue array = DynValue_Undefined();
    JS_ArrayCreate(&array, 0);
    return array;
}

// Stores a value into a new array under index n through its define-own callback.
void DefineElement(CScriptObject* array, uint32_t n, const DynValue& value)
{
    const Name name(n);
    JS_ArrayDefineOwnProperty(array, name.text, &value, false);
}

// The walk join and toLocaleString share: the texts of elements 0 to length - 1 with the separator
// between them (none after an absent element), undefined and null adding nothing. elementText
// appends one element's text and answers JS_OK, JS_FAILED (the walk throws failure as a
// TypeError) or JS_PROPAGATING (the walk ends with the exception travelling).
template <typename ElementText>
void JoinElements(DynValue* result, CScriptObject* object, const std::string& separator, const char* failure,
                  ElementText elementText)
{
    const uint32_t len = Length(object);
    std::string text;
    bool previousAbsent = false;
    for (uint32_t i = 0; i < len; ++i) {
        if (i > 0 && !previousAbsent)
            text += separator;
        const Name name(i);
        DynValue element = GetOwned(object, name.text);
        previousAbsent = element.Kind() == KIND_UNSET;
        const int code = previousAbsent || element.Kind() == KIND_UNDEFINED || element.Kind() == KIND_NULL
                             ? JS_OK
                             : elementText(element, &text);
        element.Destroy();
        if (code != JS_OK) {
            if (code == JS_FAILED)
                JS_ThrowTypeError(failure);
            return;
        }
    }
    Value_SetString(*result, text.c_str());
}

} // namespace

void JS_ArrayToString(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t, DynValue*)
{
    CScriptObject* object = JS_AsObject(self);
    DynValue join = object ? GetOwned(object, "join") : DynValue_Undefined();
    if (JS_IsCallable(join))
        JS_CallFunction(object, result, join.obj, 0, nullptr);
    else
        JS_ObjectProto_toString(result, self, other, 0, nullptr);
    join.Destroy();
}

void JS_ArrayJoin(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* object = JS_AsObject(self);
    if (!object)
        return;
    std::string separator;
    if (argc == 0)
        separator = ",";
    else if (TextOf(args[0], &separator) != JS_OK) {
        JS_ThrowTypeError("Array.join : toString on seperator caused exception");
        return;
    }
    JoinElements(result, object, separator, "Array.join : toString on element caused exception", TextOf);
}

void JS_ArrayToLocaleString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* object = JS_AsObject(self);
    if (!object)
        return;
    // An element's text is what its own toLocaleString gives; an element without one adds nothing.
    auto localeText = [](const DynValue& element, std::string* text) {
        DynValue wrapped = DynValue_Undefined();
        if (F_JS_ToObject(&wrapped, &element) != JS_OK || wrapped.Kind() != KIND_OBJECT) {
            wrapped.Destroy();
            return JS_FAILED;
        }
        int code = JS_OK;
        DynValue method = GetOwned(wrapped.obj, "toLocaleString");
        if (JS_IsCallable(method)) {
            DynValue called = DynValue_Undefined();
            code = JS_CallFunction(wrapped.obj, &called, method.obj, 0, nullptr) == JS_PROPAGATING ? JS_PROPAGATING : JS_OK;
            if (code == JS_OK)
                TextOf(called, text);
            called.Destroy();
        }
        method.Destroy();
        wrapped.Destroy();
        return code;
    };
    JoinElements(result, object, ",", "Array.toLocaleString : toString on element caused exception", localeText);
}

void JS_ArrayPop(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* object = JS_AsObject(self);
    if (!object)
        return;
    const uint32_t len = Length(object);
    if (len == 0) {
        JS_SetResult(result, DynValue_Undefined());
        return;
    }
    const Name last(len - 1);
    DynValue value = GetOwned(object, last.text);
    if (value.Kind() == KIND_UNSET)
        value = DynValue_Undefined();
    Delete(object, last.text);
    PutLength(object, len - 1);
    JS_SetResult(result, value);
}

void JS_ArrayPush(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* object = JS_AsObject(self);
    if (!object)
        return;
    CScriptObject* store = object->className && std::strcmp(object->className, "Array") == 0 ? JS_ElementStore(object)
                                                                                               : nullptr;
    if (argc == 1 && store) {
        JS_ArraySetElement(store, uint32_t(store->slotCount), &args[0]);
        JS_SetResult(result, DynValue_Real(store->slotCount));
        return;
    }
    double n = Length(object);
    for (int32_t i = 0; i < argc; ++i, ++n) {
        const Name name{uint32_t(n)};
        JS_Put(object, &args[i], name.text, false);
    }
    PutLength(object, n);
    JS_SetResult(result, DynValue_Real(n));
}

void JS_ArrayReverse(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* object = JS_AsObject(self);
    if (!object)
        return;
    const uint32_t len = Length(object);
    for (uint32_t lower = 0; lower < len / 2; ++lower) {
        const Name lowerName(lower), upperName(len - 1 - lower);
        DynValue lowerValue = GetOwned(object, lowerName.text), upperValue = GetOwned(object, upperName.text);
        const bool hasLower = lowerValue.Kind() != KIND_UNSET, hasUpper = upperValue.Kind() != KIND_UNSET;
        if (hasLower && hasUpper) {
            JS_Put(object, &upperValue, lowerName.text, false);
            JS_Put(object, &lowerValue, upperName.text, false);
        } else if (hasUpper) {
            JS_Put(object, &upperValue, lowerName.text, false);
            Delete(object, upperName.text);
        } else if (hasLower) {
            JS_Put(object, &lowerValue, upperName.text, false);
            Delete(object, lowerName.text);
        }
        lowerValue.Destroy();
        upperValue.Destroy();
    }
    JS_SetResult(result, JS_ObjectValue(object));
}

void JS_ArrayShift(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* object = JS_AsObject(self);
    if (!object)
        return;
    const uint32_t len = Length(object);
    if (len == 0) {
        PutLength(object, 0);
        JS_SetResult(result, DynValue_Undefined());
        return;
    }
    DynValue first = GetOwned(object, "0");
    if (first.Kind() == KIND_UNSET)
        first = DynValue_Undefined();
    for (uint32_t k = 1; k < len; ++k) {
        const Name from(k), to(k - 1);
        DynValue value = GetOwned(object, from.text);
        if (value.Kind() != KIND_UNSET)
            JS_Put(object, &value, to.text, false);
        else
            Delete(object, to.text);
        value.Destroy();
    }
    const Name last(len - 1);
    Delete(object, last.text);
    PutLength(object, len - 1);
    JS_SetResult(result, first);
}

void JS_ArraySlice(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* object = JS_AsObject(self);
    if (!object)
        return;
    const uint32_t len = Length(object);
    const uint32_t start = argc > 0 ? Position(args, 0, len) : 0;
    const uint32_t end = argc > 1 ? Position(args, 1, len) : len;
    DynValue array = NewArray();
    for (uint32_t k = start; k < end; ++k) {
        const Name name(k);
        DynValue value = GetOwned(object, name.text);
        if (value.Kind() != KIND_UNSET)
            DefineElement(array.obj, k - start, value);
        value.Destroy();
    }
    JS_SetResult(result, array);
}

void JS_ArraySplice(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* object = JS_AsObject(self);
    if (!object)
        return;
    const uint32_t len = Length(object);
    const uint32_t start = argc > 0 ? Position(args, 0, len) : 0;
    const int32_t wanted = argc > 1 ? QVGI32(args, 1) : 0;
    const uint32_t d = wanted <= 0 ? 0 : (uint32_t(wanted) < len - start ? uint32_t(wanted) : len - start);
    const uint32_t m = argc > 2 ? uint32_t(argc - 2) : 0;
    DynValue removed = NewArray();
    for (uint32_t k = 0; k < d; ++k) {
        const Name name(start + k);
        DynValue value = GetOwned(object, name.text);
        if (value.Kind() != KIND_UNSET)
            DefineElement(removed.obj, k, value);
        value.Destroy();
    }
    auto move = [&](uint32_t from, uint32_t to) {
        const Name fromName(from), toName(to);
        DynValue value = GetOwned(object, fromName.text);
        if (value.Kind() != KIND_UNSET)
            JS_Put(object, &value, toName.text, false);
        else
            Delete(object, toName.text);
        value.Destroy();
    };
    if (m < d) {
        for (uint32_t k = start; k < len - d; ++k)
            move(k + d, k + m);
        for (uint32_t k = len; k > len - d + m; --k) {
            const Name name(k - 1);
            Delete(object, name.text);
        }
    } else if (m > d) {
        for (uint32_t k = len - d; k > start; --k)
            move(k + d - 1, k + m - 1);
    }
    for (uint32_t k = 0; k < m; ++k) {
        const Name name(start + k);
        JS_Put(object, &args[2 + k], name.text, false);
    }
    PutLength(object, double(len) - d + m);
    JS_SetResult(result, removed);
}

void JS_ArrayConcat(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    DynValue array = NewArray();
    CScriptObject* target = JS_ElementStore(array.obj);
    uint32_t n = 0;
    for (int32_t i = -1; i < argc; ++i) {
        const DynValue item = i < 0 ? JS_ObjectValue(JS_AsObject(self)) : args[i];
        CScriptObject* itemObject = item.Kind() == KIND_OBJECT ? item.obj : nullptr;
        if (itemObject && itemObject->className && std::strcmp(itemObject->className, "Array") == 0) {
            CScriptObject* store = JS_ElementStore(itemObject);
            for (int32_t k = 0; store && k < store->slotCount; ++k) {
                if (store->slots[k].Kind() == KIND_UNSET)
                    continue;
                const DynValue value = store->slots[k];
                JS_ArraySetElement(target, n++, &value);
            }
            continue;
        }
        std::string text;
        if (TextOf(item, &text) != JS_OK) {
            array.Destroy();
            JS_ThrowTypeError("Array.concat : toString on element caused exception");
            return;
        }
        DynValue value = DynValue_Undefined();
        Value_MakeString(value, text.c_str());
        JS_ArraySetElement(target, n++, &value);
        value.Destroy();
    }
    JS_SetResult(result, array);
}
