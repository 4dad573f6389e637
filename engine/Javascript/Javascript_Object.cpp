// Script objects of the object runtime: the ordinary property callbacks, prototype-chain reads,
// property iteration, property descriptors and accessor pairs.
#include "engine/Javascript/Javascript_Object.h"

#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Operators.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Variable/Variable_Names.h"

#include <cstdio>
#include <cstring>

CScriptObject* JS_ObjectPrototype = nullptr;

// ---- callbacks

void JS_SetCallbacks(CScriptObject* object, JSGetOwnCallback getOwn, JSDeleteCallback deleteProperty,
                     JSDefineOwnCallback defineOwn)
{
    object->getHook = reinterpret_cast<ScriptObjectHook>(getOwn);
    object->deleteHook = reinterpret_cast<ScriptObjectHook>(deleteProperty);
    object->defineHook = reinterpret_cast<ScriptObjectHook>(defineOwn);
}

namespace {

// The first object from object along its prototypes whose hook field is set.
template <ScriptObjectHook CScriptObject::*Field>
ScriptObjectHook FindHook(const CScriptObject* object)
{
    for (; object; object = object->prototype)
        if (object->*Field)
            return object->*Field;
    return nullptr;
}

bool HasElementStore(const CScriptObject* object)
{
    return JS_ClassIs(object, "Array") || JS_ClassIs(object, "Arguments");
}

// The global object's names are the global variables' while script objects are off.
bool UsesGlobalNames(const CScriptObject* object)
{
    return object == Variable_GlobalObject && !Code_Variable_ScriptObjectsOn;
}

// Two property values the define compares: numbers by value, strings by bytes, objects by
// identity, undefined and null always; any other kind never.
bool SameValue(const DynValue& a, const DynValue& b)
{
    if (a.Kind() != b.Kind())
        return false;
    switch (a.Kind()) {
    case KIND_REAL:
        return a.real == b.real;
    case KIND_INT32:
        return a.i32 == b.i32;
    case KIND_INT64:
        return a.i64 == b.i64;
    case KIND_STRING: {
        const char* x = a.str && a.str->text ? a.str->text : "";
        const char* y = b.str && b.str->text ? b.str->text : "";
        return std::strcmp(x, y) == 0;
    }
    case KIND_OBJECT:
        return a.obj == b.obj;
    case KIND_UNDEFINED:
    case KIND_NULL:
        return true;
    default:
        return false;
    }
}

// Releases a slot's string or array and writes a referenced copy of value, flags included.
void WriteSlot(CScriptObject* object, DynValue* slot, const DynValue& value, uint32_t flags)
{
    if (slot == &value)
        return;
    slot->Destroy();
    GC_PushOwner(object);
    slot->InitCopy(value);
    if (value.Kind() == KIND_OBJECT)
        GC_RecordReference(object, value.obj);
    GC_PopOwner();
    slot->flags = flags;
}

} // namespace

CScriptObject* JS_ElementStore(CScriptObject* object)
{
    if (!object || !object->slotMap)
        return nullptr;
    DynValue* slot = object->slotMap->Find(JS_SLOT_ELEMENTS);
    return slot && slot->Kind() == KIND_OBJECT ? slot->obj : nullptr;
}

DynValue* JS_ElementSlot(CScriptObject* store, int32_t i)
{
    return store->slots ? &store->slots[i] : store->GetSlot(i);
}

JSGetOwnCallback JS_FindGetOwn(const CScriptObject* object)
{
    return reinterpret_cast<JSGetOwnCallback>(FindHook<&CScriptObject::getHook>(object));
}

JSDeleteCallback JS_FindDelete(const CScriptObject* object)
{
    return reinterpret_cast<JSDeleteCallback>(FindHook<&CScriptObject::deleteHook>(object));
}

JSDefineOwnCallback JS_FindDefineOwn(const CScriptObject* object)
{
    return reinterpret_cast<JSDefineOwnCallback>(FindHook<&CScriptObject::defineHook>(object));
}

