// The built-in variable table and its name map.
#include "engine/Variable/Variable_BuiltIn.h"

#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Message.h"
#include "engine/Support/Support_HashMap.h"
#include "engine/Variable/Variable_Access.h"

#include <cstring>

BuiltinVariable Variable_BuiltIns[kBuiltinVariableMax];
int32_t Variable_BuiltInCount = 0;
int32_t Variable_FirstGlobalBuiltIn = 0;

namespace {

CHashMap<const char*, int32_t>* g_NameMap = nullptr;

void ClearTable()
{
    for (BuiltinVariable& entry : Variable_BuiltIns) {
        if (entry.name)
            MEM_FREE(entry.name);
    }
    std::memset(Variable_BuiltIns, 0, sizeof Variable_BuiltIns);
    Variable_BuiltInCount = 0;
}

void NewNameMap()
{
    delete g_NameMap;
    g_NameMap = new CHashMap<const char*, int32_t>(128);
}

} // namespace

void Variable_InitNameMap()
{
    NewNameMap();
    ClearTable();
    Variable_BuiltIn_RegisterInstance();
    Variable_BuiltIn_RegisterGlobal();
}

void Variable_BuiltIn_Add(const char* name, BuiltinGetter getter, BuiltinSetter setter)
{
    if (Variable_BuiltInCount == kBuiltinVariableMax) {
        Runner_ShowMessage("INTERNAL ERROR: Adding too many variables");
        return;
    }
    if (!g_NameMap)
        NewNameMap();
    BuiltinVariable& entry = Variable_BuiltIns[Variable_BuiltInCount];
    if (entry.name)
        MEM_FREE(entry.name);
    entry.name = String_Duplicate(name);
    entry.getter = getter;
    entry.setter = setter;
    entry.settable = setter != nullptr;
    g_NameMap->Insert(name, Variable_BuiltInCount);
    ++Variable_BuiltInCount;
}

int32_t Variable_BuiltIn_Find(const char* name)
{
    if (!g_NameMap || !name)
        return -1;
    return g_NameMap->Find(name);
}

const char* Variable_BuiltIn_GetName(int32_t index)
{
    if (index < 0 || index >= Variable_BuiltInCount)
        return "<unknown built-in variable>";
    return Variable_BuiltIns[index].name;
}

void Variable_BuiltIn_Free()
{
    ClearTable();
    Variable_FreeGlobalFlags();
    delete g_NameMap;
    g_NameMap = nullptr;
}
