// The layers of a room's life: built from the data file for a definition, copied into a running
// room, linked at room start and unlinked at room end, released, animated once per step, and
// written to and read from a game save.
#include "engine/Background/Background_Main.h"
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Room/Room_Tilemap.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_SnapshotIO.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"

#include <cmath>
#include <cstring>

namespace {

// A name the data file holds is shared; a copy is copied again.
template <typename T, typename F>
void ShareName(T* to, const F* from)
{
    to->ownsName = from->ownsName && from->name;
    to->name = to->ownsName ? Layer_CopyName(from->name) : from->name;
}

uint32_t* CopyCells(const uint32_t* cells, int32_t width, int32_t height)
{
    if (!cells || width <= 0 || height <= 0)
        return nullptr;
    size_t bytes = sizeof(uint32_t) * size_t(width) * size_t(height);
    auto* copy = static_cast<uint32_t*>(MEM_ALLOC(bytes));
    std::memcpy(copy, cells, bytes);
    return copy;
}

void SplitColour(uint32_t colour, uint32_t& blend, float& alpha)
{
    blend = colour & 0xFFFFFFu;
    alpha = float(colour >> 24) / 255.0f;
}

// Links the layer into the room's list before the first layer of greater depth.
void InsertByDepth(CGameRoom* room, CLayer* layer)
{
    Layer_LinkIntoRoom(room, layer, Layer_FirstDeeper(room, layer->depth));
}

void AddDefined(CGameRoom* room, CLayer* layer, CLayerElement* element)
{
    element->id = Layer_NextElementId++;
    Layer_InsertElement(room, layer, element, false);
}

void BuildElements(CGameRoom* room, CLayer* layer, const DataFileLayer& record)
{
    switch (record.kind) {
    case 1: {
        auto* e = Layer_AllocBackground();
        e->name = record.name;
        auto* s = new LayerBackground;
        s->visible = record.backVisible;
        s->foreground = record.backForeground;
        s->sprite = record.backSprite;
        s->htiled = record.backTileH;
        s->vtiled = record.backTileV;
        s->stretch = record.backStretch;
        uint32_t blend = 0;
        SplitColour(record.backColour, blend, s->alpha);
        s->blend = int32_t(blend);
        s->imageIndex = record.backFirstFrame;
        s->imageSpeed = record.backSpeed;
        s->speedType = record.backSpeedKind;
        e->settings = s;
        AddDefined(room, layer, e);
        break;
    }
    case 2:
        for (uint32_t i = 0; i < record.instanceCount; ++i) {
            auto* e = Layer_AllocInstance();
            int32_t id = 0;
            std::memcpy(&id, record.instanceIds + 4 * size_t(i), 4);
            e->instanceId = id;
            AddDefined(room, layer, e);
        }
        break;
    case 3:
        for (uint32_t i = 0; i < record.tileCount; ++i) {
            const DataFileRoomTile& t = record.tiles[i];
            if (!t.entry)
                continue;
            auto* e = Layer_AllocTile();
            e->visible = true;
            e->sprite = t.background;
            e->left = t.sourceX;
            e->top = t.sourceY;
            e->width = t.width;
            e->height = t.height;
            e->xscale = t.scaleX;
            e->yscale = t.scaleY;
            e->x = float(t.x);
            e->y = float(t.y);
            SplitColour(t.colour, e->blend, e->alpha);
            AddDefined(room, layer, e);
        }
        for (uint32_t i = 0; i < record.spriteCount; ++i) {
            const DataFileLayerSprite& s = record.sprites[i];
            auto* e = Layer_AllocSprite();
            e->name = s.name;
            e->sprite = s.sprite;
            e->imageIndex = s.frame;
            e->imageSpeed = s.speed;
            e->speedType = s.speedKind;
            e->xscale = s.scaleX;
            e->yscale = s.scaleY;
            e->angle = s.rotation;
            e->x = float(s.x);
            e->y = float(s.y);
            SplitColour(s.colour, e->blend, e->alpha);
            AddDefined(room, layer, e);
        }
        break;
    case 4: {
        auto* e = Layer_AllocTilemap();
        e->name = record.name;
        e->tileSet = record.tileSet;
        e->width = record.cellsWide;
        e->height = record.cellsHigh;
        if (record.cells && e->width > 0 && e->height > 0) {
            // The cells are read in place; a block the file placed off a word boundary is copied.
            if ((reinterpret_cast<uintptr_t>(record.cells) & 3) == 0) {
                e->cells = const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(record.cells));
            } else {
                const size_t bytes = 4 * size_t(e->width) * size_t(e->height);
                e->cells = static_cast<uint32_t*>(MEM_ALLOC(bytes));
                e->ownsCells = true;
                std::memcpy(e->cells, record.cells, bytes);
            }
        }
        AddDefined(room, layer, e);
        break;
    }
    default: break;
    }
}

