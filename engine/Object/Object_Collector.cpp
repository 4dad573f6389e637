// The collector's per-object machinery: generations, the write barrier, the owner stack and the mark.
#include "engine/Object/Object_Collector.h"

#include "engine/Object/Object_ScriptObject.h"
#include "engine/Platform/Platform_MemoryManager.h"

GCGeneration GC_Generations[GC_GENERATION_COUNT];
uint32_t GC_CollectionNumber = 0;
int32_t GC_MarkGeneration = 0;
bool GC_MarkForce = false;
int32_t GC_MarkedCount = 0;
bool GC_DisposeSwitch = true;

namespace {

CScriptObject** g_Owners = nullptr;
int32_t g_OwnerCount = 0;
int32_t g_OwnerCapacity = 0;

void GrowPointers(CScriptObject**& items, int32_t& capacity)
{
    int32_t grown = capacity == 0 ? 1 : capacity * 2;
    MEM_GROW(items, sizeof(CScriptObject*) * size_t(grown));
    capacity = grown;
}

void MarkValue(const DynValue& value, uint32_t* bitmap, int32_t bits)
{
    value.GCMark(bitmap, bits);
}

} // namespace

void GCGeneration::Reset()
{
    remembered.Clear();
    lowestIndex = 0x7FFFFFFF;
    highestIndex = -1;
    markLength = 0;
}

void GCGeneration::Extend(int32_t tableIndex)
{
    if (tableIndex < lowestIndex)
        lowestIndex = tableIndex;
    if (tableIndex > highestIndex)
        highestIndex = tableIndex;
}

void GCGeneration::PushMark(CScriptObject* object, bool force)
{
    if (!object || (!force && object->generation != number))
        return;
    if (markLength == markCapacity)
        GrowPointers(markStack, markCapacity);
    markStack[markLength++] = object;
}

void GC_NumberGenerations()
{
    for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g)
        GC_Generations[g].number = g;
}

void GC_FreeGenerations()
{
    for (GCGeneration& generation : GC_Generations) {
        generation.remembered.Free();
        MEM_FREE(generation.markStack);
        generation.markStack = nullptr;
        generation.markLength = 0;
        generation.markCapacity = 0;
        generation.lowestIndex = 0x7FFFFFFF;
        generation.highestIndex = -1;
    }
    MEM_FREE(g_Owners);
    g_Owners = nullptr;
    g_OwnerCount = 0;
    g_OwnerCapacity = 0;
}

void GC_RecordReferenceSlow(CScriptObject* holder, CScriptObject* referenced)
{
    if (!holder || !referenced || holder->generation <= referenced->generation)
        return;
    if (referenced->generation < 0 || holder->generation >= GC_GENERATION_COUNT)
        return;
    GC_Generations[referenced->generation].remembered.Add(referenced);
    for (int32_t g = referenced->generation + 1; g < holder->generation; ++g)
        GC_Generations[g].remembered.Add(holder);
}

void GC_PushOwner(CScriptObject* owner)
{
    // Off, nothing is pushed: the current owner stays null and the write barrier does nothing.
    if (!Code_Variable_ScriptObjectsOn)
        return;
    if (g_OwnerCount == g_OwnerCapacity)
        GrowPointers(g_Owners, g_OwnerCapacity);
    g_Owners[g_OwnerCount++] = owner;
}

void GC_ForgetObject(CScriptObject* object)
{
    if (!Code_Variable_ScriptObjectsOn || !object)
        return;
    for (int32_t g = 0; g <= object->generation && g < GC_GENERATION_COUNT; ++g)
        GC_Generations[g].remembered.Find(object);
}

void GC_PopOwner()
{
    if (g_OwnerCount > 0)
        --g_OwnerCount;
}

CScriptObject* GC_CurrentOwner()
{
    return g_OwnerCount > 0 ? g_Owners[g_OwnerCount - 1] : nullptr;
}

void GCPointerArray::Push(CScriptObject* object)
{
    if (count == capacity)
        GrowPointers(items, capacity);
    items[count++] = object;
}

void GCPointerArray::Free()
{
    MEM_FREE(items);
    items = nullptr;
    count = 0;
    capacity = 0;
}

void DynValue::GCMark(uint32_t* bitmap, int32_t bits) const
{
    if ((Kind() == KIND_OBJECT || Kind() == KIND_ACCESSOR) && obj)
        obj->Mark(bitmap, bits);
}

void DynValue::GCPush(GCPointerArray& array) const
{
    if ((Kind() == KIND_OBJECT || Kind() == KIND_ACCESSOR) && obj)
        array.Push(obj);
}

void CScriptObject::Mark(uint32_t* bitmap, int32_t bits)
{
    bool force = GC_MarkForce;
    GC_MarkForce = false;
    if (!force && generation > GC_MarkGeneration)
        return;
    if (markStamp == GC_CollectionNumber)
        return;
    markStamp = GC_CollectionNumber;
    ++GC_MarkedCount;
    objectFlags &= ~SCRIPT_OBJECT_DISPOSED;
    if (objectClass == OBJECT_CLASS_FUNCTION) {
        auto* function = static_cast<CScriptFunctionObject*>(this);
        MarkValue(function->held[0], bitmap, bits);
        MarkValue(function->held[1], bitmap, bits);
    }
    if (bitmap && tableIndex >= 0 && tableIndex < bits)
        bitmap[tableIndex >> 5] |= 1u << (tableIndex & 31);
    if (prototype)
        prototype->Mark(bitmap, bits);
    if (scope)
        scope->Mark(bitmap, bits);
    if (slotMap) {
        const SlotMap::Entry* entries = slotMap->Entries();
        for (int32_t i = 0; i < slotMap->Capacity(); ++i) {
            if (int32_t(entries[i].hash) > 0)
                MarkValue(*entries[i].value, bitmap, bits);
        }
    }
    if (slots) {
        for (int32_t i = 0; i < slotCapacity; ++i)
            MarkValue(slots[i], bitmap, bits);
    }
}
