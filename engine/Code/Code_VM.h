// The bytecode interpreter: instruction encoding, the value stack, the execution frame and call
// record, the entry point and the two instruction loops. It runs what the remote debugger sends
// and any code object that carries bytecode instead of a compiled function.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CCode;
class CGameInstance;
class CScriptObject;
class CScript;
struct VMExecFrame;

// Item types of the instruction word's type nibbles.
enum VMType : uint32_t {
    VM_TYPE_REAL = 0,
    VM_TYPE_FLOAT = 1,
    VM_TYPE_INT32 = 2,
    VM_TYPE_INT64 = 3,
    VM_TYPE_BOOL = 4,
    VM_TYPE_VARIABLE = 5,
    VM_TYPE_STRING = 6,
    VM_TYPE_WATCH_STRING = 7,
    VM_TYPE_UNDEFINED = 9,
    VM_TYPE_SHORT = 15,
};

// Operation numbers (bits 24-28 of the word).
enum VMOperation : uint32_t {
    VM_OP_PUSH = 0x00,
    VM_OP_PUSH_LOCAL = 0x01,
    VM_OP_PUSH_GLOBAL = 0x02,
    VM_OP_PUSH_BUILTIN = 0x03,
    VM_OP_PUSH_SHORT = 0x04,
    VM_OP_POP = 0x05,
    VM_OP_DUP = 0x06,
    VM_OP_CONV = 0x07,
    VM_OP_MUL = 0x08,
    VM_OP_DIV = 0x09,
    VM_OP_REM = 0x0A,
    VM_OP_MOD = 0x0B,
    VM_OP_ADD = 0x0C,
    VM_OP_SUB = 0x0D,
    VM_OP_AND = 0x0E,
    VM_OP_OR = 0x0F,
    VM_OP_XOR = 0x10,
    VM_OP_NEG = 0x11,
    VM_OP_NOT = 0x12,
    VM_OP_SHL = 0x13,
    VM_OP_SHR = 0x14,
    VM_OP_CMP = 0x15,
    VM_OP_BRANCH = 0x16,
    VM_OP_BRANCH_TRUE = 0x17,
    VM_OP_BRANCH_FALSE = 0x18,
    VM_OP_CALL = 0x19,
    VM_OP_WITH_BEGIN = 0x1A,
    VM_OP_WITH_NEXT = 0x1B,
    VM_OP_RETURN = 0x1C,
    VM_OP_EXIT = 0x1D,
    VM_OP_POP_NULL = 0x1E,
    VM_OP_BREAK = 0x1F,
};

constexpr uint32_t VM_OPERAND_FLAG = 1u << 30;
// The breakpoint word, and the word the step check dispatches in place of an instruction.
constexpr uint32_t VM_BREAKPOINT_WORD = 0xFFFF0000u;
constexpr uint32_t VM_STEP_BREAK_WORD = 0xFF0F0000u;

inline uint32_t VM_Operation(uint32_t word) { return (word >> 24) & 0x1F; }
inline uint32_t VM_TypeA(uint32_t word) { return (word >> 16) & 0xF; }
inline uint32_t VM_TypeB(uint32_t word) { return (word >> 20) & 0xF; }
// The signed word offset of a branch, WithBegin and WithNext (bits 0-22).
inline int32_t VM_BranchOffset(uint32_t word) { return int32_t(word << 9) >> 9; }
// Bytes of the operand that follows a word with the operand flag.
int32_t VM_WordOperandBytes(uint32_t word);
// Bytes a value of the type takes on the value stack (0 for the types that push nothing).
int32_t VM_ItemSize(uint32_t type);

// Every handler: (word, stack pointer, operand, frame) -> new stack pointer. The stack grows down.
typedef uint8_t* (*VMHandler)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);

// One block of 32-bit words: the bytecode of a code entry, or a line table of (code offset,
// source position) pairs.
struct VMBuffer {
    VMBuffer() = default;
    virtual ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    int32_t size = 0;                 // bytes
    int32_t localsCount = 0;
    int32_t argumentWord = 0;
    uint8_t* words = nullptr;
    VMHandler* handlers = nullptr;    // one per instruction, after PrepareDispatch
    int32_t* offsetMap = nullptr;     // word offset -> instruction number, after PrepareDispatch
    bool ownsWords = false;           // words outside the loaded data file are freed with the buffer

