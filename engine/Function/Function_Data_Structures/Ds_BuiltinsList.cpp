// The list built-ins.
#include "engine/Function/Function_Data_Structures/Ds_BuiltinsCommon.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Support/Support_Console.h"

void ds_list_create(DS_BUILTIN_ARGS)
{
    Ds_SetReal(result, g_DsListTable.Insert(new CDsList));
}

void ds_list_destroy(DS_BUILTIN_ARGS)
{
    Ds_DestroyOwnerArgument(g_DsListTable, args, DsList_DestroyNested);
}

void ds_list_clear(DS_BUILTIN_ARGS)
{
    Ds_ClearArgument(g_DsListTable, args);
}

void ds_list_copy(DS_BUILTIN_ARGS)
{
    Ds_CopyArgument(g_DsListTable, args);
}

void ds_list_size(DS_BUILTIN_ARGS)
{
    Ds_SetReal(result, 0);
    Ds_SizeArgument(result, g_DsListTable, args);
}

void ds_list_empty(DS_BUILTIN_ARGS)
{
    Ds_EmptyArgument(result, g_DsListTable, args);
}

namespace {

// The full path: any count of values, any handle. Kept apart so that the fast path of one plain
// value needs no saved registers.
[[gnu::noinline]] void AddValues(int32_t argc, const DynValue* args)
{
    if (argc < 2) {
        Ds_ReportMissing();
        return;
    }
    Ds_AddEachArgument<CDsList, &CDsList::Add>(g_DsListTable, argc, args);
}

} // namespace

void ds_list_add(DS_BUILTIN_ARGS)
{
    // One number into a list of numbers with room is the usual call.
    if (argc == 2)
        if (CDsList* list = Ds_QuickArgument(g_DsListTable, args[0]); list && list->AddQuick(args[1]))
            return;
    AddValues(argc, args);
}

void ds_list_insert(DS_BUILTIN_ARGS)
{
    if (CDsList* list = Ds_Argument(g_DsListTable, args, 0))
        list->Insert(QVGI32(args, 1), args[2]);
}

void ds_list_replace(DS_BUILTIN_ARGS)
{
    if (CDsList* list = Ds_Argument(g_DsListTable, args, 0))
        list->Replace(QVGI32(args, 1), args[2]);
}

void ds_list_delete(DS_BUILTIN_ARGS)
{
    if (CDsList* list = Ds_Argument(g_DsListTable, args, 0))
        list->Delete(QVGI32(args, 1));
}

void ds_list_find_index(DS_BUILTIN_ARGS)
{
    if (CDsList* list = Ds_Argument(g_DsListTable, args, 0))
        Ds_SetReal(result, list->FindIndex(args[1]));
}

void ds_list_find_value(DS_BUILTIN_ARGS)
{
    CDsList* list = Ds_Argument(g_DsListTable, args, 0);
    if (!list)
        return;
    if (const DynValue* item = list->GetItem(QVGI32(args, 1)))
        Ds_CopyOut(*result, *item);
}

namespace {

void MarkItem(DynValue* result, DynValue* args, uint32_t mark)
{
    Ds_SetReal(result, -1);
    CDsList* list = Ds_Argument(g_DsListTable, args, 0);
    if (!list)
        return;
    if (const DynValue* item = list->Mark(QVGI32(args, 1), mark))
        Ds_CopyOut(*result, *item);
}

} // namespace

void ds_list_mark_as_list(DS_BUILTIN_ARGS)
{
    MarkItem(result, args, DS_MARK_LIST);
}

void ds_list_mark_as_map(DS_BUILTIN_ARGS)
{
    MarkItem(result, args, DS_MARK_MAP);
}

void ds_list_sort(DS_BUILTIN_ARGS)
{
    if (CDsList* list = Ds_Argument(g_DsListTable, args, 0))
        list->Sort(QVGB(args, 1));
}

void ds_list_shuffle(DS_BUILTIN_ARGS)
{
    if (CDsList* list = Ds_Argument(g_DsListTable, args, 0))
        list->Shuffle();
}

void ds_list_write(DS_BUILTIN_ARGS)
{
    Ds_WriteArgument(result, g_DsListTable, args);
}

void ds_list_read(DS_BUILTIN_ARGS)
{
    Ds_ReadArgument(g_DsListTable, argc, args);
}

void ds_list_set(DS_BUILTIN_ARGS)
{
    int32_t handle = QVGI32(args, 0);
    CDsList* list = Ds_Argument(g_DsListTable, args, 0);
    if (!list)
        return;
    int32_t position = QVGI32(args, 1);
    if (position < 0) {
        DebugOutput("LIST %d index is negative (%d)\n", handle, position);
        return;
    }
    list->Set(position, args[2], nullptr);
}

void ds_list_set_pre(DS_BUILTIN_ARGS)
{
    CDsList* list = Ds_Argument(g_DsListTable, args, 0);
    if (!list)
        return;
    // A negative position is the list's own fatal error.
    int32_t position = QVGI32(args, 1);
    list->Set(position, args[2], nullptr);
    if (position >= 0)
        Ds_SetCopy(result, list->GetItem(position));
}

void ds_list_set_post(DS_BUILTIN_ARGS)
{
    if (CDsList* list = Ds_Argument(g_DsListTable, args, 0))
        list->Set(QVGI32(args, 1), args[2], result);
}

void Ds_RegisterListBuiltins()
{
    Code_Function_Add("ds_list_create", ds_list_create, 0);
    Code_Function_Add("ds_list_destroy", ds_list_destroy, 1);
    Code_Function_Add("ds_list_clear", ds_list_clear, 1);
    Code_Function_Add("ds_list_copy", ds_list_copy, 2);
    Code_Function_Add("ds_list_size", ds_list_size, 1);
    Code_Function_Add("ds_list_empty", ds_list_empty, 1);
    Code_Function_Add("ds_list_add", ds_list_add, -1);
    Code_Function_Add("ds_list_insert", ds_list_insert, 3);
    Code_Function_Add("ds_list_replace", ds_list_replace, 3);
    Code_Function_Add("ds_list_delete", ds_list_delete, 2);
    Code_Function_Add("ds_list_find_index", ds_list_find_index, 2);
    Code_Function_Add("ds_list_find_value", ds_list_find_value, 2);
    Code_Function_Add("ds_list_mark_as_list", ds_list_mark_as_list, 2);
    Code_Function_Add("ds_list_mark_as_map", ds_list_mark_as_map, 2);
    Code_Function_Add("ds_list_sort", ds_list_sort, 2);
    Code_Function_Add("ds_list_shuffle", ds_list_shuffle, 1);
    Code_Function_Add("ds_list_write", ds_list_write, 1);
    Code_Function_Add("ds_list_read", ds_list_read, 2);
    Code_Function_Add("ds_list_set", ds_list_set, 3);
    Code_Function_Add("ds_list_set_pre", ds_list_set_pre, 3);
    Code_Function_Add("ds_list_set_post", ds_list_set_post, 3);
}
