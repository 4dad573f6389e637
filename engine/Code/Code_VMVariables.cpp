// The interpreter's variable instructions: pushes of constants and variables of every scope, stores,
// discards and the array-index check.
#include "engine/Code/Code_VMHandlers.h"
#include "engine/Code/Code_VMStack.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_VMOperand.h"
#include "engine/Function/Function_Debug.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Object/Object_Type.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t SCOPE_SELF = -1;
constexpr int32_t SCOPE_OTHER = -2;
constexpr int32_t SCOPE_ALL = -3;
constexpr int32_t SCOPE_NOONE = -4;
constexpr int32_t SCOPE_GLOBAL = -5;
constexpr int32_t SCOPE_BUILTIN = -6;
constexpr int32_t SCOPE_LOCAL = -7;
constexpr int32_t SCOPE_LOCAL_OR_SELF = -8;
constexpr int32_t SCOPE_PROPERTY = -9;
constexpr int32_t SCOPE_ELEMENT = -10;
constexpr int32_t SCOPE_CHAIN = -11;
constexpr int32_t SCOPE_LOCALS_CHAIN = -12;
constexpr int32_t SCOPE_ARGUMENT = -13;
constexpr int32_t SCOPE_UNSET = -14;

// A variable reference with its scope and index, the items it took off the stack popped.
struct Reference {
    int32_t id = -1;
    int32_t scope = 0;
    int32_t index = ARRAY_NO_INDEX;
    uint32_t operand = 0;
};

Reference PopReference(uint32_t word, const uint8_t* operand, uint8_t*& sp)
{
    Reference r;
    r.scope = int32_t(int16_t(word & 0xFFFF));
    if (!(word & VM_OPERAND_FLAG))
        return r;
    std::memcpy(&r.operand, operand, 4);
    r.id = int32_t(r.operand & 0x0FFFFFFF);
    if (!(r.operand & 0x80000000u)) {
        r.index = VMStack_Read<int32_t>(sp);
        sp += 4;
    }
    if (!(r.operand & (1u << 29))) {
        r.scope = VMStack_Read<int32_t>(sp);
        sp += 4;
    }
    if (r.operand & (1u << 30))
        r.scope += 100000;
    return r;
}

DynValue Unset()
{
    DynValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = KIND_UNSET;
    return v;
}

CScriptObject* SlotOwner(VMExecFrame* frame)
{
    return frame->locals && frame->locals->slotCount > 0 ? frame->locals : nullptr;
}

// Slot k of an object, from its dense array or its slot map; null when it has none.
DynValue* SlotOf(CScriptObject* object, int32_t k)
{
    if (k < 0)
        return nullptr;
    if (object->slots)
        return k < object->slotCapacity ? &object->slots[k] : nullptr;
    return object->FindSlot(k);
}

bool ReadLocal(VMExecFrame* frame, int32_t id, int32_t index, DynValue& item)
{
    CScriptObject* locals = SlotOwner(frame);
    DynValue* slot = locals ? SlotOf(locals, id - VARIABLE_USER_BASE) : nullptr;
    if (!slot)
        return false;
    return DynValue::GetIndexed(item, *slot, index);
}

// The first object of the locals chain (the frame's locals, then each scope link) that has slot n
// set, with that slot; null when none has.
CScriptObject* ChainHolder(VMExecFrame* frame, int32_t n, DynValue*& slot)
{
    for (CScriptObject* o = frame->locals; o && n >= 0; o = o->scope) {
        if (o->slotCount <= n)
            continue;
        DynValue* s = SlotOf(o, n);
        if (s && s->Kind() != KIND_UNSET) {
            slot = s;
            return o;
        }
    }
    return nullptr;
}

// The element store of the arguments of the call `depth` levels up the locals chain: each call's
// locals hold its arguments object in slot 0, and that object keeps its elements in slot 1. When
// the chain ends before the depth, `ended` is set and its last object stands in.
CScriptObject* OuterArguments(VMExecFrame* frame, int32_t depth, bool& ended)
{
    CScriptObject* o = frame->locals;
    ended = !o;
    for (int32_t d = 0; o && d < depth; ++d) {
        if (!o->scope) {
            ended = true;
            break;
        }
        o = o->scope;
    }
    DynValue* held = o ? SlotOf(o, 0) : nullptr;
    return held && held->Kind() == KIND_OBJECT && held->obj ? JS_ElementStore(held->obj) : nullptr;
}

