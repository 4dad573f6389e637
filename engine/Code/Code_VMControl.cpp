// The interpreter's control instructions: branches, calls, Dup, Return and Exit, the bytecode with,
// the break family with breakpoints, and the handler table.
#include "engine/Code/Code_VMHandlers.h"
#include "engine/Code/Code_VMStack.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_With.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Function/Function_Debug.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_Names.h"

#include <algorithm>
#include <cstring>

namespace {

void JumpTo(VMExecFrame* frame, int32_t target)
{
    frame->pc = target;
    if (frame->offsetMap && target < frame->codeSize)
        frame->nextInstruction = frame->offsetMap[target / 4];
}

int32_t BranchTarget(VMExecFrame* frame, uint32_t word)
{
    return frame->currentOffset + VM_BranchOffset(word) * 4;
}

// The arguments as a built-in reads them: in place when the stack keeps them aligned.
struct ArgumentView {
    DynValue* values;
    DynValue* copy = nullptr;
    ArgumentView(uint8_t* at, int32_t argc)
    {
        if (argc > 0 && (reinterpret_cast<uintptr_t>(at) & 7) != 0) {
            copy = static_cast<DynValue*>(MEM_ALLOC_UNCLEARED(sizeof(DynValue) * size_t(argc)));
            std::memcpy(static_cast<void*>(copy), at, sizeof(DynValue) * size_t(argc));
            values = copy;
        } else {
            values = reinterpret_cast<DynValue*>(at);
        }
    }
    ~ArgumentView() { MEM_FREE(copy); }
};

// The result takes the place of the arguments.
uint8_t* ReplaceArguments(uint8_t* args, int32_t argc, DynValue& result)
{
    uint8_t* past = VMStack_ReleaseValues(args, argc);
    return VMStack_PushValue(past, result);
}

uint8_t* CallBuiltin(int32_t index, int32_t argc, uint8_t* args, VMExecFrame* frame, bool fast)
{
    const BuiltinEntry* entry = Code_Function_Entry(index);
    if (!entry || !entry->function) {
        VM_Error(frame, "DoCall :: Execution Engine type error");
        return args;
    }
    ProfileScope profile(PROFILE_BUILTIN, index);
    DynValue result = DynValue_Real(0);
    const BuiltinEntry* saved = Code_CurrentBuiltinName;
    Code_CurrentBuiltinName = entry;
    {
        // Built-ins appear in call-stack reports.
        ScriptFrameScope scope(*Code_ScriptFrameHead, entry->name);
        scope.SetLine(-1);
        const bool owner = fast && Code_Variable_ScriptObjectsOn;
        if (owner)
            GC_PushOwner(nullptr);
        {
            ArgumentView view(args, argc);
            entry->function(&result, frame->self, frame->other, argc, view.values);
        }
        if (owner)
            GC_PopOwner();
        Code_CurrentBuiltinName = saved;
        VM_CurrentFrame = frame;
        Code_ResetTempStrings();
        if (JS_Exception.propagating) {
            // The exception travels on: the call leaves no result, and the stack below the
            // arguments is the unwinder's.
            VMStack_ReleaseValues(args, argc);
            result.Destroy();
            return args;
        }
        args = ReplaceArguments(args, argc, result);
    }
    return args;
}

uint8_t* CallExtension(int32_t id, int32_t argc, uint8_t* args, VMExecFrame* frame)
{
    DynValue result = DynValue_Real(0);
    {
        ArgumentView view(args, argc);
        Extension_CallByIndex(id, argc, view.values, &result);
    }
    VM_CurrentFrame = frame;
    return ReplaceArguments(args, argc, result);
}

uint8_t* CallScript(int32_t number, int32_t argc, uint8_t* args, VMExecFrame* frame)
{
    if (number == CODE_SCRIPT_EXECUTE) {
        if (argc < 1) {
            VM_Error(frame, "call to non-existent script\n");
            return args;
        }
        DynValue first = VMStack_TakeValue(args);
        number = DynValue_ToInt32(first) + CODE_SCRIPT_BASE;
        first.Destroy();
        VMStack_Write(args, DynValue_Undefined());
        // The script number's slot lies under the call record from here on.
        args += 16;
        --argc;
    }
    return VM_CallScriptCode(Script_GetScript(number - CODE_SCRIPT_BASE), argc, args, frame, nullptr, nullptr);
}

// A function value's call that goes no further: the function, the this value and the arguments
// make way for an undefined result.
uint8_t* AbandonCall(uint8_t* sp, int32_t argc)
{
    uint8_t* past = VMStack_ReleaseValues(sp, argc + 2);
    DynValue undefined = DynValue_Undefined();
    return VMStack_PushValue(past, undefined);
}

// Lays out a function value's arguments as its call reads them: the bound ones first, then the
// argc found at args, then undefined ones up to atLeast. The block ends where the stack's
// arguments ended (the function and this value below them are overwritten). Answers its start and
// its count in argc; the stack grows first when the block would come too near its end.
uint8_t* ArrangeArguments(VMExecFrame* frame, uint8_t* args, int32_t& argc, CScriptObject* bound, int32_t atLeast)
{
    const int32_t boundCount = bound ? bound->slotCount : 0;
    const int32_t total = std::max(boundCount + argc, atLeast);
    uint8_t* start = args + (argc - total) * 16;
    // Many bound arguments may need more than one growth; a start below the block grows it too.
    for (;;) {
        uint8_t* probe = start > frame->stackBlock ? start : frame->stackBlock;
        uint8_t* moved = VM_EnsureStack(frame, probe);
        if (moved == probe)
            break;
        args += moved - probe;
        start += moved - probe;
    }
    std::memmove(start + boundCount * 16, args, size_t(argc) * 16);
    for (int32_t i = 0; i < boundCount; ++i) {
        DynValue copy = VMStack_CopyOf(*JS_ElementSlot(bound, i));
        VMStack_PutValue(start + i * 16, copy);
    }
    for (int32_t i = boundCount + argc; i < total; ++i)
        VMStack_Write(start + i * 16, DynValue_Undefined());
    argc = total;
    return start;
}

// What a code object's flags say about a call of it.
constexpr uint32_t kCodeReadsArguments = 1;
constexpr uint32_t kCodeKeepsLocals = 2;
constexpr uint32_t kCodeHasNoLocals = 4;

// callv: the function value on top, the this value beneath it, then the arguments.
uint8_t* CallFunctionValue(int32_t argc, uint8_t* sp, VMExecFrame* frame)
{
    const DynValue function = VMStack_TakeValue(sp);
    const DynValue thisValue = VMStack_TakeValue(sp + 16);
    if (function.Kind() == KIND_UNSET) {
        JS_ThrowReferenceError("Invalid callv target");
        return AbandonCall(sp, argc);
    }
    if (!JS_IsFunctionValue(function)) {
        // With bad references ignored the call gives undefined.
        if (!g_VMIgnoreBadRefs)
            JS_ThrowTypeError("Invalid callv target #2");
        return AbandonCall(sp, argc);
    }
    auto* f = static_cast<CScriptFunctionObject*>(function.obj);
    const bool boundThis = f->held[1].Kind() == KIND_OBJECT && f->held[1].obj;
    CScriptObject* self;
    DynValue boxed = DynValue_Undefined();
    if (boundThis) {
        self = f->held[1].obj;
    } else if (thisValue.Kind() == KIND_OBJECT) {
        self = thisValue.obj;
    } else if (thisValue.Kind() == KIND_PTR) {
        self = static_cast<CScriptObject*>(thisValue.ptr);
    } else if (F_JS_ToObject(&boxed, &thisValue) == JS_OK && boxed.Kind() == KIND_OBJECT) {
        self = boxed.obj;
    } else {
        VM_Error(frame, "could not convert rvalue of kind=%d to object", int32_t(thisValue.Kind()));
        return AbandonCall(sp, argc);
    }
    CScript* script = f->script;
    if (!script && !f->callHook) {
        JS_ThrowTypeError("Invalid callv target #1");
        return AbandonCall(sp, argc);
    }
    DynValue(thisValue).Destroy();
    CScriptObject* bound = boundThis ? JS_BoundArguments(f) : nullptr;
    if (!script) {
        uint8_t* args = ArrangeArguments(frame, sp + 32, argc, bound, 0);
        DynValue result = DynValue_Undefined();
        GC_PushOwner(nullptr);
        {
            ArgumentView view(args, argc);
            f->callHook(&result, JS_AsSelf(self), frame->other, argc, view.values);
        }
        GC_PopOwner();
        VM_CurrentFrame = frame;
        if (JS_Exception.propagating) {
            VMStack_ReleaseValues(args, argc);
            result.Destroy();
            return args;
        }
        return ReplaceArguments(args, argc, result);
    }
    CCode* code = script->code;
    if (!code || !code->bytecode)
        return VM_CallScriptCode(script, argc, sp + 32, frame, nullptr, nullptr);
    uint8_t* args = ArrangeArguments(frame, sp + 32, argc, bound, JS_DeclaredLength(f));
    CScriptObject* locals = nullptr;
    if (!(code->codeFlags & kCodeHasNoLocals)) {
        locals = VM_NewLocalsObject(code->localsCount);
        if (f->held[0].Kind() == KIND_OBJECT && f->held[0].obj) {
            locals->scope = f->held[0].obj;
            GC_RecordReference(locals, locals->scope);
        }
    }
    DynValue arguments = DynValue_Undefined();
    if (code->codeFlags & kCodeReadsArguments) {
        ArgumentView view(args, argc);
        JS_NewArgumentsObject(&arguments, f, argc, view.values, false);
    }
    uint8_t* top = VM_CallScriptCode(script, argc, args, frame, locals,
                                     arguments.Kind() == KIND_OBJECT ? arguments.obj : nullptr);
    if (locals && !(code->codeFlags & kCodeKeepsLocals))
        frame->localsBorrowed = 0;
    frame->self = JS_AsSelf(self);
    return top;
}

} // namespace