CLayerElement* CopyElement(const CLayerElement* from)
{
    CLayerElement* copy = nullptr;
    switch (from->type) {
    case LAYER_ELEMENT_BACKGROUND: {
        auto* f = static_cast<const CLayerBackgroundElement*>(from);
        if (!f->settings)
            return nullptr;
        auto* e = Layer_AllocBackground();
        e->settings = new LayerBackground(*f->settings);
        copy = e;
        break;
    }
    case LAYER_ELEMENT_INSTANCE: {
        auto* e = Layer_AllocInstance();
        e->instanceId = static_cast<const CLayerInstanceElement*>(from)->instanceId;
        copy = e;
        break;
    }
    case LAYER_ELEMENT_SPRITE: {
        auto* e = Layer_AllocSprite();
        auto* f = static_cast<const CLayerSpriteElement*>(from);
        *e = *f;
        copy = e;
        break;
    }
    case LAYER_ELEMENT_TILEMAP: {
        auto* e = Layer_AllocTilemap();
        auto* f = static_cast<const CLayerTilemapElement*>(from);
        e->tileSet = f->tileSet;
        e->x = f->x;
        e->y = f->y;
        e->width = f->width;
        e->height = f->height;
        e->frame = f->frame;
        e->cells = CopyCells(f->cells, f->width, f->height);
        e->ownsCells = e->cells != nullptr;
        copy = e;
        break;
    }
    case LAYER_ELEMENT_PARTICLE: {
        auto* e = Layer_AllocParticleSystem();
        e->system = static_cast<const CLayerParticleElement*>(from)->system;
        copy = e;
        break;
    }
    case LAYER_ELEMENT_TILE: {
        auto* e = Layer_AllocTile();
        *e = *static_cast<const CLayerTileElement*>(from);
        copy = e;
        break;
    }
    default: return nullptr;
    }
    copy->type = from->type;
    copy->id = from->id;
    ShareName(copy, from);
    copy->linked = false;
    copy->layer = nullptr;
    copy->next = copy->previous = nullptr;
    return copy;
}

// The frame after one step at the speed, wrapped once into 0 .. count.
float AdvanceFrame(float index, float speed, int32_t speedType, double gameSpeed, int32_t count)
{
    if (speedType == 1)
        index += speed;
    else if (gameSpeed != 0)
        index += float(double(speed) / gameSpeed);
    const float n = float(count);
    if (index >= n)
        index -= n;
    else if (index < 0)
        index += n;
    return index;
}

int32_t SpriteFrames(int32_t index)
{
    const CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite)
        return 0;
    return sprite->skeletal ? 1 : sprite->frameCount;
}

} // namespace

void Layer_BuildRoomLayers(CGameRoom* room, const DataFileRoom& entry)
{
    if (!room)
        return;
    static bool poolsReady = false;
    if (!poolsReady) {
        Layer_InitPools();
        poolsReady = true;
    }
    for (uint32_t i = 0; i < entry.layerCount; ++i) {
        const DataFileLayer& record = entry.layers[i];
        if (!record.present)
            continue;
        CLayer* layer = Layer_AllocLayer();
        layer->name = record.name;
        layer->id = record.id;
        layer->depth = record.depth;
        layer->x = record.x;
        layer->y = record.y;
        layer->hspeed = record.speedH;
        layer->vspeed = record.speedV;
        layer->visible = record.visible;
        if (record.id > Layer_HighestDefinedId)
            Layer_HighestDefinedId = record.id;
        BuildElements(room, layer, record);
        InsertByDepth(room, layer);
    }
}

void Layer_CopyRoomLayers(CGameRoom* room, const CGameRoom* source)
{
    if (!room || !source || room == source)
        return;
    Layer_ClearAll(room);
    room->layerMaps = new RoomLayerMaps;
    for (const CLayer* from = source->firstLayer; from; from = from->next) {
        CLayer* layer = Layer_AllocLayer();
        layer->id = from->id;
        layer->depth = from->depth;
        layer->x = from->x;
        layer->y = from->y;
        layer->hspeed = from->hspeed;
        layer->vspeed = from->vspeed;
        layer->visible = from->visible;
        layer->beginScript = from->beginScript;
        layer->endScript = from->endScript;
        layer->shader = from->shader;
        ShareName(layer, from);
        if (layer->beginScript != -1 || layer->endScript != -1)
            Layer_MakeScriptInstance();
        for (const CLayerElement* element = from->first; element; element = element->next) {
            if (CLayerElement* copy = CopyElement(element))
                Layer_InsertElement(room, layer, copy, false);
        }
        Layer_LinkIntoRoom(room, layer, nullptr);
    }
}

