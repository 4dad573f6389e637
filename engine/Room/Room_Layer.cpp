// Layers and layer elements: pools, the room's depth-ordered list and id indexes, lookups, creating,
// ordering, merging and destroying layers and elements.
#include "engine/Room/Room_Layer.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_InstanceCommands.h"
#include "engine/Run/Run_Room.h"

#include <algorithm>
#include <cstring>
#include <vector>

int32_t Layer_NextElementId = 0;
int32_t Layer_LastLayerId = 0;
int32_t Layer_HighestDefinedId = 0;
CGameInstance* Layer_ScriptInstance = nullptr;
uint32_t Tilemap_GlobalMask = TILEMAP_DEFAULT_MASK;
int32_t Layer_TargetRoom = -1;
bool Layer_DepthForced = false;
float Layer_ForcedDepth = 0;

namespace {

// A free list of records of one kind. Taking from an empty pool adds a block of fresh records and
// doubles the next block; records are never freed while the program runs, so steady-state adding
// and removing allocates nothing. The blocks stay reachable until the process ends.
template <typename T>
struct LayerPool {
    explicit LayerPool(int32_t initial) : blockSize(initial), initialSize(initial) {}

    T* head = nullptr;
    int32_t count = 0;
    int32_t blockSize;
    int32_t initialSize;

    void AddBlock()
    {
        T* block = new T[size_t(blockSize)];
        Blocks().push_back(block);
        for (int32_t i = 0; i < blockSize; ++i)
            Push(&block[i]);
        blockSize *= 2;
    }

    T* Take()
    {
        if (!head)
            AddBlock();
        T* record = head;
        head = static_cast<T*>(record->next);
        record->next = nullptr;
        --count;
        return record;
    }

    // The record goes back with its fresh values.
    void Push(T* record)
    {
        *record = T{};
        record->next = head;
        head = record;
        ++count;
    }

    static std::vector<T*>& Blocks()
    {
        static auto* blocks = new std::vector<T*>;
        return *blocks;
    }
};

struct Pools {
    LayerPool<CLayer> layers{32};
    LayerPool<CLayerBackgroundElement> backgrounds{32};
    LayerPool<CLayerInstanceElement> instances{256};
    LayerPool<CLayerSpriteElement> sprites{64};
    LayerPool<CLayerTilemapElement> tilemaps{32};
    LayerPool<CLayerParticleElement> particles{32};
    LayerPool<CLayerTileElement> tiles{1024};
};

Pools* g_Pools = nullptr;

Pools& ThePools()
{
    if (!g_Pools)
        Layer_InitPools();
    return *g_Pools;
}

RoomLayerMaps& Maps(CGameRoom* room)
{
    if (!room->layerMaps)
        room->layerMaps = new RoomLayerMaps;
    return *room->layerMaps;
}

bool EqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}

// Names the data file holds are never freed; copies are.
void FreeName(const char* name, bool owned)
{
    if (name && owned)
        MEM_FREE(const_cast<char*>(name));
}

int32_t NextLayerId()
{
    if (Layer_LastLayerId < Layer_HighestDefinedId)
        Layer_LastLayerId = Layer_HighestDefinedId;
    return ++Layer_LastLayerId;
}

std::vector<RoomLayerMaps::DepthRun>::iterator FirstRunNotBelow(RoomLayerMaps& maps, int32_t depth)
{
    return std::lower_bound(maps.depthRuns.begin(), maps.depthRuns.end(), depth,
                            [](const RoomLayerMaps::DepthRun& run, int32_t d) { return run.depth < d; });
}

void DropDepthRuns(RoomLayerMaps& maps)
{
    maps.depthRuns.clear();
    maps.depthRunsValid = false;
}