bool ReadOf(CGameInstance* instance, int32_t id, int32_t index, DynValue& item)
{
    return instance && Variable_GetValue(instance, id, index, item) != 0;
}

// The instance id that stands for self in messages.
int32_t MessageScope(VMExecFrame* frame, int32_t scope)
{
    return scope == SCOPE_SELF && frame->self ? frame->self->id : scope;
}

const char* NameOf(VMExecFrame* frame, int32_t scope, int32_t id)
{
    // Names live in the global, local or instance table.
    const int32_t table = scope == SCOPE_GLOBAL || scope == SCOPE_LOCAL || scope == -12 ? scope : VARIABLE_SCOPE_INSTANCE;
    const char* name = id >= 0 ? Variable_GetName(frame->name, table, id) : nullptr;
    return name ? name : "<unknown>";
}

void ReportOutOfRange(VMExecFrame* frame, const char* which, const Reference& r)
{
    const VarAccessFailure& f = g_VarAccessFailure;
    VM_Error(frame, "%s :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)", which,
             f.firstIndex, f.secondIndex, f.firstBound, f.secondBound, MessageScope(frame, r.scope),
             NameOf(frame, r.scope, r.id), r.id, r.index);
}

// The object a container value holds: an object value's, or the one a pointer value points at.
CScriptObject* ObjectIn(const DynValue& container)
{
    if (container.Kind() == KIND_OBJECT)
        return container.obj;
    if (container.Kind() == KIND_PTR)
        return static_cast<CScriptObject*>(container.ptr);
    return nullptr;
}

// "Variable <target>.<name>(id, index) cannot be resolved." (or <target>[<name>] for a store by
// key), thrown as a ReferenceError or a TypeError.
void ThrowUnresolved(VMExecFrame* frame, const Reference& r, bool byKey, bool reference)
{
    char text[2048];
    const char* target = Variable_GetTargetObjectName(r.scope);
    if (!target)
        target = "<undefined>";
    const char* name = NameOf(frame, r.scope, r.id);
    if (byKey)
        std::snprintf(text, sizeof text, "Variable %s[%s](%d, %d) cannot be resolved.", target, name, r.id, r.index);
    else
        std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.", target, name, r.id, r.index);
    if (reference)
        JS_ThrowReferenceError(text);
    else
        JS_ThrowTypeError(text);
}

// The object a read of a property goes to. Values that are no object are wrapped (the wrapper held
// in `boxed`); undefined and unset containers are errors unless bad references are ignored. Null
// when there is no object to read from (the result is then undefined).
CScriptObject* ReadContainer(VMExecFrame* frame, const Reference& r, const DynValue& container, DynValue& boxed)
{
    if (container.Kind() == KIND_OBJECT || container.Kind() == KIND_PTR)
        return ObjectIn(container);
    if (container.Kind() == KIND_UNDEFINED || container.Kind() == KIND_UNSET) {
        if (!g_VMIgnoreBadRefs)
            ThrowUnresolved(frame, r, false, container.Kind() == KIND_UNSET);
        return nullptr;
    }
    if (F_JS_ToObject(&boxed, &container) != JS_OK || boxed.Kind() != KIND_OBJECT) {
        JS_ThrowTypeError("unable to convert to object");
        return nullptr;
    }
    return boxed.obj;
}

// item (holding nothing) receives its own copy of a property value: an accessor's getter runs with
// the object as this.
void TakePropertyValue(CScriptObject* object, const DynValue& found, DynValue& item)
{
    if (JS_IsAccessorProperty(found)) {
        item = DynValue_Undefined();
        JS_CallGetter(object, &item, &found);
    } else if (found.Kind() != KIND_UNSET) {
        item.InitCopy(found);
    }
}