void Layer_StartRoom(CGameRoom* room)
{
    if (!LayerGameFlag || !room)
        return;
    for (CLayer* layer = room->firstLayer; layer; layer = layer->next) {
        // Linking may take an older element of the same instance off a list, never this one, so
        // the walk goes on from this element's successor as it stands after the link.
        for (CLayerElement* element = layer->first; element; element = element->next) {
            if (!element->linked)
                Layer_LinkElement(room, layer, element);
        }
    }
    if (InstanceIdTable)
        InstanceIdTable->ForEach([room](int32_t, CGameInstance* instance) { Layer_PlaceInstance(room, instance); });
    for (CLayer* layer = room->firstLayer; layer; layer = layer->next)
        Layer_MoveDeactivatedToEnd(layer);
}

void Layer_EndRoom(CGameRoom* room)
{
    if (room) {
        for (CLayer* layer = room->firstLayer; layer; layer = layer->next) {
            for (CLayerElement* element = layer->first; element; element = element->next)
                Layer_UnlinkElement(element);
        }
    }
    Layer_DeleteScriptInstance();
}

void Layer_ClearAll(CGameRoom* room)
{
    if (!room)
        return;
    while (CLayer* layer = room->firstLayer) {
        while (CLayerElement* element = layer->first)
            Layer_RemoveElement(room, layer, element, false);
        room->firstLayer = layer->next;
        if (room->firstLayer)
            room->firstLayer->previous = nullptr;
        Layer_ReleaseLayer(layer);
    }
    room->lastLayer = nullptr;
    room->layerCount = 0;
    room->lastElementFound = nullptr;
    delete room->layerMaps;
    room->layerMaps = nullptr;
}

const char* Layer_NameForCarry(CGameRoom* room, const CGameInstance* instance)
{
    if (!room || !instance || !(instance->flags & INSTANCE_ON_LAYER))
        return nullptr;
    const CLayer* layer = Layer_FindById(room, instance->layer);
    if (!layer || layer->dynamic)
        return nullptr;
    return layer->name;
}

int32_t Layer_ForCarriedName(CGameRoom* room, const char* name, float depth)
{
    if (!room || !name)
        return -1;
    if (CLayer* layer = Layer_FindByName(room, name))
        return layer->id;
    CLayer* layer = Layer_Create(room, Real_ToInt32(depth), name);
    return layer ? layer->id : -1;
}

void Room_UpdateLayers(CGameRoom* room)
{
    if (!LayerGameFlag || !room)
        return;
    const double gameSpeed = Run_GameFrameTimer.GetFPS();
    for (CLayer* layer = room->firstLayer; layer; layer = layer->next) {
        layer->x += layer->hspeed;
        layer->y += layer->vspeed;
        // Instance elements have nothing to advance: a layer of only those is passed over.
        if (layer->instanceElementCount == layer->count)
            continue;
        for (CLayerElement* element = layer->first; element; element = element->next) {
            if (Layer_IsDeactivatedInstanceElement(element))
                break;
            switch (element->type) {
            case LAYER_ELEMENT_BACKGROUND: {
                LayerBackground* s = static_cast<CLayerBackgroundElement*>(element)->settings;
                if (s)
                    s->imageIndex = AdvanceFrame(s->imageIndex, s->imageSpeed, s->speedType, gameSpeed,
                                                 SpriteFrames(s->sprite));
                break;
            }
            case LAYER_ELEMENT_SPRITE: {
                auto* e = static_cast<CLayerSpriteElement*>(element);
                e->imageIndex = AdvanceFrame(e->imageIndex, e->imageSpeed, e->speedType, gameSpeed,
                                             SpriteFrames(e->sprite));
                break;
            }
            case LAYER_ELEMENT_TILEMAP: {
                auto* e = static_cast<CLayerTilemapElement*>(element);
                if (const CBackground* set = Background_GetBackground(e->tileSet))
                    e->frame = Tilemap_AdvanceFrame(e->frame, gameSpeed, set->tileSet);
                break;
            }
            default: break;
            }
        }
    }
}