// Counts a layer just linked under its depth.
void IndexLayer(CGameRoom* room, CLayer* layer)
{
    RoomLayerMaps& maps = Maps(room);
    if (!maps.depthRunsValid)
        return;
    const int32_t depth = layer->depth;
    if ((layer->previous && layer->previous->depth > depth) || (layer->next && layer->next->depth < depth)) {
        DropDepthRuns(maps);
        return;
    }
    layer->listedDepth = depth;
    auto run = FirstRunNotBelow(maps, depth);
    if (run != maps.depthRuns.end() && run->depth == depth) {
        ++run->count;
        if (!layer->previous || layer->previous->depth != depth)
            run->first = layer;
        return;
    }
    maps.depthRuns.insert(run, RoomLayerMaps::DepthRun{depth, 1, layer});
}

// Takes a layer about to be unlinked out of its run.
void UnindexLayer(CGameRoom* room, CLayer* layer)
{
    RoomLayerMaps* maps = room->layerMaps;
    if (!maps || !maps->depthRunsValid)
        return;
    auto run = FirstRunNotBelow(*maps, layer->listedDepth);
    if (run == maps->depthRuns.end() || run->depth != layer->listedDepth) {
        DropDepthRuns(*maps);
        return;
    }
    if (--run->count == 0)
        maps->depthRuns.erase(run);
    else if (run->first == layer)
        run->first = layer->next;
}

void UnlinkLayer(CGameRoom* room, CLayer* layer)
{
    UnindexLayer(room, layer);
    if (layer->previous)
        layer->previous->next = layer->next;
    else
        room->firstLayer = layer->next;
    if (layer->next)
        layer->next->previous = layer->previous;
    else
        room->lastLayer = layer->previous;
    layer->next = layer->previous = nullptr;
    if (!room->firstLayer && room->layerMaps && !room->layerMaps->depthRunsValid) {
        room->layerMaps->depthRuns.clear();
        room->layerMaps->depthRunsValid = true;
    }
}

void LinkLayerBefore(CGameRoom* room, CLayer* layer, CLayer* before)
{
    layer->next = before;
    layer->previous = before ? before->previous : room->lastLayer;
    if (layer->previous)
        layer->previous->next = layer;
    else
        room->firstLayer = layer;
    if (before)
        before->previous = layer;
    else
        room->lastLayer = layer;
    IndexLayer(room, layer);
}

void LinkLayerAfter(CGameRoom* room, CLayer* layer, CLayer* after)
{
    LinkLayerBefore(room, layer, after ? after->next : room->firstLayer);
}

// A layer whose depth changed where it stands moves to the run of its new depth.
void ReindexLayer(CGameRoom* room, CLayer* layer)
{
    UnindexLayer(room, layer);
    IndexLayer(room, layer);
}

void UnlinkElement(CLayer* layer, CLayerElement* element)
{
    if (element->previous)
        element->previous->next = element->next;
    else
        layer->first = element->next;
    if (element->next)
        element->next->previous = element->previous;
    else
        layer->last = element->previous;
    element->next = element->previous = nullptr;
    --layer->count;
    if (element->type == LAYER_ELEMENT_INSTANCE)
        --layer->instanceElementCount;
}

void LinkElementAfter(CLayer* layer, CLayerElement* element, CLayerElement* after)
{
    element->previous = after;
    element->next = after ? after->next : layer->first;
    if (element->next)
        element->next->previous = element;
    else
        layer->last = element;
    if (after)
        after->next = element;
    else
        layer->first = element;
    ++layer->count;
    if (element->type == LAYER_ELEMENT_INSTANCE)
        ++layer->instanceElementCount;
}