CScriptObject* JS_NewOrdinaryObject(const char* className, CScriptObject* prototype)
{
    // One nominal slot per known name, as every object value has; the slots come from the map.
    CScriptObject* object = CScriptObject::Create(Code_Variable_InstanceCount(), KIND_UNSET, false);
    object->className = className;
    object->prototype = prototype;
    object->objectFlags |= SCRIPT_OBJECT_EXTENSIBLE;
    JS_SetCallbacks(object, JS_ObjectGetOwnProperty, JS_ObjectDeleteProperty, JS_ObjectDefineOwnProperty);
    if (prototype)
        GC_RecordReference(object, prototype);
    return object;
}

void JS_NewPlainObject(DynValue* out)
{
    *out = JS_ObjectValue(JS_NewOrdinaryObject("Object", JS_ObjectPrototype));
}

// ---- the ordinary callbacks

void JS_ObjectGetOwnProperty(CScriptObject* object, DynValue* out, const char* name)
{
    *out = JS_UnsetValue();
    if (!object->slotMap)
        return;
    // A read registers a name that had no id yet, as every lookup by name does.
    const int32_t id = Variable_GetOrAddForObject(object, name);
    if (id < 0)
        return;
    if (DynValue* slot = object->slotMap->Find(id))
        std::memcpy(static_cast<void*>(out), slot, sizeof *out);
}

void JS_ObjectDeleteProperty(CScriptObject* object, DynValue* out, const char* name, bool strict)
{
    *out = DynValue_Bool(false);
    const int64_t index = JS_IndexName(name);
    if (index >= 0 && HasElementStore(object)) {
        CScriptObject* elements = JS_ElementStore(object);
        if (elements && index < elements->slotCount) {
            DynValue* element = JS_ElementSlot(elements, int32_t(index));
            element->Destroy();
            *element = DynValue_Undefined();
            *out = DynValue_Bool(true);
        }
        return;
    }
    const int32_t id = Variable_FindForObject(object, name);
    DynValue* slot = id >= 0 && object->slotMap ? object->slotMap->Find(id) : nullptr;
    if (!slot || slot->Kind() == KIND_UNSET) {
        *out = DynValue_Bool(true);
        return;
    }
    if (!(slot->flags & PROP_CONFIGURABLE)) {
        if (strict)
            JS_ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
        return;
    }
    slot->Destroy();
    *slot = JS_UnsetValue();
    *out = DynValue_Bool(true);
}

int JS_ObjectDefineOwnProperty(CScriptObject* object, const char* name, const DynValue* descriptor, bool throwOnReject)
{
    const int reject = throwOnReject ? JS_DEFINE_THROW : JS_DEFINE_REJECTED;
    GC_PushOwner(object);
    struct PopOwner {
        ~PopOwner() { GC_PopOwner(); }
    } pop;

    DynValue current = JS_UnsetValue();
    if (JSGetOwnCallback getOwn = JS_FindGetOwn(object))
        getOwn(object, &current, name);

    // Absent (an undefined value counts as absent): a new property just as the descriptor says.
    if (current.Kind() == KIND_UNSET || current.Kind() == KIND_UNDEFINED) {
        if (!object->IsExtensible())
            return reject;
        const int32_t id = Variable_GetOrAddForObject(object, name);
        if (id < 0)
            return reject;
        WriteSlot(object, object->GetSlot(id), *descriptor, descriptor->flags);
        return JS_DEFINE_DONE;
    }
    if (descriptor->Kind() == KIND_UNSET)
        return JS_DEFINE_DONE;
    const uint32_t currentBits = current.flags & PROP_ALL;
    const uint32_t newBits = descriptor->flags & PROP_ALL;
    if (current.Kind() == descriptor->Kind() && current.Kind() < KIND_BOOL && currentBits == newBits &&
        SameValue(current, *descriptor))
        return JS_DEFINE_DONE;
    if (!(currentBits & PROP_CONFIGURABLE)) {
        if (newBits & PROP_CONFIGURABLE)
            return reject;
        if (!(currentBits & PROP_ENUMERABLE) && (newBits & PROP_ENUMERABLE))
            return reject;
    }
    uint32_t bits = descriptor->flags;
    const bool currentAccessor = JS_IsAccessorProperty(current);
    const bool newAccessor = JS_IsAccessorProperty(*descriptor);
    if (currentAccessor != newAccessor) {
        if (!(currentBits & PROP_CONFIGURABLE))
            return reject;
        bits = (descriptor->flags & ~(PROP_ENUMERABLE | PROP_CONFIGURABLE)) |
               (descriptor->flags & currentBits & (PROP_ENUMERABLE | PROP_CONFIGURABLE));
    } else if (currentAccessor) {
        Error_Fatal("these are both accessors i guess??");
        return reject;
    } else if (!(currentBits & (PROP_CONFIGURABLE | PROP_WRITABLE))) {
        if ((newBits & PROP_WRITABLE) || current.Kind() != descriptor->Kind() || !SameValue(current, *descriptor))
            return reject;
    }

    const int32_t id = Variable_FindForObject(object, name);
    if (id < 0) {
        object->AddPropertyValue(name, *descriptor, bits);
        return JS_DEFINE_DONE;
    }
    WriteSlot(object, object->GetSlot(id), *descriptor, bits);
    return JS_DEFINE_DONE;
}