uint8_t* DoBranch(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    JumpTo(frame, BranchTarget(frame, word));
    return sp;
}

uint8_t* DoBranchTrue(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    if (VMStack_Read<int32_t>(sp) != 0)
        JumpTo(frame, BranchTarget(frame, word));
    return sp + 4;
}

uint8_t* DoBranchFalse(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    if (VMStack_Read<int32_t>(sp) == 0)
        JumpTo(frame, BranchTarget(frame, word));
    return sp + 4;
}

uint8_t* DoCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    const int32_t argc = int32_t(word & 0xFFFF);
    const uint32_t type = VM_TypeA(word);
    if (type == VM_TYPE_INT32) {
        const int32_t function = VMStack_Read<int32_t>(operand);
        if (function < CODE_SCRIPT_BASE)
            return CallBuiltin(function, argc, sp, frame, false);
        if (function > CODE_EXTENSION_BASE)
            return CallExtension(function - CODE_EXTENSION_BASE, argc, sp, frame);
        return CallScript(function, argc, sp, frame);
    }
    if (type == VM_TYPE_VARIABLE)
        return CallFunctionValue(argc, sp, frame);
    VM_Error(frame, "DoCall :: Execution Engine type error");
    return sp;
}

uint8_t* VM_CallBuiltinFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    return CallBuiltin(VMStack_Read<int32_t>(operand), int32_t(word & 0xFFFF), sp, frame, true);
}