// What the element owns is released and the record goes back to its pool.
void ReleaseElement(CLayerElement* element)
{
    Pools& pools = ThePools();
    FreeName(element->name, element->ownsName);
    switch (element->type) {
    case LAYER_ELEMENT_BACKGROUND: {
        auto* e = static_cast<CLayerBackgroundElement*>(element);
        delete e->settings;
        pools.backgrounds.Push(e);
        break;
    }
    case LAYER_ELEMENT_INSTANCE: pools.instances.Push(static_cast<CLayerInstanceElement*>(element)); break;
    case LAYER_ELEMENT_SPRITE:
        pools.sprites.Push(static_cast<CLayerSpriteElement*>(element));
        break;
    case LAYER_ELEMENT_TILEMAP: {
        auto* e = static_cast<CLayerTilemapElement*>(element);
        if (e->cells && e->ownsCells)
            MEM_FREE(e->cells);
        pools.tilemaps.Push(e);
        break;
    }
    case LAYER_ELEMENT_PARTICLE:
        pools.particles.Push(static_cast<CLayerParticleElement*>(element));
        break;
    case LAYER_ELEMENT_TILE:
        pools.tiles.Push(static_cast<CLayerTileElement*>(element));
        break;
    default: break;
    }
}

} // namespace

// ---- process-wide state

void Layer_InitPools()
{
    if (!g_Pools)
        g_Pools = new Pools;
    Layer_DeleteScriptInstance();
    Tilemap_GlobalMask = TILEMAP_DEFAULT_MASK;
}

void Layer_MakeScriptInstance()
{
    if (!Layer_ScriptInstance)
        Layer_ScriptInstance = new CGameInstance(0, -1, false, 0, 0);
}

void Layer_DeleteScriptInstance()
{
    delete Layer_ScriptInstance;
    Layer_ScriptInstance = nullptr;
}

char* Layer_CopyName(const char* name)
{
    if (!name)
        return nullptr;
    size_t length = std::strlen(name);
    char* copy = static_cast<char*>(MEM_ALLOC(length + 1));
    std::memcpy(copy, name, length + 1);
    return copy;
}

void Layer_ResetState()
{
    Layer_DeleteScriptInstance();
    Layer_NextElementId = 0;
    Layer_LastLayerId = 0;
    Layer_HighestDefinedId = 0;
    Tilemap_GlobalMask = TILEMAP_DEFAULT_MASK;
    Layer_TargetRoom = -1;
    Layer_DepthForced = false;
    Layer_ForcedDepth = 0;
}

// ---- lookups

bool Layer_NameEquals(const char* a, const char* b)
{
    return a && b && EqualNoCase(a, b);
}

CLayer* Layer_FindById(CGameRoom* room, int32_t id)
{
    if (!room || !room->layerMaps)
        return nullptr;
    return room->layerMaps->layers.Find(id);
}

CLayer* Layer_FindByName(CGameRoom* room, const char* name)
{
    if (!room || !name)
        return nullptr;
    for (CLayer* layer = room->firstLayer; layer; layer = layer->next) {
        if (layer->name && EqualNoCase(layer->name, name))
            return layer;
    }
    return nullptr;
}

CLayerElement* Layer_FindElement(CGameRoom* room, int32_t id, CLayer** layer)
{
    if (!room)
        return nullptr;
    CLayerElement* element = room->lastElementFound;
    if (!element || element->id != id) {
        element = room->layerMaps ? room->layerMaps->elements.Find(id) : nullptr;
        if (element)
            room->lastElementFound = element;
    }
    if (layer)
        *layer = element ? element->layer : nullptr;
    return element;
}

CLayer* Layer_FirstDeeper(CGameRoom* room, int32_t depth)
{
    CLayer* first = room ? room->firstLayer : nullptr;
    if (!first)
        return nullptr;
    if (RoomLayerMaps* maps = room->layerMaps; maps && maps->depthRunsValid) {
        auto run = std::upper_bound(maps->depthRuns.begin(), maps->depthRuns.end(), depth,
                                    [](int32_t d, const RoomLayerMaps::DepthRun& r) { return d < r.depth; });
        return run != maps->depthRuns.end() ? run->first : nullptr;
    }
    // The list is sorted: walking from the end nearer to the depth finds the same layer. The sum of
    // two depths near the int32 limits needs 64 bits.
    CLayer* last = room->lastLayer;
    if (int64_t(depth) * 2 >= int64_t(first->depth) + int64_t(last->depth)) {
        CLayer* after = last;
        while (after && after->depth > depth)
            after = after->previous;
        return after ? after->next : first;
    }
    CLayer* before = first;
    while (before && before->depth <= depth)
        before = before->next;
    return before;
}

