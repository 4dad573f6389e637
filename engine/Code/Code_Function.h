// The built-in function registry: every module registers its built-ins by name at start-up;
// compiled code calls them by the index their name resolves to.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>
#include <initializer_list>

class CGameInstance;

// The body writes its answer into result, which the caller has made undefined. The arguments are
// borrowed from the caller: the body must not free them.
typedef void (*BuiltinFunction)(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc,
                                DynValue* args);

struct BuiltinEntry {
    char name[64];          // at most 63 characters
    BuiltinFunction function;
    int32_t argCount;       // -1: any number
    int32_t reserved;       // -1 at registration
};

// Index ranges shared by every name lookup.
constexpr int32_t CODE_SCRIPT_BASE = 100000;        // + script index
constexpr int32_t CODE_SCRIPT_EXECUTE = 499999;     // "script_execute" in interpreted mode
constexpr int32_t CODE_EXTENSION_BASE = 500000;     // + extension function index

// The entry of the built-in being called (it starts with the name); the typed argument getters
// name it in their errors. Set around each call by the caller.
extern const BuiltinEntry* Code_CurrentBuiltinName;
// Game code is compiled ahead of time (true in this program); the interpreter is then not used.
extern bool Code_CompiledMode;

void Code_Function_Add(const char* name, BuiltinFunction function, int32_t argCount);
// Registers each entry in order.
struct BuiltinTableEntry {
    const char* name;
    BuiltinFunction function;
    int32_t argCount;
};
void Code_Function_AddTable(std::initializer_list<BuiltinTableEntry> entries);
void Code_Function_Replace(const char* name, BuiltinFunction function);
bool Code_Function_Find(const char* name, int32_t* index);
void Code_Function_GetInfo(int32_t n, const char** name, BuiltinFunction* function, int32_t* argCount);
// The registered built-ins, in registration order (index = position).
struct BuiltinTable {
    BuiltinEntry* entries;
    int32_t count;
    int32_t capacity;
};
extern BuiltinTable g_Builtins;

// The entry of index n, or null outside the table. Inline: every call from compiled code asks.
inline const BuiltinEntry* Code_Function_Entry(int32_t n)
{
    return uint32_t(n) < uint32_t(g_Builtins.count) ? &g_Builtins.entries[n] : nullptr;
}
int32_t Code_Function_Count();
void Code_Function_Clear();

// Name lookups of the script table and the extension functions, answering an index or -1.
// Those modules install them when they start; until then no name is a script or an extension.
typedef int32_t (*CodeNameLookup)(const char* name);
void Code_Function_SetScriptLookup(CodeNameLookup lookup);
void Code_Function_SetExtensionLookup(CodeNameLookup lookup);