uint8_t* VM_CallScriptFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    return CallScript(VMStack_Read<int32_t>(operand), int32_t(word & 0xFFFF), sp, frame);
}

uint8_t* DoDup(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    const uint32_t t = (word >> 16) & 0xFF;
    if ((word & 0x7F00) == 0) {
        if (t > VM_TYPE_STRING)
            return sp;
        const int32_t size = VM_ItemSize(t);
        int32_t count;
        uint8_t* from;
        if (word & 0x8000) {
            count = 1;
            from = sp + int32_t(word & 0x7FFF) * size;
        } else {
            count = int32_t(word & 0x7FFF) + 1;
            from = sp;
        }
        if (from + count * size > frame->StackTop())
            return sp;
        uint8_t* to = sp - count * size;
        std::memmove(to, from, size_t(count * size));
        for (int32_t k = 0; k < count; ++k) {
            uint8_t* at = to + k * size;
            if (t == VM_TYPE_VARIABLE) {
                DynValue copy = VMStack_CopyOf(VMStack_TakeValue(at));
                VMStack_PutValue(at, copy);
            } else if (t == VM_TYPE_STRING) {
                const SharedString* s = VMStack_Read<SharedString*>(at);
                VMStack_Write(at, s ? SharedString::Create(s->text) : static_cast<SharedString*>(nullptr));
            }
        }
        return to;
    }
    if (t == VM_TYPE_VARIABLE) {
        const int32_t top = int32_t((word >> 4) & 0xF) * 16;
        const int32_t beneath = int32_t(word & 0xF) * 16;
        if (sp + top + beneath <= frame->StackTop())
            std::rotate(sp, sp + top, sp + top + beneath);
        return sp;
    }
    if (t < 7)
        Error_Fatal("Argument type %d currently unhandled by DoDup swap mode", int32_t(t));
    return sp;
}

