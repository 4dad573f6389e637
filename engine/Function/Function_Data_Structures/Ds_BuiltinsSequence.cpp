// The stack, queue and priority-queue built-ins, the stack's direct entry and the two queue
// operations of the platform's event queue.
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_BuiltinsCommon.h"
#include "engine/Function/Function_Data_Structures/Ds_Sequence.h"
#include "engine/Support/Support_Convert.h"

#include <cmath>

// ---- stacks

void ds_stack_create(DS_BUILTIN_ARGS)
{
    Ds_SetReal(result, DsStack_Create());
}

int32_t DsStack_Create()
{
    return g_DsStackTable.Insert(new CDsStack);
}

void ds_stack_destroy(DS_BUILTIN_ARGS)
{
    Ds_DestroyArgument(g_DsStackTable, args);
}

void ds_stack_clear(DS_BUILTIN_ARGS)
{
    Ds_ClearArgument(g_DsStackTable, args);
}

void ds_stack_copy(DS_BUILTIN_ARGS)
{
    Ds_CopyArgument(g_DsStackTable, args);
}

void ds_stack_size(DS_BUILTIN_ARGS)
{
    Ds_SizeArgument(result, g_DsStackTable, args);
}

void ds_stack_empty(DS_BUILTIN_ARGS)
{
    Ds_EmptyArgument(result, g_DsStackTable, args);
}

void ds_stack_push(DS_BUILTIN_ARGS)
{
    if (argc < 2) {
        Ds_ReportMissing();
        return;
    }
    Ds_AddEachArgument<CDsStack, &CDsStack::Push>(g_DsStackTable, argc, args);
}

void ds_stack_pop(DS_BUILTIN_ARGS)
{
    if (CDsStack* stack = Ds_Argument(g_DsStackTable, args, 0))
        Ds_SetCopy(result, stack->Pop());
}

void ds_stack_top(DS_BUILTIN_ARGS)
{
    if (CDsStack* stack = Ds_Argument(g_DsStackTable, args, 0))
        Ds_SetCopy(result, stack->Top());
}

void ds_stack_write(DS_BUILTIN_ARGS)
{
    Ds_WriteArgument(result, g_DsStackTable, args);
}

void ds_stack_read(DS_BUILTIN_ARGS)
{
    Ds_ReadArgument(g_DsStackTable, argc, args);
}

// ---- queues

void ds_queue_create(DS_BUILTIN_ARGS)
{
    Ds_SetReal(result, g_DsQueueTable.Insert(new CDsQueue));
}

void ds_queue_destroy(DS_BUILTIN_ARGS)
{
    Ds_DestroyArgument(g_DsQueueTable, args);
}

void ds_queue_clear(DS_BUILTIN_ARGS)
{
    Ds_ClearArgument(g_DsQueueTable, args);
}

void ds_queue_copy(DS_BUILTIN_ARGS)
{
    Ds_CopyArgument(g_DsQueueTable, args);
}

void ds_queue_size(DS_BUILTIN_ARGS)
{
    Ds_SizeArgument(result, g_DsQueueTable, args);
}

void ds_queue_empty(DS_BUILTIN_ARGS)
{
    Ds_EmptyArgument(result, g_DsQueueTable, args);
}

void ds_queue_enqueue(DS_BUILTIN_ARGS)
{
    Ds_AddEachArgument<CDsQueue, &CDsQueue::Enqueue>(g_DsQueueTable, argc, args);
}

void ds_queue_dequeue(DS_BUILTIN_ARGS)
{
    if (CDsQueue* queue = Ds_Argument(g_DsQueueTable, args, 0))
        Ds_SetCopy(result, queue->Dequeue());
}

void ds_queue_head(DS_BUILTIN_ARGS)
{
    if (CDsQueue* queue = Ds_Argument(g_DsQueueTable, args, 0))
        Ds_SetCopy(result, queue->Head());
}

void ds_queue_tail(DS_BUILTIN_ARGS)
{
    if (CDsQueue* queue = Ds_Argument(g_DsQueueTable, args, 0))
        Ds_SetCopy(result, queue->Tail());
}

void ds_queue_write(DS_BUILTIN_ARGS)
{
    Ds_WriteArgument(result, g_DsQueueTable, args);
}

void ds_queue_read(DS_BUILTIN_ARGS)
{
    Ds_ReadArgument(g_DsQueueTable, argc, args);
}

void DsQueue_Dequeue(int32_t handle, DynValue* out)
{
    if (handle < 0)
        return;
    DynValue argument = DynValue_Real(handle);
    ds_queue_dequeue(out, nullptr, nullptr, 1, &argument);
}

int32_t DsQueue_Size(int32_t handle)
{
    if (handle < 0)
        return 0;
    DynValue argument = DynValue_Real(handle);
    DynValue size = DynValue_Real(0);
    ds_queue_size(&size, nullptr, nullptr, 1, &argument);
    return Real_ToInt32(std::nearbyint(size.real));
}

// ---- priority queues

void ds_priority_create(DS_BUILTIN_ARGS)
{
    Ds_SetReal(result, g_DsPriorityTable.Insert(new CDsPriority));
}

void ds_priority_destroy(DS_BUILTIN_ARGS)
{
    Ds_DestroyArgument(g_DsPriorityTable, args);
}

void ds_priority_clear(DS_BUILTIN_ARGS)
{
    Ds_ClearArgument(g_DsPriorityTable, args);
}

void ds_priority_copy(DS_BUILTIN_ARGS)
{
    Ds_CopyArgument(g_DsPriorityTable, args);
}

void ds_priority_size(DS_BUILTIN_ARGS)
{
    Ds_SizeArgument(result, g_DsPriorityTable, args);
}

