// Variable access by id on one object and through targets, and the variables of other targets that
// compiled code reads and writes.
#include "engine/Variable/Variable_Access.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Run/Run_Room.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

namespace {

// Built-in getters and setters take the object as an instance; global built-ins ignore it.
CGameInstance* AsInstance(CScriptObject* object)
{
    return reinterpret_cast<CGameInstance*>(object);
}

bool IsBuiltinRead(int32_t id)
{
    return uint32_t(id) < uint32_t(VARIABLE_BUILTIN_LIMIT);
}

// A built-in id names a registered entry only below the registered count.
const BuiltinVariable* BuiltinVariableEntry(int32_t id)
{
    return (id >= 0 && id < Variable_BuiltInCount) ? &Variable_BuiltIns[id] : nullptr;
}

DynValue* SlotForWrite(CScriptObject* object, int32_t n)
{
    if (object->slots && n >= 0 && n < object->slotCapacity)
        return &object->slots[n];
    return object->GetSlot(n);
}

DynValue* SlotForRead(CScriptObject* object, int32_t n)
{
    if (object->slots && n >= 0 && n < object->slotCapacity)
        return &object->slots[n];
    return object->FindSlot(n);
}

void MarkUnset(DynValue& value)
{
    value.Destroy();
    value.i64 = 0;
    value.flags = 0;
    value.kind = KIND_UNSET;
}

bool IsObjectIndex(int32_t target)
{
    return target >= 0 && target < OBJECT_INDEX_LIMIT;
}

// Whether the instance's object is the index or descends from it.
bool ObjectIs(const CGameInstance* instance, int32_t index)
{
    for (const CObjectType* type = instance->object; type; type = type->parent) {
        if (type->objectIndex == index)
            return true;
    }
    return false;
}

bool Matches(const CGameInstance* instance, int32_t index, bool exact)
{
    return exact ? instance->object_index == index : ObjectIs(instance, index);
}

CGameInstance* FirstUsableInRoom()
{
    if (!Run_CurrentRoom)
        return nullptr;
    for (CGameInstance* instance = Run_CurrentRoom->firstActive; instance; instance = instance->next) {
        if (instance->Usable())
            return instance;
    }
    return nullptr;
}

// An instance found by id is used unless it is destroyed; a deactivated one still counts.
CGameInstance* InstanceById(int32_t id)
{
    CGameInstance* instance = Instance_Find(id);
    return (instance && !(instance->flags & INSTANCE_DESTROYED)) ? instance : nullptr;
}

CGameInstance* FirstPending(const InstancePendingList& list, int32_t index, bool exact)
{
    for (int32_t i = 0; i < list.count; ++i) {
        CGameInstance* instance = list.items[i];
        if (instance->Usable() && Matches(instance, index, exact))
            return instance;
    }
    return nullptr;
}

// The first usable instance of an object: its lists first, then the instances not yet filed there.
CGameInstance* FirstOfObject(int32_t index, bool exact)
{
    if (const CObjectType* type = Object_GetObject(index)) {
        for (auto* node = type->allInstances.head; node; node = node->next) {
            if (node->item->Usable())
                return node->item;
        }
    }
    if (CGameInstance* pending = FirstPending(PendingObjectChangeList, index, exact))
        return pending;
    return FirstPending(PendingActivationList, index, exact);
}

// Calls visit on every instance a write to the target selects and answers how many there were (-1
// for a negative target other than all, which selects nothing and is no error).
template <typename F>
int32_t VisitTarget(int32_t target, bool withActivation, bool exact, F&& visit)
{
    int32_t count = 0;
    if (target == TARGET_ALL) {
        CGameInstance* next = nullptr;
        for (CGameInstance* instance = Run_CurrentRoom ? Run_CurrentRoom->firstActive : nullptr; instance;
             instance = next) {
            next = instance->next;
            if (instance->Usable()) {
                visit(instance);
                ++count;
            }
        }
        return count;
    }
    if (target < 0)
        return -1;
    if (!IsObjectIndex(target)) {
        if (CGameInstance* instance = InstanceById(target)) {
            visit(instance);
            ++count;
        }
        return count;
    }
    if (const CObjectType* type = Object_GetObject(target)) {
        auto* next = type->allInstances.head;
        for (auto* node = next; node; node = next) {
            next = node->next;
            if (node->item->Usable()) {
                visit(node->item);
                ++count;
            }
        }
    }
    auto visitPending = [&](const InstancePendingList& list) {
        for (int32_t i = 0; i < list.count; ++i) {
            CGameInstance* instance = list.items[i];
            if (instance->Usable() && Matches(instance, target, exact)) {
                visit(instance);
                ++count;
            }
        }
    };
    visitPending(PendingObjectChangeList);
    if (withActivation)
        visitPending(PendingActivationList);
    return count;
}

void ReportNoInstance(int32_t target)
{
    if (IsObjectIndex(target)) {
        const CObjectType* type = Object_GetObject(target);
        Error_Fatal("Unable to find any instance for object index '%d' name '%s'", target,
                    type && type->name ? type->name : "(null)");
    } else {
        Error_Fatal("Unable to find any instance for object index '%d'", target);
    }
}

int32_t SetOfTarget(int32_t target, int32_t id, int32_t arrayIndex, const DynValue& value, bool checked)
{
    int32_t result = 0;
    int32_t selected = VisitTarget(target, true, false, [&](CGameInstance* instance) {
        if (id <= VARIABLE_BUILTIN_LIMIT - 1) {
            const BuiltinVariable* entry = BuiltinVariableEntry(id);
            if (entry && entry->settable)
                result = entry->setter(instance, arrayIndex, const_cast<DynValue*>(&value));
            return;
        }
        if (instance->slotCount != 0)
            DynValue::SetIndexed(*SlotForWrite(instance, id - VARIABLE_USER_BASE), value, arrayIndex);
        result = 1;
    });
    if (selected == 0 && checked)
        ReportNoInstance(target);
    return selected > 0 ? result : 0;
}

int32_t SetSlotOfTarget(int32_t target, int32_t n, int32_t arrayIndex, const DynValue& value, bool checked)
{
    int32_t selected = VisitTarget(target, false, true, [&](CGameInstance* instance) {
        DynValue::SetIndexed(*SlotForWrite(instance, n), value, arrayIndex);
    });
    if (selected < 0)
        return 0;
    if (selected == 0 && checked) {
        ReportNoInstance(target);
        return 0;
    }
    return 1;
}

} // namespace

