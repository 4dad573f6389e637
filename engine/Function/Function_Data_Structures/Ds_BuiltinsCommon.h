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

// Each family's registration, in its registered order (Ds_RegisterBuiltins calls them).
void Ds_RegisterStackBuiltins();
void Ds_RegisterQueueBuiltins();
void Ds_RegisterListBuiltins();
void Ds_RegisterMapBuiltins();
void Ds_RegisterPriorityBuiltins();
void Ds_RegisterGridBuiltins();