CLayer* Layer_FirstAtDepth(CGameRoom* room, int32_t depth, bool dynamicOnly)
{
    if (!room)
        return nullptr;
    // The layers of the depth stand right before the first deeper one.
    CLayer* end = Layer_FirstDeeper(room, depth);
    CLayer* found = nullptr;
    for (CLayer* layer = end ? end->previous : room->lastLayer; layer && layer->depth == depth; layer = layer->previous) {
        if (!dynamicOnly || layer->dynamic)
            found = layer;
    }
    return found;
}

int32_t Layer_GetInstanceLayerId(CGameRoom* room, int32_t instanceId)
{
    if (!room || !room->layerMaps)
        return -1;
    CLayerElement* element = room->layerMaps->instanceElements.Find(instanceId);
    return element && element->layer ? element->layer->id : -1;
}

CGameRoom* Layer_GetTargetRoom()
{
    if (Layer_TargetRoom != -1) {
        if (CGameRoom* room = Room_Get(Layer_TargetRoom))
            return room;
    }
    return Run_CurrentRoom;
}

// ---- layers

CLayer* Layer_AllocLayer()
{
    return ThePools().layers.Take();
}

void Layer_ReleaseLayer(CLayer* layer)
{
    if (!layer)
        return;
    FreeName(layer->name, layer->ownsName);
    ThePools().layers.Push(layer);
}

void Layer_LinkIntoRoom(CGameRoom* room, CLayer* layer, CLayer* before)
{
    LinkLayerBefore(room, layer, before);
    ++room->layerCount;
    Maps(room).layers.Insert(layer->id, layer);
}

namespace {

CLayer* CreateLayer(CGameRoom* room, int32_t depth, const char* name, bool dynamic)
{
    CLayer* layer = ThePools().layers.Take();
    layer->id = NextLayerId();
    layer->depth = depth;
    layer->dynamic = dynamic;
    layer->name = Layer_CopyName(name);
    layer->ownsName = name != nullptr;
    if (!room)
        return layer;
    Layer_LinkIntoRoom(room, layer, Layer_FirstDeeper(room, depth));
    return layer;
}

} // namespace

CLayer* Layer_Create(CGameRoom* room, int32_t depth, const char* name)
{
    return CreateLayer(room, depth, name, false);
}

CLayer* Layer_CreateDynamic(CGameRoom* room, int32_t depth)
{
    return CreateLayer(room, depth, nullptr, true);
}

void Layer_Destroy(CGameRoom* room, int32_t id)
{
    CLayer* layer = Layer_FindById(room, id);
    if (!layer || layer->beingDestroyed)
        return;
    layer->beingDestroyed = true;
    while (CLayerElement* element = layer->first)
        Layer_RemoveElement(room, layer, element, true);
    UnlinkLayer(room, layer);
    --room->layerCount;
    room->layerMaps->layers.Delete(layer->id);
    Layer_ReleaseLayer(layer);
}