// ---- saved games

namespace {

void WriteLayer(SnapshotWriter& w, const CLayer* layer)
{
    w.S32(layer->id);
    w.Buffer()->WriteString(layer->name);
    w.S32(layer->depth);
    w.F32(layer->x);
    w.F32(layer->y);
    w.F32(layer->hspeed);
    w.F32(layer->vspeed);
    w.Bool(layer->visible);
    w.Bool(layer->dynamic);
    w.S32(layer->beginScript);
    w.S32(layer->endScript);
    w.S32(layer->shader);
    auto countOf = [layer](int32_t type) {
        int32_t n = 0;
        for (const CLayerElement* e = layer->first; e; e = e->next)
            n += e->type == type && (type != LAYER_ELEMENT_BACKGROUND ||
                                     static_cast<const CLayerBackgroundElement*>(e)->settings);
        return n;
    };
    w.S32(countOf(LAYER_ELEMENT_BACKGROUND));
    for (const CLayerElement* e = layer->first; e; e = e->next) {
        if (e->type != LAYER_ELEMENT_BACKGROUND || !static_cast<const CLayerBackgroundElement*>(e)->settings)
            continue;
        const LayerBackground& s = *static_cast<const CLayerBackgroundElement*>(e)->settings;
        w.Bool(s.visible);
        w.Bool(s.foreground);
        w.S32(s.sprite);
        w.Bool(s.htiled);
        w.Bool(s.vtiled);
        w.F32(s.xscale);
        w.F32(s.yscale);
        w.Bool(s.stretch);
        w.S32(s.blend);
        w.F32(s.alpha);
        w.F32(s.imageIndex);
        w.F32(s.imageSpeed);
        w.S32(s.speedType);
    }
    w.S32(countOf(LAYER_ELEMENT_TILEMAP));
    for (const CLayerElement* e = layer->first; e; e = e->next) {
        if (e->type != LAYER_ELEMENT_TILEMAP)
            continue;
        const auto* t = static_cast<const CLayerTilemapElement*>(e);
        w.S32(t->tileSet);
        w.Buffer()->WriteString(t->name);
        w.F32(t->x);
        w.F32(t->y);
        const int32_t width = t->cells ? t->width : 0, height = t->cells ? t->height : 0;
        w.S32(width);
        w.S32(height);
        w.F32(t->frame);
        for (int64_t i = 0; i < int64_t(width) * height; ++i)
            w.U32(t->cells[i]);
        w.U32(t->mask);
    }
    w.S32(countOf(LAYER_ELEMENT_SPRITE));
    for (const CLayerElement* e = layer->first; e; e = e->next) {
        if (e->type != LAYER_ELEMENT_SPRITE)
            continue;
        const auto* s = static_cast<const CLayerSpriteElement*>(e);
        w.S32(s->sprite);
        w.F32(s->imageSpeed);
        w.S32(s->speedType);
        w.F32(s->xscale);
        w.F32(s->yscale);
        w.F32(s->angle);
        w.U32(s->blend);
        w.F32(s->alpha);
        w.F32(s->x);
        w.F32(s->y);
    }
    w.S32(countOf(LAYER_ELEMENT_TILE));
    for (const CLayerElement* e = layer->first; e; e = e->next) {
        if (e->type != LAYER_ELEMENT_TILE)
            continue;
        const auto* t = static_cast<const CLayerTileElement*>(e);
        w.Bool(t->visible);
        w.S32(t->sprite);
        w.F32(t->x);
        w.F32(t->y);
        w.S32(t->width);
        w.S32(t->height);
        w.F32(t->xscale);
        w.F32(t->yscale);
        w.F32(t->reserved);
        w.U32(t->blend);
        w.F32(t->alpha);
        w.S32(t->left);
        w.S32(t->top);
    }
}

bool Flag(SnapshotReader& r)
{
    return r.S32() > 0;
}

} // namespace

void Layers_SaveState(CGameRoom* room, IBuffer* buffer)
{
    SnapshotWriter w(buffer);
    w.S32(room ? room->layerCount : 0);
    if (!room)
        return;
    for (const CLayer* layer = room->firstLayer; layer; layer = layer->next)
        WriteLayer(w, layer);
}

bool Layers_LoadState(CGameRoom* room, IBuffer* buffer)
{
    SnapshotReader r(buffer);
    // A layer record holds at least its twelve fields and four counts.
    const int32_t count = r.Count(16 * 4);
    if (!r.Ok())
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!Layer_ReadLayer(room, buffer))
            return false;
    }
    return true;
}

