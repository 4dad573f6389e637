// The walk every event pass makes: the instances of each object in an event's list, skipping
// unusable ones and those newer than the pass's stamp.
#pragma once

#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"

#include <cstdint>

// Walks the instances of every object in the list of (type, number) that are usable and not
// newer than `stamp`, reading each successor before the visit. The list's length is read again
// after each object, so objects added during the walk are visited.
template <typename Visit>
void Run_ForEachListed(int32_t type, int32_t number, int64_t stamp, Visit&& visit)
{
    for (int32_t k = 0; k < Object_EventListCount(type, number); ++k) {
        CObjectType* object = Object_GetObject(Object_EventListObjects(type, number)[k]);
        if (!object || object->instances.count == 0)
            continue;
        SLinkedList<CGameInstance>::Node* next = nullptr;
        for (auto* node = object->instances.head; node; node = next) {
            next = node->next;
            CGameInstance* instance = node->item;
            if (!instance->Usable() || instance->eventStamp > stamp)
                continue;
            visit(instance);
        }
    }
}