// A property of the object value on top, read in its place: slot (id - 100000) of the object or the
// nearest prototype that has it set, accessors through their getters, absent ones undefined.
uint8_t* PushProperty(uint8_t* sp, VMExecFrame* frame, const Reference& r)
{
    DynValue container = VMStack_TakeValue(sp);
    DynValue boxed = DynValue_Undefined();
    DynValue item = Unset();
    if (CScriptObject* object = ReadContainer(frame, r, container, boxed)) {
        DynValue found = Unset();
        for (CScriptObject* o = object; o && found.Kind() == KIND_UNSET; o = o->prototype) {
            DynValue* slot = SlotOf(o, r.id - VARIABLE_USER_BASE);
            if (slot && slot->Kind() != KIND_UNSET && !DynValue::GetIndexed(found, *slot, r.index))
                ReportOutOfRange(frame, "Push", r);
        }
        TakePropertyValue(object, found, item);
        found.Destroy();
    }
    if (item.Kind() == KIND_UNSET)
        item = DynValue_Undefined();
    container.Destroy();
    boxed.Destroy();
    VMStack_PutValue(sp, item);
    return sp;
}

// The element or property of the container on top by the key below it; the result takes the
// key's place.
uint8_t* PushElement(uint8_t* sp, VMExecFrame* frame, const Reference& r)
{
    DynValue container = VMStack_TakeValue(sp);
    DynValue key = VMStack_TakeValue(sp + 16);
    DynValue boxed = DynValue_Undefined();
    DynValue item = Unset();
    if (container.Kind() == KIND_ARRAY) {
        if (!DynValue::GetIndexed(item, container, VM_TruncInt32(key.real)))
            ReportOutOfRange(frame, "Push", r);
    } else if (CScriptObject* object = ReadContainer(frame, r, container, boxed)) {
        if (JS_ClassIs(object, "Array")) {
            const DynValue array = JS_ObjectValue(object);
            JS_GetIndexed(&array, &key, &item);
        } else {
            DynValue name = JS_UnsetValue();
            if (JS_ToString(&name, &key) == JS_OK && name.Kind() == KIND_STRING) {
                DynValue found;
                JS_GetProperty(object, &found, name.str && name.str->text ? name.str->text : "");
                TakePropertyValue(object, found, item);
            }
            name.Destroy();
        }
    }
    if (item.Kind() == KIND_UNSET)
        item = DynValue_Undefined();
    container.Destroy();
    key.Destroy();
    boxed.Destroy();
    VMStack_PutValue(sp + 16, item);
    return sp + 16;
}

uint8_t* PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    Reference r = PopReference(word, operand, sp);
    if (r.scope == SCOPE_PROPERTY || r.scope == SCOPE_ELEMENT) {
        g_VarAccessFailure.indexOutOfRange = false;
        return r.scope == SCOPE_PROPERTY ? PushProperty(sp, frame, r) : PushElement(sp, frame, r);
    }
    DynValue item = Unset();
    g_VarAccessFailure.indexOutOfRange = false;
    g_VarAccessFailure.noInstance = false;
    bool ok = false;
    switch (r.scope) {
    case SCOPE_SELF: ok = ReadOf(frame->self, r.id, r.index, item); break;
    case SCOPE_OTHER: ok = ReadOf(frame->other, r.id, r.index, item); break;
    case SCOPE_GLOBAL: ok = Variable_GetGlobal(r.id, r.index, item) != 0; break;
    case SCOPE_BUILTIN:
        ok = Variable_IsGlobalDeclared(r.id) ? Variable_GetGlobal(r.id, r.index, item) != 0
                                             : ReadOf(frame->self, r.id, r.index, item);
        break;
    case SCOPE_LOCAL: ok = ReadLocal(frame, r.id, r.index, item); break;
    case SCOPE_LOCAL_OR_SELF:
        ok = ReadLocal(frame, r.id, r.index, item) || ReadOf(frame->self, r.id, r.index, item);
        break;
    case SCOPE_ARGUMENT: {
        const int32_t n = r.id & 0xFF;
        const int32_t depth = (r.id >> 8) & 0xFF;
        // An argument the call did not pass reads as unset.
        if (depth == 0) {
            ok = true;
            if (n < frame->argCount)
                item = VMStack_CopyOf(frame->arguments[n]);
            break;
        }
        bool ended;
        CScriptObject* store = OuterArguments(frame, depth, ended);
        ok = store != nullptr;
        if (store && n < store->slotCount)
            item = VMStack_CopyOf(*JS_ElementSlot(store, n));
        break;
    }
    case SCOPE_UNSET: ok = true; break;
    case SCOPE_NOONE: g_VarAccessFailure.noInstance = true; break;
    case SCOPE_CHAIN: ok = Variable_GetFromScopeChain(r.id, r.index, item) != 0; break;
    case SCOPE_LOCALS_CHAIN: {
        DynValue* slot = nullptr;
        ok = !ChainHolder(frame, r.id - VARIABLE_USER_BASE, slot) || DynValue::GetIndexed(item, *slot, r.index);
        break;
    }
    default:
        ok = Variable_GetOfTarget(r.scope, r.id, r.index, item) != 0;
        if (!ok && !g_VarAccessFailure.indexOutOfRange && g_VarAccessFailure.noInstance) {
            const char* objectName = Object_GetName(r.scope);
            VM_Error(frame, "Unable to find any instance for object index '%d' name '%s'", r.scope,
                     objectName ? objectName : "<undefined>");
            return VMStack_PushValue(sp, item);
        }
        break;
    }
    if (item.Kind() == KIND_UNSET && !Code_Variable_ScriptObjectsOn) {
        const char* target = Variable_GetTargetObjectName(MessageScope(frame, r.scope));
        VM_Error(frame, "Variable %s.%s(%d, %d) not set before reading it.", target ? target : "<undefined>",
                 NameOf(frame, r.scope, r.id), r.id, r.index);
    } else if (!ok) {
        if (g_VarAccessFailure.indexOutOfRange) {
            ReportOutOfRange(frame, "Push", r);
        } else if (g_VarAccessFailure.noInstance) {
            const char* objectName = Object_GetName(r.scope);
            VM_Error(frame, "Unable to find any instance for object index '%d' name '%s'", r.scope,
                     objectName ? objectName : "<undefined>");
        } else {
            VM_Error(frame, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", MessageScope(frame, r.scope),
                     NameOf(frame, r.scope, r.id), r.id, r.index);
        }
    }
    return VMStack_PushValue(sp, item);
}