void Layer_ReadBackground(LayerBackground* s, IBuffer* buffer)
{
    SnapshotReader r(buffer);
    s->visible = Flag(r);
    s->foreground = Flag(r);
    s->sprite = r.S32();
    s->htiled = Flag(r);
    s->vtiled = Flag(r);
    s->xscale = r.F32();
    s->yscale = r.F32();
    s->stretch = Flag(r);
    s->blend = r.S32();
    s->alpha = r.F32();
    s->imageIndex = r.F32();
    s->imageSpeed = r.F32();
    s->speedType = r.S32();
}

bool Layer_ReadLayer(CGameRoom* room, IBuffer* buffer)
{
    if (!room || !buffer)
        return false;
    SnapshotReader r(buffer);
    const bool linkNow = room == Run_CurrentRoom;
    CLayer* layer = Layer_AllocLayer();
    layer->id = r.S32();
    layer->name = r.Text();
    layer->ownsName = true;
    layer->depth = r.S32();
    layer->x = r.F32();
    layer->y = r.F32();
    layer->hspeed = r.F32();
    layer->vspeed = r.F32();
    layer->visible = Flag(r);
    layer->dynamic = Flag(r);
    layer->beginScript = r.S32();
    layer->endScript = r.S32();
    layer->shader = r.S32();
    if (!r.Ok()) {
        // Nothing of a cut record joins the room.
        Layer_ReleaseLayer(layer);
        return false;
    }
    if (layer->beginScript != -1 || layer->endScript != -1)
        Layer_MakeScriptInstance();
    // Ids handed out before the save come back: later run-time layers must not take them again.
    if (layer->id > Layer_LastLayerId)
        Layer_LastLayerId = layer->id;
    InsertByDepth(room, layer);

    int32_t n = r.Count(13 * 4);
    for (int32_t i = 0; i < n && r.Ok(); ++i) {
        auto* e = Layer_AllocBackground();
        e->settings = new LayerBackground;
        Layer_ReadBackground(e->settings, buffer);
        Layer_AddNewElement(room, layer, e, linkNow);
    }
    n = r.Count(8 * 4);
    for (int32_t i = 0; i < n && r.Ok(); ++i) {
        auto* e = Layer_AllocTilemap();
        e->tileSet = r.S32();
        e->name = r.Text();
        e->ownsName = true;
        e->x = r.F32();
        e->y = r.F32();
        const int32_t width = r.S32(), height = r.S32();
        e->frame = r.F32();
        const int64_t cells = int64_t(width) * height;
        const int64_t left = int64_t(buffer->size) - buffer->cursor;
        if (width < 0 || height < 0 || cells * 4 > left) {
            r.Fail();
            Layer_AddNewElement(room, layer, e, linkNow);
            break;
        }
        e->width = width;
        e->height = height;
        if (cells > 0) {
            e->cells = static_cast<uint32_t*>(MEM_ALLOC(size_t(cells) * 4));
            e->ownsCells = true;
            std::memset(e->cells, 0, size_t(cells) * 4);
            for (int64_t c = 0; c < cells; ++c)
                e->cells[c] = r.U32();
        }
        e->mask = r.U32();
        Layer_AddNewElement(room, layer, e, linkNow);
    }
    n = r.Count(10 * 4);
    for (int32_t i = 0; i < n && r.Ok(); ++i) {
        auto* e = Layer_AllocSprite();
        e->sprite = r.S32();
        e->imageSpeed = r.F32();
        e->speedType = r.S32();
        e->xscale = r.F32();
        e->yscale = r.F32();
        e->angle = r.F32();
        e->blend = r.U32();
        e->alpha = r.F32();
        e->x = r.F32();
        e->y = r.F32();
        Layer_AddNewElement(room, layer, e, linkNow);
    }
    n = r.Count(13 * 4);
    for (int32_t i = 0; i < n && r.Ok(); ++i) {
        auto* e = Layer_AllocTile();
        e->visible = Flag(r);
        e->sprite = r.S32();
        e->x = r.F32();
        e->y = r.F32();
        e->width = r.S32();
        e->height = r.S32();
        e->xscale = r.F32();
        e->yscale = r.F32();
        e->reserved = r.F32();
        e->blend = r.U32();
        e->alpha = r.F32();
        e->left = r.S32();
        e->top = r.S32();
        Layer_AddNewElement(room, layer, e, linkNow);
    }
    return r.Ok();
}
