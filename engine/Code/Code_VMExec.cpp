// The interpreter's entry point, its two instruction loops, bytecode calls and returns, the value
// stack's growth and the stack-block pool.
#include "engine/Code/Code_VM.h"
#include "engine/Code/Code_VMHandlers.h"
#include "engine/Code/Code_VMStack.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Names.h"

#include <cstddef>
#include <cstring>

VMExecFrame* VM_CurrentFrame = nullptr;
bool VM_TraceCalls = false;
bool VM_DebuggerLinked = false;
const char* const* VM_WatchStrings = nullptr;
int32_t VM_WatchStringCount = 0;

// ---- the stack-block pool

namespace {

constexpr size_t kBlockSize = 0x8000;
constexpr size_t kChunkSize = 0x108010;
constexpr int32_t kBlocksPerChunk = 31;
constexpr int32_t kInitialStack = 16384;
constexpr int32_t kStackGrowth = 16384;
constexpr int32_t kStackMargin = 1024;

struct StackPool {
    uint8_t* freeList = nullptr;   // linked through each free block's first 8 bytes
    uint8_t* chunks = nullptr;     // linked through each chunk's first word
    int32_t inUse = 0;
    int32_t freeCount = 0;
} g_Pool;

void AddChunk()
{
    auto* chunk = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(kChunkSize));
    std::memcpy(chunk, &g_Pool.chunks, sizeof(uint8_t*));
    std::memset(chunk + 8, 0, 8);
    std::memset(chunk + 16, 0x78, kChunkSize - 16);
    g_Pool.chunks = chunk;
    auto first = reinterpret_cast<uintptr_t>(chunk + 0x8010) & ~uintptr_t(kBlockSize - 1);
    for (int32_t i = 0; i < kBlocksPerChunk; ++i) {
        auto* block = reinterpret_cast<uint8_t*>(first + uintptr_t(i) * kBlockSize);
        std::memcpy(block, &g_Pool.freeList, sizeof(uint8_t*));
        g_Pool.freeList = block;
    }
    g_Pool.freeCount += kBlocksPerChunk;
}

} // namespace

uint8_t* VMStackPool_Take()
{
    if (!g_Pool.freeList)
        AddChunk();
    uint8_t* block = g_Pool.freeList;
    std::memcpy(&g_Pool.freeList, block, sizeof(uint8_t*));
    ++g_Pool.inUse;
    --g_Pool.freeCount;
    return block;
}

bool VMStackPool_Owns(const uint8_t* block)
{
    for (uint8_t* chunk = g_Pool.chunks; chunk;) {
        if (block >= chunk && block < chunk + kChunkSize)
            return true;
        std::memcpy(&chunk, chunk, sizeof(uint8_t*));
    }
    return false;
}

void VMStackPool_Give(uint8_t* block)
{
    if (!VMStackPool_Owns(block)) {
        MEM_FREE(block);
        return;
    }
    std::memcpy(block, &g_Pool.freeList, sizeof(uint8_t*));
    g_Pool.freeList = block;
    --g_Pool.inUse;
    ++g_Pool.freeCount;
}

int32_t VMStackPool_InUse()
{
    return g_Pool.inUse;
}

int32_t VMStackPool_FreeCount()
{
    return g_Pool.freeCount;
}

// ---- locals, records and frames

CScriptObject* VM_NewLocalsObject(int32_t slotCount)
{
    CScriptObject* locals = CScriptObject::Create(slotCount, KIND_UNSET, false);
    locals->className = "Locals";
    locals->collectorLink = nullptr;
    return locals;
}

int32_t VM_LocalsSlotCount()
{
    return int32_t(g_DataFile.variables.localCount);
}

void VM_KeepLocals(VMExecFrame* frame)
{
    if (frame)
        frame->localsBorrowed = 1;
}

