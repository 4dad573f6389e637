// Code objects: one per piece of game code the engine runs (event handler, script body, room or
// instance creation code), binding a code index to its compiled function.
#pragma once

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Value.h"
#include "engine/Debug/Debug_Profiler.h"

#include <cstdint>

struct CodeTableEntry;
struct VMBuffer;
class CGameInstance;
class CScriptObject;

enum CodeKind : int32_t {
    CODE_KIND_NORMAL = 1,
    CODE_KIND_SECOND = 2,     // made with the second-kind flag; runs as kind 1
    CODE_KIND_CONSTANT = 3,   // holds a constant value
};

class CCode {
public:
    CCode() = default;
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    void Init(int32_t codeIndex, bool secondKind);

    int32_t kind = CODE_KIND_NORMAL;
    int32_t lineWord = 1;
    char* sourceText = nullptr;
    void* interpreterState = nullptr;          // the interpreter's, when bytecode runs
    DynValue constant = DynValue_Undefined();  // kind 3
    VMBuffer* bytecode = nullptr;              // bytecode data files only
    VMBuffer* debugInfo = nullptr;
    char* secondaryName = nullptr;
    const char* name = nullptr;
    int32_t codeIndex = -1;
    const CodeTableEntry* compiledEntry = nullptr;
    int32_t unlinked = 1;                      // 0 while in the code list
    int32_t localsCount = 0;
    int32_t argumentsCount = 0;
    uint32_t codeFlags : 13 = 0;
    uint32_t argumentsTop : 3 = 0;
    CCode* next = nullptr;                     // the code list, newest first
    CCode* previous = nullptr;
};

// Adds an entry for a code index to the code table and answers its position. Null entry for -1.
int32_t Code_AddCode(int32_t codeIndex, bool secondKind);
// The entry at a position, null outside 0 .. count - 1.
CCode* Code_GetCode(int32_t position);
int32_t Code_TableCount();
// The newest code object of the code list and the list's length.
CCode* Code_ListHead();
int32_t Code_ListCount();

// Runs a code object's bytecode (Code_VMExec.cpp).
void Code_ExecuteBytecode(CGameInstance* self, CGameInstance* other, CCode* code, DynValue* result,
                          CScriptObject* slotZero);

// Runs a code object with (self, other); kind 3 copies its constant into result. Answers true.
inline bool Code_Execute(CGameInstance* self, CGameInstance* other, CCode* code, DynValue* result,
                         CScriptObject* slotZero)
{
    g_ErrorOccurred = false;
    if (!code)
        return true;
    if (code->kind == CODE_KIND_CONSTANT) {
        result->Assign(code->constant);
        return true;
    }
    ProfileScope profile(PROFILE_CODE, code->codeIndex);
    if (code->compiledEntry)
        Code_Link_Call(code->compiledEntry, self, other, result, 0, nullptr);
    else if (code->bytecode)
        Code_ExecuteBytecode(self, other, code, result, slotZero);
    return true;
}
bool Code_ExecuteEvent(CGameInstance* self, CGameInstance* other, CCode* code, DynValue* result,
                       CScriptObject* slotZero);

// Shut-down hook: nothing to do.
void Code_Main_Free();
// Deletes the code table's objects and empties the table (end of a game, tests).
void Code_ClearTable();
