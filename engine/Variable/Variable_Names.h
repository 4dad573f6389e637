// Variable ids and the tables that turn variable names into ids and ids back into names.
#pragma once

#include <cstdint>

class CScriptObject;

// Variable ids: 0 .. 9999 a built-in variable (its index in the built-in table), 100000 + n the user
// variable in slot n, -1 "not found".
constexpr int32_t VARIABLE_USER_BASE = 100000;
constexpr int32_t VARIABLE_BUILTIN_LIMIT = 10000;

// Scope codes passed with an id or a name.
constexpr int32_t VARIABLE_SCOPE_INSTANCE = -1;
constexpr int32_t VARIABLE_SCOPE_GLOBAL = -5;
constexpr int32_t VARIABLE_SCOPE_ANY = -6;
constexpr int32_t VARIABLE_SCOPE_LOCAL = -7;
constexpr int32_t VARIABLE_SCOPE_OTHER = -9;
constexpr int32_t VARIABLE_SCOPE_OTHER2 = -11;
constexpr int32_t VARIABLE_SCOPE_LOCAL2 = -12;

// Settings the loader takes from the data file's header: version above 14 (names of user ids come
// from the global and instance tables, else from the reference names) and the script-object runtime.
extern bool Code_Variable_VersionAbove14;
extern bool Code_Variable_ScriptObjectsOn;
// The object that holds the global variables; made by the loader.
extern CScriptObject* Variable_GlobalObject;
// Name of the code being run, for lookups of its locals (null when none runs).
extern const char* Variable_RunningCodeName;

void Code_Variable_InitTables(int32_t globalCount, int32_t instanceCount);
int32_t Code_Variable_SetName(const char* name, int32_t scope, int32_t n);
int32_t Code_Variable_AddInstanceName(const char* name);
// Puts a copy of name into the first empty global name, or appends it.
void Code_Variable_AddGlobalName(const char* name);
// The number of global and of instance variable names known (slots 0 .. count - 1 have names).
int32_t Code_Variable_GlobalCount();
int32_t Code_Variable_InstanceCount();

// mode 0 global, 1 instance, 2 local of the running code, 3 all three.
int32_t Variable_Find(const char* name, int32_t mode);
int32_t Variable_FindInstance(const char* name);
int32_t Variable_FindForObject(const CScriptObject* object, const char* name);
int32_t Variable_GetOrAddForObject(const CScriptObject* object, const char* name);
const char* Variable_GetName(const char* codeName, int32_t scope, int32_t id);
const char* Variable_GetUserName(const char* codeName, int32_t scope, int32_t id);

// The local variable names of one code entry, as the loader decoded them from the function chunk.
struct CodeLocals {
    const char* codeName;
    int32_t count;
    const char* const* names;   // count names (null entries allowed)
};
// Replaces the locals table with copies of the records.
void Code_Variable_LoadLocals(const CodeLocals* records, int32_t count);
// The locals table as loaded: its group count, and group n (false outside the table).
int32_t Code_Variable_LocalsCount();
bool Code_Variable_GetLocals(int32_t n, CodeLocals* out);
void Code_Variable_Free();

// Releases every table (process exit and tests); the next load starts from empty tables.
void Code_Variable_Reset();
