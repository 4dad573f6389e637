// Array methods over the element store of an Array this.
#include "engine/Javascript/Javascript_ArrayMethods.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Compare.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

CScriptObject* ThisArray(CGameInstance* self)
{
    auto* object = reinterpret_cast<CScriptObject*>(self);
    return object && object->className && std::strcmp(object->className, "Array") == 0 ? object : nullptr;
}

void Swap(DynValue& a, DynValue& b)
{
    if (&a == &b)
        return;
    // A bit swap: references move with the values; array owner links follow them.
    DynValue t;
    t.CopyBits(a);
    a.CopyBits(b);
    b.CopyBits(t);
    for (DynValue* v : {&a, &b}) {
        if (v->Kind() == KIND_ARRAY && v->arr && (v->arr->owner == &a || v->arr->owner == &b))
            v->arr->owner = v;
    }
}

// The callback check of the iteration methods: a function object, else the method's first message.
bool CheckCallback(int32_t argc, const DynValue* args, const char* message)
{
    if (argc > 0 && JS_IsCallable(args[0]))
        return true;
    JS_ThrowTypeError(message);
    return false;
}

struct Iteration {
    const char* notFunction;
    const char* failed;
};

// Calls the callback for each present element: gives false when the method must end (an
// exception pending or thrown); visit sees each call's result and may stop the loop.
template <typename Visit>
bool ForEachElement(CScriptObject* array, int32_t argc, DynValue* args, const Iteration& messages, Visit visit)
{
    if (!CheckCallback(argc, args, messages.notFunction))
        return false;
    CScriptObject* store = JS_ElementStore(array);
    CScriptObject* thisArg = argc > 1 && args[1].Kind() == KIND_OBJECT ? args[1].obj : nullptr;
    const int32_t count = store ? store->slotCount : 0;
    for (int32_t i = 0; i < count && i < store->slotCount; ++i) {
        if (store->slots[i].Kind() == KIND_UNSET)
            continue;
        DynValue callArgs[3];
        callArgs[0].CopyBits(store->slots[i]);
        callArgs[1] = DynValue_Real(i);
        callArgs[2] = JS_ObjectValue(array);
        DynValue called = DynValue_Undefined();
        const int code = JS_CallFunction(thisArg, &called, args[0].obj, 3, callArgs);
        if (code == JS_PROPAGATING) {
            called.Destroy();
            return false;
        }
        if (code == JS_FAILED) {
            called.Destroy();
            JS_ThrowTypeError(messages.failed);
            return false;
        }
        const bool go = visit(i, called);
        called.Destroy();
        if (!go)
            break;
    }
    return true;
}

void Reduce(DynValue* result, CGameInstance* self, int32_t argc, DynValue* args, bool fromRight)
{
    const Iteration messages = fromRight
        ? Iteration{"Could not call comparison function from Array.prototype.reduceRight",
                    "Type error occurred in function called by Array.prototype.reduceRight"}
        : Iteration{"Could not call comparison function from Array.prototype.reduce",
                    "Type error occurred in function called by Array.prototype.reduce"};
    CScriptObject* array = ThisArray(self);
    if (!array || !CheckCallback(argc, args, messages.notFunction))
        return;
    CScriptObject* store = JS_ElementStore(array);
    const int32_t length = store ? store->slotCount : 0;
    DynValue accumulator = DynValue_Undefined();
    int32_t i = fromRight ? length - 1 : 0;
    const int32_t step = fromRight ? -1 : 1;
    if (argc >= 2) {
        accumulator.InitCopy(args[1]);
    } else if (length > 0) {
        accumulator.InitCopy(store->slots[i]);
        i += step;
    }
    for (; i >= 0 && i < length && i < store->slotCount; i += step) {
        if (store->slots[i].Kind() == KIND_UNSET)
            continue;
        DynValue callArgs[4];
        callArgs[0].CopyBits(accumulator);
        callArgs[1].CopyBits(store->slots[i]);
        callArgs[2] = DynValue_Real(i);
        callArgs[3] = JS_ObjectValue(array);
        DynValue called = DynValue_Undefined();
        const int code = JS_CallFunction(nullptr, &called, args[0].obj, 4, callArgs);
        if (code != JS_OK) {
            called.Destroy();
            accumulator.Destroy();
            if (code == JS_FAILED)
                JS_ThrowTypeError(messages.failed);
            return;
        }
        accumulator.Destroy();
        accumulator = called;
    }
    result->Destroy();
    *result = accumulator;
}

} // namespace

// ---- sorting

