// The script table: loading from the SCPT records, binding to compiled functions, running by index.
#include "engine/Script/Script_Main.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Value.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Stream.h"
#include "engine/Variable/Variable_Names.h"

#include <cstdio>
#include <cstring>

DynValue* Script_CurrentArguments = nullptr;
int32_t Script_CurrentArgumentCount = 0;

namespace {

// Source streams of scripts are scrambled with this key.
constexpr int32_t kSourceKey = 0x5C3A;

CScript** g_Scripts = nullptr;
char** g_Names = nullptr;
int32_t g_Count = 0;

void FreeTable()
{
    for (int32_t i = 0; i < g_Count; ++i) {
        delete g_Scripts[i];
        if (g_Names[i])
            MEM_FREE(g_Names[i]);
    }
    if (g_Scripts)
        MEM_FREE(g_Scripts);
    if (g_Names)
        MEM_FREE(g_Names);
    g_Scripts = nullptr;
    g_Names = nullptr;
    g_Count = 0;
}

// The extension initialisation and finalisation calls run a script of the name when there is one.
int32_t RunScriptByName(const char* name)
{
    int32_t index = Script_FindByName(name);
    if (index < 0)
        return -1;
    DynValue result = DynValue_Real(0);
    bool ran = Script_Perform(index, nullptr, nullptr, 0, &result, nullptr);
    result.Destroy();
    if (!ran) {
        Error_Show(Error_GetLast(), false);
        return 0;
    }
    return 1;
}

// The script step of game preparation, with the data file's global initialisation code.
bool PrepareStep()
{
    return Script_Prepare(g_DataFile.glob.codes, g_DataFile.glob.count);
}

void InstallLookups()
{
    Code_Function_SetScriptLookup(Script_FindByName);
    Extension_SetScriptRunner(RunScriptByName);
    Runner_SetModuleStep(kRunnerStep_ScriptPrepare, PrepareStep);
}

} // namespace

CScript::~CScript()
{
    if (sourceStream)
        sourceStream->Delete();
    delete code;
    if (text)
        MEM_FREE(text);
}

bool CScript::LoadFromChunk(const DataFileScript& entry)
{
    name = entry.name;
    if (sourceStream)
        sourceStream->Delete();
    sourceStream = nullptr;
    delete code;
    code = nullptr;
    if (text)
        MEM_FREE(text);
    text = nullptr;
    extra = 0;
    codeIndex = entry.code;
    return true;
}

bool CScript::Prepare()
{
    if (!Code_CompiledMode) {
        Error_SetLast("The data file carries no code");  // this runner runs no bytecode
        return false;
    }
    if (!Code_Link_IndexValid(codeIndex)) {
        // The code table would be read outside its end.
        char reason[128];
        std::snprintf(reason, sizeof reason, "Code index %d is outside the compiled code (%d functions)", codeIndex,
                      Code_Link_Count());
        Error_SetLast(reason);
        return false;
    }
    compiledEntry = Code_Link_Entry(codeIndex);
    return true;
}

char* CScript::GetText() const
{
    if (text)
        return String_Duplicate(text);
    if (!sourceStream) {
        char* empty = static_cast<char*>(MEM_ALLOC(1));
        return empty;
    }
    CStream plain;
    sourceStream->SetPosition(0);
    plain.CopyFrom(sourceStream, sourceStream->GetSize(), false);
    plain.Descramble(kSourceKey, 0, plain.GetSize());
    plain.SetPosition(0);
    char* source = plain.ReadString();
    if (!source) {
        source = static_cast<char*>(MEM_ALLOC(1));
    }
    return source;
}

void Script_Init()
{
    if (!g_Scripts)
        return;
    DebugOutput("Script_Init called with Script_Main_number %d\n", g_Count);
    FreeTable();
}

int32_t Script_Load(const DataFileScript* entries, uint32_t count)
{
    InstallLookups();
    if (!entries || count > uint32_t(INT32_MAX) / sizeof(CScript*))
        count = 0;
    int32_t newCount = int32_t(count);
    if (newCount > g_Count) {
        MEM_GROW(g_Scripts, sizeof(CScript*) * size_t(newCount));
        MEM_GROW(g_Names, sizeof(char*) * size_t(newCount));
        g_Count = newCount;
    }
    for (int32_t i = 0; i < newCount; ++i) {
        if (!entries[i].present)
            continue;
        delete g_Scripts[i];
        CScript* script = new CScript;
        script->LoadFromChunk(entries[i]);
        g_Scripts[i] = script;
        if (g_Names[i])
            MEM_FREE(g_Names[i]);
        g_Names[i] = String_Duplicate(entries[i].name);
    }
    return 1;
}

