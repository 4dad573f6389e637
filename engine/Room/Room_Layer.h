// The layers of a room as instances meet them: found by id, and an instance put on one or taken
// off its layer. A layer's elements and drawing come with the layer module.
#pragma once

#include <cstdint>

class CGameRoom;
class CGameInstance;

struct CLayer {
    int32_t id;
    bool deleting;      // being deleted: no longer found for instances
    CLayer* next;       // the room's list
};

// Appends a new layer to the room's list (the room owns it).
CLayer* Layer_Create(CGameRoom* room, int32_t id);
CLayer* Layer_FindById(CGameRoom* room, int32_t id);
// The instance stands on the layer: its layer id and the on-layer flag.
void Layer_AddInstance(CGameRoom* room, CLayer* layer, CGameInstance* instance);
// Takes the instance off its layer (the on-layer flag clears).
void Layer_RemoveInstance(CGameRoom* room, CGameInstance* instance);
// Frees the room's layers.
void Layer_FreeAll(CGameRoom* room);