SharedString* NewString(const char* text)
{
    return text ? SharedString::Create(text) : nullptr;
}

} // namespace

uint8_t* DoPush(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    switch (VM_TypeA(word)) {
    case VM_TYPE_REAL:
    case VM_TYPE_INT64:
        sp -= 8;
        std::memcpy(sp, operand, 8);
        return sp;
    case VM_TYPE_FLOAT:
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL:
        sp -= 4;
        std::memcpy(sp, operand, 4);
        return sp;
    case VM_TYPE_SHORT:
        return DoPushShort(word, sp, operand, frame);
    case VM_TYPE_STRING: {
        const uint32_t index = VMStack_Read<uint32_t>(operand);
        sp -= 8;
        VMStack_Write(sp, NewString(DataFile_String(index)));
        return sp;
    }
    case VM_TYPE_WATCH_STRING: {
        const uint32_t index = VMStack_Read<uint32_t>(operand);
        const char* text = index < uint32_t(VM_WatchStringCount) ? VM_WatchStrings[index] : nullptr;
        sp -= 8;
        VMStack_Write(sp, text && *text ? SharedString::Create(text) : static_cast<SharedString*>(nullptr));
        return sp;
    }
    case VM_TYPE_VARIABLE:
        return PushVariable(word, sp, operand, frame);
    default:
        return sp;
    }
}

uint8_t* DoPushLocal(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    const int32_t id = VMStack_Read<int32_t>(operand);
    DynValue item = Unset();
    ReadLocal(frame, id, ARRAY_NO_INDEX, item);
    if (item.Kind() == KIND_UNSET)
        VM_Error(frame, "local variable %s(%d, %d) not set before reading it.", NameOf(frame, SCOPE_LOCAL, id), id,
                 int32_t(0x80000000u));
    return VMStack_PushValue(sp, item);
}

uint8_t* DoPushGlobal(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    const int32_t id = VMStack_Read<int32_t>(operand);
    DynValue item = Unset();
    if (Variable_GlobalObject && id >= VARIABLE_USER_BASE) {
        if (DynValue* slot = Variable_GlobalObject->FindSlot(id - VARIABLE_USER_BASE))
            item.InitCopy(*slot);
    }
    if (item.Kind() == KIND_UNSET)
        VM_Error(frame, "global variable name '%s' index (%d) not set before reading it.",
                 NameOf(frame, SCOPE_GLOBAL, id), id);
    return VMStack_PushValue(sp, item);
}

