// The link between the compiled game code and the engine.
#include "engine/Code/Code_Link.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

namespace {

CodeLinkRecord* g_Record = nullptr;
// One mark per code index: whether its missing function was reported.
bool* g_MissingReported = nullptr;
int32_t g_GlobalCount = 0;
int32_t g_InstanceCount = 0;
CodeLinkLayout g_Layout = nullptr;

} // namespace

void Code_Link_SetLayout(CodeLinkLayout layout)
{
    g_Layout = layout;
}

bool Code_Link_LayOut()
{
    return g_Layout ? g_Layout() : true;
}

void Code_Link_Set(CodeLinkRecord* record)
{
    if (g_MissingReported)
        MEM_FREE(g_MissingReported);
    g_MissingReported = nullptr;
    g_Record = record;
    if (!record) {
        g_GlobalCount = 0;
        g_InstanceCount = 0;
    }
    Code_SetScriptFrameHead(record ? record->callStackHead : nullptr);
    if (Code_Link_Count() > 0)
        g_MissingReported = static_cast<bool*>(MEM_ALLOC(size_t(Code_Link_Count())));
}

CodeLinkRecord* Code_Link_Record()
{
    return g_Record;
}

int32_t Code_Link_Count()
{
    if (!g_Record || !g_Record->codeTable)
        return 0;
    return g_Record->codeCount > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(g_Record->codeCount);
}

bool Code_Link_IndexValid(int32_t codeIndex)
{
    return codeIndex == -1 || (codeIndex >= 0 && codeIndex < Code_Link_Count());
}

const CodeTableEntry* Code_Link_Entry(int32_t codeIndex)
{
    if (codeIndex < 0 || codeIndex >= Code_Link_Count())
        return nullptr;
    return &g_Record->codeTable[codeIndex];
}

void Code_Link_CheckIndex(int32_t codeIndex, const char* owner)
{
    if (!Code_Link_IndexValid(codeIndex))
        Error_Fatal("Code index %d of %s is outside the compiled code (%d functions)", codeIndex,
                    owner ? owner : "<undefined>", Code_Link_Count());
}

DynValue* Code_Link_CallMissing(const CodeTableEntry* entry, DynValue* result)
{
    // Game code not written yet: say so once, so that progress is visible, and carry on.
    ptrdiff_t index = g_Record ? entry - g_Record->codeTable : -1;
    if (index >= 0 && index < Code_Link_Count()) {
        if (g_MissingReported[index])
            return result;
        g_MissingReported[index] = true;
    }
    DebugOutput("No compiled function for %s\n", entry->name ? entry->name : "<undefined>");
    return result;
}

void Code_Link_NameVariables()
{
    if (!g_Record)
        return;
    if (g_Record->declaredVariableCount > 0 && g_Record->declaredVariableCount <= uint32_t(INT32_MAX) &&
        !Variable_GlobalObject)
        g_GlobalCount = int32_t(g_Record->declaredVariableCount);
    if (g_Record->instanceVariableCount > 0 && g_Record->instanceVariableCount <= uint32_t(INT32_MAX))
        g_InstanceCount = int32_t(g_Record->instanceVariableCount);
    Code_Variable_InitTables(g_GlobalCount, g_InstanceCount);

    VariableRef** refs = g_Record->variableRefs;
    if (!refs)
        return;
    // The counts come from the game; the list's end marker bounds them.
    for (int32_t i = 0; i < g_InstanceCount && refs[i]; ++i)
        Code_Variable_SetName(refs[i]->name, VARIABLE_SCOPE_INSTANCE, i);
    for (int32_t i = 0; i < g_GlobalCount && refs[i]; ++i)
        Code_Variable_AddGlobalName(refs[i]->name);
    for (int32_t i = 0; refs[i]; ++i) {
        if (refs[i]->id == -1)
            refs[i]->id = Variable_BuiltIn_Find(refs[i]->name);
    }
}

void Code_Link_ResolveNames()
{
    if (!g_Record)
        return;
    if (VariableRef** refs = g_Record->variableRefs) {
        for (int32_t i = 0; refs[i]; ++i)
            refs[i]->id = Code_Variable_AddInstanceName(refs[i]->name);
    }
    // Compiled code calls these by index without a check: an index that names no built-in or
    // extension function (a script, script_execute, nothing) must not reach it.
    if (FunctionRef** refs = g_Record->functionRefs) {
        for (int32_t i = 0; refs[i]; ++i) {
            const char* name = refs[i]->name ? refs[i]->name : "";
            Code_Function_Find(name, &refs[i]->index);
            int32_t index = refs[i]->index;
            if (index < 0)
                Error_Fatal("Function %s called by the compiled code is not a built-in or extension function", name);
            else if (index >= Code_Function_Count() && index < CODE_EXTENSION_BASE)
                Error_Fatal("Function %s called by the compiled code resolves to %d, not a built-in or extension function",
                            name, index);
        }
    }
}