int JS_SortRange(DynValue* values, int32_t first, int32_t last, const DynValue* context, JSSortCompare compare)
{
    if (first >= last)
        return 0;
    Swap(values[first], values[first + (last - first) / 2]);
    int32_t m = first;
    for (int32_t i = first + 1; i <= last; ++i) {
        const int r = compare(context, &values[i], &values[first]);
        if (r == JS_SORT_FAILED || r == JS_SORT_PENDING)
            return r;
        if (r < 0)
            Swap(values[++m], values[i]);
    }
    Swap(values[first], values[m]);
    int r = JS_SortRange(values, first, m - 1, context, compare);
    if (r == JS_SORT_FAILED || r == JS_SORT_PENDING)
        return r;
    r = JS_SortRange(values, m + 1, last, context, compare);
    return r == JS_SORT_FAILED || r == JS_SORT_PENDING ? r : 0;
}

int JS_SortCompareUser(const DynValue* function, const DynValue* x, const DynValue* y)
{
    if (!JS_IsCallable(*function))
        return JS_SORT_FAILED;
    DynValue args[2];
    args[0].CopyBits(*x);
    args[1].CopyBits(*y);
    DynValue called = DynValue_Undefined();
    const int code = JS_CallFunction(nullptr, &called, function->obj, 2, args);
    if (code != JS_OK) {
        called.Destroy();
        return code == JS_PROPAGATING ? JS_SORT_PENDING : JS_SORT_FAILED;
    }
    DynValue n = DynValue_Real(0);
    JS_ToNumber(&n, &called, false);
    called.Destroy();
    const double t = std::trunc(n.Kind() == KIND_INT64 ? double(n.i64) : n.real);
    return t < 0 ? -1 : (t > 0 ? 1 : 0);
}

