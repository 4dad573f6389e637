// The link between the compiled game code and the engine: the record the game hands the loader,
// the compiled-function table by code index, and the load steps that resolve the names it uses.
#pragma once

#include "engine/Code/Code_CallStack.h"

#include <cstdint>

struct DynValue;
class CGameInstance;

// Every compiled game function: scripts, object events and room creation code. The callee only
// reads the arguments; the caller owns them. Returns result.
typedef DynValue* (*CompiledFunction)(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t argc,
                                      DynValue** args);

// A variable name the compiled code uses. Declared variables come first with id = their position;
// the rest carry -1 and are resolved at load.
struct VariableRef {
    const char* name;
    int32_t id;
};

// A built-in or extension function the compiled code calls by registry index, filled at load.
struct FunctionRef {
    const char* name;
    int32_t index;
};

// Entry i is the compiled body of the data file's code index i. A null function marks an entry the
// game does not implement yet.
struct CodeTableEntry {
    const char* name;
    CompiledFunction function;
};

struct CodeLinkRecord {
    const uint8_t* dataFile;            // "FORM" of the embedded data file, or null
    uint32_t dataSize;
    uint32_t declaredVariableCount;     // used as the global variable count
    uint32_t instanceVariableCount;     // the same number, used as the instance variable count
    uint32_t codeCount;
    VariableRef** variableRefs;         // null-terminated
    FunctionRef** functionRefs;         // null-terminated
    CodeTableEntry* codeTable;          // codeCount entries, then one null entry
    ScriptFrame** callStackHead;
};

// Takes the record for the rest of the run (null forgets it). Hands the call-stack head on.
void Code_Link_Set(CodeLinkRecord* record);
CodeLinkRecord* Code_Link_Record();
// Number of compiled functions (0 without a record).
int32_t Code_Link_Count();
// A code index is -1 (no code) or names a compiled function.
bool Code_Link_IndexValid(int32_t codeIndex);
// Entry of a code index, null for -1 and for indices outside the table.
const CodeTableEntry* Code_Link_Entry(int32_t codeIndex);
// Refuses a code index outside the table with a fatal error naming its owner.
void Code_Link_CheckIndex(int32_t codeIndex, const char* owner);
// Runs a compiled entry. An entry without a function does nothing but log its name, once.
DynValue* Code_Link_CallMissing(const CodeTableEntry* entry, DynValue* result);
inline DynValue* Code_Link_Call(const CodeTableEntry* entry, CGameInstance* self, CGameInstance* other,
                                DynValue* result, int32_t argc, DynValue** args)
{
    if (!entry)
        return result;
    if (entry->function)
        return entry->function(self, other, result, argc, args);
    return Code_Link_CallMissing(entry, result);
}

// The compiled game lays its code table out in the data file's code order once the first pass has
// read the file's records, before any code index is bound. The game installs the step; false (after
// its error) stops the load. Without one the table stays as the record gave it.
typedef bool (*CodeLinkLayout)();
void Code_Link_SetLayout(CodeLinkLayout layout);
bool Code_Link_LayOut();

// Load steps. Before the chunks are read: size the variable name tables and name the declared
// variables. After every chunk: give every variable reference its id and every function reference
// its registry index; a function reference that names no built-in or extension function ends
// start-up with an error naming it.
void Code_Link_NameVariables();
void Code_Link_ResolveNames();