uint8_t* DoReturn(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    if (frame->callDepth == 0) {
        frame->pc = frame->codeSize;
        return sp;
    }
    uint8_t value[16];
    int32_t size;
    switch (VM_TypeA(word)) {
    case VM_TYPE_REAL:
    case VM_TYPE_INT64:
    case VM_TYPE_STRING: size = 8; break;
    case VM_TYPE_FLOAT:
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: size = 4; break;
    case VM_TYPE_VARIABLE: size = 16; break;
    case VM_TYPE_SHORT: {
        size = 16;
        const DynValue undefined = DynValue_Undefined();
        std::memcpy(value, &undefined, 16);
        break;
    }
    default: size = 0; break;
    }
    if (VM_TypeA(word) != VM_TYPE_SHORT && size > 0)
        std::memcpy(value, sp, size_t(size));
    uint8_t* past = VM_PopFrame(frame);
    std::memcpy(past - size, value, size_t(size));
    return past - size;
}

uint8_t* DoExit(uint32_t, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    if (frame->callDepth == 0) {
        frame->pc = frame->codeSize;
        return sp;
    }
    return VMStack_PushReal(VM_PopFrame(frame), 0.0);
}

// ---- with

namespace {

uint8_t* PushWord(uint8_t* sp, int64_t word)
{
    sp -= 8;
    VMStack_Write(sp, word);
    return sp;
}

int64_t WordOf(const void* pointer)
{
    return int64_t(reinterpret_cast<intptr_t>(pointer));
}

} // namespace

