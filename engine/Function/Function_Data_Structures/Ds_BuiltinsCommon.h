// Shared steps of the data-structure built-in bodies: the handle check and the common results.
#pragma once

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Platform/Platform_MemoryManager.h"

// The parameter list every built-in body has.
#define DS_BUILTIN_ARGS DynValue *result, CGameInstance *self, CGameInstance *other, int32_t argc, DynValue *args

// The structure named by argument n, or null after reporting "Data structure with index does
// not exist.".
template <typename T>
T* Ds_Argument(const DsTable<T>& table, const DynValue* args, int32_t n)
{
    T* structure = table.Get(QVGI32(args, n));
    if (!structure)
        Ds_ReportMissing();
    return structure;
}

// The structure a plain real argument names, else null with nothing reported: the fast paths of
// the busiest built-ins try this and leave every other case to the full path.
template <typename T>
T* Ds_QuickArgument(const DsTable<T>& table, const DynValue& argument)
{
    // A NaN or out-of-range real truncates to INT32_MIN here, which names nothing.
    return argument.kind == KIND_REAL ? table.Get(Real_TruncateToInt32(argument.real)) : nullptr;
}

inline void Ds_SetReal(DynValue* result, double x)
{
    result->Destroy();
    *result = DynValue_Real(x);
}

// A stored value copied into the result as it is stored.
inline void Ds_SetCopy(DynValue* result, const DynValue* stored)
{
    if (stored)
        result->Assign(*stored);
}

// The text a structure writes, as the string result.
template <typename T>
void Ds_SetWritten(DynValue* result, const T* structure)
{
    char* text = nullptr;
    structure->Write(&text);
    Value_SetString(*result, text);
    MEM_FREE(text);
}

// ---- the bodies the families share (a map's run under DsMutex, taken by its caller)

// Destroys the structure of argument 0 with its handle, for the families that own no nested
// structures.
template <typename T>
void Ds_DestroyArgument(DsTable<T>& table, const DynValue* args)
{
    int32_t handle = QVGI32(args, 0);
    T* structure = table.Get(handle);
    if (!structure) {
        Ds_ReportMissing();
        return;
    }
    table.Release(handle);
    delete structure;
}

// Destroys the list or map of argument 0 and what it owns. Outside the table is an error; a
// freed handle inside it is ignored.
template <typename T>
void Ds_DestroyOwnerArgument(const DsTable<T>& table, const DynValue* args, void (*destroyNested)(int32_t))
{
    int32_t handle = QVGI32(args, 0);
    if (handle < 0 || handle >= table.count) {
        Ds_ReportMissing();
        return;
    }
    destroyNested(handle);
}

template <typename T>
void Ds_ClearArgument(const DsTable<T>& table, const DynValue* args)
{
    if (T* structure = Ds_Argument(table, args, 0))
        structure->Clear();
}

// Argument 1 copied into argument 0; the source is looked at only once the destination exists.
template <typename T>
void Ds_CopyArgument(const DsTable<T>& table, const DynValue* args)
{
    T* destination = Ds_Argument(table, args, 0);
    T* source = destination ? Ds_Argument(table, args, 1) : nullptr;
    if (source)
        destination->Copy(source);
}

template <typename T>
void Ds_SizeArgument(DynValue* result, const DsTable<T>& table, const DynValue* args)
{
    if (T* structure = Ds_Argument(table, args, 0))
        Ds_SetReal(result, structure->Size());
}

template <typename T>
void Ds_EmptyArgument(DynValue* result, const DsTable<T>& table, const DynValue* args)
{
    if (T* structure = Ds_Argument(table, args, 0))
        Ds_SetReal(result, structure->Empty() ? 1 : 0);
}

// Arguments 1 onwards added one at a time, the handle looked up again before each. The adding
// member is a template argument so that an inline one stays inline.
template <typename T, void (T::*add)(const DynValue&)>
void Ds_AddEachArgument(const DsTable<T>& table, int32_t argc, const DynValue* args)
{
    for (int32_t i = 1; i < argc; ++i) {
        T* structure = Ds_Argument(table, args, 0);
        if (!structure)
            return;
        (structure->*add)(args[i]);
    }
}

template <typename T>
void Ds_WriteArgument(DynValue* result, const DsTable<T>& table, const DynValue* args)
{
    if (T* structure = Ds_Argument(table, args, 0))
        Ds_SetWritten(result, structure);
}

// Reads the text of argument 1 into the structure; a third argument above 0 means legacy records.
template <typename T>
void Ds_ReadArgument(const DsTable<T>& table, int32_t argc, const DynValue* args)
{
    if (T* structure = Ds_Argument(table, args, 0))
        structure->Read(QVGS(args, 1), argc > 2 && QVGI32(args, 2) > 0);
}

// Each family's registration, in its registered order (Ds_RegisterBuiltins calls them).
void Ds_RegisterStackBuiltins();
void Ds_RegisterQueueBuiltins();
void Ds_RegisterListBuiltins();
void Ds_RegisterMapBuiltins();
void Ds_RegisterPriorityBuiltins();
void Ds_RegisterGridBuiltins();
