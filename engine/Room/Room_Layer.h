// Room layers and their elements: the records, the room's depth-ordered layer list and its id
// indexes, the record pools, creating, ordering, merging and destroying layers and elements, and
// instances on layers through their instance elements.
#pragma once

#include "engine/Support/Support_HashMap.h"

#include <cstdint>
#include <vector>

class CGameRoom;
class CGameInstance;
class IBuffer;
struct CLayer;
struct DataFileRoom;

// The kinds of element, as scripts see them (3 is never made).
enum LayerElementType : int32_t {
    LAYER_ELEMENT_BACKGROUND = 1,
    LAYER_ELEMENT_INSTANCE = 2,
    LAYER_ELEMENT_SPRITE = 4,
    LAYER_ELEMENT_TILEMAP = 5,
    LAYER_ELEMENT_PARTICLE = 6,
    LAYER_ELEMENT_TILE = 7,
};

// The header every element kind starts with. The default values are those of a pooled record.
struct CLayerElement {
    int32_t type = 0;
    int32_t id = -1;
    bool linked = false;           // run-time links made (an instance element: its instance attached)
    const char* name = nullptr;    // in the data file, or a copy of its own; null for built-in-made elements
    bool ownsName = false;
    CLayer* layer = nullptr;       // the layer holding it
    CLayerElement* next = nullptr;
    CLayerElement* previous = nullptr;
};

struct CLayerInstanceElement : CLayerElement {
    int32_t instanceId = -1;
    CGameInstance* instance = nullptr;   // null while not linked
};

// The settings of a background element.
struct LayerBackground {
    bool visible = true;
    bool foreground = false;
    int32_t sprite = -1;
    bool htiled = false;
    bool vtiled = false;
    float xscale = 1;
    float yscale = 1;
    bool stretch = false;
    int32_t blend = -1;            // 0xBBGGRR; -1 (all bits) for backgrounds made at run time
    float alpha = 1;
    float imageIndex = 0;
    float imageSpeed = 1;
    int32_t speedType = 0;         // 1: frames per step, otherwise frames per second
};

struct CLayerBackgroundElement : CLayerElement {
    LayerBackground* settings = nullptr;   // owned
};

struct CLayerSpriteElement : CLayerElement {
    int32_t sprite = -1;
    float imageIndex = 0;
    float imageSpeed = 1;
    int32_t speedType = 0;
    float xscale = 1;
    float yscale = 1;
    float angle = 0;
    uint32_t blend = 0xFFFFFFFFu;
    float alpha = 1;
    float x = 0;                   // relative to the layer's offset
    float y = 0;
};

// The tile mask every tilemap starts with: bit 31 clear.
constexpr uint32_t TILEMAP_DEFAULT_MASK = 0x7FFFFFFFu;

struct CLayerTilemapElement : CLayerElement {
    int32_t tileSet = -1;          // background index
    float x = 0;                   // relative to the layer's offset
    float y = 0;
    int32_t width = 0;             // cells
    int32_t height = 0;
    float frame = 0;               // animation frame, 0 <= frame < frames per tile
    uint32_t* cells = nullptr;     // width x height tile data words, row by row
    bool ownsCells = false;        // false for cells read in place from the data file
    uint32_t mask = TILEMAP_DEFAULT_MASK;
};

struct CLayerParticleElement : CLayerElement {
    int32_t system = -1;
};

struct CLayerTileElement : CLayerElement {
    bool visible = false;
    int32_t sprite = -1;
    float x = 0;
    float y = 0;
    int32_t width = 0;             // the part of the sprite's image shown
    int32_t height = 0;
    float xscale = 1;
    float yscale = 1;
    float reserved = 0;            // stored, copied and saved; read by nothing
    uint32_t blend = 0xFFFFFFFFu;
    float alpha = 1;
    int32_t left = 0;
    int32_t top = 0;
};

struct CLayer {
    int32_t id = -1;
    int32_t depth = 0;             // greater depths draw first
    float x = 0;                   // offset added to the positions of everything but instances
    float y = 0;
    float hspeed = 0;              // added to the offset once per step
    float vspeed = 0;
    bool visible = true;
    bool beingDestroyed = false;   // a second destroy during the first does nothing
    bool dynamic = false;          // made by the system for a depth
    const char* name = nullptr;    // in the data file, or a copy of its own
    bool ownsName = false;
    int32_t beginScript = -1;
    int32_t endScript = -1;
    int32_t shader = -1;
    CLayerElement* first = nullptr;
    CLayerElement* last = nullptr;
    int32_t count = 0;
    int32_t instanceElementCount = 0;   // of count: the instance elements (the step advances only the rest)
    CLayer* next = nullptr;        // greater or equal depth
    CLayer* previous = nullptr;
    int32_t listedDepth = 0;       // the depth the room's depth runs count it under
};