uint8_t* DoWithBegin(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    if (word & (1u << 23)) {
        // An object value: the block runs once with the object as self; the value's place keeps
        // the saved pair.
        const DynValue target = VMStack_TakeValue(sp);
        if (target.Kind() != KIND_OBJECT) {
            VM_Error(frame, "FOo");
            return sp;
        }
        VMStack_Write(sp, WordOf(frame->other));
        VMStack_Write(sp + 8, WordOf(frame->self));
        frame->other = frame->self;
        frame->self = JS_AsSelf(target.obj);
        return PushWord(sp, 0);
    }
    const int32_t target = VMStack_Read<int32_t>(sp);
    sp += 4;
    if (target == WITH_LOCAL) {
        VM_Error(frame, "Cannot use local in with statement");
        return sp;
    }
    if (target == WITH_GLOBAL) {
        VM_Error(frame, "Cannot use global in with statement");
        return sp;
    }
    CGameInstance* const oldSelf = frame->self;
    CGameInstance* const oldOther = frame->other;
    sp = PushWord(sp, WordOf(oldSelf));
    sp = PushWord(sp, WordOf(oldOther));
    bool runs = false;
    if (target == WITH_SELF || target == WITH_SELF2) {
        runs = oldSelf != nullptr;
        frame->other = oldSelf;
        sp = PushWord(sp, 0);
    } else if (target == WITH_OTHER) {
        runs = oldOther != nullptr;
        if (runs) {
            frame->self = oldOther;
            frame->other = oldSelf;
        }
        sp = PushWord(sp, 0);
    } else if (target == WITH_ALL || (target >= 0 && target < VARIABLE_USER_BASE)) {
        WithIterator it;
        CGameInstance* self = oldSelf;
        CGameInstance* other = oldOther;
        const int32_t n = WithIterator_Begin(&it, &self, &other, target);
        runs = n >= 1;
        if (n >= 3) {
            auto* visit = static_cast<CGameInstance**>(MEM_ALLOC_UNCLEARED(sizeof(CGameInstance*) * size_t(n)));
            std::memcpy(visit, it.collected, sizeof(CGameInstance*) * size_t(n));
            sp = PushWord(sp, WordOf(visit));
            sp = PushWord(sp, n);
            sp = PushWord(sp, -1);
        } else if (n == 2) {
            sp = PushWord(sp, 0);
            sp = PushWord(sp, WordOf(it.collected[1]));
        } else {
            sp = PushWord(sp, 0);
        }
        WithIterator_Destroy(&it);
        if (runs) {
            frame->self = self;
            frame->other = oldSelf;
        }
    } else if (target >= VARIABLE_USER_BASE) {
        CGameInstance* instance = Instance_Find(target);
        runs = instance && instance->Usable();
        if (runs) {
            frame->self = instance;
            frame->other = oldSelf;
        }
        sp = PushWord(sp, 0);
    } else {
        sp = PushWord(sp, 0);
    }
    if (!runs)
        JumpTo(frame, BranchTarget(frame, word));
    return sp;
}

uint8_t* DoWithNext(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    const int64_t state = VMStack_Read<int64_t>(sp);
    if (((word >> 16) & 0xFF) == 0xF0) {
        // Leaving the block: the state goes, the saved pair stays on top.
        if (state == -1) {
            MEM_FREE(reinterpret_cast<void*>(VMStack_Read<intptr_t>(sp + 16)));
            return sp + 24;
        }
        return sp + (state != 0 ? 16 : 8);
    }
    if (state == -1) {
        int64_t cursor = VMStack_Read<int64_t>(sp + 8);
        auto** visit = reinterpret_cast<CGameInstance**>(VMStack_Read<intptr_t>(sp + 16));
        --cursor;
        if (cursor >= 0 && visit[cursor]) {
            VMStack_Write(sp + 8, cursor);
            frame->self = visit[cursor];
            JumpTo(frame, BranchTarget(frame, word));
            return sp;
        }
        MEM_FREE(visit);
        sp += 24;
    } else if (state != 0) {
        frame->self = reinterpret_cast<CGameInstance*>(intptr_t(state));
        JumpTo(frame, BranchTarget(frame, word));
        return sp + 8;
    } else {
        sp += 8;
    }
    frame->other = reinterpret_cast<CGameInstance*>(VMStack_Read<intptr_t>(sp));
    frame->self = reinterpret_cast<CGameInstance*>(VMStack_Read<intptr_t>(sp + 8));
    return sp + 16;
}

// ---- the break family and breakpoints

BreakpointSlot VM_Breakpoints[VM_BREAKPOINT_SLOTS];
bool VM_BreakpointsSuspended = false;
void (*VM_BreakpointPause)(VMExecFrame* frame) = nullptr;

namespace {

constexpr uint64_t kEmptySlot = 0xFFFFFFFFu;
constexpr int32_t kUsableSlots = VM_BREAKPOINT_SLOTS - 1;

uint32_t* SlotWord(const BreakpointSlot& slot)
{
    return reinterpret_cast<uint32_t*>(uintptr_t(slot.address));
}

uint8_t* Breakpoint(uint8_t* sp, VMExecFrame* frame)
{
    // Conditions are the debugger link's: without a link every breakpoint pauses.
    frame->pc -= 4;
    VM_RemoveBreakpoints();
    if (VM_BreakpointPause)
        VM_BreakpointPause(frame);
    if (frame->pc < frame->codeSize) {
        frame->currentOffset = frame->pc;
        uint32_t word;
        std::memcpy(&word, frame->code + frame->pc, 4);
        const uint8_t* operand = frame->code + frame->pc + 4;
        frame->pc += 4 + VM_WordOperandBytes(word);
        VM_CurrentFrame = frame;
        // A word that is still a breakpoint (no slot restored it) is not run again.
        if ((word >> 24) != 0xFF || (word & 0xFFFF) != 0)
            sp = VM_Handlers[VM_Operation(word)](word, sp, operand, frame);
    }
    if (!VM_BreakpointsSuspended)
        VM_InstallBreakpoints();
    return sp;
}

} // namespace

