// Object types and the object table: loading from the object records, linking parents, children and
// inherited events, and the table operations.
#include "engine/Object/Object_Type.h"

#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Support/Support_Console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

CHashTable<CObjectType>* ObjectTypeTable = nullptr;
int32_t Object_Count = 0;

namespace {

constexpr int32_t kTableBuckets = 512;
constexpr int32_t kEventMapStart = 8;
constexpr int32_t kChildSetStart = 4;

// Every handler made by any type: they are shared into descendants' maps, so they live until the
// table is freed rather than with the type that defined them.
CEvent** g_Events = nullptr;
int32_t g_EventCount = 0;
int32_t g_EventCapacity = 0;

CEvent* NewEvent(int32_t owner)
{
    if (g_EventCount == g_EventCapacity) {
        int32_t capacity = g_EventCapacity ? g_EventCapacity * 2 : 256;
        MEM_GROW(g_Events, sizeof(CEvent*) * size_t(capacity));
        g_EventCapacity = capacity;
    }
    CEvent* event = new CEvent;
    event->owner = owner;
    g_Events[g_EventCount++] = event;
    return event;
}

void FreeEvents()
{
    for (int32_t i = 0; i < g_EventCount; ++i)
        delete g_Events[i];
    MEM_FREE(g_Events);
    g_Events = nullptr;
    g_EventCount = 0;
    g_EventCapacity = 0;
}

bool PrepareStep()
{
    return Object_Prepare();
}

} // namespace

// ---- the type record

CObjectType::CObjectType(int32_t index)
{
    Clear();
    eventMap = new CHashMap<EventKey, CEvent*>(kEventMapStart);
    children = new CHashMap<int32_t, CObjectType*>(kChildSetStart);
    objectIndex = index;
}

CObjectType::~CObjectType()
{
    Clear();
    delete eventMap;
    delete children;
    std::free(physicsVertices);
    SlotLayout::Release(slotLayout);
}

void CObjectType::Clear()
{
    flags = OBJECT_VISIBLE | OBJECT_COLLISIONS_ON;
    spriteIndex = -1;
    depth = 0;
    parentIndex = -1;
    maskIndex = -1;
    parent = nullptr;
    MEM_FREE(name);
    name = nullptr;
    instances.Clear();
    allInstances.Clear();
    if (eventMap)
        eventMap->Clear();
    EventsChanged();
}

void CObjectType::FillQuickEvents() const
{
    for (int32_t type = 0; type < kQuickTypes; ++type) {
        for (int32_t number = 0; number < kQuickNumbers; ++number)
            m_quickEvents[type * kQuickNumbers + number] = eventMap->Find(Event_Key(type, number));
    }
    m_quickEventsValid = true;
}

void CObjectType::SetName(const char* text)
{
    MEM_FREE(name);
    name = (text && text[0]) ? String_Duplicate(text) : nullptr;
}

void CObjectType::TakeName(char* buffer)
{
    MEM_FREE(name);
    name = buffer;
}

void CObjectType::LoadFromEntry(const DataFileObject& entry)
{
    Clear();
    spriteIndex = entry.sprite;
    flags = entry.visible ? (flags | OBJECT_VISIBLE) : (flags & ~OBJECT_VISIBLE);
    flags = entry.solid ? (flags | OBJECT_SOLID) : (flags & ~OBJECT_SOLID);
    flags = entry.persistent ? (flags | OBJECT_PERSISTENT) : (flags & ~OBJECT_PERSISTENT);
    depth = entry.depth;
    parentIndex = entry.parent;
    maskIndex = entry.mask;

    usesPhysics = entry.usesPhysics;
    sensor = entry.sensor;
    physicsShape = entry.shapeKind;
    density = entry.density;
    restitution = entry.restitution;
    collisionGroup = entry.group;
    linearDamping = entry.linearDamping;
    angularDamping = entry.angularDamping;
    friction = entry.friction;
    awake = entry.awake;
    kinematic = entry.kinematic;
    std::free(physicsVertices);
    physicsVertices = nullptr;
    physicsVertexCount = 0;
    if (entry.shapePointCount > 0 && entry.shapePoints) {
        size_t bytes = sizeof(float) * 2 * size_t(entry.shapePointCount);
        physicsVertices = static_cast<float*>(std::malloc(bytes));
        if (physicsVertices) {
            std::memcpy(physicsVertices, entry.shapePoints, bytes);
            physicsVertexCount = int32_t(entry.shapePointCount);
        }
    }

    for (uint32_t i = 0; i < entry.eventCount; ++i) {
        const DataFileEvent& e = entry.events[i];
        CEvent* event = NewEvent(objectIndex);
        event->SetCode(e.codeIndex);
        eventMap->Insert(Event_Key(int32_t(e.type), int32_t(e.number)), event);
        EventsChanged();
    }
}

CEvent* CObjectType::FindEventEntry(int32_t type, int32_t number) const
{
    CEvent* event = GetEvent(type, number);
    return (event && event->owner == objectIndex) ? event : nullptr;
}

