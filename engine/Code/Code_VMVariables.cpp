// The interpreter's variable instructions: pushes of constants and variables of every scope, stores,
// discards and the array-index check.
#include "engine/Code/Code_VMHandlers.h"
#include "engine/Code/Code_VMStack.h"

#include "engine/Code/Code_Error.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Object/Object_Type.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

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
constexpr int32_t SCOPE_CHAIN = -11;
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

bool ReadLocal(VMExecFrame* frame, int32_t id, int32_t index, DynValue& item)
{
    CScriptObject* locals = SlotOwner(frame);
    if (!locals || id < VARIABLE_USER_BASE)
        return false;
    DynValue* slot = locals->slots ? (id - VARIABLE_USER_BASE < locals->slotCapacity ? &locals->slots[id - VARIABLE_USER_BASE] : nullptr)
                                   : locals->FindSlot(id - VARIABLE_USER_BASE);
    if (!slot)
        return false;
    return DynValue::GetIndexed(item, *slot, index);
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

uint8_t* PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    Reference r = PopReference(word, operand, sp);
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
        if (((r.id >> 8) & 0xFF) != 0)
            break;  // deeper arguments live in the script-object runtime's locals chain
        ok = true;
        // An argument the call did not pass reads as unset.
        if (n < frame->argCount)
            item = VMStack_CopyOf(frame->arguments[n]);
        break;
    }
    case SCOPE_UNSET: ok = true; break;
    case SCOPE_NOONE: g_VarAccessFailure.noInstance = true; break;
    case SCOPE_CHAIN: ok = Variable_GetFromScopeChain(r.id, r.index, item) != 0; break;
    case -9:
    case -10:
    case -12: break;  // the script-object runtime's scopes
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
    bool hasValue;
    if (typeA == VM_TYPE_INT32) {
        hasValue = PopStoredValue(typeA, typeB, sp, value);
        r = PopReference(word, operand, sp);
        if ((r.operand & (1u << 28)) && typeB == VM_TYPE_VARIABLE)
            value.flags &= ~2u;
    } else {
        r = PopReference(word, operand, sp);
        if (r.scope == -10 || r.scope == -9) {
            // The script-object runtime's containers: dropped with the store.
            sp = VMStack_ReleaseValues(sp, r.scope == -10 ? 2 : 1);
        }
        hasValue = PopStoredValue(typeA, typeB, sp, value);
    }
    if (!hasValue) {
        if (typeB == 8 && typeA == VM_TYPE_VARIABLE && r.scope == SCOPE_LOCAL) {
            // Deleting a local answers whether it held undefined; the slot is not changed.
            DynValue held = Unset();
            const bool undefinedThere = ReadLocal(frame, r.id, ARRAY_NO_INDEX, held) && held.Kind() == KIND_UNDEFINED;
            held.Destroy();
            sp -= 4;
            VMStack_Write(sp, int32_t(undefinedThere ? 1 : 0));
            return sp;
        }
        if (typeB == 8 && typeA == VM_TYPE_VARIABLE && r.scope == SCOPE_CHAIN) {
            sp -= 4;
            VMStack_Write(sp, Variable_DeleteFromScopeChain(r.id, r.index));
            return sp;
        }
        VM_Error(frame, "Pop :: Execution Engine");
        return sp;
    }
    if (Code_Variable_ScriptObjectsOn && value.Kind() == KIND_UNSET) {
        VM_Error(frame, "Attempting to set variable %s to an invalid value", NameOf(frame, r.scope, r.id));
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
            VM_Error(frame, "Unable to find any instance for argument scope '%d / %d'", n, depth);
            value.Destroy();
            return sp;
        }
        // An argument the call did not pass is not stored.
        if (n < frame->argCount) {
            DynValue element = VMStack_TakeValue(reinterpret_cast<uint8_t*>(frame->arguments + n));
            element.Destroy();
            DynValue copy = VMStack_CopyOf(value);
            VMStack_PutValue(reinterpret_cast<uint8_t*>(frame->arguments + n), copy);
        }
        break;
    }
    case SCOPE_CHAIN: Variable_SetInScopeChain(r.id, r.index, value); break;
    case -9:
    case -10:
    case -12: stored = false; break;  // the script-object runtime's scopes
    case SCOPE_ALL:
    case SCOPE_NOONE:
        VM_Error(frame, "Pop :: Execution Error - Variable references invalid object (%d).%s", r.scope,
                 NameOf(frame, r.scope, r.id));
        value.Destroy();
        return sp;
    default:
        if (r.scope < SCOPE_ARGUMENT) {
            VM_Error(frame, "Pop :: Execution Error - Variable references invalid object (%d).%s", r.scope,
                     NameOf(frame, r.scope, r.id));
            value.Destroy();
            return sp;
        }
        stored = Variable_SetOfTargetChecked(r.scope, r.id, r.index, value) != 0;
        break;
    }
    if (g_VarAccessFailure.indexOutOfRange)
        ReportOutOfRange(frame, "Pop", r);
    else if (!stored)
        VM_Error(frame, "Pop :: Execution Error - Variable set failed %s - read only variable?", NameOf(frame, r.scope, r.id));
    value.Destroy();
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
            VM_Error(frame, "DoPopNull : Could not find variable");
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