uint8_t* DoBreak(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    const uint32_t sub = word & 0xFFFF;
    if (sub == 0xFFFF) {
        const int32_t index = VMStack_Read<int32_t>(sp);
        if (index < 0)
            VM_Error(frame, "Array index must be positive");
        else if (index >= ARRAY_ROW_STRIDE)
            VM_Error(frame, "Array index must be < %d", ARRAY_ROW_STRIDE);
        return sp;
    }
    if (sub == 0)
        return Breakpoint(sp, frame);
    return sp;
}

void VM_Init()
{
    VM_ClearBreakpoints();
    VM_BreakpointsSuspended = false;
}

void VM_Shutdown() {}

void VM_ClearBreakpoints()
{
    for (BreakpointSlot& slot : VM_Breakpoints)
        slot = BreakpointSlot{0, kEmptySlot, 0, nullptr};
}

void VM_AddBreakpoint(uint32_t* address, int32_t conditionLength, const uint8_t* condition)
{
    const uint64_t at = uint64_t(reinterpret_cast<uintptr_t>(address));
    for (int32_t i = 0; i < kUsableSlots; ++i) {
        if (VM_Breakpoints[i].address == at)
            return;
    }
    for (int32_t i = 0; i < kUsableSlots; ++i) {
        BreakpointSlot& slot = VM_Breakpoints[i];
        if (slot.address != kEmptySlot && slot.address != 0)
            continue;
        slot.address = at;
        slot.conditionLength = conditionLength;
        slot.condition = condition;
        std::memcpy(&slot.savedWord, address, 4);
        return;
    }
}

void VM_RemoveBreakpoint(uint32_t* address)
{
    const uint64_t at = uint64_t(reinterpret_cast<uintptr_t>(address));
    for (int32_t i = 0; i < kUsableSlots; ++i) {
        if (VM_Breakpoints[i].address == at) {
            VM_Breakpoints[i] = BreakpointSlot{0, kEmptySlot, 0, nullptr};
            return;
        }
    }
}

uint32_t VM_BreakpointSavedWord(const void* address, uint32_t word)
{
    const uint64_t at = uint64_t(reinterpret_cast<uintptr_t>(address));
    for (const BreakpointSlot& slot : VM_Breakpoints) {
        if (slot.address == at)
            return slot.savedWord;
    }
    return word;
}

void VM_RemoveBreakpoints()
{
    for (const BreakpointSlot& slot : VM_Breakpoints) {
        if (slot.address != kEmptySlot && slot.address != 0)
            std::memcpy(SlotWord(slot), &slot.savedWord, 4);
    }
}

void VM_InstallBreakpoints()
{
    if (VM_BreakpointsSuspended)
        return;
    for (const BreakpointSlot& slot : VM_Breakpoints) {
        if (slot.address != kEmptySlot && slot.address != 0)
            std::memcpy(SlotWord(slot), &VM_BREAKPOINT_WORD, 4);
    }
}

const VMHandler VM_Handlers[32] = {
    DoPush, DoPushLocal, DoPushGlobal, DoPushBuiltin, DoPushShort, DoPop,         DoDup,          DoConv,
    DoMul,  DoDiv,       DoRem,        DoMod,         DoAdd,       DoSub,         DoAnd,          DoOr,
    DoXor,  DoNeg,       DoNot,        DoShl,         DoShr,       DoSet,         DoBranch,       DoBranchTrue,
    DoBranchFalse, DoCall, DoWithBegin, DoWithNext,   DoReturn,    DoExit,        DoPopNull,      DoPopNull,
};