bool CObjectType::IsDescendantOf(int32_t index) const
{
    for (int32_t p = parentIndex; p >= 0;) {
        if (p == index)
            return true;
        const CObjectType* type = Object_GetObject(p);
        if (!type)
            return false;
        p = type->parentIndex;
    }
    return false;
}

void CObjectType::AddInstance(CGameInstance* instance)
{
    Object_RemoveFromInstanceLists(instance);
    int32_t needed = 1;
    for (CObjectType* type = this; type; type = type->parent)
        ++needed;
    if (instance->listNodeCount < needed) {
        // Nothing stands linked now, so the nodes may move.
        MEM_FREE(instance->listNodes);
        instance->listNodes = static_cast<SLinkedList<CGameInstance>::Node*>(
            MEM_ALLOC(sizeof(SLinkedList<CGameInstance>::Node) * size_t(needed)));
        instance->listNodeCount = needed;
    }
    SLinkedList<CGameInstance>::Node* node = instance->listNodes;
    instances.Append(node++, instance);
    for (CObjectType* type = this; type; type = type->parent)
        type->allInstances.Append(node++, instance);
}

void CObjectType::RemoveInstance(CGameInstance* instance)
{
    Object_RemoveFromInstanceLists(instance);
}

void Object_RemoveFromInstanceLists(CGameInstance* instance)
{
    for (int32_t i = 0; i < instance->listNodeCount; ++i) {
        SLinkedList<CGameInstance>::Node& node = instance->listNodes[i];
        if (node.list)
            node.list->Remove(&node);
    }
}

void CObjectType::ClearInstanceLists()
{
    instances.Clear();
    allInstances.Clear();
}

void CObjectType::InheritEvents()
{
    for (int32_t p = parentIndex; p >= 0;) {
        const CObjectType* ancestor = Object_GetObject(p);
        if (!ancestor)
            break;
        const auto* entries = ancestor->eventMap->Entries();
        for (int32_t i = 0; i < ancestor->eventMap->Capacity(); ++i) {
            if (int32_t(entries[i].hash) > 0 && !eventMap->Find(entries[i].key))
                eventMap->Insert(entries[i].key, entries[i].value);
        }
        p = ancestor->parentIndex;
    }
    EventsChanged();
}

void CObjectType::RemoveInheritedEvents()
{
    // Deleting shifts entries back, so the keys are gathered first.
    int32_t count = 0;
    auto* keys = static_cast<EventKey*>(MEM_ALLOC(sizeof(EventKey) * size_t(eventMap->Capacity())));
    const auto* entries = eventMap->Entries();
    for (int32_t i = 0; i < eventMap->Capacity(); ++i) {
        if (int32_t(entries[i].hash) > 0 && (!entries[i].value || entries[i].value->owner != objectIndex))
            keys[count++] = entries[i].key;
    }
    for (int32_t i = 0; i < count; ++i)
        eventMap->Delete(keys[i]);
    MEM_FREE(keys);
    EventsChanged();
}

void CObjectType::AddCollisionEventForChildren(CEvent* handler, CObjectType* other)
{
    const auto* entries = other->children->Entries();
    for (int32_t i = 0; i < other->children->Capacity(); ++i) {
        if (int32_t(entries[i].hash) <= 0)
            continue;
        CObjectType* child = entries[i].value;
        EventKey key = Event_Key(EVENT_COLLISION, child->objectIndex);
        if (eventMap->Find(key))
            continue;  // the type's own entry for that line wins
        eventMap->Insert(key, handler);
        EventsChanged();
        AddCollisionEventForChildren(handler, child);
    }
}

void CObjectType::ExpandCollisionEvents()
{
    if (flags & OBJECT_EXPANDED)
        return;
    if (parent && !(parent->flags & OBJECT_EXPANDED))
        parent->ExpandCollisionEvents();

    struct Pair {
        CEvent* handler;
        CObjectType* other;
    };
    int32_t capacity = 256;
    int32_t count = 0;
    auto* pairs = static_cast<Pair*>(MEM_ALLOC(sizeof(Pair) * size_t(capacity)));
    const auto* entries = eventMap->Entries();
    for (int32_t i = 0; i < eventMap->Capacity(); ++i) {
        if (int32_t(entries[i].hash) <= 0 || Event_KeyType(entries[i].key) != EVENT_COLLISION)
            continue;
        CObjectType* other = Object_GetObject(Event_KeyNumber(entries[i].key));
        if (!other || other->children->Count() == 0)
            continue;
        if (count == capacity) {
            capacity *= 2;
            MEM_GROW(pairs, sizeof(Pair) * size_t(capacity));
        }
        pairs[count++] = {entries[i].value, other};
    }
    // Inserting may grow the map, so the walk above finished before any insertion.
    for (int32_t i = 0; i < count; ++i)
        AddCollisionEventForChildren(pairs[i].handler, pairs[i].other);
    MEM_FREE(pairs);

    if (parent) {
        const auto* parentEntries = parent->eventMap->Entries();
        for (int32_t i = 0; i < parent->eventMap->Capacity(); ++i) {
            const auto& e = parentEntries[i];
            if (int32_t(e.hash) <= 0 || Event_KeyType(e.key) != EVENT_COLLISION)
                continue;
            if (Object_GetObject(Event_KeyNumber(e.key)) && !eventMap->Find(e.key))
                eventMap->Insert(e.key, e.value);
        }
    }
    EventsChanged();
    flags |= OBJECT_EXPANDED;
}