// ---- one object

int32_t Variable_GetValue(CScriptObject* object, int32_t id, int32_t arrayIndex, DynValue& destination)
{
    MarkUnset(destination);
    if (IsBuiltinRead(id)) {
        const BuiltinVariable* entry = BuiltinVariableEntry(id);
        return entry && entry->getter ? entry->getter(AsInstance(object), arrayIndex, &destination) : 0;
    }
    if (object->slotCount == 0)
        return 0;
    DynValue* slot = SlotForRead(object, id - VARIABLE_USER_BASE);
    if (!slot)
        return 0;
    return DynValue::GetIndexed(destination, *slot, arrayIndex) ? 1 : 0;
}

int32_t Variable_SetValue(CScriptObject* object, int32_t id, int32_t arrayIndex, const DynValue& value)
{
    if (id <= VARIABLE_BUILTIN_LIMIT - 1) {
        const BuiltinVariable* entry = BuiltinVariableEntry(id);
        if (!entry || !entry->settable)
            return 0;
        return entry->setter(AsInstance(object), arrayIndex, const_cast<DynValue*>(&value));
    }
    if (object->slotCount == 0)
        return 1;
    DynValue::SetIndexed(*SlotForWrite(object, id - VARIABLE_USER_BASE), value, arrayIndex);
    return 1;
}

// ---- reads through targets

