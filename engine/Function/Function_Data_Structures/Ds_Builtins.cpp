// Registration of the data-structure built-ins and the two that do not belong to one kind.
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"

#include "engine/Code/Code_Constant.h"
#include "engine/Function/Function_Data_Structures/Ds_BuiltinsCommon.h"
#include "engine/Support/Support_Colour.h"

namespace {

void ds_set_precision(DS_BUILTIN_ARGS)
{
    DS_SetPrecision(QVGR(args, 0));
}

void ds_exists(DS_BUILTIN_ARGS)
{
    DsMutexGuard lock;
    int32_t handle = QVGI32(args, 0);
    bool exists = false;
    switch (QVGI32(args, 1)) {
    case DS_TYPE_MAP:
        exists = g_DsMapTable.Exists(handle);
        break;
    case DS_TYPE_LIST:
        exists = g_DsListTable.Exists(handle);
        break;
    case DS_TYPE_STACK:
        exists = g_DsStackTable.Exists(handle);
        break;
    case DS_TYPE_QUEUE:
        exists = g_DsQueueTable.Exists(handle);
        break;
    case DS_TYPE_GRID:
        exists = g_DsGridTable.Exists(handle);
        break;
    case DS_TYPE_PRIORITY:
        exists = g_DsPriorityTable.Exists(handle);
        break;
    default:
        break;
    }
    Ds_SetReal(result, exists ? 1 : 0);
}

} // namespace

void Ds_RegisterBuiltins()
{
    Code_Function_Add("ds_set_precision", ds_set_precision, 1);
    Code_Function_Add("ds_exists", ds_exists, 2);
    Ds_RegisterStackBuiltins();
    Ds_RegisterQueueBuiltins();
    Ds_RegisterListBuiltins();
    Ds_RegisterMapBuiltins();
    Ds_RegisterPriorityBuiltins();
    Ds_RegisterGridBuiltins();
}

void Ds_RegisterConstants()
{
    Code_Constant_AddReal("ds_type_map", DS_TYPE_MAP);
    Code_Constant_AddReal("ds_type_list", DS_TYPE_LIST);
    Code_Constant_AddReal("ds_type_stack", DS_TYPE_STACK);
    Code_Constant_AddReal("ds_type_queue", DS_TYPE_QUEUE);
    Code_Constant_AddReal("ds_type_grid", DS_TYPE_GRID);
    Code_Constant_AddReal("ds_type_priority", DS_TYPE_PRIORITY);
}
