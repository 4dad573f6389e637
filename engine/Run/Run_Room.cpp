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

void Run_RemoveFromActivatedList(CGameInstance* instance)
{
    if (PendingActivationList.Remove(instance) && Run_CurrentRoom) {
        // An instance deleted while its activation change waits may still stand in the room's
        // deactivated list; its links are only trusted once the list is seen to hold it.
        CGameRoom* room = Run_CurrentRoom;
        for (CGameInstance* i = room->firstDeactivated; i; i = i->next) {
            if (i == instance) {
                room->UnlinkInstance(instance);
                break;
            }
        }
    }
    PendingDepthChangeList.Remove(instance);
    PendingObjectChangeList.Remove(instance);
}

void Run_ClearPendingLists()
{
    PendingObjectChangeList.count = 0;
    PendingDepthChangeList.count = 0;
}

void Run_FreePendingLists()
{
    PendingObjectChangeList.Free();
    PendingActivationList.Free();
    PendingDepthChangeList.Free();
}