uint8_t* DoPushBuiltin(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    const int32_t number = int32_t(VMStack_Read<uint32_t>(operand) & 0x0FFFFFFF);
    DynValue item = DynValue_Real(0);
    // Instance built-ins read the acting instance: without one there is nothing to read.
    CGameInstance* instance = number < Variable_FirstGlobalBuiltIn ? frame->self : nullptr;
    if (number < Variable_BuiltInCount && Variable_BuiltIns[number].getter &&
        (instance || number >= Variable_FirstGlobalBuiltIn))
        Variable_BuiltIns[number].getter(instance, ARRAY_NO_INDEX, &item);
    else
        VM_Error(frame, "DoPushBuiltin :: variable index is out of range %d max is %d", number, Variable_BuiltInCount);
    return VMStack_PushValue(sp, item);
}

uint8_t* DoPushShort(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame*)
{
    sp -= 4;
    VMStack_Write(sp, int32_t(int16_t(word & 0xFFFF)));
    return sp;
}

namespace {

// Stores into the frame's locals, the locals object being the collector's current owner.
void StoreLocal(VMExecFrame* frame, int32_t id, int32_t index, const DynValue& value)
{
    CScriptObject* locals = SlotOwner(frame);
    if (!locals || id < VARIABLE_USER_BASE)
        return;
    GC_PushOwner(locals);
    DynValue::SetIndexed(*locals->GetSlot(id - VARIABLE_USER_BASE), value, index);
    GC_PopOwner();
}

// The value of a store, by type B; false for a type that carries none.
bool PopStoredValue(uint32_t typeA, uint32_t typeB, uint8_t*& sp, DynValue& value)
{
    switch (typeB) {
    case VM_TYPE_REAL:
        value = DynValue_Real(VMStack_Read<double>(sp));
        sp += 8;
        return true;
    case VM_TYPE_INT32:
        value = DynValue_Real(double(VMStack_Read<int32_t>(sp)));
        sp += 4;
        return true;
    case VM_TYPE_INT64: {
        const int64_t n = VMStack_Read<int64_t>(sp);
        value = typeA == VM_TYPE_INT32 ? DynValue_Real(double(n)) : DynValue_Int64(n);
        sp += 8;
        return true;
    }
    case VM_TYPE_BOOL:
        value = DynValue_Bool(VMStack_Read<int32_t>(sp) != 0);
        sp += 4;
        return true;
    case VM_TYPE_VARIABLE:
        value = VMStack_TakeValue(sp);
        sp += 16;
        return true;
    case VM_TYPE_STRING:
        value = DynValue_Undefined();
        value.str = VMStack_Read<SharedString*>(sp);
        value.kind = KIND_STRING;
        sp += 8;
        return true;
    default:
        return false;
    }
}

// Deletes and declarations, as Pop carries them (a value type of 8 or, with the locals chain, 9).
constexpr uint32_t VM_TYPE_DELETE = 8;

// Stores into property (id - 100000) of an object: through the setter of an accessor that the
// object or its nearest prototype with the property holds, else into the object's own slot when the
// object lets it be written (a new property is enumerable, configurable and writable).
void StoreProperty(VMExecFrame* frame, const Reference& r, CScriptObject* object, DynValue& value)
{
    const int32_t n = r.id - VARIABLE_USER_BASE;
    if (n < 0)
        return;
    for (CScriptObject* o = object; o; o = o->prototype) {
        DynValue* slot = SlotOf(o, n);
        if (!slot || slot->Kind() == KIND_UNSET)
            continue;
        if (JS_IsAccessorProperty(*slot)) {
            const DynValue accessor = *slot;
            JS_CallSetter(object, &accessor, &value);
            return;
        }
        break;
    }
    DynValue* own = object->GetSlot(n);
    const bool created = own->Kind() == KIND_UNSET;
    if (!JS_CanPut(object, NameOf(frame, r.scope, r.id)) || (!created && !(own->flags & PROP_WRITABLE)))
        return;
    // An object that takes no new properties gains none, not even an undefined one.
    if (created && !object->IsExtensible())
        return;
    const uint32_t flags = created ? PROP_ALL : own->flags;
    GC_PushOwner(object);
    DynValue::SetIndexed(*own, value, r.index);
    GC_PopOwner();
    own->flags = flags;
}

// Stores by key: an engine array's element in place (the container on the stack is the array the
// code named, not a copy of it), or an object's property named by the key's text.
void StoreElement(VMExecFrame* frame, const Reference& r, DynValue& container, const DynValue& key, DynValue& value)
{
    if (container.Kind() == KIND_ARRAY) {
        DynValue::SetArrayElement(container, value, VM_TruncInt32(key.real));
        return;
    }
    CScriptObject* object = ObjectIn(container);
    if (!object) {
        if (!g_VMIgnoreBadRefs)
            ThrowUnresolved(frame, r, true, false);
        return;
    }
    DynValue name = JS_UnsetValue();
    const int status = JS_ToString(&name, &key);
    if (status != JS_OK || name.Kind() != KIND_STRING) {
        if (!JS_Exception.propagating)
            JS_ThrowTypeError("could not convert array-style access key to a string");
        name.Destroy();
        return;
    }
    const char* text = name.str && name.str->text ? name.str->text : "";
    DynValue found;
    JS_GetProperty(object, &found, text);
    if (JS_IsAccessorProperty(found))
        JS_CallSetter(object, &found, &value);
    else
        JS_Put(object, &value, text, false);
    name.Destroy();
}

// Delete mode of a property or keyed access: the object's delete callback writes the outcome; a
// container that is no object has nothing to delete (a real 0).
DynValue DeleteProperty(VMExecFrame* frame, const Reference& r, const DynValue& container, const DynValue& key)
{
    DynValue outcome = DynValue_Bool(false);
    CScriptObject* object = ObjectIn(container);
    if (container.Kind() == KIND_UNSET) {
        JS_ThrowReferenceError("Cannot find variable to delete");
        return DynValue_Real(0);
    }
    if (!object) {
        if (!g_VMIgnoreBadRefs)
            ThrowUnresolved(frame, r, r.scope == SCOPE_ELEMENT, false);
        return DynValue_Real(0);
    }
    JSDeleteCallback deleter = JS_FindDelete(object);
    if (r.scope == SCOPE_PROPERTY) {
        if (deleter)
            deleter(object, &outcome, NameOf(frame, r.scope, r.id), false);
        return outcome;
    }
    DynValue name = JS_UnsetValue();
    if (JS_ToString(&name, &key) != JS_OK || name.Kind() != KIND_STRING) {
        if (!JS_Exception.propagating)
            JS_ThrowTypeError("could not convert array-style access key to a string");
    } else if (deleter) {
        deleter(object, &outcome, name.str && name.str->text ? name.str->text : "", false);
    }
    name.Destroy();
    return outcome;
}

// Delete mode: one Variable item says whether the variable went. Answers the new stack pointer, or
// null when the scope has nothing to delete (the caller reports it).
uint8_t* Delete(VMExecFrame* frame, const Reference& r, const DynValue* containers, uint8_t* sp)
{
    DynValue outcome = DynValue_Bool(false);
    switch (r.scope) {
    case SCOPE_LOCAL: {
        // A local answers whether it held undefined; the slot is not changed.
        DynValue held = Unset();
        outcome = DynValue_Bool(ReadLocal(frame, r.id, ARRAY_NO_INDEX, held) && held.Kind() == KIND_UNDEFINED);
        held.Destroy();
        break;
    }
    case SCOPE_CHAIN: outcome = DynValue_Bool(Variable_DeleteFromScopeChain(r.id, r.index) != 0); break;
    case SCOPE_LOCALS_CHAIN: {
        DynValue* slot = nullptr;
        if (!ChainHolder(frame, r.id - VARIABLE_USER_BASE, slot))
            return nullptr;
        // Only a configurable variable goes.
        if (slot->flags & PROP_CONFIGURABLE) {
            slot->Destroy();
            *slot = DynValue_Undefined();
            outcome = DynValue_Bool(true);
        }
        break;
    }
    case SCOPE_ARGUMENT: break;
    case SCOPE_PROPERTY:
    case SCOPE_ELEMENT: outcome = DeleteProperty(frame, r, containers[0], containers[1]); break;
    default: return nullptr;
    }
    return VMStack_PushValue(sp, outcome);
}

} // namespace

