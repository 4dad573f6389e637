// Function and Object methods.
#include "engine/Javascript/Javascript_ObjectMethods.h"

#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Names.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

CScriptFunctionObject* AsFunction(CScriptObject* object)
{
    return JS_IsFunctionObject(object) ? static_cast<CScriptFunctionObject*>(object) : nullptr;
}

// The this of apply, call and bind: primitives in wrappers, objects as they are, the global
// object for undefined, null, a missing argument and any other kind. Wrappers made here are new
// objects the collector owns.
CScriptObject* ThisArgument(int32_t argc, const DynValue* args)
{
    if (argc < 1)
        return Variable_GlobalObject;
    switch (args[0].Kind()) {
    case KIND_OBJECT:
        return args[0].obj;
    case KIND_REAL:
    case KIND_STRING:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL: {
        DynValue wrapped = DynValue_Undefined();
        if (F_JS_ToObject(&wrapped, &args[0]) == JS_OK && wrapped.Kind() == KIND_OBJECT)
            return wrapped.obj;
        wrapped.Destroy();
        return Variable_GlobalObject;
    }
    default:
        return Variable_GlobalObject;
    }
}

// The first argument as an object, else TypeError "NoMessage".
CScriptObject* ObjectArgument(int32_t argc, const DynValue* args)
{
    if (argc > 0 && args[0].Kind() == KIND_OBJECT && args[0].obj)
        return args[0].obj;
    JS_ThrowTypeError("NoMessage");
    return nullptr;
}

// A value's text; 1 failed, 2 pending, 0 with text set.
int TextOf(const DynValue& value, std::string* text)
{
    DynValue out = DynValue_Undefined();
    out.kind = KIND_UNSET;
    const int code = JS_ToString(&out, &value);
    const bool ok = code == JS_OK && out.Kind() == KIND_STRING;
    if (ok)
        *text = out.str && out.str->text ? out.str->text : "";
    out.Destroy();
    return ok ? JS_OK : (code == JS_OK ? JS_FAILED : code);
}

// The listed names of an object (enumerable, internal ones left out), in iterator order.
std::vector<std::string> ListedNames(CScriptObject* object)
{
    std::vector<std::string> names;
    PropertyIterator it;
    JS_PropertyIteratorInit(&it, object, 1);
    DynValue name;
    while (JS_PropertyIteratorNext(&it, &name)) {
        names.push_back(name.str && name.str->text ? name.str->text : "");
        name.Destroy();
    }
    JS_PropertyIteratorRelease(&it);
    return names;
}

int DefineOn(CScriptObject* object, const char* name, const DynValue* descriptor)
{
    JSDefineOwnCallback define = JS_FindDefineOwn(object);
    return (define ? define : JS_ObjectDefineOwnProperty)(object, name, descriptor, true);
}

void OwnProperty(CScriptObject* object, const char* name, DynValue* out)
{
    JS_GetOwnProperty(object, out, name);
}

// Clears attribute bits on every listed property, then the extensible flag.
bool Restrict(CScriptObject* object, uint32_t clear)
{
    for (const std::string& name : ListedNames(object)) {
        DynValue own;
        OwnProperty(object, name.c_str(), &own);
        DynValue changed = own;
        changed.flags &= ~(JS_IsAccessorProperty(own) ? (clear & ~PROP_WRITABLE) : clear);
        if (JS_ObjectDefineOwnProperty(object, name.c_str(), &changed, true) != JS_DEFINE_DONE) {
            JS_ThrowTypeError("NoMessage");
            return false;
        }
    }
    object->objectFlags &= ~SCRIPT_OBJECT_EXTENSIBLE;
    return true;
}

void Poison(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    JS_ThrowTypeError("NoMessage");
}

} // namespace

// ---- Function.prototype

void JS_FunctionToString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* object = JS_AsObject(self);
    if (!object || !object->className || std::strcmp(object->className, "Function") != 0) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    char text[1024];
    const auto* f = AsFunction(object);
    std::snprintf(text, sizeof text, "function %p() {}", f ? reinterpret_cast<void*>(f->callHook) : nullptr);
    Value_SetString(*result, text);
}

