// The running room's active list, the pending lists of a pass and the instance counters.
#include "engine/Run/Run_Room.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"

InstancePendingList PendingObjectChangeList;
InstancePendingList PendingActivationList;
InstancePendingList PendingDepthChangeList;
CGameRoom* Run_CurrentRoom = nullptr;
int64_t Run_EventPassCounter = 0;
int32_t Run_LastInstanceId = 100000;

bool InstancePendingList::Contains(const CGameInstance* instance) const
{
    for (int32_t i = 0; i < count; ++i) {
        if (items[i] == instance)
            return true;
    }
    return false;
}

void InstancePendingList::AppendUnique(CGameInstance* instance)
{
    if (Contains(instance))
        return;
    if (count == capacity) {
        int32_t grown = capacity ? capacity * 2 : 32;
        MEM_GROW(items, sizeof(CGameInstance*) * size_t(grown));
        capacity = grown;
    }
    items[count++] = instance;
}

bool InstancePendingList::Remove(const CGameInstance* instance)
{
    for (int32_t i = 0; i < count; ++i) {
        if (items[i] != instance)
            continue;
        for (int32_t j = i + 1; j < count; ++j)
            items[j - 1] = items[j];
        --count;
        return true;
    }
    return false;
}

void InstancePendingList::Free()
{
    MEM_FREE(items);
    items = nullptr;
    capacity = 0;
    count = 0;
}

void CGameRoom::UnlinkActive(CGameInstance* instance)
{
    if (instance->previous)
        instance->previous->next = instance->next;
    else if (firstActive == instance)
        firstActive = instance->next;
    if (instance->next)
        instance->next->previous = instance->previous;
    else if (lastActive == instance)
        lastActive = instance->previous;
    instance->next = instance->previous = nullptr;
    --activeCount;
}

void CGameRoom::InsertActiveByDepth(CGameInstance* instance)
{
    CGameInstance* after = lastActive;
    while (after && instance->depth < after->listDepth)
        after = after->previous;
    instance->previous = after;
    instance->next = after ? after->next : firstActive;
    if (instance->next)
        instance->next->previous = instance;
    else
        lastActive = instance;
    if (after)
        after->next = instance;
    else
        firstActive = instance;
    instance->listDepth = instance->depth;
    ++activeCount;
}

void CGameRoom::AppendActive(CGameInstance* instance)
{
    instance->next = nullptr;
    instance->previous = lastActive;
    if (lastActive)
        lastActive->next = instance;
    else
        firstActive = instance;
    lastActive = instance;
    ++activeCount;
}

void Run_RemoveFromActivatedList(CGameInstance* instance)
{
    // The room's deactivated list is the room module's to tidy.
    PendingActivationList.Remove(instance);
    PendingDepthChangeList.Remove(instance);
    PendingObjectChangeList.Remove(instance);
}

void Run_FreePendingLists()
{
    PendingObjectChangeList.Free();
    PendingActivationList.Free();
    PendingDepthChangeList.Free();
}
