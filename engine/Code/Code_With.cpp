// The with-iteration: selecting instances, the snapshot and the walk back through it.
#include "engine/Code/Code_With.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_Room.h"

namespace {

// The collection list of the object case: empty whenever no collection runs.
InstanceListLink g_CollectList = {&g_CollectList, &g_CollectList, nullptr, nullptr};

void AppendToCollect(CGameInstance* instance)
{
    InstanceListLink& link = instance->withLink;
    if (link.Linked())
        link.Unlink();
    link.previous = g_CollectList.previous;
    link.next = &g_CollectList;
    g_CollectList.previous->next = &link;
    g_CollectList.previous = &link;
    link.owner = &g_CollectList;
}

void EmptyCollect()
{
    while (g_CollectList.next != &g_CollectList)
        g_CollectList.next->Unlink();
}

void CollectPending(const InstancePendingList& list, int32_t objectIndex)
{
    for (int32_t i = 0; i < list.count; ++i) {
        CGameInstance* instance = list.items[i];
        if (instance->object_index == objectIndex && instance->Usable())
            AppendToCollect(instance);
    }
}

CGameInstance** NewSnapshot(WithIterator* it, int32_t n)
{
    if (n <= WithIterator::kInlineSnapshot)
        return it->inlineSnapshot;
    return static_cast<CGameInstance**>(MEM_ALLOC_UNCLEARED(sizeof(CGameInstance*) * size_t(n)));
}

// Binds one instance; the snapshot is only the end mark.
int32_t BindSingle(WithIterator* it, CGameInstance** self, CGameInstance** other, CGameInstance* instance)
{
    it->collected = it->inlineSnapshot;
    it->collected[0] = nullptr;
    it->cursor = it->collected + 1;
    *other = it->savedSelf;
    *self = instance;
    return 1;
}

// The object case while instances wait in the pending lists: the object's list and those with
// exactly the object are gathered in the collection list, each once.
[[gnu::noinline]] int32_t CollectWithPending(WithIterator* it, CGameInstance** self, CGameInstance** other,
                                            const CObjectType* type, int32_t objectIndex)
{
    EmptyCollect();
    for (auto* node = type->allInstances.head; node; node = node->next) {
        if (node->item->Usable())
            AppendToCollect(node->item);
    }
    CollectPending(PendingObjectChangeList, objectIndex);
    CollectPending(PendingActivationList, objectIndex);
    int32_t n = 0;
    for (InstanceListLink* link = g_CollectList.next; link != &g_CollectList; link = link->next)
        ++n;
    if (n == 0)
        return 0;
    it->collected = NewSnapshot(it, n);
    *other = it->savedSelf;
    CGameInstance* previous = nullptr;
    int32_t k = 0;
    while (g_CollectList.next != &g_CollectList) {
        InstanceListLink* link = g_CollectList.next;
        it->collected[k++] = previous;
        previous = link->instance;
        link->Unlink();
    }
    *self = previous;
    it->cursor = it->collected + n;
    return n;
}

// The object case, inline in Begin (the common target).
[[gnu::always_inline]] inline int32_t CollectObject(WithIterator* it, CGameInstance** self, CGameInstance** other,
                                                   int32_t objectIndex)
{
    const CObjectType* type = Object_GetObject(objectIndex);
    if (!type)
        return 0;
    if (PendingObjectChangeList.count == 0 && PendingActivationList.count == 0) {
        // Nothing pending: the object's list is the whole selection, each instance in it once, so
        // the snapshot fills in one pass in the same order.
        if (type->allInstances.count == 0)
            return 0;
        it->collected = NewSnapshot(it, type->allInstances.count);
        CGameInstance* previous = nullptr;
        int32_t n = 0;
        for (auto* node = type->allInstances.head; node; node = node->next) {
            if (!node->item->Usable())
                continue;
            it->collected[n++] = previous;
            previous = node->item;
        }
        if (n == 0) {
            WithIterator_Destroy(it);
            return 0;
        }
        *other = it->savedSelf;
        *self = previous;
        it->cursor = it->collected + n;
        return n;
    }
    return CollectWithPending(it, self, other, type, objectIndex);
}

} // namespace

int32_t WithIterator_Begin(WithIterator* it, CGameInstance** self, CGameInstance** other, int32_t target)
{
    it->savedSelf = *self;
    it->savedOther = *other;
    it->collected = nullptr;
    it->cursor = nullptr;
    if (uint32_t(target) < uint32_t(OBJECT_INDEX_LIMIT))
        return CollectObject(it, self, other, target);
    switch (target) {
    case WITH_SELF:
    case WITH_SELF2:
        // The body never runs with a null self.
        return it->savedSelf ? BindSingle(it, self, other, it->savedSelf) : 0;
    case WITH_OTHER:
        return it->savedOther ? BindSingle(it, self, other, it->savedOther) : 0;
    case WITH_ALL: {
        if (!Run_CurrentRoom)
            return 0;
        int32_t n = 0;
        for (CGameInstance* i = Run_CurrentRoom->firstActive; i; i = i->next)
            n += i->Usable() ? 1 : 0;
        if (n == 0)
            return 0;
        it->collected = NewSnapshot(it, n);
        *other = it->savedSelf;
        CGameInstance* previous = nullptr;
        int32_t k = 0;
        for (CGameInstance* i = Run_CurrentRoom->firstActive; i; i = i->next) {
            if (!i->Usable())
                continue;
            it->collected[k++] = previous;
            previous = i;
        }
        *self = previous;
        it->cursor = it->collected + n;
        return n;
    }
    case WITH_NOONE:
    case WITH_GLOBAL:
    case WITH_LOCAL: return -1;
    default: break;
    }
    if (target < 0)
        return 0;
    CGameInstance* instance = Instance_Find(target);
    if (!instance || !instance->Usable())
        return 0;
    return BindSingle(it, self, other, instance);
}

int32_t WithIterator_CollectObject(WithIterator* it, CGameInstance** self, CGameInstance** other,
                                   int32_t objectIndex)
{
    return CollectObject(it, self, other, objectIndex);
}

void WithIterator_Destroy(WithIterator* it)
{
    if (it->collected && it->collected != it->inlineSnapshot)
        MEM_FREE(it->collected);
    it->collected = nullptr;
    it->cursor = nullptr;
}