void Layer_SetDepth(CGameRoom* room, CLayer* layer, int32_t depth, bool mergeDynamic)
{
    if (!room || !layer || layer->depth == depth)
        return;
    const int32_t oldDepth = layer->depth;
    layer->depth = depth;
    if (depth < oldDepth) {
        CLayer* after = layer->previous;
        while (after && after->depth >= depth)
            after = after->previous;
        if (layer->previous == after) {
            ReindexLayer(room, layer);
            return;
        }
        UnlinkLayer(room, layer);
        LinkLayerAfter(room, layer, after);
        return;
    }
    CLayer* before = layer->next;
    while (before && before->depth <= depth) {
        if (mergeDynamic && before->depth == depth && before->dynamic && layer->dynamic) {
            // The other dynamic layer of that depth takes this one's elements.
            CLayer* into = before;
            while (CLayerElement* element = layer->first) {
                UnlinkElement(layer, element);
                LinkElementAfter(into, element, into->last);
                element->layer = into;
                if (element->type == LAYER_ELEMENT_INSTANCE) {
                    if (CGameInstance* instance = static_cast<CLayerInstanceElement*>(element)->instance)
                        instance->layer = into->id;
                }
            }
            Layer_MoveDeactivatedToEnd(into);
            UnlinkLayer(room, layer);
            --room->layerCount;
            room->layerMaps->layers.Delete(layer->id);
            Layer_ReleaseLayer(layer);
            return;
        }
        before = before->next;
    }
    if (layer->next == before) {
        ReindexLayer(room, layer);
        return;
    }
    UnlinkLayer(room, layer);
    LinkLayerBefore(room, layer, before);
}

// ---- elements

CLayerBackgroundElement* Layer_AllocBackground()
{
    auto* e = ThePools().backgrounds.Take();
    e->type = LAYER_ELEMENT_BACKGROUND;
    return e;
}

CLayerInstanceElement* Layer_AllocInstance()
{
    auto* e = ThePools().instances.Take();
    e->type = LAYER_ELEMENT_INSTANCE;
    return e;
}

CLayerSpriteElement* Layer_AllocSprite()
{
    auto* e = ThePools().sprites.Take();
    e->type = LAYER_ELEMENT_SPRITE;
    return e;
}

CLayerTilemapElement* Layer_AllocTilemap()
{
    auto* e = ThePools().tilemaps.Take();
    e->type = LAYER_ELEMENT_TILEMAP;
    return e;
}

CLayerParticleElement* Layer_AllocParticleSystem()
{
    auto* e = ThePools().particles.Take();
    e->type = LAYER_ELEMENT_PARTICLE;
    return e;
}

CLayerTileElement* Layer_AllocTile()
{
    auto* e = ThePools().tiles.Take();
    e->type = LAYER_ELEMENT_TILE;
    return e;
}

bool Layer_IsActiveInstanceElement(const CLayerElement* element)
{
    if (element->type != LAYER_ELEMENT_INSTANCE)
        return false;
    const CGameInstance* instance = static_cast<const CLayerInstanceElement*>(element)->instance;
    return instance && !(instance->flags & INSTANCE_DEACTIVATED);
}

bool Layer_IsDeactivatedInstanceElement(const CLayerElement* element)
{
    if (element->type != LAYER_ELEMENT_INSTANCE)
        return false;
    const CGameInstance* instance = static_cast<const CLayerInstanceElement*>(element)->instance;
    return instance && (instance->flags & INSTANCE_DEACTIVATED);
}

void Layer_MoveElementToEnd(CLayer* layer, CLayerElement* element)
{
    if (layer->last == element)
        return;
    UnlinkElement(layer, element);
    LinkElementAfter(layer, element, layer->last);
}

void Layer_DetachElement(CLayer* layer, CLayerElement* element)
{
    UnlinkElement(layer, element);
    element->layer = nullptr;
}

void Layer_MoveElementToFront(CLayer* layer, CLayerElement* element)
{
    if (layer->first == element)
        return;
    UnlinkElement(layer, element);
    LinkElementAfter(layer, element, nullptr);
}

void Layer_MoveDeactivatedToEnd(CLayer* layer)
{
    // Walking back from the last element, each one moved goes behind the walk and is not met again.
    CLayerElement* element = layer->last;
    while (element) {
        CLayerElement* previous = element->previous;
        if (Layer_IsDeactivatedInstanceElement(element))
            Layer_MoveElementToEnd(layer, element);
        element = previous;
    }
}