// The three id indexes of a room's layers (the room keeps a pointer; made on first use).
struct RoomLayerMaps {
    RoomLayerMaps() : layers(128), elements(128), instanceElements(128) {}
    CHashMap<int32_t, CLayer*> layers;
    CHashMap<int32_t, CLayerElement*> elements;
    CHashMap<int32_t, CLayerElement*> instanceElements;   // by instance id
    // The layer list's runs of equal depth in ascending depth, each with its count and first layer,
    // so that placement by depth finds the first deeper layer by a binary search. They hold while
    // the list stands in depth order; a layer linked out of order drops them until the list is
    // empty again, and placement walks the list meanwhile.
    struct DepthRun {
        int32_t depth;
        int32_t count;
        CLayer* first;
    };
    std::vector<DepthRun> depthRuns;
    bool depthRunsValid = true;
};

// ---- process-wide state

// Every element id comes from this counter; never reset.
extern int32_t Layer_NextElementId;
// Run-time layer ids start above both.
extern int32_t Layer_LastLayerId;
extern int32_t Layer_HighestDefinedId;
// The instance that runs layer begin and end scripts (made on demand, deleted at room end).
extern CGameInstance* Layer_ScriptInstance;
// Shared by every tilemap and single-tile draw.
extern uint32_t Tilemap_GlobalMask;
// The room the layer built-ins act on (-1: the current room).
extern int32_t Layer_TargetRoom;
// While set, every layer draws at the forced depth.
extern bool Layer_DepthForced;
extern float Layer_ForcedDepth;

// First use: fills the pools, deletes the layer-script instance and resets the global tile mask.
void Layer_InitPools();
// Makes the layer-script instance when there is none.
void Layer_MakeScriptInstance();
void Layer_DeleteScriptInstance();
// A copy of the text for a layer or element to own (MEM_FREE'd when released).
char* Layer_CopyName(const char* name);
// The process-wide layer state back to its start values (not the pools; tests and shut-down).
void Layer_ResetState();

// ---- lookups

// Layer and element names compare ignoring ASCII letter case; a null name matches nothing.
bool Layer_NameEquals(const char* a, const char* b);

CLayer* Layer_FindById(CGameRoom* room, int32_t id);
// First layer in depth order whose name matches, ignoring case.
CLayer* Layer_FindByName(CGameRoom* room, const char* name);
// Through the room's one-entry cache, then its element index; the cache then holds the element.
CLayerElement* Layer_FindElement(CGameRoom* room, int32_t id, CLayer** layer = nullptr);
// The first layer deeper than the depth (null: none), where a new layer of that depth goes.
CLayer* Layer_FirstDeeper(CGameRoom* room, int32_t depth);
// The first layer in list order of exactly that depth (only dynamic ones when asked), or null.
CLayer* Layer_FirstAtDepth(CGameRoom* room, int32_t depth, bool dynamicOnly);
// The layer holding the instance's element, -1 when none.
int32_t Layer_GetInstanceLayerId(CGameRoom* room, int32_t instanceId);
// The room the layer built-ins act on: the definition of the target room, else the current room.
CGameRoom* Layer_GetTargetRoom();

// ---- layers

// A fresh pooled layer on no list; a layer off every list goes back with its owned name freed.
CLayer* Layer_AllocLayer();
void Layer_ReleaseLayer(CLayer* layer);
// Puts a layer into the room's list before `before` (null: at the end), counts it and indexes it.
void Layer_LinkIntoRoom(CGameRoom* room, CLayer* layer, CLayer* before);

// A new layer with the next run-time id (the name is copied), in the room's list and index.
CLayer* Layer_Create(CGameRoom* room, int32_t depth, const char* name);
CLayer* Layer_CreateDynamic(CGameRoom* room, int32_t depth);
// Destroys the layer and everything on it, instances with their events.
void Layer_Destroy(CGameRoom* room, int32_t id);
// Moves the layer in the list for its new depth; with mergeDynamic a dynamic layer raised onto
// the depth of another dynamic layer joins it.
void Layer_SetDepth(CGameRoom* room, CLayer* layer, int32_t depth, bool mergeDynamic);

// ---- elements

