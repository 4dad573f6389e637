// Scripts: the data file's named units of game code, bound to their compiled functions by code index.
#pragma once

#include <cstdint>

struct DynValue;
struct CodeTableEntry;
struct DataFileScript;
class CCode;
class CStream;
class CGameInstance;

class CScript {
public:
    CScript() = default;
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    bool LoadFromChunk(const DataFileScript& entry);
    bool Prepare();
    // New text (MEM_FREE it): the source text when the script carries one, else empty.
    char* GetText() const;

    CStream* sourceStream = nullptr;
    CCode* code = nullptr;                        // bytecode data files only
    const CodeTableEntry* compiledEntry = nullptr;
    int32_t codeIndex = -1;
    char* text = nullptr;                         // source text of data files that carry text only
    const char* name = nullptr;
    int32_t extra = 0;
};

// Arguments as script_execute builds them.
struct ScriptArguments {
    int32_t count;
    DynValue* values;
};

// The arguments of the running call (argument0 .. argument15, argument_count read them).
extern DynValue* Script_CurrentArguments;
extern int32_t Script_CurrentArgumentCount;

void Script_Init();
// The SCPT reader: one script per present record the loader decoded; from then on script names are
// known to the built-in name lookup and to the extension initialisation calls. Answers 1.
int32_t Script_Load(const DataFileScript* entries, uint32_t count);
// Binds every script to its compiled function, then runs the global initialisation code (GLOB).
// A script that cannot be bound stops preparation with a fatal report naming it.
bool Script_Prepare(const int32_t* globalInitCodes, uint32_t globalInitCount);
// Runs script index with the arguments, which are freed (left undefined) afterwards.
bool Script_Perform(int32_t index, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* result,
                    ScriptArguments* arguments);

int32_t Script_Count();
CScript* Script_GetScript(int32_t index);
bool Script_Exists(int32_t index);
const char* Script_GetName(int32_t index);
int32_t Script_FindByName(const char* name);
CScript* Script_FindSharingCode(const char* name);
void Script_Free();
void Script_Shutdown();
