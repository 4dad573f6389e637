// Object types: the object definitions of the data file with their event maps, parents, children and
// instance lists, and the table of types by object index.
#pragma once

#include "engine/Object/Object_Containers.h"
#include "engine/Object/Object_Event.h"
#include "engine/Support/Support_HashMap.h"

#include <cstdint>

class CEvent;
struct SlotLayout;
class CGameInstance;
struct DataFileObject;

// Object type flag bits.
constexpr uint32_t OBJECT_SOLID = 0x01;
constexpr uint32_t OBJECT_VISIBLE = 0x02;
constexpr uint32_t OBJECT_PERSISTENT = 0x04;
constexpr uint32_t OBJECT_COLLIDES = 0x08;            // takes part in collision events
constexpr uint32_t OBJECT_COLLISIONS_ON = 0x10;
constexpr uint32_t OBJECT_MARKED = 0x20;              // by MarkDescendants
constexpr uint32_t OBJECT_EXPANDED = 0x40;            // collision events expanded

// Object indices below this are objects; from here on they are instance ids.
constexpr int32_t OBJECT_INDEX_LIMIT = 100000;

inline EventKey Event_Key(int32_t type, int32_t number)
{
    return (EventKey(uint32_t(type)) << 32) | uint32_t(number);
}
inline int32_t Event_KeyType(EventKey key)
{
    return int32_t(key >> 32);
}
inline int32_t Event_KeyNumber(EventKey key)
{
    return int32_t(uint32_t(key));
}

class CObjectType {
public:
    explicit CObjectType(int32_t index);
    ~CObjectType();
    CObjectType(const CObjectType&) = delete;
    CObjectType& operator=(const CObjectType&) = delete;

    void Clear();
    void SetName(const char* text);
    // Keeps the given memory-manager text as the name.
    void TakeName(char* buffer);
    void LoadFromEntry(const DataFileObject& entry);

    // The handler of an event; the first event numbers of the first types (create, destroy, alarms,
    // steps, draw ...) come from a table filled from the map after any change to it.
    CEvent* GetEvent(int32_t type, int32_t number) const
    {
        if (uint32_t(type) < uint32_t(kQuickTypes) && uint32_t(number) < uint32_t(kQuickNumbers)) {
            if (!m_quickEventsValid)
                FillQuickEvents();
            return m_quickEvents[type * kQuickNumbers + number];
        }
        return eventMap->Find(Event_Key(type, number));
    }
    bool HasEvent(int32_t type, int32_t number) const { return GetEvent(type, number) != nullptr; }
    // The entry of the key only when this type defines it itself.
    CEvent* FindEventEntry(int32_t type, int32_t number) const;
    bool IsDescendantOf(int32_t index) const;

    // The instance joins this type's own list and the all-instances lists of the type and its
    // ancestors, through nodes it carries (leaving whatever lists it stood in).
    void AddInstance(CGameInstance* instance);
    // Takes the instance out of every instance list it stands in, in O(1) each.
    void RemoveInstance(CGameInstance* instance);
    void ClearInstanceLists();

    void InheritEvents();
    void RemoveInheritedEvents();
    void ExpandCollisionEvents();
    void MarkDescendants();

    char* name = nullptr;
    CObjectType* parent = nullptr;
    CHashMap<int32_t, CObjectType*>* children = nullptr;
    CHashMap<EventKey, CEvent*>* eventMap = nullptr;
    float* physicsVertices = nullptr;           // x, y pairs
    bool usesPhysics = false;
    bool sensor = false;
    bool awake = true;
    bool kinematic = false;
    int32_t physicsShape = 0;
    int32_t collisionGroup = 0;
    float density = 0;
    float restitution = 0;
    float linearDamping = 0;
    float angularDamping = 0;
    float friction = 0;
    int32_t physicsVertexCount = 0;
    SLinkedList<CGameInstance> instances;       // own instances
    SLinkedList<CGameInstance> allInstances;    // own and those of every descendant
    uint32_t flags = 0;
    int32_t spriteIndex = -1;
    int32_t depth = 0;
    int32_t parentIndex = -1;
    int32_t maskIndex = -1;
    int32_t objectIndex = 0;
    // The numbering of the variables this type's instances use (made on first use; see SlotLayout).
    SlotLayout* slotLayout = nullptr;

private:
    static constexpr int32_t kQuickTypes = 9;
    static constexpr int32_t kQuickNumbers = 16;
    void FillQuickEvents() const;
    // Every change to the event map goes through here (or calls it after).
    void EventsChanged()
    {
        m_quickEventsValid = false;
        ++Event_HandlerGeneration;
    }
    void AddCollisionEventForChildren(CEvent* handler, CObjectType* other);
    void FreeOwnEvents();
    // The handlers this type defined (the map may share them out to descendants).
    CEvent** m_ownEvents = nullptr;
    int32_t m_ownEventCount = 0;
    mutable CEvent* m_quickEvents[kQuickTypes * kQuickNumbers];
    mutable bool m_quickEventsValid = false;
};

// Object index -> object type; and the object count, which is also the next index Object_Add gives.
extern CHashTable<CObjectType>* ObjectTypeTable;
extern int32_t Object_Count;

inline CObjectType* Object_GetObject(int32_t index)
{
    return ObjectTypeTable ? ObjectTypeTable->Find(index) : nullptr;
}

void Object_InitHash();
// Builds a type for every present entry of the object chunk, then links the hierarchy. Answers true.
bool Object_Load(const DataFileObject* entries, uint32_t count);
void Object_BuildHierarchy();
bool Object_Prepare();
bool Object_Exists(int32_t index);
const char* Object_GetName(int32_t index);
int32_t Object_Find(const char* name);
int32_t Object_Add();
// Deletes the type of the index; a type that still has instances is kept (answer false).
bool Object_Delete(int32_t index);
void Object_ClearAllInstanceLists();
// The slot layout of instances that have no object type (released with the types).
extern SlotLayout* Object_NoTypeSlotLayout;
// What RemoveInstance does, without a type at hand (the instance's type may be gone already).
void Object_RemoveFromInstanceLists(CGameInstance* instance);
void Object_FreeAll();