bool Script_Prepare(const int32_t* globalInitCodes, uint32_t globalInitCount)
{
    for (int32_t i = 0; i < g_Count; ++i) {
        CScript* script = g_Scripts[i];
        if (!script || script->Prepare())
            continue;
        const char* name = script->name ? script->name : "";
        const char* reason = Error_GetLast();
        size_t size = (std::strlen(name) + std::strlen(reason)) * 2 + 68;
        char* message = static_cast<char*>(MEM_ALLOC(size));
        std::snprintf(message, size, "COMPILATION ERROR in Script: %s\n%s", name, reason);
        Error_ShowRuntime(message, true);
        MEM_FREE(message);
        return false;
    }

    // Global initialisation code runs on the global object, as self and other.
    CGameInstance* global = reinterpret_cast<CGameInstance*>(Variable_GlobalObject);
    for (uint32_t i = 0; globalInitCodes && i < globalInitCount; ++i) {
        Code_Link_CheckIndex(globalInitCodes[i], "the global initialisation code");
        CCode code;
        code.Init(globalInitCodes[i], false);
        DynValue result = DynValue_Undefined();
        Code_ExecuteEvent(global, global, &code, &result, nullptr);
        result.Destroy();
    }
    return true;
}

bool Script_Perform(int32_t index, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* result,
                    ScriptArguments* arguments)
{
    CScript* script = Script_GetScript(index);
    if (!script)
        return false;
    if (script->code)
        return true;  // compiled code objects and empty bytecode run nothing here

    // The count never runs past the values the record holds.
    int32_t available = arguments && arguments->values ? arguments->count : 0;
    int32_t count = argc < 0 ? 0 : (argc > available ? available : argc);
    DynValue* values = count > 0 ? arguments->values : nullptr;

    DynValue* savedArguments = Script_CurrentArguments;
    int32_t savedCount = Script_CurrentArgumentCount;
    Script_CurrentArguments = arguments ? arguments->values : nullptr;
    Script_CurrentArgumentCount = count;

    DynValue* stackPointers[16];
    DynValue** pointers = count <= 16 ? stackPointers
                                      : static_cast<DynValue**>(MEM_ALLOC(sizeof(DynValue*) * size_t(count)));
    for (int32_t i = 0; i < count; ++i)
        pointers[i] = &values[i];

    // The arguments are freed and the caller's state restored however the script is left.
    struct Restore {
        DynValue* values;
        int32_t count;
        DynValue** pointers;
        DynValue** stackPointers;
        DynValue* savedArguments;
        int32_t savedCount;
        ~Restore()
        {
            for (int32_t i = 0; i < count; ++i) {
                values[i].Destroy();
                values[i] = DynValue_Undefined();
            }
            if (pointers != stackPointers)
                MEM_FREE(pointers);
            Script_CurrentArguments = savedArguments;
            Script_CurrentArgumentCount = savedCount;
        }
    } restore{values, count, pointers, stackPointers, savedArguments, savedCount};

    Code_Link_Call(script->compiledEntry, self, other, result, count, pointers);
    return true;
}

int32_t Script_Count()
{
    return g_Count;
}

CScript* Script_GetScript(int32_t index)
{
    if (index < 0 || index >= g_Count)
        return nullptr;
    return g_Scripts[index];
}

bool Script_Exists(int32_t index)
{
    return Script_GetScript(index) != nullptr;
}

const char* Script_GetName(int32_t index)
{
    CScript* script = Script_GetScript(index);
    if (!script || !script->name)
        return "<undefined>";
    return script->name;
}

int32_t Script_FindByName(const char* name)
{
    if (!name)
        return -1;
    for (int32_t i = g_Count - 1; i >= 0; --i) {
        if (g_Scripts[i] && g_Names[i] && std::strcmp(g_Names[i], name) == 0)
            return i;
    }
    return -1;
}

CScript* Script_FindSharingCode(const char* name)
{
    int32_t index = Script_FindByName(name);
    if (index < 0)
        return nullptr;
    const CCode* named = g_Scripts[index]->code;
    // Only bytecode scripts share code; compiled ones have no code object.
    if (!named || !named->bytecode)
        return nullptr;
    for (int32_t i = g_Count - 1; i >= 0; --i) {
        if (g_Scripts[i] && g_Scripts[i]->code && g_Scripts[i]->code->bytecode == named->bytecode)
            return g_Scripts[i];
    }
    return nullptr;
}

void Script_Free()
{
    DebugOutput("Script_Free called\n");
    FreeTable();
}

void Script_Shutdown()
{
    Script_Free();
}
