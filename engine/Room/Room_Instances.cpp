// The instances of a running room: the active list by depth and the deactivated list, instances
// made at run time, removal of destroyed instances, activation changes and the per-step scroll of
// the legacy backgrounds.
#include "engine/Room/Room_Class.h"

#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_Room.h"

#include <cstring>

namespace {

constexpr int32_t kTreeRebuildThreshold = 250;

// A type with neither collision flag joins the spatial tree when an ancestor takes part in it.
void MarkTrackedByAncestor(CObjectType* type)
{
    if (!type || (type->flags & (OBJECT_COLLIDES | OBJECT_MARKED)))
        return;
    for (CObjectType* up = type->parent; up; up = up->parent) {
        if (up->flags & (OBJECT_COLLIDES | OBJECT_MARKED)) {
            type->flags |= OBJECT_MARKED;
            return;
        }
    }
}

} // namespace

void CGameRoom::ResetDepthRuns(bool valid)
{
    MEM_FREE(depthRuns);
    depthRuns = nullptr;
    depthRunCount = depthRunCapacity = 0;
    depthRunsValid = valid;
}

int32_t CGameRoom::DepthRunAbove(float depth) const
{
    int32_t low = 0, high = depthRunCount;
    while (low < high) {
        const int32_t middle = (low + high) / 2;
        if (depth < depthRuns[middle].depth)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void CGameRoom::AddToDepthRuns(CGameInstance* instance)
{
    const float depth = instance->listDepth;
    const int32_t above = DepthRunAbove(depth);
    if (above > 0 && depthRuns[above - 1].depth == depth) {
        DepthRun& run = depthRuns[above - 1];
        // It went in right after the run's last.
        ++run.count;
        run.last = instance;
        return;
    }
    if (depthRunCount == depthRunCapacity) {
        depthRunCapacity = depthRunCapacity ? depthRunCapacity * 2 : 16;
        MEM_GROW(depthRuns, sizeof(DepthRun) * size_t(depthRunCapacity));
    }
    std::memmove(depthRuns + above + 1, depthRuns + above, sizeof(DepthRun) * size_t(depthRunCount - above));
    depthRuns[above] = DepthRun{depth, 1, instance};
    ++depthRunCount;
}

void CGameRoom::RemoveFromDepthRuns(CGameInstance* instance)
{
    const int32_t above = DepthRunAbove(instance->listDepth);
    if (above == 0 || !(depthRuns[above - 1].depth == instance->listDepth)) {
        ResetDepthRuns(false);
        return;
    }
    DepthRun& run = depthRuns[above - 1];
    if (--run.count == 0) {
        std::memmove(depthRuns + above - 1, depthRuns + above, sizeof(DepthRun) * size_t(depthRunCount - above));
        --depthRunCount;
    } else if (run.last == instance) {
        run.last = instance->previous;
    }
}

void CGameRoom::UnlinkActive(CGameInstance* instance)
{
    if (depthRunsValid && (instance->previous || firstActive == instance))
        RemoveFromDepthRuns(instance);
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
    if (!firstActive && !depthRunsValid)
        ResetDepthRuns(true);
}

void CGameRoom::InsertActiveByDepth(CGameInstance* instance)
{
    const float depth = instance->depth;
    CGameInstance* after = lastActive;
    if (depthRunsValid && depth == depth) {
        // The last instance of the deepest run not deeper than the instance.
        const int32_t above = DepthRunAbove(depth);
        after = above > 0 ? depthRuns[above - 1].last : nullptr;
    } else {
        while (after && depth < after->listDepth)
            after = after->previous;
    }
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
    instance->listDepth = depth;
    ++activeCount;
    if (depthRunsValid) {
        if (depth == depth)
            AddToDepthRuns(instance);
        else
            ResetDepthRuns(false);
    }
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
    if (depthRunsValid) {
        const float depth = instance->listDepth;
        if (depth == depth && (!instance->previous || !(depth < instance->previous->listDepth)))
            AddToDepthRuns(instance);
        else
            ResetDepthRuns(false);
    }
}

void CGameRoom::AppendDeactivated(CGameInstance* instance)
{
    instance->next = nullptr;
    instance->previous = lastDeactivated;
    if (lastDeactivated)
        lastDeactivated->next = instance;
    else
        firstDeactivated = instance;
    lastDeactivated = instance;
    instance->inDeactivatedList = true;
    ++deactivatedCount;
}

void CGameRoom::UnlinkInstance(CGameInstance* instance)
{
    if (!instance->inDeactivatedList) {
        if (instance->previous || firstActive == instance)
            UnlinkActive(instance);
        return;
    }
    if (instance->previous)
        instance->previous->next = instance->next;
    else
        firstDeactivated = instance->next;
    if (instance->next)
        instance->next->previous = instance->previous;
    else
        lastDeactivated = instance->previous;
    instance->next = instance->previous = nullptr;
    instance->inDeactivatedList = false;
    --deactivatedCount;
}

CGameInstance* CGameRoom::CreateInstance(int32_t objectIndex, float x, float y)
{
    return CreateInstanceOnLayer(nullptr, objectIndex, x, y);
}

CGameInstance* CGameRoom::CreateInstanceAtDepth(int32_t depth, int32_t objectIndex, float x, float y)
{
    int32_t id = ++Run_LastInstanceId;
    auto* instance = new CGameInstance(id, objectIndex, true, x, y);
    instance->depth = float(depth);
    AddInstanceCopy(instance);
    return instance;
}

CGameInstance* CGameRoom::CreateInstanceOnLayer(CLayer* layer, int32_t objectIndex, float x, float y)
{
    int32_t id = ++Run_LastInstanceId;
    auto* instance = new CGameInstance(id, objectIndex, true, x, y);
    if (layer)
        instance->layer = layer->id;
    AddInstanceCopy(instance);
    return instance;
}

void CGameRoom::AddInstanceCopy(CGameInstance* instance)
{
    instance->CreatePhysicsBody(this);
    InsertActiveByDepth(instance);
    InstanceIdTable->Insert(instance->id, instance);
    Layer_PlaceInstance(this, instance);
    MarkTrackedByAncestor(instance->object);
    Collision_OnCreate(instance);
}

void CGameRoom::RemoveDestroyed()
{
    int32_t n = Run_DestroyedCount;
    bool rebuild = n > kTreeRebuildThreshold && Collision_TreeInUse();
    if (rebuild)
        Collision_ResetTree();
    if (n > 0) {
        CGameInstance* next = nullptr;
        for (CGameInstance* instance = firstActive; instance; instance = next) {
            next = instance->next;
            if (!(instance->flags & INSTANCE_DESTROYED))
                continue;
            PendingDepthChangeList.Remove(instance);
            DeleteInstance(instance);
        }
    }
    if (rebuild)
        Collision_RebuildTree(false);
    Run_DestroyedCount = 0;
}

void CGameRoom::DeleteInstance(CGameInstance* instance)
{
    Layer_RemoveInstance(this, instance);
    if (InstanceIdTable) {
        // The first entry of the id with this very instance: a copy may share the id.
        for (auto* node = InstanceIdTable->FindNode(instance->id); node; node = node->next) {
            if (node->key == instance->id && node->value == instance) {
                InstanceIdTable->Unlink(node);
                break;
            }
        }
    }
    UnlinkInstance(instance);
    delete instance;
}

void CGameRoom::DeleteAllInstances()
{
    while (CGameInstance* instance = firstActive) {
        Layer_RemoveInstance(this, instance);
        if (InstanceIdTable && InstanceIdTable->Find(instance->id) == instance)
            InstanceIdTable->Remove(instance->id);
        UnlinkActive(instance);
        PendingDepthChangeList.Remove(instance);
        PendingObjectChangeList.Remove(instance);
        PendingActivationList.Remove(instance);
        delete instance;
    }
    firstActive = lastActive = nullptr;
    activeCount = 0;
    ResetDepthRuns(true);
}

void CGameRoom::DeleteAllDeactivated()
{
    while (CGameInstance* instance = firstDeactivated) {
        Layer_RemoveInstance(this, instance);
        if (InstanceIdTable && InstanceIdTable->Find(instance->id) == instance)
            InstanceIdTable->Remove(instance->id);
        firstDeactivated = instance->next;
        if (firstDeactivated)
            firstDeactivated->previous = nullptr;
        instance->next = instance->previous = nullptr;
        instance->inDeactivatedList = false;
        delete instance;
    }
    firstDeactivated = lastDeactivated = nullptr;
    deactivatedCount = 0;
}

void CGameRoom::UpdateActivation()
{
    CGameInstance* next = nullptr;
    for (CGameInstance* instance = firstDeactivated; instance; instance = next) {
        next = instance->next;
        if (instance->flags & INSTANCE_DEACTIVATED)
            continue;
        UnlinkInstance(instance);
        InsertActiveByDepth(instance);
        if (instance->object && !instance->listedIn) {
            instance->object->AddInstance(instance);
            instance->listedIn = instance->object;
        }
        Layer_PlaceInstance(this, instance);
        Layer_RefreshInstanceOrder(this, instance);
    }
    for (CGameInstance* instance = firstActive; instance; instance = next) {
        next = instance->next;
        if (!(instance->flags & INSTANCE_DEACTIVATED))
            continue;
        UnlinkActive(instance);
        AppendDeactivated(instance);
        if (instance->listedIn) {
            instance->listedIn->RemoveInstance(instance);
            instance->listedIn = nullptr;
        }
        Layer_RefreshInstanceOrder(this, instance);
    }
}

void CGameRoom::CleanUpPersistent()
{
    CGameInstance* next = nullptr;
    for (CGameInstance* instance = firstActive; instance; instance = next) {
        next = instance->next;
        if (instance->flags & INSTANCE_PERSISTENT)
            PerformEvent_Instance(instance, instance, EVENT_CLEANUP, 0);
    }
}

void CGameRoom::ScrollBackgrounds()
{
    for (RoomBackgroundRecord& b : backgrounds) {
        b.x += b.hspeed;
        b.y += b.vspeed;
    }
}
