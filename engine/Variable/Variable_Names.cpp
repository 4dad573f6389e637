// Variable ids and names: the global and instance name arrays, the instance name map, the names of
// the compiled code's references and the locals table.
#include "engine/Variable/Variable_Names.h"

#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/Support_HashMap.h"
#include "engine/Variable/Variable_BuiltIn.h"

#include <cstdio>
#include <cstring>

bool Code_Variable_VersionAbove14 = true;
bool Code_Variable_ScriptObjectsOn = false;
CScriptObject* Variable_GlobalObject = nullptr;
const char* Variable_RunningCodeName = nullptr;

namespace {

constexpr int32_t kGrowthStep = 8;

struct NameArray {
    int32_t capacity;
    int32_t count;
    int32_t growth;
    char** items;
};

struct LocalsRecord {
    char* codeName;
    int32_t count;
    char** names;
};

typedef CHashMap<const char*, int32_t> NameMap;

NameArray g_GlobalNames = {0, 0, kGrowthStep, nullptr};
NameArray g_InstanceNames = {0, 0, kGrowthStep, nullptr};
NameMap* g_NameMap = nullptr;
int32_t g_RefCount = 0;
int32_t g_RefCapacity = 0;
char** g_RefNames = nullptr;
int32_t g_LocalsCount = 0;
LocalsRecord* g_Locals = nullptr;

bool Same(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

void FreeArray(NameArray& array)
{
    for (int32_t i = 0; i < array.capacity; ++i) {
        if (array.items[i])
            MEM_FREE(array.items[i]);
    }
    if (array.items)
        MEM_FREE(array.items);
    array.items = nullptr;
    array.capacity = 0;
    array.count = 0;
}

void SizeArray(NameArray& array, int32_t capacity)
{
    FreeArray(array);
    if (capacity < 0)
        capacity = 0;
    array.capacity = capacity;
    array.growth = kGrowthStep;
    if (capacity > 0)
        array.items = static_cast<char**>(MEM_ALLOC(sizeof(char*) * size_t(capacity)));
}

// The map owns its key copies: they go with it.
void FreeNameMap()
{
    if (!g_NameMap)
        return;
    const NameMap::Entry* entries = g_NameMap->Entries();
    for (int32_t i = 0; i < g_NameMap->Capacity(); ++i) {
        if (int32_t(entries[i].hash) > 0)
            MEM_FREE(const_cast<char*>(entries[i].key));
    }
    delete g_NameMap;
    g_NameMap = nullptr;
}

NameMap& Map()
{
    if (!g_NameMap)
        g_NameMap = new NameMap(128);
    return *g_NameMap;
}

void MapInsert(const char* name, int32_t slot)
{
    NameMap& map = Map();
    NameMap::Entry* existing = map.FindEntry(name);
    if (existing) {
        existing->value = slot;
        return;
    }
    map.Insert(String_Duplicate(name), slot);
}

int32_t MapFind(const char* name)
{
    if (!g_NameMap || !name)
        return -1;
    return g_NameMap->Find(name);
}

void SetItem(NameArray& array, int32_t n, const char* name)
{
    if (array.items[n])
        MEM_FREE(array.items[n]);
    array.items[n] = String_Duplicate(name);
    if (array.count < n + 1)
        array.count = n + 1;
}

// The first empty item among the first count, else a new one at the end.
int32_t AddToArray(NameArray& array, const char* name)
{
    for (int32_t i = 0; i < array.count; ++i) {
        if (!array.items[i]) {
            array.items[i] = String_Duplicate(name);
            return i;
        }
    }
    if (array.count == array.capacity) {
        int32_t capacity = array.capacity + array.growth;
        MEM_GROW(array.items, sizeof(char*) * size_t(capacity));
        array.capacity = capacity;
    }
    array.items[array.count] = String_Duplicate(name);
    return array.count++;
}

int32_t FindInArray(const NameArray& array, const char* name)
{
    for (int32_t i = 0; i < array.count && i < array.capacity; ++i) {
        if (Same(array.items[i], name))
            return i;
    }
    return -1;
}

const LocalsRecord* FindLocals(const char* codeName)
{
    for (int32_t i = 0; i < g_LocalsCount; ++i) {
        if (Same(g_Locals[i].codeName, codeName))
            return &g_Locals[i];
    }
    return nullptr;
}

void FreeLocals()
{
    for (int32_t i = 0; i < g_LocalsCount; ++i) {
        for (int32_t j = 0; j < g_Locals[i].count; ++j) {
            if (g_Locals[i].names[j])
                MEM_FREE(g_Locals[i].names[j]);
        }
        if (g_Locals[i].names)
            MEM_FREE(g_Locals[i].names);
        if (g_Locals[i].codeName)
            MEM_FREE(g_Locals[i].codeName);
    }
    if (g_Locals)
        MEM_FREE(g_Locals);
    g_Locals = nullptr;
    g_LocalsCount = 0;
}

bool UsesGlobalNames(const CScriptObject* object)
{
    return object == Variable_GlobalObject && !Code_Variable_ScriptObjectsOn;
}

} // namespace

void Code_Variable_InitTables(int32_t globalCount, int32_t instanceCount)
{
    SizeArray(g_GlobalNames, globalCount);
    SizeArray(g_InstanceNames, instanceCount);
    FreeNameMap();
    g_NameMap = new NameMap(128);
}

int32_t Code_Variable_SetName(const char* name, int32_t scope, int32_t n)
{
    switch (scope) {
    case VARIABLE_SCOPE_INSTANCE:
        if (n >= 0 && n < g_InstanceNames.capacity)
            SetItem(g_InstanceNames, n, name);
        if (name)
            MapInsert(name, n);
        return VARIABLE_USER_BASE + n;
    case VARIABLE_SCOPE_GLOBAL:
        // The tables were sized by the loader; a slot beyond them is not stored.
        if (n >= 0 && n < g_GlobalNames.capacity)
            SetItem(g_GlobalNames, n, name);
        return VARIABLE_USER_BASE + n;
    case VARIABLE_SCOPE_ANY: {
        int32_t position = FindInArray(g_GlobalNames, name);
        if (position >= 0)
            return VARIABLE_USER_BASE + position;
        int32_t slot = MapFind(name);
        if (slot >= 0)
            return VARIABLE_USER_BASE + slot;
        return Variable_BuiltIn_Find(name);
    }
    default:
        return VARIABLE_USER_BASE + n;
    }
}

int32_t Code_Variable_AddInstanceName(const char* name)
{
    int32_t builtin = Variable_BuiltIn_Find(name);
    if (builtin >= 0)
        return builtin;
    for (int32_t i = 0; i < g_RefCount; ++i) {
        if (Same(g_RefNames[i], name))
            return VARIABLE_USER_BASE + i;
    }
    if (g_RefCount == g_RefCapacity) {
        g_RefCapacity = g_RefCapacity ? g_RefCapacity * 2 : 64;
        MEM_GROW(g_RefNames, sizeof(char*) * size_t(g_RefCapacity));
    }
    g_RefNames[g_RefCount++] = String_Duplicate(name);
    return VARIABLE_USER_BASE + g_RefCount - 1;
}

void Code_Variable_AddGlobalName(const char* name)
{
    AddToArray(g_GlobalNames, name);
}

int32_t Code_Variable_GlobalCount()
{
    return g_GlobalNames.count;
}

int32_t Code_Variable_InstanceCount()
{
    return g_InstanceNames.count;
}

int32_t Variable_Find(const char* name, int32_t mode)
{
    int32_t builtin = Variable_BuiltIn_Find(name);
    if (builtin >= 0)
        return builtin;
    if (mode == 1 || mode == 3) {
        int32_t slot = MapFind(name);
        if (slot >= 0)
            return VARIABLE_USER_BASE + slot;
    }
    if (mode == 0 || mode == 3) {
        int32_t position = FindInArray(g_GlobalNames, name);
        if (position >= 0)
            return VARIABLE_USER_BASE + position;
    }
    if ((mode == 2 || mode == 3) && Variable_RunningCodeName) {
        if (const LocalsRecord* locals = FindLocals(Variable_RunningCodeName)) {
            for (int32_t j = 0; j < locals->count; ++j) {
                if (Same(locals->names[j], name))
                    return VARIABLE_USER_BASE + j;
            }
        }
    }
    return -1;
}

int32_t Variable_FindInstance(const char* name)
{
    return MapFind(name);
}

int32_t Variable_FindForObject(const CScriptObject* object, const char* name)
{
    if (UsesGlobalNames(object))
        return FindInArray(g_GlobalNames, name);
    return MapFind(name);
}

int32_t Variable_GetOrAddForObject(const CScriptObject* object, const char* name)
{
    if (UsesGlobalNames(object)) {
        int32_t position = FindInArray(g_GlobalNames, name);
        return position >= 0 ? position : AddToArray(g_GlobalNames, name);
    }
    int32_t slot = MapFind(name);
    if (slot >= 0)
        return slot;
    slot = AddToArray(g_InstanceNames, name);
    MapInsert(name, slot);
    return slot;
}

const char* Variable_GetName(const char* codeName, int32_t scope, int32_t id)
{
    if (id < VARIABLE_USER_BASE)
        return Variable_BuiltIn_GetName(id);
    return Variable_GetUserName(codeName, scope, id);
}

const char* Variable_GetUserName(const char* codeName, int32_t scope, int32_t id)
{
    const char* unknown = "<unknown variable>";
    int32_t n = id - VARIABLE_USER_BASE;
    if (!Code_Variable_VersionAbove14)
        return (n >= 0 && n < g_RefCount) ? g_RefNames[n] : unknown;
    if (n < 0)
        return unknown;

    if (scope == VARIABLE_SCOPE_LOCAL || scope == VARIABLE_SCOPE_LOCAL2) {
        const LocalsRecord* locals = FindLocals(codeName);
        if (!locals && Code_Variable_ScriptObjectsOn) {
            if (CScript* script = Script_FindSharingCode(codeName)) {
                char sharedName[4096];
                std::snprintf(sharedName, sizeof sharedName, "qxs_Script_%s", script->name ? script->name : "");
                locals = FindLocals(sharedName);
            }
        }
        if (!locals || n >= locals->count)
            return unknown;
        return locals->names[n];
    }
    if (scope == VARIABLE_SCOPE_GLOBAL)
        return n < g_GlobalNames.count ? g_GlobalNames.items[n] : unknown;
    if (scope == VARIABLE_SCOPE_INSTANCE || scope == VARIABLE_SCOPE_OTHER || scope == VARIABLE_SCOPE_OTHER2 ||
        scope > VARIABLE_USER_BASE) {
        if (n < g_InstanceNames.count)
            return g_InstanceNames.items[n];
        if (g_NameMap) {
            const NameMap::Entry* entries = g_NameMap->Entries();
            for (int32_t i = g_NameMap->Capacity() - 1; i >= 0; --i) {
                if (int32_t(entries[i].hash) > 0 && entries[i].value == n)
                    return entries[i].key;
            }
        }
        return unknown;
    }
    return unknown;
}

int32_t Code_Variable_LocalsCount()
{
    return g_LocalsCount;
}

bool Code_Variable_GetLocals(int32_t n, CodeLocals* out)
{
    if (n < 0 || n >= g_LocalsCount)
        return false;
    *out = CodeLocals{g_Locals[n].codeName, g_Locals[n].count, g_Locals[n].names};
    return true;
}

void Code_Variable_LoadLocals(const CodeLocals* records, int32_t count)
{
    FreeLocals();
    if (!records || count <= 0)
        return;
    g_Locals = static_cast<LocalsRecord*>(MEM_ALLOC(sizeof(LocalsRecord) * size_t(count)));
    g_LocalsCount = count;
    for (int32_t i = 0; i < count; ++i) {
        LocalsRecord& record = g_Locals[i];
        record.codeName = String_Duplicate(records[i].codeName);
        record.count = records[i].count > 0 ? records[i].count : 0;
        if (record.count == 0)
            continue;
        record.names = static_cast<char**>(MEM_ALLOC(sizeof(char*) * size_t(record.count)));
        for (int32_t j = 0; j < record.count; ++j)
            record.names[j] = String_Duplicate(records[i].names[j]);
    }
}

void Code_Variable_Free()
{
}

void Code_Variable_Reset()
{
    FreeArray(g_GlobalNames);
    FreeArray(g_InstanceNames);
    SizeArray(g_GlobalNames, kGrowthStep);
    SizeArray(g_InstanceNames, kGrowthStep);
    FreeNameMap();
    for (int32_t i = 0; i < g_RefCount; ++i)
        MEM_FREE(g_RefNames[i]);
    if (g_RefNames)
        MEM_FREE(g_RefNames);
    g_RefNames = nullptr;
    g_RefCount = 0;
    g_RefCapacity = 0;
    FreeLocals();
    Variable_RunningCodeName = nullptr;
}
