// Per-event object lists (which object types have a handler for an event, own or inherited), the
// collision pairs, and the iterator over the instances a target selects.
#pragma once

#include "engine/Object/Object_Containers.h"

#include <cstdint>

class CGameInstance;
class CObjectType;

constexpr int32_t EVENT_LIST_TYPES = 15;
constexpr int32_t EVENT_LIST_NUMBERS = 256;

struct EventObjectList {
    int32_t capacity;
    int32_t* objects;   // object indices, ascending
};

struct CollisionPair {
    int32_t a;
    int32_t b;
    CObjectType* typeA;
    CObjectType* typeB;
    bool active;
};

// Builds every list and the collision pairs (game start, and after parents or events change).
void Object_CreateEventLists();
// Lists numbers 0 to n of an event type.
void Object_BuildEventList(int32_t type, int32_t n);
void Object_BuildCollisionPairs();
void Object_FreeEventLists();

// The readers of the event passes. Types and numbers outside the table have empty lists.
int32_t Object_EventListCount(int32_t type, int32_t number);
const int32_t* Object_EventListObjects(int32_t type, int32_t number);
int32_t Object_CollisionPairCount();
const CollisionPair* Object_CollisionPairs();

// Walks the instances a target selects: all (-3), self (-1), other (-2), an object with its
// descendants followed by the instances of exactly that object still in the pending lists, or an
// instance id. Destroyed and deactivated instances are the caller's to skip.
class InstanceIterator {
public:
    void Begin(int32_t target, CGameInstance* self, CGameInstance* other);
    CGameInstance* Current();
    void Next();

private:
    enum State : int32_t { kAll = -2, kSingle = -1, kTypeList = 0, kObjectChanges = 1, kActivations = 2, kDone = 3 };

    SLinkedList<CGameInstance>::Node* m_node = nullptr;
    CGameInstance* m_roomCursor = nullptr;
    CObjectType* m_type = nullptr;
    CGameInstance* m_single = nullptr;
    int32_t m_target = 0;
    int32_t m_state = kDone;
    int32_t m_index = 0;
};
