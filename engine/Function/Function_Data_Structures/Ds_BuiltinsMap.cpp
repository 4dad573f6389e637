// The map built-ins and the direct entry of ds_map_add. Other threads build maps too, so every
// one runs under DsMutex from its first step to its last.
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_BuiltinsCommon.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_SecureMap.h"
#include "engine/Support/Support_Convert.h"

void ds_map_create(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    CDsMap* map = argc == 1 ? CDsMap::CreateSized(QVGI32(args, 0)) : new CDsMap;
    Ds_SetReal(result, g_DsMapTable.Insert(map));
}

void ds_map_destroy(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    Ds_DestroyOwnerArgument(g_DsMapTable, args, DsMap_DestroyNested);
}

void ds_map_clear(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    Ds_ClearArgument(g_DsMapTable, args);
}

void ds_map_copy(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    Ds_CopyArgument(g_DsMapTable, args);
}

void ds_map_size(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    Ds_SizeArgument(result, g_DsMapTable, args);
}

void ds_map_empty(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    Ds_EmptyArgument(result, g_DsMapTable, args);
}

void ds_map_add(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    Ds_SetReal(result, 0);
    if (CDsMap* map = Ds_Argument(g_DsMapTable, args, 0))
        Ds_SetReal(result, map->Add(args[1], args[2]));
}

void ds_map_set(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    if (CDsMap* map = Ds_Argument(g_DsMapTable, args, 0))
        map->Set(args[1], args[2], nullptr);
}

void ds_map_set_pre(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    result->Assign(args[2]);
    if (CDsMap* map = Ds_Argument(g_DsMapTable, args, 0))
        map->Set(args[1], args[2], nullptr);
}

void ds_map_set_post(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    CDsMap* map = Ds_Argument(g_DsMapTable, args, 0);
    if (!map)
        return;
    // The old value as it was stored, marks included; a new key leaves the result undefined.
    if (const DsMapEntry* entry = map->Find(args[1]))
        result->Assign(entry->value);
    map->Set(args[1], args[2], nullptr);
}

namespace {

// The value of add_list and add_map: a plain real naming an existing structure.
template <typename T>
bool NestedHandle(const DynValue& value, const DsTable<T>& table)
{
    return value.kind == KIND_REAL && table.Exists(Real_ToInt32(value.real));
}

// A nested value that names no structure of its kind: the runtime error, and 0 as the result.
void RefuseNested(DynValue* result, bool isMap)
{
    Error_ShowRuntime(isMap ? "Invalid map index for value" : "Invalid list index for value", false);
    Ds_SetReal(result, 0);
}

void AddNested(DynValue* result, DynValue* args, uint32_t mark)
{
    DsMutexGuard lock;
    CDsMap* map = Ds_Argument(g_DsMapTable, args, 0);
    if (!map)
        return;
    bool isMap = mark == DS_MARK_MAP;
    if (isMap ? !NestedHandle(args[2], g_DsMapTable) : !NestedHandle(args[2], g_DsListTable)) {
        RefuseNested(result, isMap);
        return;
    }
    DynValue marked = args[2];
    marked.kind = mark;
    Ds_SetReal(result, map->Add(args[1], marked));
}

void ReplaceNested(DynValue* result, DynValue* args, uint32_t mark)
{
    DsMutexGuard lock;
    int32_t handle = QVGI32(args, 0);
    CDsMap* map = Ds_Argument(g_DsMapTable, args, 0);
    if (!map)
        return;
    bool isMap = mark == DS_MARK_MAP;
    int32_t nested = QVGI32(args, 2);
    if (isMap && nested == handle) {
        Error_ShowRuntime("Unable to use same map for replace", false);
        Ds_SetReal(result, 0);
        return;
    }
    if (isMap ? !g_DsMapTable.Exists(nested) : !g_DsListTable.Exists(nested)) {
        RefuseNested(result, isMap);
        return;
    }
    DynValue marked;
    marked.Borrow(args[2]);
    marked.kind = (marked.kind & 0x0FFFFFFFu) | mark;
    Ds_SetReal(result, map->Replace(args[1], marked));
}

} // namespace

void ds_map_add_list(DS_BUILTIN_ARGS)
{
    AddNested(result, args, DS_MARK_LIST);
}

void ds_map_add_map(DS_BUILTIN_ARGS)
{
    AddNested(result, args, DS_MARK_MAP);
}

