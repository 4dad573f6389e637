// The data-structure mutex, the bad-handle report and the slot helpers every structure uses.
#include "engine/Function/Function_Data_Structures/Ds_Common.h"

#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Thread.h"

namespace {

CMutex& DsMutex()
{
    // Created once on first use; a function-local static makes racing first uses safe.
    static CMutex* mutex = new CMutex("DsMutex");
    return *mutex;
}

// How deep this thread holds the mutex: only the outermost lock and unlock reach it (nested
// structures take it once per level).
thread_local int32_t t_DsHeld = 0;

} // namespace

void DsMutex_Lock()
{
    if (t_DsHeld++ == 0)
        DsMutex().Lock();
}

void DsMutex_Unlock()
{
    if (--t_DsHeld == 0)
        DsMutex().Unlock();
}

void Ds_ReportMissing()
{
    Error_ShowRuntime("Data structure with index does not exist.", false);
}

void Ds_MoveRange(DynValue* to, DynValue* from, int32_t n)
{
    if (to == from || n <= 0)
        return;
    if (to < from) {
        for (int32_t i = 0; i < n; ++i)
            Ds_MoveBits(to[i], from[i]);
    } else {
        for (int32_t i = n - 1; i >= 0; --i)
            Ds_MoveBits(to[i], from[i]);
    }
}

void Ds_GrowSlots(DynValue*& values, int32_t used, int32_t slots)
{
    const DynValue* oldBase = values;
    MEM_GROW(values, size_t(slots) * sizeof(DynValue));
    DynValue_FixOwners(values, used, oldBase);
}

void Ds_FitSlots(DynValue*& values, int32_t& capacity, int32_t slots)
{
    // Released slots past the end would otherwise drop out of reach with their references held.
    for (int32_t i = slots; i < capacity; ++i)
        Ds_Release(values[i]);
    if (slots > capacity)
        Ds_GrowSlots(values, capacity, slots);
    capacity = slots;
}

void Ds_CopyOut(DynValue& result, const DynValue& stored)
{
    if (&result == &stored)
        return;
    result.Destroy();
    result.InitCopy(stored);
    result.kind &= KIND_MASK;
}
