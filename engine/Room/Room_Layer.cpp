// The layers of a room as instances meet them.
#include "engine/Room/Room_Layer.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Run/Run_Room.h"

CLayer* Layer_Create(CGameRoom* room, int32_t id)
{
    CLayer* layer = new CLayer{id, false, nullptr};
    CLayer** tail = &room->layers;
    while (*tail)
        tail = &(*tail)->next;
    *tail = layer;
    return layer;
}

CLayer* Layer_FindById(CGameRoom* room, int32_t id)
{
    if (!room)
        return nullptr;
    for (CLayer* layer = room->layers; layer; layer = layer->next) {
        if (layer->id == id)
            return layer;
    }
    return nullptr;
}

void Layer_AddInstance(CGameRoom*, CLayer* layer, CGameInstance* instance)
{
    instance->layer = layer->id;
    instance->flags |= INSTANCE_ON_LAYER;
}

void Layer_RemoveInstance(CGameRoom*, CGameInstance* instance)
{
    instance->flags &= ~INSTANCE_ON_LAYER;
}

void Layer_FreeAll(CGameRoom* room)
{
    while (CLayer* layer = room->layers) {
        room->layers = layer->next;
        delete layer;
    }
}
