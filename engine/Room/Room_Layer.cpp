// The layers of a room as instances meet them.
#include "engine/Room/Room_Layer.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Arguments.h"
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

void Room_ReadLayers(CGameRoom*, const DataFileRoom&)
{
}

void Layers_CopyFrom(CGameRoom*, const CGameRoom*)
{
}

void Layer_AddDefinitionInstance(CGameRoom*, CGameInstance*)
{
}

void Layer_PlaceInstance(CGameRoom* room, CGameInstance* instance)
{
    if (CLayer* layer = Layer_FindById(room, instance->layer))
        Layer_AddInstance(room, layer, instance);
}

void Layer_ApplyDepthChange(CGameRoom* room, CGameInstance* instance)
{
    if (instance->flags & INSTANCE_DEACTIVATED)
        return;
    room->UnlinkActive(instance);
    room->InsertActiveByDepth(instance);
}

void Layer_StartRoom(CGameRoom*)
{
}

void Layer_EndRoom(CGameRoom*)
{
}

const char* Layer_NameForCarry(CGameRoom*, const CGameInstance*)
{
    return nullptr;
}

int32_t Layer_ForCarriedName(CGameRoom*, const char*, float)
{
    return -1;
}

void Room_UpdateLayers(CGameRoom*)
{
}

void Layers_SaveState(CGameRoom*, IBuffer* buffer)
{
    buffer->Write(buffer_s32, DynValue_Real(0));
}

bool Layers_LoadState(CGameRoom*, IBuffer* buffer)
{
    DynValue count = DynValue_Real(0);
    if (buffer->Read(buffer_s32, count) != 0)
        return false;
    // Layer records come with the layer module: until then a save holds none.
    return QVGI32(&count, 0) == 0;
}