int JS_SortCompareDefault(const DynValue*, const DynValue* x, const DynValue* y)
{
    if (x->Kind() == KIND_UNDEFINED)
        return 1;
    if (y->Kind() == KIND_UNDEFINED)
        return -1;
    DynValue a = DynValue_Undefined(), b = DynValue_Undefined();
    a.kind = b.kind = KIND_UNSET;
    int code = JS_ToString(&a, x);
    if (code == JS_OK)
        code = JS_ToString(&b, y);
    int order;
    if (code != JS_OK || a.Kind() != KIND_STRING || b.Kind() != KIND_STRING) {
        order = code == JS_PROPAGATING ? JS_SORT_PENDING : JS_SORT_FAILED;
    } else {
        const int c = std::strcmp(a.str && a.str->text ? a.str->text : "", b.str && b.str->text ? b.str->text : "");
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    a.Destroy();
    b.Destroy();
    return order;
}

void JS_ArraySort(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* array = ThisArray(self);
    if (!array)
        return;
    const DynValue* context = nullptr;
    JSSortCompare compare = JS_SortCompareDefault;
    if (argc > 0) {
        if (!JS_IsCallable(args[0])) {
            JS_ThrowTypeError("Could not call comparison function from Array.prototype.sort");
            return;
        }
        context = &args[0];
        compare = JS_SortCompareUser;
    }
    CScriptObject* store = JS_ElementStore(array);
    const int status = store && store->slots ? JS_SortRange(store->slots, 0, store->slotCount - 1, context, compare) : 0;
    if (status == JS_SORT_PENDING)
        return;
    if (status == JS_SORT_FAILED) {
        JS_ThrowTypeError("Could not convert array entry to string in call to Array.prototype.sort.");
        return;
    }
    result->Destroy();
    *result = JS_ObjectValue(array);
}

// ---- store methods

void JS_ArrayUnshift(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* array = ThisArray(self);
    CScriptObject* store = JS_ElementStore(array);
    if (!store)
        return;
    const int32_t l = store->slotCount, m = argc;
    if (m > 0) {
        // Grow to l + m slots, then move the values up by m (bit moves: references go with them).
        if (store->slotCapacity < l + m) {
            const DynValue placeholder = DynValue_Undefined();
            JS_ArraySetElement(store, uint32_t(l + m - 1), &placeholder);
        }
        for (int32_t i = l - 1; i >= 0; --i) {
            store->slots[i + m].Destroy();
            store->slots[i + m].MoveFrom(store->slots[i]);
        }
        GC_PushOwner(store);
        for (int32_t i = 0; i < m; ++i) {
            store->slots[i] = DynValue_Undefined();
            store->slots[i].InitCopy(args[i]);
            if (args[i].Kind() == KIND_OBJECT && args[i].obj)
                GC_RecordReference(store, args[i].obj);
            store->slots[i].flags = PROP_CONFIGURABLE | PROP_WRITABLE;
        }
        GC_PopOwner();
        store->slotCount = l + m;
    }
    JS_SetReal(result, l + m);
}

void JS_ArrayIndexOf(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* store = JS_ElementStore(ThisArray(self));
    double found = -1;
    if (store && store->slotCount > 0) {
        const DynValue search = argc > 0 ? args[0] : DynValue_Undefined();
        int32_t i = argc >= 2 ? QVGI32(args, 1) : 0;
        if (i < 0)
            i = 0;
        for (; i < store->slotCount; ++i) {
            if (JS_StrictEquals(&store->slots[i], &search)) {
                found = i;
                break;
            }
        }
    }
    JS_SetReal(result, found);
}

void JS_ArrayLastIndexOf(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* store = JS_ElementStore(ThisArray(self));
    double found = -1;
    if (store && store->slotCount > 0) {
        const DynValue search = argc > 0 ? args[0] : DynValue_Undefined();
        int32_t i = argc >= 2 ? QVGI32(args, 1) : store->slotCount - 1;
        if (i >= store->slotCount)
            i = store->slotCount - 1;
        for (; i >= 0; --i) {
            if (JS_StrictEquals(&store->slots[i], &search)) {
                found = i;
                break;
            }
        }
    }
    JS_SetReal(result, found);
}

void JS_ArrayEvery(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* array = ThisArray(self);
    if (!array)
        return;
    bool all = true;
    const bool done = ForEachElement(array, argc, args,
                                     {"Could not call comparison function from Array.prototype.every",
                                      "Type error occurred in function called by Array.prototype.every"},
                                     [&](int32_t, const DynValue& r) { return all = JS_ToBoolean(&r); });
    if (done) {
        result->Destroy();
        *result = DynValue_Bool(all);
    }
}

void JS_ArraySome(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* array = ThisArray(self);
    if (!array)
        return;
    bool any = false;
    const bool done = ForEachElement(array, argc, args,
                                     {"Could not call comparison function from Array.prototype.some",
                                      "Type error occurred in function called by Array.prototype.some"},
                                     [&](int32_t, const DynValue& r) { return !(any = JS_ToBoolean(&r)); });
    if (done) {
        result->Destroy();
        *result = DynValue_Bool(any);
    }
}

void JS_ArrayForEach(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* array = ThisArray(self);
    if (!array)
        return;
    ForEachElement(array, argc, args,
                   {"Could not call comparison function from Array.prototype.forEach",
                    "Type error occurred in function called by Array.prototype.forEach"},
                   [](int32_t, const DynValue&) { return true; });
    result->Destroy();
    *result = DynValue_Undefined();
}

void JS_ArrayMap(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* array = ThisArray(self);
    if (!array)
        return;
    DynValue mapped = DynValue_Undefined();
    CScriptObject* source = JS_ElementStore(array);
    JS_ArrayCreate(&mapped, source ? source->slotCount : 0);
    CScriptObject* store = JS_ElementStore(mapped.obj);
    // Holes stay holes: the new array has the old length, its slots unset until written.
    store->slotCount = source ? source->slotCount : 0;
    const bool done = ForEachElement(array, argc, args,
                                     {"Could not call comparison function from Array.prototype.map",
                                      "Type error occurred in function called by Array.prototype.map"},
                                     [&](int32_t i, const DynValue& r) {
                                         JS_ArraySetElement(store, uint32_t(i), &r);
                                         return true;
                                     });
    if (done) {
        result->Destroy();
        *result = mapped;
    }
}

void JS_ArrayFilter(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* array = ThisArray(self);
    if (!array)
        return;
    DynValue kept = DynValue_Undefined();
    JS_ArrayCreate(&kept, 0);
    CScriptObject* store = JS_ElementStore(kept.obj);
    CScriptObject* source = JS_ElementStore(array);
    const bool done = ForEachElement(array, argc, args,
                                     {"Could not call comparison function from Array.prototype.filter",
                                      "Type error occurred in function called by Array.prototype.filter"},
                                     [&](int32_t i, const DynValue& r) {
                                         if (JS_ToBoolean(&r))
                                             JS_ArraySetElement(store, uint32_t(store->slotCount), &source->slots[i]);
                                         return true;
                                     });
    if (done) {
        result->Destroy();
        *result = kept;
    }
}

void JS_ArrayReduce(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    Reduce(result, self, argc, args, false);
}

void JS_ArrayReduceRight(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    Reduce(result, self, argc, args, true);
}

void JS_ArrayIsArray(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    const bool isArray = argc > 0 && args[0].Kind() == KIND_OBJECT && args[0].obj && args[0].obj->className &&
                         std::strcmp(args[0].obj->className, "Array") == 0;
    result->Destroy();
    *result = DynValue_Bool(isArray);
}
