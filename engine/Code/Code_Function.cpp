// The built-in function registry: registration by name, lookup by name and index.
#include "engine/Code/Code_Function.h"

#include "engine/Platform/Platform_MemoryManager.h"

#include <cstring>

const BuiltinEntry* Code_CurrentBuiltinName = nullptr;
bool Code_CompiledMode = true;

BuiltinTable g_Builtins;

namespace {
CodeNameLookup g_ScriptLookup = nullptr;
CodeNameLookup g_ExtensionLookup = nullptr;

constexpr int32_t kGrowth = 500;

} // namespace

void Code_Function_Add(const char* name, BuiltinFunction function, int32_t argCount)
{
    if (g_Builtins.count == g_Builtins.capacity) {
        g_Builtins.capacity += kGrowth;
        MEM_GROW(g_Builtins.entries, size_t(g_Builtins.capacity) * sizeof(BuiltinEntry));
    }
    BuiltinEntry& entry = g_Builtins.entries[g_Builtins.count++];
    memset(entry.name, 0, sizeof entry.name);
    strncpy(entry.name, name, sizeof entry.name - 1);
    entry.function = function;
    entry.argCount = argCount;
    entry.reserved = -1;
}

void Code_Function_AddTable(std::initializer_list<BuiltinTableEntry> entries)
{
    for (const BuiltinTableEntry& e : entries)
        Code_Function_Add(e.name, e.function, e.argCount);
}

void Code_Function_Replace(const char* name, BuiltinFunction function)
{
    for (int32_t n = 0; n < g_Builtins.count; ++n) {
        if (strcmp(g_Builtins.entries[n].name, name) == 0) {
            g_Builtins.entries[n].function = function;
            return;
        }
    }
}

bool Code_Function_Find(const char* name, int32_t* index)
{
    *index = -1;
    if (!name || !*name)
        return false;
    // Scripts first: a game script may hide a built-in of the same name.
    int32_t found = g_ScriptLookup ? g_ScriptLookup(name) : -1;
    if (found >= 0) {
        *index = CODE_SCRIPT_BASE + found;
        return true;
    }
    found = g_ExtensionLookup ? g_ExtensionLookup(name) : -1;
    if (found >= 0) {
        *index = CODE_EXTENSION_BASE + found;
        return true;
    }
    if (!Code_CompiledMode && strcmp(name, "script_execute") == 0) {
        *index = CODE_SCRIPT_EXECUTE;
        return true;
    }
    for (int32_t n = 0; n < g_Builtins.count; ++n) {
        if (strcmp(g_Builtins.entries[n].name, name) == 0) {
            *index = n;
            return true;
        }
    }
    return false;
}

void Code_Function_GetInfo(int32_t n, const char** name, BuiltinFunction* function, int32_t* argCount)
{
    if (n < 0 || n >= g_Builtins.count)
        return;
    *name = g_Builtins.entries[n].name;
    *function = g_Builtins.entries[n].function;
    *argCount = g_Builtins.entries[n].argCount;
}

int32_t Code_Function_Count()
{
    return g_Builtins.count;
}

void Code_Function_Clear()
{
    MEM_FREE(g_Builtins.entries);
    g_Builtins = {};
}

void Code_Function_SetScriptLookup(CodeNameLookup lookup)
{
    g_ScriptLookup = lookup;
}

void Code_Function_SetExtensionLookup(CodeNameLookup lookup)
{
    g_ExtensionLookup = lookup;
}