void CObjectType::MarkDescendants()
{
    if (flags & (OBJECT_MARKED | OBJECT_COLLIDES))
        return;
    flags |= OBJECT_MARKED;
    const auto* entries = children->Entries();
    for (int32_t i = 0; i < children->Capacity(); ++i) {
        if (int32_t(entries[i].hash) > 0)
            entries[i].value->MarkDescendants();
    }
}

// ---- the table

void Object_InitHash()
{
    Object_FreeAll();
    ObjectTypeTable = new CHashTable<CObjectType>(kTableBuckets);
}

bool Object_Load(const DataFileObject* entries, uint32_t count)
{
    if (!ObjectTypeTable)
        Object_InitHash();
    Runner_SetModuleStep(kRunnerStep_ObjectPrepare, PrepareStep);
    if (!entries || count > uint32_t(INT32_MAX))
        count = 0;
    Object_Count = int32_t(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!entries[i].present)
            continue;
        // In the table before its events are read: a failing code index leaves nothing unowned.
        auto* type = new CObjectType(int32_t(i));
        ObjectTypeTable->Insert(int32_t(i), type);
        type->LoadFromEntry(entries[i]);
        type->SetName(entries[i].name);
    }
    Object_BuildHierarchy();
    return true;
}

void Object_BuildHierarchy()
{
    if (!ObjectTypeTable)
        return;
    ObjectTypeTable->ForEach([](int32_t, CObjectType* type) {
        if (type->parentIndex < 0 || type->parentIndex >= OBJECT_INDEX_LIMIT)
            return;
        if (CObjectType* parent = Object_GetObject(type->parentIndex)) {
            type->parent = parent;
            parent->children->Insert(type->objectIndex, type);
        }
    });
    int64_t start = Timing_Time();
    ObjectTypeTable->ForEach([](int32_t, CObjectType* type) { type->InheritEvents(); });
    ObjectTypeTable->ForEach([](int32_t, CObjectType* type) { type->ExpandCollisionEvents(); });
    DebugOutput("Collision Event time(microsecs)=%ld\n", long(Timing_Time() - start));
}

bool Object_Prepare()
{
    g_ReleaseConsole.Output("Preparing %d objects:\n", Object_Count);
    return true;
}

bool Object_Exists(int32_t index)
{
    return Object_GetObject(index) != nullptr;
}

const char* Object_GetName(int32_t index)
{
    const CObjectType* type = Object_GetObject(index);
    return (type && type->name) ? type->name : "<undefined>";
}

int32_t Object_Find(const char* name)
{
    if (!ObjectTypeTable || !name)
        return -1;
    int32_t found = -1;
    ObjectTypeTable->ForEach([&](int32_t, CObjectType* type) {
        if (found < 0 && type->name && std::strcmp(type->name, name) == 0)
            found = type->objectIndex;
    });
    return found;
}

int32_t Object_Add()
{
    if (!ObjectTypeTable)
        Object_InitHash();
    int32_t index = Object_Count;
    auto* type = new CObjectType(index);
    char text[32];
    std::snprintf(text, sizeof text, "__newobject%d", index);
    type->SetName(text);
    ObjectTypeTable->Insert(index, type);
    ++Object_Count;
    return index;
}

bool Object_Delete(int32_t index)
{
    if (!ObjectTypeTable)
        return true;
    CHashTable<CObjectType>::Node* node = ObjectTypeTable->FindNode(index);
    if (!node)
        return true;
    CObjectType* type = node->value;
    // Instances hold their type (and stand in its lists): it stays while any of them lives.
    if (type && type->allInstances.count > 0)
        return false;
    ObjectTypeTable->Unlink(node);
    if (type) {
        // Neither the parent's child set nor the children may keep pointing at the deleted type.
        if (type->parent)
            type->parent->children->Delete(index);
        const auto* entries = type->children->Entries();
        for (int32_t i = 0; i < type->children->Capacity(); ++i) {
            if (int32_t(entries[i].hash) > 0)
                entries[i].value->parent = nullptr;
        }
        delete type;
    }
    return true;
}

void Object_ClearAllInstanceLists()
{
    if (ObjectTypeTable)
        ObjectTypeTable->ForEach([](int32_t, CObjectType* type) { type->ClearInstanceLists(); });
}

SlotLayout* Object_NoTypeSlotLayout = nullptr;

void Object_FreeAll()
{
    Object_Count = 0;
    SlotLayout::Release(Object_NoTypeSlotLayout);
    Object_NoTypeSlotLayout = nullptr;
    if (ObjectTypeTable) {
        ObjectTypeTable->ForEach([](int32_t, CObjectType* type) { delete type; });
        delete ObjectTypeTable;
        ObjectTypeTable = nullptr;
    }
    FreeEvents();
}