void JS_FunctionApply(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* function = JS_AsObject(self);
    if (!AsFunction(function)) {
        JS_ThrowTypeError("Using Function.prototype.apply on a non-callable object");
        return;
    }
    CScriptObject* thisObject = ThisArgument(argc, args);
    const uint32_t kind = argc > 1 ? args[1].Kind() : KIND_UNDEFINED;
    if (kind == KIND_UNDEFINED || kind == KIND_NULL) {
        JS_CallFunction(thisObject, result, function, 0, nullptr);
        return;
    }
    if (kind != KIND_OBJECT || !args[1].obj) {
        JS_ThrowTypeError("Second argument to Function.prototype.apply is not an object");
        return;
    }
    CScriptObject* list = args[1].obj;
    DynValue length;
    JS_Get(list, &length, "length");
    DynValue n = DynValue_Real(0);
    JS_ToNumber(&n, &length, false);
    const int32_t count = n.real > 0 && n.real < 65536 ? int32_t(n.real) : 0;
    auto* block = static_cast<DynValue*>(MEM_ALLOC(size_t(count > 0 ? count : 1) * sizeof(DynValue)));
    char name[16];
    for (int32_t i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%d", i);
        DynValue element;
        JS_Get(list, &element, name);
        block[i] = DynValue_Undefined();
        if (element.Kind() != KIND_UNSET)
            block[i].InitCopy(element);
    }
    JS_CallFunction(thisObject, result, function, count, block);
    for (int32_t i = 0; i < count; ++i)
        block[i].Destroy();
    MEM_FREE(block);
}

void JS_FunctionCall(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* function = JS_AsObject(self);
    if (!AsFunction(function)) {
        JS_ThrowTypeError("Using Function.prototype.call on a non-callable object");
        return;
    }
    JS_CallFunction(ThisArgument(argc, args), result, function, argc > 0 ? argc - 1 : 0, argc > 0 ? args + 1 : args);
}

void JS_FunctionBind(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptFunctionObject* target = AsFunction(JS_AsObject(self));
    if (!target) {
        JS_ThrowTypeError("Using Function.prototype.bind on a non-callable object");
        return;
    }
    DynValue made = DynValue_Undefined();
    Value_NewObjectConstructed(made);
    made.flags = 0;
    auto* bound = static_cast<CScriptFunctionObject*>(made.obj);
    bound->script = target->script;
    bound->code = target->code;
    bound->callHook = target->callHook;
    bound->hasInstance = target->hasInstance;
    bound->constructHook = target->constructHook;
    bound->className = target->className;
    bound->prototype = target->prototype;
    bound->getHook = target->getHook;
    bound->deleteHook = target->deleteHook;
    bound->defineHook = target->defineHook;
    CScriptObject::CopySlots(bound, target);
    GC_PushOwner(bound);
    for (const char* poisoned : {"caller", "arguments"}) {
        DynValue pair = JS_ObjectValue(JS_NewMethodAccessor(Poison, Poison));
        bound->AddPropertyValue(poisoned, pair, 0);
    }
    DynValue* length = bound->FindProperty("length");
    const int32_t targetLength = length && length->Kind() != KIND_UNSET ? DynValue_ToInt32(*length) : 0;
    const int32_t remaining = targetLength - (argc > 0 ? argc - 1 : 0);
    bound->AddPropertyReal("length", remaining > 0 ? remaining : 0, 0);
    // A script body keeps the scope it was made in.
    bound->held[0].InitCopy(target->held[0]);
    bound->held[1] = JS_ObjectValue(ThisArgument(argc, args));
    GC_RecordReference(bound, bound->held[1].obj);
    DynValue boundArgs = DynValue_Undefined();
    JS_ArrayConstructor(&boundArgs, nullptr, nullptr, 0, nullptr);
    for (int32_t i = 1; i < argc; ++i)
        JS_ArraySetElement(JS_ElementStore(boundArgs.obj), uint32_t(i - 1), &args[i]);
    bound->AddPropertyValue("[[BoundArgs]]", boundArgs, 0);
    GC_PopOwner();
    JS_SetResult(result, made);
}

// ---- Object

void JS_ObjectCall(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (argc > 0 && args[0].Kind() != KIND_NULL && args[0].Kind() != KIND_UNDEFINED) {
        DynValue out = DynValue_Undefined();
        if (JS_ToObjectChecked(&out, nullptr, nullptr, 1, &args[0]) != JS_OK) {
            out.Destroy();
            JS_ThrowTypeError("NoMessage");
            return;
        }
        JS_SetResult(result, out);
        return;
    }
    DynValue object = DynValue_Undefined();
    JS_NewPlainObject(&object);
    JS_SetResult(result, object);
}

