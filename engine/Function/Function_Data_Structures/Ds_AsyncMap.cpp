// Event maps of asynchronous sources: built off the table where possible, published under DsMutex.
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"

#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"

namespace {

int32_t AddUnchecked(int32_t handle, const char* key, const char* text, double real)
{
    DsMutexGuard lock;
    CDsMap* map = g_DsMapTable.Get(handle);
    if (!map || !key)
        return 0;
    return map->AddKeyValue(key, text, real);
}

void AddByName(int32_t handle, const char* key, const DynValue& value)
{
    DynValue args[3] = {DynValue_Real(handle), DynValue_Undefined(), value};
    Value_MakeString(args[1], key);
    DynValue result = DynValue_Undefined();
    ds_map_add(&result, nullptr, nullptr, 3, args);
    args[1].Destroy();
    result.Destroy();
}

} // namespace

int32_t DsMap_CreateWithValues(int32_t n, const DsMapTriple* triples)
{
    // Filled before it has a handle, so no other thread can see it half-built.
    CDsMap* map = new CDsMap;
    for (int32_t i = 0; i < n; ++i)
        map->AddKeyValue(triples[i].key, triples[i].text, triples[i].real);
    DsMutexGuard lock;
    return g_DsMapTable.Insert(map);
}

int32_t DsMap_NewEmpty()
{
    DsMutexGuard lock;
    return g_DsMapTable.Insert(new CDsMap);
}

int32_t DsMap_AddReal(int32_t handle, const char* key, double real)
{
    DsMutexGuard lock;
    CDsMap* map = g_DsMapTable.Get(handle);
    if (!map || !key)
        return 0;
    map->AddKeyValue(key, nullptr, real);
    return 1;
}

int32_t DsMap_AddRealUnchecked(int32_t handle, const char* key, double real)
{
    return AddUnchecked(handle, key, nullptr, real);
}

int32_t DsMap_AddStringUnchecked(int32_t handle, const char* key, const char* text)
{
    return AddUnchecked(handle, key, text ? text : "", 0);
}

void DsMap_AddRealByName(int32_t handle, const char* key, int64_t value)
{
    AddByName(handle, key, DynValue_Real(double(value)));
}

void DsMap_AddStringByName(int32_t handle, const char* key, const char* text)
{
    DynValue value = DynValue_Undefined();
    Value_MakeString(value, text);
    AddByName(handle, key, value);
    value.Destroy();
}

void DsMap_Destroy(int32_t handle)
{
    DynValue argument = DynValue_Real(handle);
    DynValue result = DynValue_Undefined();
    ds_map_destroy(&result, nullptr, nullptr, 1, &argument);
}