int32_t Variable_GetOfTarget(int32_t target, int32_t id, int32_t arrayIndex, DynValue& destination)
{
    g_VarAccessFailure.noInstance = false;
    if (IsObjectIndex(target))
        return Variable_GetOfObject(target, id, arrayIndex, destination);
    CGameInstance* instance = nullptr;
    if (target == TARGET_ALL)
        instance = FirstUsableInRoom();
    else if (target >= OBJECT_INDEX_LIMIT)
        instance = InstanceById(target);
    if (!instance) {
        g_VarAccessFailure.noInstance = true;
        return 0;
    }
    return Variable_GetValue(instance, id, arrayIndex, destination);
}

int32_t Variable_GetOfObject(int32_t objectIndex, int32_t id, int32_t arrayIndex, DynValue& destination)
{
    CGameInstance* instance = FirstOfObject(objectIndex, false);
    if (!instance) {
        g_VarAccessFailure.noInstance = true;
        return 0;
    }
    return Variable_GetValue(instance, id, arrayIndex, destination);
}

void Variable_GetOfTargetOrError(int32_t target, int32_t id, int32_t arrayIndex, DynValue* result)
{
    // The text must describe this read, not an earlier one.
    g_VarAccessFailure.indexOutOfRange = false;
    if (Variable_GetOfTarget(target, id, arrayIndex, *result))
        return;
    const VarAccessFailure& f = g_VarAccessFailure;
    if (f.indexOutOfRange)
        Error_Fatal("Variable Index [%d,%d] out of range [%d,%d] - %d.%d(%d,%d)", f.firstIndex, f.secondIndex,
                    f.firstBound, f.secondBound, target, id, id, arrayIndex);
    else if (f.noInstance)
        Error_Fatal("Unable to find any instance for object index '%d' name '%s'", target, Object_GetName(target));
    else
        Error_Fatal("Variable Get %d (%d, %d)", target, id, arrayIndex);
}

bool Variable_GetSlotOfTarget(int32_t target, int32_t n, int32_t arrayIndex, DynValue& destination)
{
    if (IsObjectIndex(target))
        return Variable_GetSlotOfObject(target, n, arrayIndex, destination);
    CGameInstance* instance = nullptr;
    if (target == TARGET_ALL)
        instance = FirstUsableInRoom();
    else if (target >= OBJECT_INDEX_LIMIT)
        instance = InstanceById(target);
    if (!instance)
        return false;
    DynValue::GetIndexed(destination, *SlotForWrite(instance, n), arrayIndex);
    return true;
}

bool Variable_GetSlotOfObject(int32_t objectIndex, int32_t n, int32_t arrayIndex, DynValue& destination)
{
    CGameInstance* instance = FirstOfObject(objectIndex, true);
    if (!instance)
        return false;
    DynValue::GetIndexed(destination, *SlotForWrite(instance, n), arrayIndex);
    return true;
}

const char* Variable_GetTargetObjectName(int32_t target)
{
    const char* unknown = "<unknown_object>";
    if (target == TARGET_ALL) {
        CGameInstance* instance = FirstUsableInRoom();
        if (!instance) {
            g_VarAccessFailure.noInstance = true;
            return unknown;
        }
        return Object_GetName(instance->object_index);
    }
    if (IsObjectIndex(target))
        return Object_GetName(target);
    if (target >= OBJECT_INDEX_LIMIT) {
        CGameInstance* instance = InstanceById(target);
        return instance ? Object_GetName(instance->object_index) : unknown;
    }
    return unknown;
}

// ---- writes through targets

int32_t Variable_SetOfTargetChecked(int32_t target, int32_t id, int32_t arrayIndex, const DynValue& value)
{
    return SetOfTarget(target, id, arrayIndex, value, true);
}

int32_t Variable_SetOfTarget(int32_t target, int32_t id, int32_t arrayIndex, const DynValue& value)
{
    return SetOfTarget(target, id, arrayIndex, value, false);
}

int32_t Variable_SetSlotOfTarget(int32_t target, int32_t n, int32_t arrayIndex, const DynValue& value)
{
    return SetSlotOfTarget(target, n, arrayIndex, value, false);
}

int32_t Variable_SetSlotOfTargetChecked(int32_t target, int32_t n, int32_t arrayIndex, const DynValue& value)
{
    return SetSlotOfTarget(target, n, arrayIndex, value, true);
}