namespace {

// With script objects on, a run's or call's local slot 0 holds an object value: what VM_ExecCode is
// given, or the arguments object of a function value's call (null when there is none).
void PutSlotZero(CScriptObject* locals, CScriptObject* object)
{
    if (!Code_Variable_ScriptObjectsOn || !locals)
        return;
    DynValue* slot = locals->GetSlot(0);
    slot->Destroy();
    slot->obj = object;
    slot->flags = 5;
    slot->kind = KIND_OBJECT;
    GC_PushOwner(locals);
    GC_RecordOwnedReference(object);
    GC_PopOwner();
}

void DisposeLocals(CScriptObject* locals)
{
    if (!locals)
        return;
    GC_ForgetObject(locals);
    CScriptObject::Dispose(locals, true);
}

// The running code's buffer becomes the frame's dispatch state.
void EnterBuffer(VMExecFrame* frame, VMBuffer* buffer)
{
    frame->buffer = buffer;
    if (!buffer) {
        frame->code = nullptr;
        frame->codeSize = 0;
        frame->handlers = nullptr;
        frame->offsetMap = nullptr;
        return;
    }
    buffer->PrepareDispatch();
    frame->code = buffer->words;
    frame->codeSize = buffer->size;
    frame->handlers = buffer->handlers;
    frame->offsetMap = buffer->offsetMap;
}

void SetCurrentArguments(VMExecFrame* frame)
{
    Script_CurrentArguments = frame->arguments;
    Script_CurrentArgumentCount = frame->argCount;
}

VMCallRecord ReadRecord(const uint8_t* at)
{
    VMCallRecord record;
    std::memcpy(&record, at, sizeof record);
    return record;
}

void FreeTryList(TryRecord* head)
{
    while (head) {
        TryRecord* next = head->next;
        delete head;
        head = next;
    }
}

} // namespace

TryRecord* VM_TryList(const VMExecFrame* frame, int32_t below)
{
    if (!frame || !frame->callRecord || below < 0)
        return nullptr;
    const uint8_t* at = frame->callRecord;
    for (int32_t i = 0; i < below; ++i) {
        const int32_t previous = ReadRecord(at).previousRecord;
        if (previous < 0)
            return nullptr;
        at = frame->StackTop() - previous;
    }
    return ReadRecord(at).exceptionHandler;
}

void VM_SetTryList(VMExecFrame* frame, TryRecord* head)
{
    if (frame && frame->callRecord)
        std::memcpy(frame->callRecord + offsetof(VMCallRecord, exceptionHandler), &head, sizeof head);
}

bool VM_IsInstructionStart(const VMExecFrame* frame, int32_t offset)
{
    if (!frame || !frame->offsetMap || offset < 0 || offset >= frame->codeSize || offset % 4 != 0)
        return false;
    // The map is made zeroed and only instruction starts get their number: an operand word keeps 0,
    // which only the first instruction has.
    return offset == 0 || frame->offsetMap[offset / 4] != 0;
}

uint8_t* VM_EnsureStack(VMExecFrame* frame, uint8_t* sp)
{
    if (sp - frame->stackBlock >= kStackMargin)
        return sp;
    const int32_t newSize = frame->stackSize + kStackGrowth;
    auto* block = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(size_t(newSize)));
    uint8_t* oldTop = frame->StackTop();
    const ptrdiff_t used = oldTop - sp;
    uint8_t* newTop = block + newSize;
    std::memcpy(newTop - used, sp, size_t(used));
    const ptrdiff_t shift = newTop - oldTop;
    frame->callRecord += shift;
    frame->arguments = reinterpret_cast<DynValue*>(reinterpret_cast<uint8_t*>(frame->arguments) + shift);
    VMStackPool_Give(frame->stackBlock);
    frame->stackBlock = block;
    frame->stackSize = newSize;
    SetCurrentArguments(frame);
    return sp + shift;
}