CLayerBackgroundElement* Layer_AllocBackground();
CLayerInstanceElement* Layer_AllocInstance();
CLayerSpriteElement* Layer_AllocSprite();
CLayerTilemapElement* Layer_AllocTilemap();
CLayerParticleElement* Layer_AllocParticleSystem();
CLayerTileElement* Layer_AllocTile();
// Puts an element that has its id on the layer (at the end, or by the ordering rule) and into the
// room's indexes.
void Layer_InsertElement(CGameRoom* room, CLayer* layer, CLayerElement* element, bool atEnd);
// The next element id, inserted by the ordering rule and linked when asked; answers the id.
int32_t Layer_AddNewElement(CGameRoom* room, CLayer* layer, CLayerElement* element, bool linkNow);
// As Layer_AddNewElement on a layer of the depth (mode bit 0: dynamic layers only; mode 0 makes
// none and answers -1 when there is none).
int32_t Layer_AddElementAtDepth(CGameRoom* room, int32_t depth, CLayerElement* element, bool linkNow, int32_t mode);
void Layer_LinkElement(CGameRoom* room, CLayer* layer, CLayerElement* element);
void Layer_UnlinkElement(CLayerElement* element);
// Out of the layer and the indexes, its own records released, back to its pool.
void Layer_RemoveElement(CGameRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstance);
void Layer_DestroyElement(CGameRoom* room, int32_t id, bool dropEmptyDynamic, bool destroyInstance);
// Takes an element off its layer's list only (it stays in the room's indexes).
void Layer_DetachElement(CLayer* layer, CLayerElement* element);
// Moves an element to the end or the front of its layer's list.
void Layer_MoveElementToEnd(CLayer* layer, CLayerElement* element);
void Layer_MoveElementToFront(CLayer* layer, CLayerElement* element);
// Walks the list from the last element to the first, moving each element of a deactivated
// instance to the end.
void Layer_MoveDeactivatedToEnd(CLayer* layer);
// The element's instance exists and is active (the leading run of a layer's list).
bool Layer_IsActiveInstanceElement(const CLayerElement* element);
// An instance element whose instance is deactivated (drawing stops at the first).
bool Layer_IsDeactivatedInstanceElement(const CLayerElement* element);

// ---- instances on layers

void Layer_AddInstance(CGameRoom* room, CLayer* layer, CGameInstance* instance);
// Onto its recorded layer, else onto a dynamic layer of its depth (layer games only).
void Layer_PlaceInstance(CGameRoom* room, CGameInstance* instance);
void Layer_RemoveInstance(CGameRoom* room, CGameInstance* instance);
void Layer_RemoveInstanceFrom(CGameRoom* room, CLayer* layer, CGameInstance* instance);
// For a room that is not running: its element records only the id.
void Layer_RemoveInstanceId(CGameRoom* room, CLayer* layer, int32_t instanceId);
void Layer_LinkInstanceElement(CGameRoom* room, CLayer* layer, CLayerElement* element);
// After an activation change: the element to the front (active) or the end (deactivated).
void Layer_RefreshInstanceOrder(CGameRoom* room, CGameInstance* instance);
// After a depth write: keeps the instance on a layer of its new depth.
void Layer_ApplyDepthChange(CGameRoom* room, CGameInstance* instance);
// An instance made from the room's definition joins the layer whose element records its id.
void Layer_AddDefinitionInstance(CGameRoom* room, CGameInstance* instance);

// ---- a room's life

// The layers of a definition room from its ROOM entry.
void Layer_BuildRoomLayers(CGameRoom* room, const DataFileRoom& entry);
// Replaces the room's layers by unlinked copies of the source's (same ids).
void Layer_CopyRoomLayers(CGameRoom* room, const CGameRoom* source);
void Layer_StartRoom(CGameRoom* room);
void Layer_EndRoom(CGameRoom* room);
// Releases every layer and element of the room (no instance is destroyed) and its indexes.
void Layer_ClearAll(CGameRoom* room);
// The name of the instance's layer for the carry to the next room: null when the layer is missing
// or dynamic.
const char* Layer_NameForCarry(CGameRoom* room, const CGameInstance* instance);
// The layer of that name, made at the depth when missing; its id, -1 without a name.
int32_t Layer_ForCarriedName(CGameRoom* room, const char* name, float depth);
// Once per step: offsets move by their speeds; backgrounds, sprites and tilemaps animate.
void Room_UpdateLayers(CGameRoom* room);

// ---- saved games

// The count, then one record per layer in list order (instance and particle elements are not written).
void Layers_SaveState(CGameRoom* room, IBuffer* buffer);
// The count and that many records; false when the buffer cannot hold them.
bool Layers_LoadState(CGameRoom* room, IBuffer* buffer);
// One layer record, added to the room with its elements (linked at once in the current room).
bool Layer_ReadLayer(CGameRoom* room, IBuffer* buffer);
// One background entry of a layer record.
struct LayerBackground;
void Layer_ReadBackground(LayerBackground* settings, IBuffer* buffer);
