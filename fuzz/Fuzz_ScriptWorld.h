// The object runtime for the fuzz targets that run script methods: started once per process on a
// global object of its own; what one input creates is disposed of after it.
#pragma once

#include "engine/Code/Code_Function.h"
#include "engine/Javascript/Javascript_Runtime.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_Names.h"
#include "fuzz/Fuzz_Support.h"

#include <string>
#include <unordered_set>
#include <vector>

inline std::unordered_set<CScriptObject*>& Fuzz_WorldObjects()
{
    static std::unordered_set<CScriptObject*> objects;
    return objects;
}

inline void Fuzz_StartScriptWorld()
{
    Fuzz_Start();
    static const bool started = [] {
        ScriptObject_Init();
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        Variable_CreateGlobalObject();
        JS_InitRuntime();
        for (int32_t i = 0; i < ObjectTable.capacity; ++i)
            if (CScriptObject* o = ObjectTable.entries[i])
                Fuzz_WorldObjects().insert(o);
        return true;
    }();
    (void)started;
}

// Disposes of every object made since the world started.
inline void Fuzz_DisposeInputObjects()
{
    for (int32_t i = 0; i < ObjectTable.capacity; ++i) {
        CScriptObject* o = ObjectTable.entries[i];
        if (o && !Fuzz_WorldObjects().count(o))
            CScriptObject::Dispose(o, false);
    }
}

// The input cut at its first n - 1 zero bytes into n texts (missing ones empty).
inline std::vector<std::string> Fuzz_Fields(const uint8_t* data, size_t size, size_t n)
{
    std::vector<std::string> fields(n);
    size_t field = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && field + 1 < n)
            ++field;
        else
            fields[field] += char(data[i]);
    }
    return fields;
}