uint8_t* VM_CallScriptCode(CScript* script, int32_t argc, uint8_t* args, VMExecFrame* frame, CScriptObject* locals,
                           CScriptObject* argumentsObject)
{
    if (!script) {
        VM_Error(frame, "call to non-existent script\n");
        return args;
    }
    CCode* code = script->code;
    if (!code || !code->bytecode) {
        // The arguments make way for the result, as every call leaves one value where they were.
        uint8_t* pastArgs = VMStack_ReleaseValues(args, argc);
        return VMStack_PushReal(pastArgs, 0.0);
    }
    if (VM_TraceCalls)
        DebugOutput("script call = %s\n", script->name ? script->name : "");
    // The loop keeps kStackMargin bytes free below the stack pointer before every instruction:
    // the record always fits.
    VMCallRecord record{};
    uint8_t* top = frame->StackTop();
    record.savedPc = frame->pc;
    record.savedKept = frame->kept;
    record.savedArgCount = frame->argCount;
    record.previousRecord = frame->callRecord ? int32_t(top - frame->callRecord) : -1;
    record.self = frame->self;
    record.other = frame->other;
    record.buffer = frame->buffer;
    record.lineTable = frame->lineTable;
    record.sourceText = frame->sourceText;
    record.name = frame->name;
    record.exceptionHandler = nullptr;
    record.localsBorrowed = frame->localsBorrowed;
    record.locals = frame->locals;
    record.argumentsDistance = int32_t(top - reinterpret_cast<uint8_t*>(frame->arguments));
    uint8_t* at = args - sizeof(VMCallRecord);
    std::memcpy(at, &record, sizeof record);

    EnterBuffer(frame, code->bytecode);
    frame->lineTable = code->debugInfo;
    frame->sourceText = code->sourceText;
    frame->name = code->name;
    frame->pc = 0;
    frame->nextInstruction = 0;
    frame->kept = 0;
    frame->callRecord = at;
    frame->arguments = reinterpret_cast<DynValue*>(args);
    frame->argCount = argc;
    SetCurrentArguments(frame);
    if (code->codeFlags & 4) {
        frame->locals = nullptr;
        frame->localsBorrowed = 1;
    } else if (locals) {
        frame->locals = locals;
        frame->localsBorrowed = 1;
        PutSlotZero(locals, argumentsObject);
    } else {
        frame->locals = VM_NewLocalsObject(code->localsCount);
        frame->localsBorrowed = 0;
    }
    ++frame->callDepth;
    return at;
}

uint8_t* VM_PopFrame(VMExecFrame* frame)
{
    --frame->callDepth;
    VMCallRecord record;
    std::memcpy(&record, frame->callRecord, sizeof record);
    FreeTryList(record.exceptionHandler);
    uint8_t* top = frame->StackTop();
    if (!frame->localsBorrowed)
        DisposeLocals(frame->locals);
    uint8_t* calleeArgs = reinterpret_cast<uint8_t*>(frame->arguments);
    uint8_t* pastArgs = VMStack_ReleaseValues(calleeArgs, frame->argCount);

    frame->pc = record.savedPc;
    frame->kept = record.savedKept;
    frame->self = record.self;
    frame->other = record.other;
    EnterBuffer(frame, record.buffer);
    frame->lineTable = record.lineTable;
    frame->sourceText = record.sourceText;
    frame->name = record.name;
    frame->callRecord = record.previousRecord < 0 ? nullptr : top - record.previousRecord;
    frame->locals = record.locals;
    frame->localsBorrowed = record.localsBorrowed;
    frame->arguments = reinterpret_cast<DynValue*>(top - record.argumentsDistance);
    frame->argCount = record.savedArgCount;
    frame->nextInstruction = frame->offsetMap ? frame->offsetMap[frame->pc / 4] : 0;
    SetCurrentArguments(frame);
    return pastArgs;
}

// ---- the loops

