// The running room's active list, the pending lists of a pass and the instance counters.
#include "engine/Run/Run_Room.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Layer.h"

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

CGameRoom::~CGameRoom()
{
    if (caption)
        MEM_FREE(caption);
    caption = nullptr;
    Layer_FreeAll(this);
}

CGameRoom& CGameRoom::operator=(CGameRoom&& other)
{
    if (this == &other)
        return *this;
    if (caption)
        MEM_FREE(caption);
    Layer_FreeAll(this);
    persistent = other.persistent;
    firstActive = other.firstActive;
    lastActive = other.lastActive;
    activeCount = other.activeCount;
    activeChanged = other.activeChanged;
    deactivatedChanged = other.deactivatedChanged;
    caption = other.caption;
    speed = other.speed;
    width = other.width;
    height = other.height;
    backgroundColour = other.backgroundColour;
    showBackgroundColour = other.showBackgroundColour;
    for (int32_t i = 0; i < ROOM_RECORDS; ++i) {
        backgrounds[i] = other.backgrounds[i];
        views[i] = other.views[i];
    }
    viewsEnabled = other.viewsEnabled;
    physicsWorld = other.physicsWorld;
    layers = other.layers;
    other.caption = nullptr;
    other.layers = nullptr;
    return *this;
}