    void PrepareDispatch();
};

// Operand bytes of a type nibble as the chunk reader walks code (types above 6 give 0).
int32_t VM_OperandSize(int32_t type);

// What loaded bytecode may refer to. Defaults (VM_CurrentLimits) come from the live tables.
struct VMCodeLimits {
    int32_t stringCount;       // String operands
    int32_t watchStringCount;  // WatchString operands (debugger code; 0 for data-file code)
    int32_t builtinVariables;  // built-in variable ids and PushBuiltin numbers
    int32_t userVariables;     // user variable slots (global and instance names)
    int32_t localVariables;    // local slots of PushLocal and the local scope
    int32_t functions;         // built-in function indices of Call
    int32_t scripts;           // script indices of Call
    int32_t extensions;        // extension function indices of Call
};
VMCodeLimits VM_CurrentLimits();
// Checks every instruction, operand, jump target and variable reference of a block against the
// block and the limits. False with a reason in why (may be null) for code that must not run.
bool VM_VerifyCode(const uint8_t* code, int32_t size, const VMCodeLimits& limits, char* why, int32_t whySize);
// The check with its refusal reported as a load error naming the code.
bool VM_CheckLoadedCode(const char* name, const uint8_t* words, int32_t size, const VMCodeLimits& limits);
// Gives a code object its bytecode once the code is verified; the words are copied. False (and the
// code object left without bytecode) for code that fails the check.
bool VM_SetBytecode(CCode* code, const uint8_t* words, int32_t size, int32_t localsCount, const VMCodeLimits& limits);

// Line information of errors and the debugger.
const int32_t* DebugInfo_FindLine(const VMBuffer* lineTable, int32_t codeOffset);
const char* DebugInfo_GetSourceLine(const int32_t* pair, const char* source);
// name (may be null) receives a malloc'ed copy of a line directive's name.
int32_t DebugInfo_GetLineNumber(const int32_t* pair, const char* source, char** name);

// A try block's entry in the try list of one level of a frame (the run itself, or one bytecode call
// inside it): the byte offsets of its catch and finally blocks in that level's code, -1 for none.
// The list is anchored in the level's call record and deleted with it.
struct TryRecord {
    TryRecord* next;
    int32_t catchOffset;
    int32_t finallyOffset;
};

// A call's record on the value stack.
struct VMCallRecord {
    int32_t savedPc;
    int32_t savedKept;
    int32_t savedArgCount;
    int32_t previousRecord;     // distance from the stack's top end; -1 for none
    CGameInstance* self;
    CGameInstance* other;
    VMBuffer* buffer;           // null in the bottom record and for callees entered from native code
    VMBuffer* lineTable;
    const char* sourceText;
    const char* name;
    TryRecord* exceptionHandler; // the level's try list, newest first
    int32_t localsBorrowed;
    CScriptObject* locals;
    int32_t argumentsDistance;  // the caller's argument array, from the stack's top end
};

struct VMExecFrame {
    VMExecFrame* newer;
    VMExecFrame* older;
    uint8_t* stackBlock;
    int32_t localsBorrowed;
    CScriptObject* locals;
    CGameInstance* self;
    CGameInstance* other;
    DynValue* arguments;
    int32_t argCount;
    const uint8_t* code;
    uint8_t* callRecord;
    VMBuffer* buffer;
    int32_t kept;
    const char* name;
    VMBuffer* lineTable;
    const char* sourceText;
    int32_t stackSize;
    int32_t pc;
    int32_t nextInstruction;
    int32_t callDepth;
    int32_t codeSize;
    int32_t currentOffset;
    VMHandler* handlers;
    int32_t* offsetMap;
    bool aborted;               // an error ended the run: every call is left at the end

    uint8_t* StackTop() const { return stackBlock + stackSize; }
};