// ---- reads

void JS_GetProperty(CScriptObject* object, DynValue* out, const char* name)
{
    *out = JS_UnsetValue();
    for (CScriptObject* o = object; o; o = o->prototype) {
        JSGetOwnCallback getOwn = JS_FindGetOwn(o);
        if (!getOwn)
            return;
        getOwn(o, out, name);
        if (out->Kind() != KIND_UNSET)
            return;
    }
}

void JS_GetOwnProperty(CScriptObject* object, DynValue* out, const char* name)
{
    *out = JS_UnsetValue();
    if (JSGetOwnCallback getOwn = JS_FindGetOwn(object))
        getOwn(object, out, name);
}

bool JS_IsAccessorProperty(const DynValue& value)
{
    return value.Kind() == KIND_OBJECT && value.obj && value.obj->objectClass == OBJECT_CLASS_ACCESSOR;
}

bool JS_IsCallable(const DynValue& value)
{
    if (!JS_IsKnownKind(value.Kind())) {
        Error_Fatal("unhandled type for JS_IsCallable %d", int(value.Kind()));
        return false;
    }
    return JS_IsFunctionValue(value);
}

CScriptObject* JS_NewAccessorPair()
{
    CScriptObject* pair = CScriptObject::Create(2, KIND_UNSET, false);
    pair->objectClass = OBJECT_CLASS_ACCESSOR;
    return pair;
}

CScriptObject* JS_NewAccessor(BuiltinGetter getter, BuiltinSetter setter)
{
    CScriptObject* pair = JS_NewAccessorPair();
    void* const accessors[2] = {reinterpret_cast<void*>(getter), reinterpret_cast<void*>(setter)};
    for (int32_t i = 0; i < 2; ++i) {
        if (!accessors[i])
            continue;
        CScriptFunctionObject* f = CScriptFunctionObject::Construct(0, KIND_UNSET);
        f->objectFlags |= SCRIPT_OBJECT_EXTENSIBLE;
        f->AddPropertyPointer("[[Call_Cpp_Builtin]]", accessors[i], 0);
        f->hasInstance = JS_FunctionHasInstance;
        f->AddPropertyReal("length", i, 0);
        DynValue* slot = pair->GetSlot(i);
        slot->obj = f;
        slot->flags = 0;
        slot->kind = KIND_ACCESSOR;
        GC_RecordReference(pair, f);
    }
    return pair;
}

// ---- iteration