namespace {

uint32_t LoadWord(const uint8_t* at)
{
    uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

// The end of a run: the result, the stack block and the locals created for it.
void FinishRun(VMExecFrame* frame, uint8_t* sp, DynValue* result, int32_t savedArgCount, bool disposeLocals)
{
    Script_CurrentArgumentCount = savedArgCount;
    FreeTryList(ReadRecord(frame->callRecord).exceptionHandler);
    // An exception passing through leaves no result: the stack holds what its throw left.
    if (result && !JS_Exception.propagating && sp + sizeof(DynValue) <= frame->callRecord) {
        DynValue value = VMStack_TakeValue(sp);
        result->Destroy();
        VMStack_Adopt(*result, value);
    }
    // The run's own copies of its arguments go with the stack.
    VMStack_ReleaseValues(reinterpret_cast<uint8_t*>(frame->arguments), frame->argCount);
    VMStackPool_Give(frame->stackBlock);
    frame->stackBlock = nullptr;
    if (disposeLocals && !frame->localsBorrowed && frame->locals) {
        DisposeLocals(frame->locals);
        frame->locals = nullptr;
    }
}

// The end of the code: a bytecode call returns real 0 to its caller; an ended run leaves every call.
// Answers false when the run is over.
bool LeaveCode(VMExecFrame* frame, uint8_t*& sp)
{
    if (frame->callDepth < 1)
        return false;
    if (frame->aborted) {
        while (frame->callDepth > 0)
            sp = VM_PopFrame(frame);
        frame->pc = frame->codeSize;
        return false;
    }
    sp = VM_PopFrame(frame);
    sp = VMStack_PushReal(sp, 0.0);
    return true;
}

// After an instruction that left an exception travelling: the run that takes it leaves the calls
// above the handler's level, finds the exception on top of that level's stack and goes on at the
// handler; any other run leaves every call and ends. Answers the stack pointer.
uint8_t* TakeException(VMExecFrame* frame, uint8_t* sp)
{
    if (JS_Exception.resumeFrame != frame) {
        while (frame->callDepth > 0)
            sp = VM_PopFrame(frame);
        frame->pc = frame->codeSize;
        return sp;
    }
    for (int32_t n = JS_Exception.resumeLevels; n > 0 && frame->callDepth > 0; --n)
        VM_PopFrame(frame);
    sp = frame->callRecord - sizeof(DynValue);
    DynValue exception = VMStack_CopyOf(JS_Exception.current);
    VMStack_PutValue(sp, exception);
    JS_Exception.propagating = false;
    frame->pc = JS_Exception.resumeOffset;
    frame->nextInstruction = frame->offsetMap ? frame->offsetMap[frame->pc / 4] : 0;
    return sp;
}

bool SameSource(const char* a, const char* b)
{
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

// The debugger's step check before an instruction: a step stops at the first instruction of
// another line (step into), of another line at the same call depth or shallower (step over), or
// of other source at a shallower depth (step out); a pause request stops at once.
bool StepBreak(const VMExecFrame* frame)
{
    DebugStepState& s = Debug_StepState;
    if (s.mode < 0 && !s.breakRequest)
        return false;
    bool fires = false;
    if (s.mode >= 0 && frame->sourceText) {
        const int32_t line =
            DebugInfo_GetLineNumber(DebugInfo_FindLine(frame->lineTable, frame->currentOffset), frame->sourceText, nullptr);
        int32_t depth = 0;
        for (const VMExecFrame* f = frame; f; f = f->older)
            depth += f->callDepth + 1;
        const bool otherSource = !SameSource(frame->sourceText, s.sourceText);
        if (otherSource || line != s.line) {
            if (s.mode == 0)
                fires = true;
            else if (s.mode == 2)
                fires = otherSource && depth <= s.depth;
            else
                fires = depth <= s.depth;
        }
    }
    if (!fires && !s.breakRequest)
        return false;
    s.breakRequest = false;
    s.mode = -1;
    return true;
}

template <bool kDebugger>
void RunLoop(VMExecFrame* frame, DynValue* result, bool disposeLocals)
{
    uint8_t* sp = frame->callRecord;
    const int32_t savedArgCount = Script_CurrentArgumentCount;
    VM_CurrentFrame = frame;
    do {
        if (!kDebugger && frame->pc < frame->codeSize)
            frame->nextInstruction = frame->offsetMap[frame->pc / 4];
        while (frame->pc < frame->codeSize && !frame->aborted) {
            frame->currentOffset = frame->pc;
            const uint32_t word = LoadWord(frame->code + frame->pc);
            const uint8_t* operand = frame->code + frame->pc + 4;
            if constexpr (kDebugger) {
                if (StepBreak(frame)) {
                    // The break word stands in for this instruction: no operand is skipped.
                    frame->pc += 4;
                    sp = VM_EnsureStack(frame, sp);
                    sp = VM_Handlers[VM_Operation(VM_STEP_BREAK_WORD)](VM_STEP_BREAK_WORD, sp, operand, frame);
                    VM_CurrentFrame = frame;
                    continue;
                }
            }
            frame->pc += 4 + VM_WordOperandBytes(word);
            sp = VM_EnsureStack(frame, sp);
            if constexpr (kDebugger) {
                sp = VM_Handlers[VM_Operation(word)](word, sp, operand, frame);
                VM_CurrentFrame = frame;
            } else {
                VMHandler handler = frame->handlers[frame->nextInstruction++];
                // A breakpoint patched over a pre-decoded instruction.
                if ((word >> 24) == 0xFF)
                    handler = DoBreak;
                sp = handler(word, sp, operand, frame);
            }
            if (JS_Exception.propagating) [[unlikely]]
                sp = TakeException(frame, sp);
        }
    } while (LeaveCode(frame, sp));
    FinishRun(frame, sp, result, savedArgCount, disposeLocals);
}

} // namespace

void VM_RunLoopFast(VMExecFrame* frame, DynValue* result)
{
    RunLoop<false>(frame, result, true);
}

void VM_RunLoop(VMExecFrame* frame, DynValue* result, bool disposeLocals)
{
    RunLoop<true>(frame, result, disposeLocals);
}

void VM_ExecCode(CCode* code, CGameInstance* self, CGameInstance* other, DynValue* result, CScriptObject* locals,
                 int32_t argc, const DynValue* args, CScriptObject* slotZero)
{
    if (!code || !code->bytecode)
        return;
    if (VM_TraceCalls)
        DebugOutput("script = %s\n", code->name ? code->name : "");
    VMExecFrame frame{};
    frame.stackBlock = VMStackPool_Take();
    frame.stackSize = kInitialStack;
    uint8_t* top = frame.StackTop();
    if (argc < 0)
        argc = 0;
    // The copied arguments end 16 bytes below the top; a run with more than the stack holds has none.
    if (int64_t(argc) * 16 > kInitialStack - kStackMargin - 16 - int32_t(sizeof(VMCallRecord)))
        argc = 0;
    auto* argsAt = top - 16 - argc * 16;
    for (int32_t i = 0; i < argc; ++i) {
        DynValue copy;
        copy.InitCopy(args[i]);
        std::memcpy(argsAt + i * 16, &copy, 16);
    }
    DynValue* const savedArguments = Script_CurrentArguments;
    const int32_t savedArgumentCount = Script_CurrentArgumentCount;
    frame.arguments = reinterpret_cast<DynValue*>(argsAt);
    frame.argCount = argc;
    SetCurrentArguments(&frame);
    VMCallRecord bottom{};
    bottom.previousRecord = -1;
    uint8_t* recordAt = argsAt - sizeof(VMCallRecord);
    std::memcpy(recordAt, &bottom, sizeof bottom);
    frame.callRecord = recordAt;
    frame.self = self;
    frame.other = other;
    frame.pc = 0;
    frame.name = code->name;
    frame.lineTable = code->debugInfo;
    frame.sourceText = code->sourceText;

    frame.older = VM_CurrentFrame;
    if (frame.older)
        frame.older->newer = &frame;
    VM_CurrentFrame = &frame;
    EnterBuffer(&frame, code->bytecode);

    if (!locals) {
        frame.locals = VM_NewLocalsObject(VM_LocalsSlotCount());
        frame.localsBorrowed = 0;
    } else {
        frame.locals = locals;
        frame.localsBorrowed = 1;
    }
    PutSlotZero(frame.locals, slotZero);

    if (VM_DebuggerLinked)
        VM_RunLoop(&frame, result, false);
    else
        VM_RunLoopFast(&frame, result);

    VM_CurrentFrame = frame.older;
    if (frame.older)
        frame.older->newer = nullptr;
    Script_CurrentArguments = savedArguments;
    Script_CurrentArgumentCount = savedArgumentCount;
    Code_ResetTempStrings();
    if (!frame.localsBorrowed && frame.locals)
        DisposeLocals(frame.locals);
}

void Code_ExecuteBytecode(CGameInstance* self, CGameInstance* other, CCode* code, DynValue* result,
                          CScriptObject* slotZero)
{
    VM_ExecCode(code, self, other, result, nullptr, 0, nullptr, slotZero);
}