// The newest running frame (null when no bytecode runs).
extern VMExecFrame* VM_CurrentFrame;
// Set while a debugger link exists: runs take the debugger-aware loop.
extern bool VM_DebuggerLinked;
// Set by the -trace option: scripts and calls are named on the debug console.
extern bool VM_TraceCalls;
// The texts of the watch or condition code being evaluated (WatchString operands).
extern const char* const* VM_WatchStrings;
extern int32_t VM_WatchStringCount;

// Runs a code object's bytecode. result (may be null) receives the value left on the stack; the
// arguments are copied; slotZero goes into local slot 0 when script objects are on.
void VM_ExecCode(CCode* code, CGameInstance* self, CGameInstance* other, DynValue* result, CScriptObject* locals,
                 int32_t argc, const DynValue* args, CScriptObject* slotZero);
void VM_RunLoopFast(VMExecFrame* frame, DynValue* result);
void VM_RunLoop(VMExecFrame* frame, DynValue* result, bool disposeLocals);
// Restores the caller of the current bytecode call; answers the new stack top.
uint8_t* VM_PopFrame(VMExecFrame* frame);
// The try list of a frame's current level, or of the level `below` calls under it (null when the
// frame has no such level or the level has no try record); the current level's list is replaced by
// VM_SetTryList, which does not delete the old one.
TryRecord* VM_TryList(const VMExecFrame* frame, int32_t below);
void VM_SetTryList(VMExecFrame* frame, TryRecord* head);
// Whether a byte offset is the start of an instruction of the frame's current code.
bool VM_IsInstructionStart(const VMExecFrame* frame, int32_t offset);
// Enters a script's bytecode with the arguments lying on the stack at args.
uint8_t* VM_CallScriptCode(CScript* script, int32_t argc, uint8_t* args, VMExecFrame* frame, CScriptObject* locals,
                           CScriptObject* argumentsObject);
// Makes room below the stack pointer when fewer than 1024 bytes are left; answers the moved sp.
uint8_t* VM_EnsureStack(VMExecFrame* frame, uint8_t* sp);
// The object that holds one call's local variables, and the slot count runs give it.
CScriptObject* VM_NewLocalsObject(int32_t slotCount);
int32_t VM_LocalsSlotCount();
// A closure refers to the frame's current locals object: the frame no longer disposes of it.
void VM_KeepLocals(VMExecFrame* frame);

// The handler table by operation number, and the specialised handlers of pre-decoding.
extern const VMHandler VM_Handlers[32];
uint8_t* PopLocalFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* ConvIntToVarFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* VM_CallBuiltinFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* VM_CallScriptFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);

// The stack-block pool: 32 KB blocks carved from 1 MB chunks.
uint8_t* VMStackPool_Take();
void VMStackPool_Give(uint8_t* block);
bool VMStackPool_Owns(const uint8_t* block);
int32_t VMStackPool_InUse();
int32_t VMStackPool_FreeCount();

// Breakpoints: slots of patched instruction words.
struct BreakpointSlot {
    uint32_t savedWord;
    uint64_t address;
    int32_t conditionLength;
    const uint8_t* condition;
};
constexpr int32_t VM_BREAKPOINT_SLOTS = 256;
extern BreakpointSlot VM_Breakpoints[VM_BREAKPOINT_SLOTS];
// Keeps breakpoints from being written into code while set.
extern bool VM_BreakpointsSuspended;
// Called when a breakpoint pauses the game (the debugger link services itself there); null: no pause.
extern void (*VM_BreakpointPause)(VMExecFrame* frame);

void VM_Init();
void VM_Shutdown();
void VM_ClearBreakpoints();
void VM_AddBreakpoint(uint32_t* address, int32_t conditionLength, const uint8_t* condition);
void VM_RemoveBreakpoint(uint32_t* address);
void VM_RemoveBreakpoints();
void VM_InstallBreakpoints();
// The word a breakpoint at this address covers (word when no slot holds the address).
uint32_t VM_BreakpointSavedWord(const void* address, uint32_t word);