void JS_PropertyIteratorInit(PropertyIterator* iterator, CScriptObject* object, int32_t mask)
{
    *iterator = {};
    iterator->object = object;
    iterator->mask = mask;
    // Names added after the object was made have slots beyond its nominal count: the map alone
    // says whether there is anything to visit.
    if (!object || !object->slotMap)
        iterator->state = 2;
}

bool JS_PropertyIteratorStep(PropertyIterator* iterator, DynValue* name, DynValue* value)
{
    CScriptObject* object = iterator->object;
    if (iterator->state == 0) {
        const SlotMap* map = object->slotMap;
        if (iterator->position < map->Count()) {
            // The entry at the position, counting occupied entries in table order.
            int32_t seen = 0;
            for (int32_t i = 0; i < map->Capacity(); ++i) {
                const SlotMap::Entry& entry = map->Entries()[i];
                if (entry.hash == 0)
                    continue;
                if (seen++ < iterator->position)
                    continue;
                *name = DynValue_Undefined();
                const int32_t scope = UsesGlobalNames(object) ? VARIABLE_SCOPE_GLOBAL : VARIABLE_SCOPE_INSTANCE;
                Value_MakeString(*name, Variable_GetName(nullptr, scope, entry.key + VARIABLE_USER_BASE));
                std::memcpy(static_cast<void*>(value), entry.value, sizeof *value);
                break;
            }
            if (++iterator->position >= map->Count()) {
                iterator->state = HasElementStore(object) ? 1 : 2;
                iterator->position = 0;
            }
            return true;
        }
        iterator->state = HasElementStore(object) ? 1 : 2;
        iterator->position = 0;
    }
    if (iterator->state == 1) {
        // Only Array and Arguments objects keep elements in slot 1; elsewhere it is a property.
        CScriptObject* elements = HasElementStore(object) ? JS_ElementStore(object) : nullptr;
        *name = DynValue_Undefined();
        if (elements && elements->slotCount > 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", iterator->position);
            Value_MakeString(*name, text);
            std::memcpy(static_cast<void*>(value), JS_ElementSlot(elements, iterator->position), sizeof *value);
            if (++iterator->position >= elements->slotCount)
                iterator->state = 2;
        } else {
            Value_MakeString(*name, "");
            *value = JS_UnsetValue();
            iterator->state = 2;
        }
        return true;
    }
    return false;
}

namespace {

bool SameRead(CScriptObject* from, CScriptObject* object, const char* name)
{
    DynValue a, b;
    JS_GetProperty(from, &a, name);
    JS_GetProperty(object, &b, name);
    return a.Kind() == b.Kind() && a.i64 == b.i64;
}

} // namespace

bool JS_PropertyIteratorNext(PropertyIterator* iterator, DynValue* name)
{
    DynValue value;
    while (true) {
        *name = DynValue_Undefined();
        if (!JS_PropertyIteratorStep(iterator, name, &value))
            break;
        const char* text = name->Kind() == KIND_STRING && name->str && name->str->text ? name->str->text : nullptr;
        bool skip = !text || (!iterator->includeInternal && std::strlen(text) > 2 && text[0] == '[' && text[1] == '[') ||
                    value.Kind() == KIND_UNSET || ((iterator->mask & 1) && !(value.flags & uint32_t(iterator->mask)));
        if (!skip && iterator->origin)
            skip = !SameRead(iterator->origin, iterator->object, text);
        if (!skip)
            return true;
        name->Destroy();
    }
    *name = DynValue_Undefined();
    if (!iterator->includeInherited)
        return false;
    if (!iterator->child) {
        CScriptObject* prototype = iterator->object ? iterator->object->prototype : nullptr;
        if (!prototype)
            return false;
        iterator->child = new PropertyIterator;
        JS_PropertyIteratorInit(iterator->child, prototype, iterator->mask);
        iterator->child->includeInherited = true;
        iterator->child->origin = iterator->origin ? iterator->origin : iterator->object;
    }
    if (JS_PropertyIteratorNext(iterator->child, name))
        return true;
    JS_PropertyIteratorRelease(iterator);
    return false;
}