void ds_priority_empty(DS_BUILTIN_ARGS)
{
    Ds_EmptyArgument(result, g_DsPriorityTable, args);
}

void ds_priority_add(DS_BUILTIN_ARGS)
{
    if (CDsPriority* pq = Ds_Argument(g_DsPriorityTable, args, 0))
        pq->Add(args[1], args[2]);
}

void ds_priority_change_priority(DS_BUILTIN_ARGS)
{
    if (CDsPriority* pq = Ds_Argument(g_DsPriorityTable, args, 0))
        pq->ChangePriority(args[1], args[2]);
}

void ds_priority_find_priority(DS_BUILTIN_ARGS)
{
    if (CDsPriority* pq = Ds_Argument(g_DsPriorityTable, args, 0))
        Ds_SetCopy(result, pq->FindPriority(args[1]));
}

void ds_priority_delete_value(DS_BUILTIN_ARGS)
{
    if (CDsPriority* pq = Ds_Argument(g_DsPriorityTable, args, 0))
        pq->DeleteValue(args[1]);
}

void ds_priority_delete_min(DS_BUILTIN_ARGS)
{
    if (CDsPriority* pq = Ds_Argument(g_DsPriorityTable, args, 0))
        pq->DeleteMin(*result);
}

void ds_priority_find_min(DS_BUILTIN_ARGS)
{
    if (CDsPriority* pq = Ds_Argument(g_DsPriorityTable, args, 0))
        Ds_SetCopy(result, pq->FindMin());
}

void ds_priority_delete_max(DS_BUILTIN_ARGS)
{
    if (CDsPriority* pq = Ds_Argument(g_DsPriorityTable, args, 0))
        pq->DeleteMax(*result);
}

void ds_priority_find_max(DS_BUILTIN_ARGS)
{
    if (CDsPriority* pq = Ds_Argument(g_DsPriorityTable, args, 0))
        Ds_SetCopy(result, pq->FindMax());
}

void ds_priority_write(DS_BUILTIN_ARGS)
{
    Ds_WriteArgument(result, g_DsPriorityTable, args);
}

void ds_priority_read(DS_BUILTIN_ARGS)
{
    // This one reads its legacy flag as a boolean (above 0.5), unlike the other read built-ins.
    if (CDsPriority* pq = Ds_Argument(g_DsPriorityTable, args, 0))
        pq->Read(QVGS(args, 1), argc > 2 && QVGB(args, 2));
}

// ---- registration

void Ds_RegisterStackBuiltins()
{
    Code_Function_Add("ds_stack_create", ds_stack_create, 0);
    Code_Function_Add("ds_stack_destroy", ds_stack_destroy, 1);
    Code_Function_Add("ds_stack_clear", ds_stack_clear, 1);
    Code_Function_Add("ds_stack_copy", ds_stack_copy, 2);
    Code_Function_Add("ds_stack_size", ds_stack_size, 1);
    Code_Function_Add("ds_stack_empty", ds_stack_empty, 1);
    Code_Function_Add("ds_stack_push", ds_stack_push, -1);
    Code_Function_Add("ds_stack_pop", ds_stack_pop, 1);
    Code_Function_Add("ds_stack_top", ds_stack_top, 1);
    Code_Function_Add("ds_stack_write", ds_stack_write, 1);
    Code_Function_Add("ds_stack_read", ds_stack_read, 2);
}

void Ds_RegisterQueueBuiltins()
{
    Code_Function_Add("ds_queue_create", ds_queue_create, 0);
    Code_Function_Add("ds_queue_destroy", ds_queue_destroy, 1);
    Code_Function_Add("ds_queue_clear", ds_queue_clear, 1);
    Code_Function_Add("ds_queue_copy", ds_queue_copy, 2);
    Code_Function_Add("ds_queue_size", ds_queue_size, 1);
    Code_Function_Add("ds_queue_empty", ds_queue_empty, 1);
    Code_Function_Add("ds_queue_enqueue", ds_queue_enqueue, -1);
    Code_Function_Add("ds_queue_dequeue", ds_queue_dequeue, 1);
    Code_Function_Add("ds_queue_head", ds_queue_head, 1);
    Code_Function_Add("ds_queue_tail", ds_queue_tail, 1);
    Code_Function_Add("ds_queue_write", ds_queue_write, 1);
    Code_Function_Add("ds_queue_read", ds_queue_read, 2);
}

void Ds_RegisterPriorityBuiltins()
{
    Code_Function_Add("ds_priority_create", ds_priority_create, 0);
    Code_Function_Add("ds_priority_destroy", ds_priority_destroy, 1);
    Code_Function_Add("ds_priority_clear", ds_priority_clear, 1);
    Code_Function_Add("ds_priority_copy", ds_priority_copy, 2);
    Code_Function_Add("ds_priority_size", ds_priority_size, 1);
    Code_Function_Add("ds_priority_empty", ds_priority_empty, 1);
    Code_Function_Add("ds_priority_add", ds_priority_add, 3);
    Code_Function_Add("ds_priority_change_priority", ds_priority_change_priority, 3);
    Code_Function_Add("ds_priority_find_priority", ds_priority_find_priority, 2);
    Code_Function_Add("ds_priority_delete_value", ds_priority_delete_value, 2);
    Code_Function_Add("ds_priority_delete_min", ds_priority_delete_min, 1);
    Code_Function_Add("ds_priority_find_min", ds_priority_find_min, 1);
    Code_Function_Add("ds_priority_delete_max", ds_priority_delete_max, 1);
    Code_Function_Add("ds_priority_find_max", ds_priority_find_max, 1);
    Code_Function_Add("ds_priority_write", ds_priority_write, 1);
    Code_Function_Add("ds_priority_read", ds_priority_read, 2);
}