void ds_map_replace(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    if (CDsMap* map = Ds_Argument(g_DsMapTable, args, 0))
        Ds_SetReal(result, map->Replace(args[1], args[2]));
}

void ds_map_replace_list(DS_BUILTIN_ARGS)
{
    ReplaceNested(result, args, DS_MARK_LIST);
}

void ds_map_replace_map(DS_BUILTIN_ARGS)
{
    ReplaceNested(result, args, DS_MARK_MAP);
}

void ds_map_delete(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    if (CDsMap* map = Ds_Argument(g_DsMapTable, args, 0))
        map->Delete(args[1]);
}

void ds_map_exists(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    if (CDsMap* map = Ds_Argument(g_DsMapTable, args, 0))
        Ds_SetReal(result, map->Exists(args[1]) ? 1 : 0);
}

namespace {

void SetKey(DynValue* result, const DsMapEntry* entry)
{
    if (entry)
        Ds_CopyOut(*result, entry->key);
}

} // namespace

void ds_map_find_value(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    CDsMap* map = Ds_Argument(g_DsMapTable, args, 0);
    if (!map)
        return;
    if (const DsMapEntry* entry = map->Find(args[1]))
        Ds_CopyOut(*result, entry->value);
}

void ds_map_find_previous(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    if (CDsMap* map = Ds_Argument(g_DsMapTable, args, 0))
        SetKey(result, map->FindPrevious(args[1]));
}

void ds_map_find_next(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    if (CDsMap* map = Ds_Argument(g_DsMapTable, args, 0))
        SetKey(result, map->FindNext(args[1]));
}

void ds_map_find_first(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    if (CDsMap* map = Ds_Argument(g_DsMapTable, args, 0))
        SetKey(result, map->FindFirst());
}

void ds_map_find_last(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    if (CDsMap* map = Ds_Argument(g_DsMapTable, args, 0))
        SetKey(result, map->FindLast());
}

void ds_map_write(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    Ds_WriteArgument(result, g_DsMapTable, args);
}

void ds_map_read(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    CDsMap* map = Ds_Argument(g_DsMapTable, args, 0);
    if (!map)
        return;
    // A third argument has no effect: maps have no legacy records.
    map->Read(QVGS(args, 1));
}

int32_t DsMap_Add(int32_t handle, const DynValue& key, const DynValue& value)
{
    DsMutexGuard lock;
    CDsMap* map = g_DsMapTable.Get(handle);
    if (!map) {
        Error_Fatal("Data structure with index %d, does not exist", handle);
        return 0;
    }
    return map->Add(key, value);
}

void Ds_RegisterMapBuiltins()
{
    Code_Function_Add("ds_map_create", ds_map_create, 0);
    Code_Function_Add("ds_map_destroy", ds_map_destroy, 1);
    Code_Function_Add("ds_map_clear", ds_map_clear, 1);
    Code_Function_Add("ds_map_copy", ds_map_copy, 2);
    Code_Function_Add("ds_map_size", ds_map_size, 1);
    Code_Function_Add("ds_map_empty", ds_map_empty, 1);
    Code_Function_Add("ds_map_add", ds_map_add, 3);
    Code_Function_Add("ds_map_set", ds_map_set, 3);
    Code_Function_Add("ds_map_set_pre", ds_map_set_pre, 3);
    Code_Function_Add("ds_map_set_post", ds_map_set_post, 3);
    Code_Function_Add("ds_map_add_list", ds_map_add_list, 3);
    Code_Function_Add("ds_map_add_map", ds_map_add_map, 3);
    Code_Function_Add("ds_map_replace", ds_map_replace, 3);
    Code_Function_Add("ds_map_replace_list", ds_map_replace_list, 3);
    Code_Function_Add("ds_map_replace_map", ds_map_replace_map, 3);
    Code_Function_Add("ds_map_delete", ds_map_delete, 2);
    Code_Function_Add("ds_map_exists", ds_map_exists, 2);
    Code_Function_Add("ds_map_find_value", ds_map_find_value, 2);
    Code_Function_Add("ds_map_find_previous", ds_map_find_previous, 2);
    Code_Function_Add("ds_map_find_next", ds_map_find_next, 2);
    Code_Function_Add("ds_map_find_first", ds_map_find_first, 1);
    Code_Function_Add("ds_map_find_last", ds_map_find_last, 1);
    Code_Function_Add("ds_map_write", ds_map_write, 1);
    Code_Function_Add("ds_map_read", ds_map_read, 2);
    Ds_RegisterSecureMapBuiltins();
}
