// The built-in variable table: engine-provided names that game code reads and writes like
// variables, each a getter and an optional setter. An entry's index is its variable id.
#pragma once

#include <cstdint>

struct DynValue;
class CGameInstance;

// arrayIndex is the element index (i * 32000 + j) or 0x80000000 when the access carries none.
// A getter always answers 1 and writes a complete value; a setter answers whether it took the value.
typedef int32_t (*BuiltinGetter)(CGameInstance* self, int32_t arrayIndex, DynValue* destination);
typedef int32_t (*BuiltinSetter)(CGameInstance* self, int32_t arrayIndex, DynValue* value);

struct BuiltinVariable {
    char* name;             // private copy
    BuiltinGetter getter;
    BuiltinSetter setter;   // null: read-only
    bool settable;
};

constexpr int32_t kBuiltinVariableMax = 500;

extern BuiltinVariable Variable_BuiltIns[kBuiltinVariableMax];
extern int32_t Variable_BuiltInCount;
// Built-ins below this index are instance variables, the rest global.
extern int32_t Variable_FirstGlobalBuiltIn;

// Engine start: a fresh name map and table, then the instance built-ins, then the global ones.
void Variable_InitNameMap();
// name must outlive the table (the map keys on it); registration order fixes the indexes.
void Variable_BuiltIn_Add(const char* name, BuiltinGetter getter, BuiltinSetter setter);
int32_t Variable_BuiltIn_Find(const char* name);
const char* Variable_BuiltIn_GetName(int32_t index);
void Variable_BuiltIn_Free();

// The two registrars, in their own files, and the parts they register from other files (the
// room's variables, the physics variables of instances), each at its place in the order.
void Variable_BuiltIn_RegisterInstance();
void Variable_BuiltIn_RegisterGlobal();
void Variable_BuiltIn_RegisterRoomRequests();
void Variable_BuiltIn_RegisterRoomState();
void Variable_BuiltIn_RegisterPhysics();

// The loader hands over the game file's path once: working_directory is its folder.
void Variable_WorkingDirectory(const char* gameFilePath);