void JS_PropertyIteratorRelease(PropertyIterator* iterator)
{
    if (PropertyIterator* child = iterator->child) {
        JS_PropertyIteratorRelease(child);
        delete child;
        iterator->child = nullptr;
    }
}

// ---- descriptors

namespace {

// A field of a descriptor object read along its chain; unset when absent.
DynValue Field(CScriptObject* object, const char* name)
{
    DynValue v;
    JS_GetProperty(object, &v, name);
    return v;
}

// The getter or setter of a descriptor: callable or undefined, else invalid. Only kinds beyond the
// language's are reported here; an engine value of a lower kind is just an invalid getter.
bool AccessorFunction(const DynValue& f)
{
    if (f.Kind() > KIND_BOOL && f.Kind() != KIND_UNSET)
        Error_Fatal("unhandled type for JS_IsCallable %d", int(f.Kind()));
    return JS_IsFunctionValue(f) || f.Kind() == KIND_UNDEFINED;
}

} // namespace

int JS_ToPropertyDescriptor(DynValue* out, const DynValue* object)
{
    out->Destroy();
    *out = DynValue_Undefined();
    if (object->Kind() != KIND_OBJECT || !object->obj)
        return 1;
    CScriptObject* o = object->obj;
    bool data = false;
    const DynValue value = Field(o, "value");
    if (value.Kind() != KIND_UNSET) {
        out->InitCopy(value);
        out->flags = 0;
        data = true;
    }
    uint32_t bits = 0;
    const struct {
        const char* name;
        uint32_t bit;
    } attributes[] = {{"enumerable", PROP_ENUMERABLE}, {"configurable", PROP_CONFIGURABLE}, {"writable", PROP_WRITABLE}};
    for (const auto& a : attributes) {
        const DynValue field = Field(o, a.name);
        if (field.Kind() == KIND_UNSET)
            continue;
        if (a.bit == PROP_WRITABLE)
            data = true;
        if (JS_ToBoolean(&field))
            bits |= a.bit;
    }
    out->flags = bits;

    CScriptObject* pair = nullptr;
    const char* names[] = {"get", "set"};
    for (int32_t i = 0; i < 2; ++i) {
        const DynValue f = Field(o, names[i]);
        if (f.Kind() == KIND_UNSET)
            continue;
        if (!AccessorFunction(f) || data) {
            if (pair)
                CScriptObject::Dispose(pair, false);
            out->Destroy();
            *out = DynValue_Undefined();
            return 1;
        }
        if (!pair)
            pair = JS_NewAccessorPair();
        DynValue* slot = pair->GetSlot(i);
        slot->i64 = 0;
        slot->flags = 0;
        slot->kind = KIND_ACCESSOR;
        if (JS_IsFunctionValue(f)) {
            slot->obj = f.obj;
            GC_RecordReference(pair, f.obj);
        }
    }
    if (pair)
        *out = JS_ObjectValue(pair, bits);
    return 0;
}

void JS_FromPropertyDescriptor(DynValue* out, const DynValue* descriptor)
{
    *out = DynValue_Undefined();
    if (descriptor->Kind() == KIND_UNSET || descriptor->Kind() == KIND_UNDEFINED)
        return;
    JS_NewPlainObject(out);
    CScriptObject* d = out->obj;
    JSDefineOwnCallback define = JS_FindDefineOwn(d);
    auto put = [&](const char* name, DynValue v, uint32_t flags) {
        v.flags = flags;
        define(d, name, &v, false);
        v.Destroy();
    };
    if (JS_IsAccessorProperty(*descriptor)) {
        for (int32_t i = 0; i < 2; ++i) {
            DynValue* slot = descriptor->obj->FindSlot(i);
            CScriptObject* f = slot && slot->Kind() == KIND_ACCESSOR ? slot->obj : nullptr;
            put(i == 0 ? "get" : "set", f ? JS_ObjectValue(f) : DynValue_Undefined(), PROP_ALL);
        }
    } else {
        DynValue value = DynValue_Undefined();
        value.InitCopy(*descriptor);
        put("value", value, PROP_ALL);
        put("writable", DynValue_Bool(descriptor->flags & PROP_WRITABLE), PROP_ALL);
    }
    put("enumerable", DynValue_Bool(descriptor->flags & PROP_ENUMERABLE), PROP_ALL);
    put("configurable", DynValue_Bool(descriptor->flags & PROP_CONFIGURABLE), PROP_ALL);
}

