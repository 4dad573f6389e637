// The variable reflection built-ins.
#include "engine/Function/Function_Variable.h"

#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

namespace {

// The id scripts use for the global object where an instance id is expected.
constexpr int32_t kGlobalObjectId = -5;

// The variable id of a name for an object: a built-in first, else the name table of the object's
// scope, into which `add` puts a name it does not hold yet. -1 when there is none.
int32_t Resolve(CScriptObject* object, const char* name, bool add)
{
    int32_t builtin = Variable_BuiltIn_Find(name);
    if (builtin >= 0)
        return builtin;
    int32_t slot = add ? Variable_GetOrAddForObject(object, name) : Variable_FindForObject(object, name);
    return slot >= 0 ? VARIABLE_USER_BASE + slot : -1;
}

bool IsInstanceBuiltin(int32_t id)
{
    return id >= 0 && id < VARIABLE_BUILTIN_LIMIT && id < Variable_FirstGlobalBuiltIn;
}

bool IsBuiltin(int32_t id)
{
    return id >= 0 && id < VARIABLE_BUILTIN_LIMIT;
}

// Scripts never see the internal unset marker: it reads as undefined.
void UnsetToUndefined(DynValue* result)
{
    if (result->Kind() == KIND_UNSET)
        *result = DynValue_Undefined();
}

void SetBool(DynValue* result, bool b)
{
    result->Destroy();
    *result = DynValue_Bool(b);
}

// A live instance of an id: present and not destroyed.
CGameInstance* LiveInstance(int32_t id)
{
    CGameInstance* instance = Instance_Find(id);
    return (instance && !(instance->flags & INSTANCE_DESTROYED)) ? instance : nullptr;
}

// Whether the variable reads as set on the object.
bool IsSet(CScriptObject* object, int32_t id)
{
    DynValue value = DynValue_Undefined();
    bool set = Variable_GetValue(object, id, ARRAY_NO_INDEX, value) && value.Kind() != KIND_UNSET;
    value.Destroy();
    return set;
}

} // namespace

BUILTIN(F_VariableGlobalExists)
{
    const char* name = QVGS(args, 0);
    CScriptObject* global = Variable_GlobalObject;
    int32_t id = global ? Resolve(global, name, false) : -1;
    SetBool(result, id >= 0 && !IsInstanceBuiltin(id) && IsSet(global, id));
}

BUILTIN(F_VariableGlobalGet)
{
    const char* name = QVGS(args, 0);
    CScriptObject* global = Variable_GlobalObject;
    int32_t id = global ? Resolve(global, name, false) : -1;
    if (id < 0 || IsInstanceBuiltin(id))
        return;
    if (IsBuiltin(id))
        Variable_GetValue(global, id, ARRAY_NO_INDEX, *result);
    else
        Variable_GetGlobal(id, ARRAY_NO_INDEX, *result);
    UnsetToUndefined(result);
}

BUILTIN(F_VariableGlobalSet)
{
    const char* name = QVGS(args, 0);
    CScriptObject* global = Variable_GlobalObject;
    if (!global)
        return;
    int32_t id = Resolve(global, name, true);
    if (id < 0 || IsInstanceBuiltin(id))
        return;
    if (IsBuiltin(id))
        Variable_SetValue(global, id, ARRAY_NO_INDEX, args[1]);
    else
        Variable_SetGlobal(id, ARRAY_NO_INDEX, args[1]);
}

BUILTIN(F_VariableInstanceExists)
{
    int32_t target = QVGI32(args, 0);
    const char* name = QVGS(args, 1);
    bool found = false;
    InstanceIterator it;
    it.Begin(target, self, other);
    for (CGameInstance* instance = it.Current(); instance && !found; it.Next(), instance = it.Current()) {
        if (!instance->Usable())
            continue;
        int32_t id = Resolve(instance, name, false);
        found = id >= 0 && IsSet(instance, id);
    }
    SetBool(result, found);
}

BUILTIN(F_VariableInstanceGet)
{
    CGameInstance* instance = LiveInstance(QVGI32(args, 0));
    const char* name = QVGS(args, 1);
    if (!instance)
        return;
    int32_t id = Resolve(instance, name, false);
    if (id < 0)
        return;
    Variable_GetValue(instance, id, ARRAY_NO_INDEX, *result);
    UnsetToUndefined(result);
}

BUILTIN(F_VariableInstanceSet)
{
    CGameInstance* instance = LiveInstance(QVGI32(args, 0));
    const char* name = QVGS(args, 1);
    if (!instance)
        return;
    int32_t id = Resolve(instance, name, true);
    if (id >= 0)
        Variable_SetValue(instance, id, ARRAY_NO_INDEX, args[2]);
}

BUILTIN(F_VariableInstanceNamesCount)
{
    int32_t id = QVGI32(args, 0);
    CScriptObject* object = id == kGlobalObjectId ? Variable_GlobalObject : (id < 0 ? nullptr : LiveInstance(id));
    Result_SetReal(result, object && object->slotMap ? object->slotMap->Count() : -1);
}

BUILTIN(F_VariableInstanceGetNames)
{
    int32_t id = QVGI32(args, 0);
    result->Destroy();
    result->flags = 0;
    result->kind = KIND_ARRAY;
    result->arr = SharedArray_Create(result);
    bool global = id == kGlobalObjectId;
    CScriptObject* object = global ? Variable_GlobalObject : (id < 0 ? nullptr : LiveInstance(id));
    if (!object || !object->slotMap)
        return;
    int32_t scope = global ? VARIABLE_SCOPE_GLOBAL : VARIABLE_SCOPE_INSTANCE;
    const SlotMap::Entry* entries = object->slotMap->Entries();
    int32_t position = 0;
    for (int32_t i = 0; i < object->slotMap->Capacity(); ++i) {
        if (int32_t(entries[i].hash) <= 0)
            continue;
        DynValue text = DynValue_Undefined();
        Value_MakeString(text, Variable_GetName(nullptr, scope, VARIABLE_USER_BASE + entries[i].key));
        text.flags = 0;
        DynValue::SetIndexed(*result, text, position++);
        text.Destroy();
    }
}
