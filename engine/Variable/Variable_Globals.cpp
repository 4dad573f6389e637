// The global variables: the global object, reads and writes by id, the declared-globals flags and
// the globals block of a saved game.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Value.h"
#include "engine/Code/Code_ValueBinary.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_Names.h"

#include <algorithm>

CScriptObject* Variable_ScopeChain = nullptr;

namespace {

constexpr int32_t kDeclaredFlagCount = 10000;
// The flags word of a global slot first written through Variable_SetGlobal.
constexpr uint32_t kNewGlobalFlags = 7;

uint8_t* g_Declared = nullptr;
int32_t g_DeclaredCount = 0;

DynValue* GlobalSlot(int32_t id)
{
    return Variable_GlobalObject->GetSlot(id - VARIABLE_USER_BASE);
}

bool HasGlobals()
{
    return Variable_GlobalObject && Variable_GlobalObject->slotCount != 0;
}

int32_t ReadInt(IBuffer* buffer)
{
    DynValue value = DynValue_Real(0);
    buffer->Read(buffer_s32, value);
    int32_t n = QVGI32(&value, 0);
    value.Destroy();
    return n;
}

bool ReadBool(IBuffer* buffer)
{
    DynValue value = DynValue_Real(0);
    buffer->Read(buffer_s32, value);
    bool b = QVGB(&value, 0);
    value.Destroy();
    return b;
}

void WriteInt(IBuffer* buffer, int32_t n)
{
    buffer->Write(buffer_s32, DynValue_Real(n));
}

// The bytes left after the cursor; counts read from a save must fit in them.
int64_t Remaining(const IBuffer* buffer)
{
    return buffer->cursor < buffer->size ? int64_t(buffer->size) - buffer->cursor : 0;
}

} // namespace

void Variable_CreateGlobalObject()
{
    if (Variable_GlobalObject)
        return;
    GC_NumberGenerations();
    int32_t count = std::max(Code_Variable_GlobalCount(), Code_Variable_InstanceCount());
    CScriptObject* global = CScriptObject::Create(count, KIND_UNSET, false);
    // The global object lives for the whole game: the oldest generation.
    global->generation = GC_GENERATION_COUNT - 1;
    if (Code_Variable_ScriptObjectsOn)
        GC_Generations[GC_GENERATION_COUNT - 1].remembered.Add(global);
    Variable_GlobalObject = global;
    Variable_ScopeChain = global;
}

void Variable_FreeGlobalObject()
{
    CScriptObject::Dispose(Variable_GlobalObject, false);
    Variable_GlobalObject = nullptr;
    Variable_ScopeChain = nullptr;
}

namespace {

// An unset variable that bears a built-in function's name reads as that function: destination
// becomes a method value for it. False when no function has the name.
bool FunctionOfName(const char* name, DynValue& destination)
{
    int32_t index;
    if (!name || !Code_Function_Find(name, &index))
        return false;
    DynValue method = DynValue_Undefined();
    Value_NewObjectConstructed(method);
    auto* function = static_cast<CScriptFunctionObject*>(method.obj);
    const char* entryName = nullptr;
    int32_t argCount = 0;
    Code_Function_GetInfo(index, &entryName, &function->callHook, &argCount);
    destination.Destroy();
    destination = method;
    return true;
}

bool HasSlots(const CScriptObject* scope)
{
    return scope->slotCount != 0;
}

} // namespace

int32_t Variable_GetGlobal(int32_t id, int32_t arrayIndex, DynValue& destination)
{
    if (!HasGlobals())
        return 0;
    int32_t result = DynValue::GetIndexed(destination, *GlobalSlot(id), arrayIndex) ? 1 : 0;
    if (destination.Kind() != KIND_UNSET)
        return result;
    return FunctionOfName(Variable_GetName(nullptr, VARIABLE_SCOPE_GLOBAL, id), destination) ? 1 : result;
}

int32_t Variable_GetFromScopeChain(int32_t id, int32_t arrayIndex, DynValue& destination)
{
    destination.Destroy();
    destination = DynValue_Undefined();
    destination.kind = KIND_UNSET;
    const int32_t n = id - VARIABLE_USER_BASE;
    for (CScriptObject* scope = Variable_ScopeChain; scope && n >= 0; scope = scope->scope) {
        if (!HasSlots(scope))
            continue;
        DynValue::GetIndexed(destination, *scope->GetSlot(n), arrayIndex);
        if (destination.Kind() == KIND_UNSET)
            continue;
        if (destination.Kind() == KIND_OBJECT && destination.obj && destination.obj->objectClass == OBJECT_CLASS_ACCESSOR) {
            const DynValue accessor = destination;
            destination = DynValue_Undefined();
            destination.kind = KIND_UNSET;
            JS_CallGetter(scope, &destination, &accessor);
            if (destination.Kind() != KIND_UNSET)
                return 1;
            break;
        }
        return 1;
    }
    return FunctionOfName(Variable_GetName(nullptr, VARIABLE_SCOPE_OTHER2, id), destination) ? 1 : 0;
}

