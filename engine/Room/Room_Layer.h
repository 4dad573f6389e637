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

// The layers' share of a room's life. Until the layer module builds them these keep the instance's
// layer fields only.
struct DataFileRoom;
// The room's layers from its ROOM entry (a definition room).
void Room_ReadLayers(CGameRoom* room, const DataFileRoom& entry);
// Copies the source room's layers and elements.
void Layers_CopyFrom(CGameRoom* room, const CGameRoom* source);
// A definition's instance joins the layer that lists its id.
void Layer_AddDefinitionInstance(CGameRoom* room, CGameInstance* instance);
// An instance whose layer id is set stands on that layer, else on a layer of its depth.
void Layer_PlaceInstance(CGameRoom* room, CGameInstance* instance);
// Moves an instance to the layer of its new depth and re-sorts it in the active list.
void Layer_ApplyDepthChange(CGameRoom* room, CGameInstance* instance);
// Room start and end: elements that come and go with the room.
void Layer_StartRoom(CGameRoom* room);
void Layer_EndRoom(CGameRoom* room);
// The name of the instance's layer for the carry to the next room: null when the layer is missing
// or was made at run time for a depth.
const char* Layer_NameForCarry(CGameRoom* room, const CGameInstance* instance);
// The layer of that name, made at the depth when missing; its id, -1 without a name.
int32_t Layer_ForCarriedName(CGameRoom* room, const char* name, float depth);
// Once per step: layer offsets move by their speeds and layer elements animate.
void Room_UpdateLayers(CGameRoom* room);
// The layers of a room in a game save: the count, then one record per layer in list order
// (instance and particle-system elements are not written). Reading answers false for records the
// buffer cannot hold.
class IBuffer;
void Layers_SaveState(CGameRoom* room, IBuffer* buffer);
bool Layers_LoadState(CGameRoom* room, IBuffer* buffer);
