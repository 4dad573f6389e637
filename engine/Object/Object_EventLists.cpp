// Per-event object lists, collision pairs and the instance iterator.
#include "engine/Object/Object_EventLists.h"

#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Option/Option_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_FormLayout.h"

namespace {

constexpr int32_t kListGrowth = 5;
constexpr int32_t kPairGrowth = 5;
// The header feature bit that keeps object pairs even when the spatial tree answers collisions.
constexpr uint32_t kFeaturePairsWithTree = 57;

EventObjectList g_Lists[EVENT_LIST_TYPES][EVENT_LIST_NUMBERS];
int32_t g_Counts[EVENT_LIST_TYPES][EVENT_LIST_NUMBERS];
CollisionPair* g_Pairs = nullptr;
int32_t g_PairCount = 0;
int32_t g_PairCapacity = 0;

// The highest number listed per event type; -1: no list. Clean-up events go per instance.
constexpr int32_t kHighestNumber[EVENT_LIST_TYPES] = {0, 0, 12, 16, -1, 128, 128, 128, 77, 128, 128, -1, -1, 128, 0};

void Append(EventObjectList& list, int32_t& count, int32_t objectIndex)
{
    if (count == list.capacity) {
        int32_t capacity = list.capacity + kListGrowth;
        list.objects = static_cast<int32_t*>(
            MemoryManager_Realloc(list.objects, sizeof(int32_t) * size_t(capacity), "ObjectLists", __LINE__));
        list.capacity = capacity;
    }
    list.objects[count++] = objectIndex;
}

bool PairRecorded(int32_t a, int32_t b)
{
    for (int32_t p = 0; p < g_PairCount; ++p) {
        if (g_Pairs[p].a == a && g_Pairs[p].b == b)
            return true;
    }
    return false;
}

void AddPair(int32_t i, int32_t k, CObjectType* typeI, CObjectType* typeK)
{
    if (g_PairCount == g_PairCapacity) {
        g_PairCapacity += kPairGrowth;
        MEM_GROW(g_Pairs, sizeof(CollisionPair) * size_t(g_PairCapacity));
    }
    g_Pairs[g_PairCount++] = {i, k, typeI, typeK, true};
}

void MarkColliding(CObjectType* type)
{
    if (type)
        type->flags |= OBJECT_COLLIDES;
}

bool AnyTypeUsesPhysics()
{
    bool any = false;
    if (ObjectTypeTable)
        ObjectTypeTable->ForEach([&](int32_t, CObjectType* type) { any = any || type->usesPhysics; });
    return any;
}

bool InTable(int32_t type, int32_t number)
{
    return type >= 0 && type < EVENT_LIST_TYPES && number >= 0 && number < EVENT_LIST_NUMBERS;
}

} // namespace

void Object_BuildEventList(int32_t type, int32_t n)
{
    if (type < 0 || type >= EVENT_LIST_TYPES)
        return;
    for (int32_t number = 0; number < EVENT_LIST_NUMBERS; ++number)
        g_Counts[type][number] = 0;
    for (int32_t number = 0; number <= n && number < EVENT_LIST_NUMBERS; ++number) {
        for (int32_t index = 0; index < Object_Count; ++index) {
            const CObjectType* objectType = Object_GetObject(index);
            if (objectType && objectType->GetEvent(type, number))
                Append(g_Lists[type][number], g_Counts[type][number], index);
        }
    }
}

void Object_BuildCollisionPairs()
{
    g_PairCount = 0;
    bool treeOnly = Options_Flag(kOption_CollisionTree) && !AnyTypeUsesPhysics() &&
                    ((g_DataFile.general.featureBits >> kFeaturePairsWithTree) & 1) == 0;
    for (int32_t i = 0; i < Object_Count; ++i) {
        CObjectType* typeI = Object_GetObject(i);
        if (!typeI)
            continue;
        for (int32_t k = 0; k < Object_Count; ++k) {
            if (!typeI->GetEvent(EVENT_COLLISION, k))
                continue;
            CObjectType* typeK = Object_GetObject(k);
            if (treeOnly) {
                MarkColliding(typeI);
                MarkColliding(typeK);
                continue;
            }
            if (PairRecorded(i < k ? i : k, i < k ? k : i))
                continue;
            MarkColliding(typeI);
            MarkColliding(typeK);
            AddPair(i, k, typeI, typeK);
        }
    }
}