void Variable_SetInScopeChain(int32_t id, int32_t arrayIndex, const DynValue& value)
{
    const int32_t n = id - VARIABLE_USER_BASE;
    CScriptObject* head = Variable_ScopeChain;
    if (!head || n < 0)
        return;
    CScriptObject* target = head;
    for (CScriptObject* scope = head; scope; scope = scope->scope) {
        if (HasSlots(scope) && scope->GetSlot(n)->Kind() != KIND_UNSET) {
            target = scope;
            break;
        }
    }
    DynValue* slot = target->GetSlot(n);
    if (slot->Kind() == KIND_OBJECT && slot->obj && slot->obj->objectClass == OBJECT_CLASS_ACCESSOR) {
        const DynValue accessor = *slot;
        DynValue copy = value;
        JS_CallSetter(target, &accessor, &copy);
        return;
    }
    GC_PushOwner(target);
    const bool wasUnset = slot->Kind() == KIND_UNSET;
    const uint32_t flags = slot->flags;
    DynValue::SetIndexed(*slot, value, arrayIndex);
    slot->flags = wasUnset ? kNewGlobalFlags : flags;
    GC_PopOwner();
}

int32_t Variable_DeleteFromScopeChain(int32_t id, int32_t arrayIndex)
{
    const int32_t n = id - VARIABLE_USER_BASE;
    for (CScriptObject* scope = Variable_ScopeChain; scope && n >= 0; scope = scope->scope) {
        if (!HasSlots(scope))
            continue;
        DynValue* slot = scope->GetSlot(n);
        DynValue held = DynValue_Undefined();
        held.kind = KIND_UNSET;
        DynValue::GetIndexed(held, *slot, arrayIndex);
        const bool set = held.Kind() != KIND_UNSET;
        const uint32_t flags = held.flags;
        held.Destroy();
        if (!set)
            continue;
        // Only a configurable variable goes.
        if (!(flags & 2))
            return 0;
        DynValue unset = DynValue_Undefined();
        unset.kind = KIND_UNSET;
        GC_PushOwner(scope);
        DynValue::SetIndexed(*slot, unset, arrayIndex);
        GC_PopOwner();
        return 1;
    }
    return 1;
}

void Variable_SetGlobal(int32_t id, int32_t arrayIndex, const DynValue& value)
{
    GC_PushOwner(Variable_GlobalObject);
    if (HasGlobals()) {
        DynValue* slot = GlobalSlot(id);
        bool wasUnset = slot->Kind() == KIND_UNSET;
        uint32_t flags = slot->flags;
        DynValue::SetIndexed(*slot, value, arrayIndex);
        slot->flags = wasUnset ? kNewGlobalFlags : flags;
    }
    GC_PopOwner();
}

bool Variable_IsGlobalDeclared(int32_t id)
{
    int32_t n = id - VARIABLE_USER_BASE;
    return n >= 0 && n < g_DeclaredCount && g_Declared[n] != 0;
}

void Variable_SetGlobalDeclared(int32_t id, bool declared)
{
    int32_t n = id - VARIABLE_USER_BASE;
    if (n >= 0 && n < g_DeclaredCount)
        g_Declared[n] = declared ? 1 : 0;
}

void Variable_InitGlobalFlags()
{
    Variable_FreeGlobalFlags();
    g_Declared = static_cast<uint8_t*>(MEM_ALLOC(kDeclaredFlagCount));
    g_DeclaredCount = kDeclaredFlagCount;
}

void Variable_FreeGlobalFlags()
{
    MEM_FREE(g_Declared);
    g_Declared = nullptr;
    g_DeclaredCount = 0;
}

int32_t Variable_GlobalFlagCount()
{
    return g_DeclaredCount;
}

void Variable_SaveGame(IBuffer* buffer)
{
    int32_t count = Code_Variable_GlobalCount();
    WriteInt(buffer, count);
    for (int32_t n = 0; n < count; ++n)
        DynValue_WriteToBuffer(HasGlobals() ? *GlobalSlot(VARIABLE_USER_BASE + n) : DynValue_Undefined(), buffer);
    WriteInt(buffer, g_DeclaredCount);
    for (int32_t n = 0; n < g_DeclaredCount; ++n)
        WriteInt(buffer, g_Declared[n] ? 1 : 0);
}

int32_t Variable_LoadGame(IBuffer* buffer)
{
    int32_t count = Code_Variable_GlobalCount();
    if (ReadInt(buffer) != count)
        Error_Fatal("Save game format has changed");
    for (int32_t n = 0; n < count; ++n) {
        if (!HasGlobals()) {
            DynValue skipped = DynValue_Undefined();
            DynValue_ReadFromBuffer(skipped, buffer);
            skipped.Destroy();
            continue;
        }
        // The slot's old value is released before the saved one takes its place.
        DynValue* slot = GlobalSlot(VARIABLE_USER_BASE + n);
        slot->Destroy();
        *slot = DynValue_Undefined();
        DynValue_ReadFromBuffer(*slot, buffer);
    }
    int32_t flagCount = ReadInt(buffer);
    if (flagCount == 0) {
        Variable_FreeGlobalFlags();
        return 1;
    }
    // Each flag takes a 4-byte word: a count the rest of the save cannot hold is not believed.
    if (flagCount < 0 || int64_t(flagCount) * 4 > Remaining(buffer)) {
        Error_Fatal("Save game format has changed");
        return 1;
    }
    Variable_FreeGlobalFlags();
    g_Declared = static_cast<uint8_t*>(MEM_ALLOC(size_t(flagCount)));
    g_DeclaredCount = flagCount;
    for (int32_t n = 0; n < flagCount; ++n)
        g_Declared[n] = ReadBool(buffer) ? 1 : 0;
    return 1;
}