void JS_ObjectConstruct(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (argc > 0) {
        switch (args[0].Kind()) {
        case KIND_REAL:
        case KIND_STRING:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_BOOL: {
            DynValue out = DynValue_Undefined();
            if (F_JS_ToObject(&out, &args[0]) != JS_OK) {
                out.Destroy();
                JS_ThrowTypeError("Could not convert argument to new Object");
                return;
            }
            JS_SetResult(result, out);
            return;
        }
        case KIND_OBJECT:
            JS_SetResult(result, args[0]);
            return;
        default:
            break;
        }
    }
    DynValue object = DynValue_Undefined();
    JS_NewPlainObject(&object);
    JS_SetResult(result, object);
}

void JS_Object_getPrototypeOf(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (CScriptObject* o = ObjectArgument(argc, args))
        JS_SetResult(result, JS_ObjectValue(o->prototype));
}

void JS_Object_getOwnPropertyDescriptor(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* o = ObjectArgument(argc, args);
    if (!o)
        return;
    std::string name;
    const int code = TextOf(argc > 1 ? args[1] : DynValue_Undefined(), &name);
    if (code == JS_PROPAGATING)
        return;
    if (code != JS_OK) {
        JS_ThrowTypeError("Could not convert property name to a string");
        return;
    }
    DynValue own;
    OwnProperty(o, name.c_str(), &own);
    DynValue described;
    JS_FromPropertyDescriptor(&described, &own);
    JS_SetResult(result, described);
}

void JS_Object_keys(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* o = ObjectArgument(argc, args);
    if (!o)
        return;
    const std::vector<std::string> names = ListedNames(o);
    DynValue array = DynValue_Undefined();
    JS_ArrayCreate(&array, int32_t(names.size()));
    CScriptObject* store = JS_ElementStore(array.obj);
    for (size_t i = 0; i < names.size(); ++i) {
        DynValue text = DynValue_Undefined();
        Value_MakeString(text, names[i].c_str());
        JS_ArraySetElement(store, uint32_t(i), &text);
        store->slots[i].flags = PROP_ALL;
        text.Destroy();
    }
    JS_SetResult(result, array);
}

void JS_Object_create(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* prototype = nullptr;
    if (argc < 1 || (args[0].Kind() != KIND_NULL && (args[0].Kind() != KIND_OBJECT || !args[0].obj))) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    if (args[0].Kind() == KIND_OBJECT)
        prototype = args[0].obj;
    DynValue made = DynValue_Undefined();
    JS_NewPlainObject(&made);
    made.obj->prototype = prototype;
    if (prototype)
        GC_RecordReference(made.obj, prototype);
    if (argc > 1) {
        DynValue pair[2] = {made, args[1]};
        DynValue ignored = DynValue_Undefined();
        JS_Object_defineProperties(&ignored, nullptr, nullptr, 2, pair);
    }
    JS_SetResult(result, made);
}

void JS_Object_defineProperty(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* o = ObjectArgument(argc, args);
    if (!o)
        return;
    std::string name;
    DynValue descriptor = DynValue_Undefined();
    if (TextOf(argc > 1 ? args[1] : DynValue_Undefined(), &name) != JS_OK ||
        JS_ToPropertyDescriptor(&descriptor, argc > 2 ? &args[2] : &descriptor) != 0) {
        descriptor.Destroy();
        JS_ThrowTypeError("NoMessage");
        return;
    }
    const int done = DefineOn(o, name.c_str(), &descriptor);
    descriptor.Destroy();
    if (done == JS_DEFINE_THROW) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_SetResult(result, JS_ObjectValue(o));
}

void JS_Object_defineProperties(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* o = ObjectArgument(argc, args);
    if (!o)
        return;
    const DynValue properties = argc > 1 ? args[1] : DynValue_Undefined();
    switch (properties.Kind()) {
    case KIND_OBJECT:
        break;
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
        g_DebugConsole.Output("%s", "should be converting this to a Boolean or Number but they don't exist yet");
        JS_ThrowTypeError("NoMessage");
        return;
    case KIND_STRING:
        g_DebugConsole.Output("%s", "should be converting this to a String but they don't exist yet");
        JS_ThrowTypeError("NoMessage");
        return;
    case KIND_UNDEFINED:
    case KIND_NULL:
        JS_ThrowTypeError("NoMessage");
        return;
    default:
        Error_Fatal("unhandled type for F_JS_ToObject");
        JS_ThrowTypeError("NoMessage");
        return;
    }
    std::vector<std::pair<std::string, DynValue>> list;
    auto discard = [&] {
        for (auto& entry : list)
            entry.second.Destroy();
    };
    for (const std::string& name : ListedNames(properties.obj)) {
        DynValue value;
        JS_Get(properties.obj, &value, name.c_str());
        if (value.Kind() == KIND_UNSET)
            continue;
        DynValue descriptor = DynValue_Undefined();
        if (JS_ToPropertyDescriptor(&descriptor, &value) != 0) {
            descriptor.Destroy();
            discard();
            JS_ThrowTypeError("NoMessage");
            return;
        }
        list.emplace_back(name, descriptor);
    }
    for (auto& entry : list) {
        if (DefineOn(o, entry.first.c_str(), &entry.second) != JS_DEFINE_DONE) {
            discard();
            JS_ThrowTypeError("NoMessage");
            return;
        }
    }
    discard();
    JS_SetResult(result, JS_ObjectValue(o));
}