// ---- engine variables

bool JS_IsBuiltinVariableName(const char* name)
{
    static const char* const kNames[] = {
        "application_surface", "argument", "argument0", "argument1", "argument10", "argument11", "argument12",
        "argument13", "argument14", "argument15", "argument2", "argument3", "argument4", "argument5", "argument6",
        "argument7", "argument8", "argument9", "argument_count", "argument_relative", "async_load",
        "background_alpha", "background_blend", "background_color", "background_colour", "background_foreground",
        "background_height", "background_hspeed", "background_htiled", "background_index", "background_showcolor",
        "background_showcolour", "background_visible", "background_vspeed", "background_vtiled", "background_width",
        "background_x", "background_xscale", "background_y", "background_yscale", "browser_height", "browser_width",
        "caption_health", "caption_lives", "caption_score", "current_day", "current_hour", "current_minute",
        "current_month", "current_second", "current_time", "current_weekday", "current_year", "cursor_sprite",
        "debug_mode", "delta_time", "display_aa", "error_last", "error_occurred", "event_action", "event_number",
        "event_object", "event_type", "fps", "fps_real", "game_display_name", "game_id", "game_project_name",
        "game_save_id", "orrery_version", "health", "instance_count", "instance_id", "keyboard_key",
        "keyboard_lastchar", "keyboard_lastkey", "keyboard_string", "lives", "mouse_button", "mouse_lastbutton",
        "mouse_x", "mouse_y", "os_browser", "os_device", "os_type", "os_version", "pointer_invalid", "pointer_null",
        "program_directory", "room", "room_caption", "room_first", "room_height", "room_last", "room_persistent",
        "room_speed", "room_width", "score", "secure_mode", "show_health", "show_lives", "show_score",
        "temp_directory", "transition_color", "transition_kind", "transition_steps", "undefined", "view_angle",
        "view_current", "view_enabled", "view_hborder", "view_hport", "view_hspeed", "view_hview", "view_object",
        "view_surface_id", "view_camera", "view_vborder", "view_visible", "view_vspeed", "view_wport", "view_wview",
        "view_xport", "view_xview", "view_yport", "view_yview",
    };
    static_assert(sizeof kNames / sizeof kNames[0] == 126, "the game-wide engine variables");
    if (!name)
        return false;
    for (const char* n : kNames)
        if (std::strcmp(n, name) == 0)
            return true;
    return false;
}

// ---- text building

void StringBuilder_Append(StringBuilder* builder, const char* text)
{
    if (!text)
        return;
    const int32_t n = int32_t(std::strlen(text));
    if (builder->length + n + 1 > builder->capacity) {
        int32_t capacity = builder->capacity ? builder->capacity * 3 / 2 : (n + 1) * 3 / 2;
        const int32_t least = (builder->length + n + 1) * 3 / 2;
        if (capacity < least)
            capacity = least;
        char* grown = static_cast<char*>(MEM_ALLOC(size_t(capacity)));
        if (builder->text)
            std::memcpy(grown, builder->text, size_t(builder->length) + 1);
        MEM_FREE(builder->text);
        builder->text = grown;
        builder->capacity = capacity;
    }
    std::memcpy(builder->text + builder->length, text, size_t(n) + 1);
    builder->length += n;
}

void StringBuilder_Free(StringBuilder* builder)
{
    MEM_FREE(builder->text);
    *builder = {};
}