void Object_CreateEventLists()
{
    for (int32_t type = 0; type < EVENT_LIST_TYPES; ++type) {
        if (kHighestNumber[type] >= 0)
            Object_BuildEventList(type, kHighestNumber[type]);
    }
    for (int32_t number = 0; number < EVENT_LIST_NUMBERS; ++number)
        g_Counts[EVENT_COLLISION][number] = 0;
    Object_BuildCollisionPairs();
}

void Object_FreeEventLists()
{
    for (int32_t type = 0; type < EVENT_LIST_TYPES; ++type) {
        for (int32_t number = 0; number < EVENT_LIST_NUMBERS; ++number) {
            MEM_FREE(g_Lists[type][number].objects);
            g_Lists[type][number] = {0, nullptr};
            g_Counts[type][number] = 0;
        }
    }
    MEM_FREE(g_Pairs);
    g_Pairs = nullptr;
    g_PairCount = 0;
    g_PairCapacity = 0;
}

int32_t Object_EventListCount(int32_t type, int32_t number)
{
    return InTable(type, number) ? g_Counts[type][number] : 0;
}

const int32_t* Object_EventListObjects(int32_t type, int32_t number)
{
    return InTable(type, number) ? g_Lists[type][number].objects : nullptr;
}

int32_t Object_CollisionPairCount()
{
    return g_PairCount;
}

const CollisionPair* Object_CollisionPairs()
{
    return g_Pairs;
}

// ---- the instance iterator

void InstanceIterator::Begin(int32_t target, CGameInstance* self, CGameInstance* other)
{
    m_target = target;
    m_node = nullptr;
    m_roomCursor = nullptr;
    m_type = nullptr;
    m_single = nullptr;
    m_index = 0;
    if (target == -3) {
        m_roomCursor = Run_CurrentRoom ? Run_CurrentRoom->firstActive : nullptr;
        m_state = kAll;
    } else if (target == -2 || target == -1) {
        m_single = target == -2 ? other : self;
        m_state = kSingle;
    } else if (target < OBJECT_INDEX_LIMIT) {
        m_type = Object_GetObject(target);
        if (!m_type) {
            m_state = kDone;
            return;
        }
        m_node = m_type->allInstances.head;
        m_state = m_node ? kTypeList : kObjectChanges;
    } else {
        m_single = Instance_Find(target);
        m_state = kSingle;
    }
}

CGameInstance* InstanceIterator::Current()
{
    for (;;) {
        switch (m_state) {
        case kAll: return m_roomCursor;
        case kSingle: return m_single;
        case kTypeList: return m_node ? m_node->item : nullptr;
        case kObjectChanges:
        case kActivations: {
            const InstancePendingList& list = m_state == kObjectChanges ? PendingObjectChangeList : PendingActivationList;
            for (; m_index < list.count; ++m_index) {
                if (list.items[m_index]->object_index == m_target)
                    return list.items[m_index];
            }
            m_state = m_state == kObjectChanges ? kActivations : kDone;
            m_index = 0;
            continue;
        }
        default: return nullptr;
        }
    }
}

void InstanceIterator::Next()
{
    switch (m_state) {
    case kAll:
        if (m_roomCursor)
            m_roomCursor = m_roomCursor->next;
        break;
    case kSingle: m_single = nullptr; break;
    case kTypeList:
        m_node = m_node ? m_node->next : nullptr;
        if (!m_node) {
            m_state = kObjectChanges;
            m_index = 0;
        }
        break;
    case kObjectChanges:
    case kActivations: {
        const InstancePendingList& list = m_state == kObjectChanges ? PendingObjectChangeList : PendingActivationList;
        if (m_index < list.count)
            ++m_index;
        if (m_index >= list.count) {
            m_state = m_state == kObjectChanges ? kActivations : kDone;
            m_index = 0;
        }
        break;
    }
    default: break;
    }
}