void JS_Object_seal(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (CScriptObject* o = ObjectArgument(argc, args); o && Restrict(o, PROP_CONFIGURABLE))
        JS_SetResult(result, JS_ObjectValue(o));
}

void JS_Object_freeze(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (CScriptObject* o = ObjectArgument(argc, args); o && Restrict(o, PROP_CONFIGURABLE | PROP_WRITABLE))
        JS_SetResult(result, JS_ObjectValue(o));
}

void JS_Object_preventExtensions(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (CScriptObject* o = ObjectArgument(argc, args)) {
        o->objectFlags &= ~SCRIPT_OBJECT_EXTENSIBLE;
        JS_SetResult(result, JS_ObjectValue(o));
    }
}

void JS_Object_isSealed(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* o = ObjectArgument(argc, args);
    if (!o)
        return;
    for (const std::string& name : ListedNames(o)) {
        DynValue own;
        OwnProperty(o, name.c_str(), &own);
        if (own.flags & PROP_CONFIGURABLE) {
            JS_SetResult(result, DynValue_Bool(false));
            return;
        }
    }
    JS_SetResult(result, DynValue_Bool(!o->IsExtensible()));
}

void JS_Object_isFrozen(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* o = ObjectArgument(argc, args);
    if (!o)
        return;
    for (const std::string& name : ListedNames(o)) {
        DynValue own;
        OwnProperty(o, name.c_str(), &own);
        if ((own.flags & PROP_CONFIGURABLE) || (!JS_IsAccessorProperty(own) && (own.flags & PROP_WRITABLE))) {
            JS_SetResult(result, DynValue_Bool(false));
            return;
        }
    }
    JS_SetResult(result, DynValue_Bool(!o->IsExtensible()));
}

void JS_Object_isExtensible(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (CScriptObject* o = ObjectArgument(argc, args))
        JS_SetResult(result, DynValue_Bool(o->IsExtensible()));
}

// ---- Object.prototype

void JS_ObjectProto_toString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* object = JS_AsObject(self);
    char text[256];
    std::snprintf(text, sizeof text, "%s%s%s", "[object ", object && object->className ? object->className : "", "]");
    Value_SetString(*result, text);
}

void JS_ObjectProto_toLocaleString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* object = JS_AsObject(self);
    DynValue method;
    if (object)
        JS_GetProperty(object, &method, "toString");
    else
        method.kind = KIND_UNSET;
    if (!JS_IsCallable(method)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_CallFunction(object, result, method.obj, 0, nullptr);
}

void JS_ObjectProto_valueOf(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    JS_SetResult(result, JS_ObjectValue(JS_AsObject(self)));
}

void JS_ObjectProto_hasOwnProperty(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string name;
    if (TextOf(argc > 0 ? args[0] : DynValue_Undefined(), &name) != JS_OK)
        return;
    DynValue own;
    OwnProperty(JS_AsObject(self), name.c_str(), &own);
    JS_SetResult(result, DynValue_Bool(own.Kind() != KIND_UNSET));
}

void JS_ObjectProto_isPrototypeOf(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    if (argc < 1 || args[0].Kind() != KIND_OBJECT || !args[0].obj) {
        JS_SetResult(result, DynValue_Real(0));
        return;
    }
    bool found = false;
    for (CScriptObject* o = args[0].obj->prototype; o && !found; o = o->prototype)
        found = o == JS_AsObject(self);
    JS_SetResult(result, DynValue_Bool(found));
}

void JS_ObjectProto_propertyIsEnumerable(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc,
                                         DynValue* args)
{
    std::string name;
    if (TextOf(argc > 0 ? args[0] : DynValue_Undefined(), &name) != JS_OK)
        return;
    DynValue own;
    OwnProperty(JS_AsObject(self), name.c_str(), &own);
    const bool enumerable = own.Kind() != KIND_UNSET && own.Kind() != KIND_UNDEFINED && (own.flags & PROP_ENUMERABLE);
    JS_SetResult(result, DynValue_Real(enumerable ? 1 : 0));
}