void Layer_InsertElement(CGameRoom* room, CLayer* layer, CLayerElement* element, bool atEnd)
{
    if (!room || !layer || !element)
        return;
    if (atEnd) {
        LinkElementAfter(layer, element, layer->last);
    } else if (element->type == LAYER_ELEMENT_INSTANCE) {
        LinkElementAfter(layer, element, nullptr);
    } else {
        CLayerElement* after = nullptr;
        for (CLayerElement* e = layer->first; e && Layer_IsActiveInstanceElement(e); e = e->next)
            after = e;
        LinkElementAfter(layer, element, after);
    }
    element->layer = layer;
    RoomLayerMaps& maps = Maps(room);
    maps.elements.Insert(element->id, element);
    if (element->type == LAYER_ELEMENT_INSTANCE)
        maps.instanceElements.Insert(static_cast<CLayerInstanceElement*>(element)->instanceId, element);
}

int32_t Layer_AddNewElement(CGameRoom* room, CLayer* layer, CLayerElement* element, bool linkNow)
{
    if (!room || !layer || !element)
        return -1;
    element->id = Layer_NextElementId++;
    Layer_InsertElement(room, layer, element, false);
    if (linkNow && !element->linked)
        Layer_LinkElement(room, layer, element);
    return element->id;
}

int32_t Layer_AddElementAtDepth(CGameRoom* room, int32_t depth, CLayerElement* element, bool linkNow, int32_t mode)
{
    if (!room || !element)
        return -1;
    CLayer* found = Layer_FirstAtDepth(room, depth, (mode & 1) != 0);
    if (!found) {
        if (mode == 0)
            return -1;
        found = Layer_CreateDynamic(room, depth);
    }
    return Layer_AddNewElement(room, found, element, linkNow);
}

void Layer_LinkElement(CGameRoom* room, CLayer* layer, CLayerElement* element)
{
    if (!room || !layer || !element || element->linked)
        return;
    if (element->type == LAYER_ELEMENT_INSTANCE)
        Layer_LinkInstanceElement(room, layer, element);
    else
        element->linked = true;
}

void Layer_UnlinkElement(CLayerElement* element)
{
    if (!element)
        return;
    if (element->type == LAYER_ELEMENT_INSTANCE) {
        auto* e = static_cast<CLayerInstanceElement*>(element);
        // Only the instance this element holds: a live instance of the same id may stand on a
        // layer of the running room while this element belongs to a room definition.
        if (e->instanceId >= 0 && e->instance) {
            CGameInstance* instance = Instance_Find(e->instanceId);
            if (instance == e->instance) {
                instance->flags &= ~INSTANCE_ON_LAYER;
                instance->layer = -1;
            }
        }
        e->instance = nullptr;
    }
    element->linked = false;
}

void Layer_RemoveElement(CGameRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstance)
{
    if (!room || !layer || !element)
        return;
    RoomLayerMaps& maps = Maps(room);
    maps.elements.Delete(element->id);
    if (room->lastElementFound == element)
        room->lastElementFound = nullptr;
    Layer_UnlinkElement(element);
    if (element->type == LAYER_ELEMENT_INSTANCE) {
        const int32_t instanceId = static_cast<CLayerInstanceElement*>(element)->instanceId;
        if (maps.instanceElements.Find(instanceId) == element)
            maps.instanceElements.Delete(instanceId);
        // The destroy event runs with the element out of the indexes but still on the layer. Only
        // the running room's instances are destroyed: a definition's element names an instance id
        // that a live instance of the current room may carry.
        if (destroyInstance && instanceId != -14 && room == Run_CurrentRoom)
            Instance_DestroySelected(nullptr, nullptr, instanceId, true);
    }
    UnlinkElement(layer, element);
    ReleaseElement(element);
}

void Layer_DestroyElement(CGameRoom* room, int32_t id, bool dropEmptyDynamic, bool destroyInstance)
{
    CLayer* layer = nullptr;
    CLayerElement* element = Layer_FindElement(room, id, &layer);
    if (!element || !layer)
        return;
    Layer_RemoveElement(room, layer, element, destroyInstance);
    if (dropEmptyDynamic && layer->dynamic && layer->count == 0)
        Layer_Destroy(room, layer->id);
}