uint8_t* DoPop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    const uint32_t typeA = VM_TypeA(word);
    const uint32_t typeB = VM_TypeB(word);
    if (typeA != VM_TYPE_INT32 && typeA != VM_TYPE_VARIABLE && typeA != VM_TYPE_SHORT) {
        VM_Error(frame, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    if (typeA == VM_TYPE_SHORT) {
        // Rotation: the top S bytes go O bytes down, the O bytes above them move up.
        const int32_t s = VM_ItemSize(typeB) * (typeB <= VM_TYPE_STRING ? 1 : 0);
        const int32_t o = 4 * int32_t(int8_t(word & 0xFF));
        const int32_t r = 4 * int32_t(int8_t((word >> 8) & 0xFF));
        // Only moves that stay inside the used stack are made.
        if (s > 0 && o >= s && frame->StackTop() - sp >= 2 * int64_t(o)) {
            uint8_t saved[16];
            std::memcpy(saved, sp, size_t(s));
            std::memmove(sp + o - s, sp + o, size_t(o));
            std::memcpy(sp + o, saved, size_t(s));
        }
        return sp + r;
    }
    DynValue value = DynValue_Undefined();
    Reference r;
    bool hasValue = false;
    if (typeA == VM_TYPE_INT32) {
        hasValue = PopStoredValue(typeA, typeB, sp, value);
        r = PopReference(word, operand, sp);
        if ((r.operand & (1u << 28)) && typeB == VM_TYPE_VARIABLE)
            value.flags &= ~2u;
    } else {
        r = PopReference(word, operand, sp);
    }
    // The container of a property (and the key below it for a keyed access) lie under the reference.
    DynValue containers[2] = {DynValue_Undefined(), DynValue_Undefined()};
    const int32_t containerCount = r.scope == SCOPE_ELEMENT ? 2 : r.scope == SCOPE_PROPERTY ? 1 : 0;
    for (int32_t i = 0; i < containerCount; ++i, sp += 16)
        containers[i] = VMStack_TakeValue(sp);
    auto release = [&] {
        value.Destroy();
        containers[0].Destroy();
        containers[1].Destroy();
    };
    if (typeA == VM_TYPE_VARIABLE)
        hasValue = PopStoredValue(typeA, typeB, sp, value);
    if (!hasValue) {
        uint8_t* past = nullptr;
        if (typeA == VM_TYPE_VARIABLE && typeB == VM_TYPE_DELETE) {
            past = Delete(frame, r, containers, sp);
        } else if (typeB == VM_TYPE_UNDEFINED && r.scope == SCOPE_LOCALS_CHAIN) {
            // A declaration: the variable starts undefined in this call's locals.
            CScriptObject* locals = SlotOwner(frame);
            if (locals && r.id > VARIABLE_USER_BASE) {
                DynValue* slot = locals->GetSlot(r.id - VARIABLE_USER_BASE);
                slot->Destroy();
                *slot = DynValue_Undefined();
            }
            past = sp;
        }
        release();
        if (past)
            return past;
        if (typeB == VM_TYPE_DELETE && r.scope == SCOPE_LOCALS_CHAIN)
            VM_Error(frame, "Pop :: Execution Error - Variable set failed %s - read only variable?", NameOf(frame, r.scope, r.id));
        else
            VM_Error(frame, "Pop :: Execution Engine");
        return sp;
    }
    if (Code_Variable_ScriptObjectsOn && value.Kind() == KIND_UNSET) {
        char text[2048];
        std::snprintf(text, sizeof text, "Attempting to set variable %s to an invalid value", NameOf(frame, r.scope, r.id));
        JS_ThrowReferenceError(text);
        release();
        return sp;
    }
    g_VarAccessFailure.indexOutOfRange = false;
    bool stored = true;
    switch (r.scope) {
    case SCOPE_SELF:
    case SCOPE_OTHER: {
        CGameInstance* target = r.scope == SCOPE_SELF ? frame->self : frame->other;
        stored = target && Variable_SetValue(target, r.id, r.index, value) != 0;
        break;
    }
    case SCOPE_GLOBAL: Variable_SetGlobal(r.id, r.index, value); break;
    case SCOPE_BUILTIN:
    case SCOPE_LOCAL_OR_SELF:
        if (Variable_IsGlobalDeclared(r.id))
            Variable_SetGlobal(r.id, r.index, value);
        else
            stored = frame->self && Variable_SetValue(frame->self, r.id, r.index, value) != 0;
        break;
    case SCOPE_LOCAL: StoreLocal(frame, r.id, r.index, value); break;
    case SCOPE_ARGUMENT: {
        const int32_t n = r.id & 0xFF;
        const int32_t depth = (r.id >> 8) & 0xFF;
        if (depth != 0) {
            bool ended;
            CScriptObject* store = OuterArguments(frame, depth, ended);
            if (ended) {
                VM_Error(frame, "Unable to find any instance for argument scope '%d / %d'", n, depth);
                release();
                return sp;
            }
            // An argument the call did not pass is not stored.
            if (store && n < store->slotCount) {
                GC_PushOwner(store);
                JS_ElementSlot(store, n)->Assign(value);
                GC_PopOwner();
            }
            break;
        }
        if (n < frame->argCount) {
            DynValue element = VMStack_TakeValue(reinterpret_cast<uint8_t*>(frame->arguments + n));
            element.Destroy();
            DynValue copy = VMStack_CopyOf(value);
            VMStack_PutValue(reinterpret_cast<uint8_t*>(frame->arguments + n), copy);
        }
        break;
    }
    case SCOPE_CHAIN: Variable_SetInScopeChain(r.id, r.index, value); break;
    case SCOPE_LOCALS_CHAIN: {
        DynValue* slot = nullptr;
        CScriptObject* holder = ChainHolder(frame, r.id - VARIABLE_USER_BASE, slot);
        stored = holder != nullptr;
        if (holder) {
            GC_PushOwner(holder);
            DynValue::SetIndexed(*slot, value, r.index);
            GC_PopOwner();
        }
        break;
    }
    case SCOPE_PROPERTY:
        if (CScriptObject* object = ObjectIn(containers[0]))
            StoreProperty(frame, r, object, value);
        else if (!g_VMIgnoreBadRefs)
            ThrowUnresolved(frame, r, false, false);
        break;
    case SCOPE_ELEMENT: StoreElement(frame, r, containers[0], containers[1], value); break;
    case SCOPE_ALL:
    case SCOPE_NOONE:
        VM_Error(frame, "Pop :: Execution Error - Variable references invalid object (%d).%s", r.scope,
                 NameOf(frame, r.scope, r.id));
        release();
        return sp;
    default:
        if (r.scope < SCOPE_ARGUMENT) {
            VM_Error(frame, "Pop :: Execution Error - Variable references invalid object (%d).%s", r.scope,
                     NameOf(frame, r.scope, r.id));
            release();
            return sp;
        }
        stored = Variable_SetOfTargetChecked(r.scope, r.id, r.index, value) != 0;
        break;
    }
    if (g_VarAccessFailure.indexOutOfRange)
        ReportOutOfRange(frame, "Pop", r);
    else if (!stored)
        VM_Error(frame, "Pop :: Execution Error - Variable set failed %s - read only variable?", NameOf(frame, r.scope, r.id));
    release();
    return sp;
}

uint8_t* PopLocalFast(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    const uint32_t ref = VMStack_Read<uint32_t>(operand);
    int32_t index = ARRAY_NO_INDEX;
    if (!(ref & 0x80000000u)) {
        index = VMStack_Read<int32_t>(sp);
        sp += 4;
    }
    if (!(ref & (1u << 29)))
        sp += 4;
    DynValue value = VMStack_TakeValue(sp);
    StoreLocal(frame, int32_t(ref & 0x0FFFFFFF), index, value);
    value.Destroy();
    return sp + 16;
}

uint8_t* DoPopNull(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    if ((word >> 24) == 0xFF)
        return DoBreak(word, sp, operand, frame);
    switch (VM_TypeA(word)) {
    case VM_TYPE_REAL:
    case VM_TYPE_INT64: return sp + 8;
    case VM_TYPE_FLOAT:
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: return sp + 4;
    case VM_TYPE_VARIABLE: {
        DynValue v = VMStack_TakeValue(sp);
        if (v.Kind() == KIND_UNSET)
            JS_ThrowReferenceError("DoPopNull : Could not find variable");
        v.Destroy();
        return sp + 16;
    }
    case VM_TYPE_STRING: {
        SharedString* s = VMStack_Read<SharedString*>(sp);
        if (s)
            SharedString::Release(s);
        return sp + 8;
    }
    default: return sp;
    }
}
