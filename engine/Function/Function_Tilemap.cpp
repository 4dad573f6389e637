// The tilemap built-ins: tilemap elements on layers, their cells by position and by room pixel,
// size, masks and frame, drawing requests, and the tile data word operations.
#include "engine/Function/Function_LayerCommon.h"

#include "engine/Background/Background_Main.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Tilemap.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

TilemapDrawFunctions Tilemap_DrawFunctions = {};

namespace {

void SetBool(DynValue* result, bool value)
{
    result->Destroy();
    *result = DynValue_Bool(value);
}

CLayerTilemapElement* TilemapArg(const DynValue* args)
{
    return static_cast<CLayerTilemapElement*>(
        LayerArgs_Element(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_TILEMAP));
}

// A tilemap argument with its notice when missing.
CLayerTilemapElement* TilemapOrNotice(const DynValue* args, const char* name)
{
    CLayerTilemapElement* tilemap = TilemapArg(args);
    if (!tilemap)
        DebugOutput("%s() - couldn't find specified tilemap\n", name);
    return tilemap;
}

const TileSetInfo* TileSetOf(int32_t index)
{
    const CBackground* background = Background_GetBackground(index);
    return background ? &background->tileSet : nullptr;
}

void ShowNamed(const char* name, const char* what)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s() - %s", name, what);
    Error_Show(text, false);
}

uint32_t MaskedIndex(const CLayerTilemapElement* tilemap, uint32_t data)
{
    return Tilemap_GlobalMask & tilemap->mask & data & TILE_INDEX_MASK;
}

// ---- tilemap elements

BUILTIN(F_LayerTilemapGetId)
{
    LAYER_COUNTED(1, "layer_tilemap_get_id", -1);
    CLayer* layer = LayerArgs_Layer(Layer_GetTargetRoom(), args, 0);
    if (!layer) {
        DebugOutput("layer_tilemap_get_id() - specified tilemap not found\n");
        return;
    }
    if (!layer->name)
        return;
    for (CLayerElement* e = layer->first; e; e = e->next) {
        if (!Layer_NameEquals(e->name, layer->name))
            continue;
        if (e->type == LAYER_ELEMENT_TILEMAP)
            Result_SetReal(result, e->id);
        return;
    }
}

BUILTIN(F_LayerTilemapExists)
{
    LAYER_COUNTED(2, "layer_tilemap_exists", 0);
    CLayer* layer = LayerArgs_Layer(Layer_GetTargetRoom(), args, 0);
    if (!layer) {
        DebugOutput("layer_tilemap_exists() - specified tilemap not found\n");
        return;
    }
    const int32_t id = QVGI32(args, 1);
    for (CLayerElement* e = layer->first; e; e = e->next) {
        if (e->id != id)
            continue;
        if (e->type == LAYER_ELEMENT_TILEMAP)
            Result_SetReal(result, 1);
        return;
    }
}

BUILTIN(F_LayerTilemapCreate)
{
    LAYER_COUNTED(6, "layer_tilemap_create", -1);
    CGameRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        DebugOutput("layer_tilemap_create() - could not find specified layer in current room\n");
        return;
    }
    CLayerTilemapElement* e = Layer_AllocTilemap();
    e->x = QVGF(args, 1);
    e->y = QVGF(args, 2);
    e->tileSet = QVGI32(args, 3);
    // A negative size makes a tilemap without cells, as a size of 0 does.
    e->width = std::max(QVGI32(args, 4), 0);
    e->height = std::max(QVGI32(args, 5), 0);
    const size_t cells = size_t(e->width) * size_t(e->height);
    if (cells > 0) {
        e->cells = static_cast<uint32_t*>(MEM_ALLOC(cells * sizeof(uint32_t)));
        std::memset(e->cells, 0, cells * sizeof(uint32_t));
        e->ownsCells = true;
    }
    Result_SetReal(result, Layer_AddNewElement(room, layer, e, room == Run_CurrentRoom));
}

BUILTIN(F_LayerTilemapDestroy)
{
    LAYER_COUNTED(1, "layer_tilemap_destroy", -1);
    Layer_DestroyElement(Layer_GetTargetRoom(), QVGI32(args, 0), true, false);
}

LAYER_FIELD_SETTER(F_TilemapTileset, "tilemap_tileset", TilemapArg, tileSet, QVGI32)
LAYER_FIELD_SETTER(F_TilemapX, "tilemap_x", TilemapArg, x, QVGF)
LAYER_FIELD_SETTER(F_TilemapY, "tilemap_y", TilemapArg, y, QVGF)
LAYER_FIELD_GETTER(F_TilemapGetTileset, "tilemap_get_tileset", TilemapArg, tileSet, -1, -1)
LAYER_FIELD_GETTER(F_TilemapGetWidth, "tilemap_get_width", TilemapArg, width, -1, -1)
LAYER_FIELD_GETTER(F_TilemapGetHeight, "tilemap_get_height", TilemapArg, height, -1, -1)
LAYER_FIELD_GETTER(F_TilemapGetX, "tilemap_get_x", TilemapArg, x, -1, -1)
LAYER_FIELD_GETTER(F_TilemapGetY, "tilemap_get_y", TilemapArg, y, -1, -1)
LAYER_FIELD_GETTER(F_TilemapGetMask, "tilemap_get_mask", TilemapArg, mask, -1, -1)

BUILTIN(F_TilemapSet)
{
    SetBool(result, false);
    if (!LayerArgs_CountText(argc, 4, "tilemap_set() - wrong number of arguments\n"))
        return;
    CLayerTilemapElement* tilemap = TilemapOrNotice(args, "tilemap_set");
    if (!tilemap)
        return;
    if (!tilemap->cells) {
        DebugOutput("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
        return;
    }
    const uint32_t data = uint32_t(QVGI32(args, 1));
    const int32_t cx = QVGI32(args, 2), cy = QVGI32(args, 3);
    if (cx < 0 || cy < 0 || cx >= tilemap->width || cy >= tilemap->height)
        return;
    const TileSetInfo* set = TileSetOf(tilemap->tileSet);
    if (set && MaskedIndex(tilemap, data) >= uint32_t(std::max(set->tileCount, 0))) {
        DebugOutput("tilemap_set() - tile index outside tile set size\n");
        return;
    }
    tilemap->cells[size_t(cy) * size_t(tilemap->width) + size_t(cx)] = data;
    SetBool(result, true);
}

// The pixel built-ins' common checks: the tilemap on a layer, its cells and its tile set.
struct PixelTarget {
    CLayerTilemapElement* tilemap = nullptr;
    const TileSetInfo* set = nullptr;
};

bool FindPixelTarget(const DynValue* args, const char* name, PixelTarget& target)
{
    target.tilemap = TilemapArg(args);
    if (!target.tilemap || !target.tilemap->layer) {
        DebugOutput("%s() - couldn't find specified tilemap\n", name);
        return false;
    }
    if (!target.tilemap->cells) {
        ShowNamed(name, std::strcmp(name, "tilemap_set_at_pixel") == 0 ? "tilemap element corrupted\n"
                                                                       : "tilemap element corrupted");
        return false;
    }
    target.set = TileSetOf(target.tilemap->tileSet);
    if (!target.set) {
        ShowNamed(name, std::strcmp(name, "tilemap_set_at_pixel") == 0 ? "could not find tileset for this map\n"
                                                                       : "could not find tileset for this map");
        return false;
    }
    return true;
}

size_t ClampedCell(const CLayerTilemapElement* tilemap, int32_t column, int32_t row)
{
    column = std::clamp(column, 0, tilemap->width - 1);
    row = std::clamp(row, 0, tilemap->height - 1);
    return size_t(row) * size_t(tilemap->width) + size_t(column);
}

BUILTIN(F_TilemapSetAtPixel)
{
    SetBool(result, false);
    if (!LayerArgs_Count(argc, 4, "tilemap_set_at_pixel"))
        return;
    PixelTarget t;
    if (!FindPixelTarget(args, "tilemap_set_at_pixel", t))
        return;
    const uint32_t data = uint32_t(QVGI32(args, 1));
    int32_t column = 0, row = 0;
    if (!Tilemap_CellAtPixel(t.tilemap, t.tilemap->layer, *t.set, QVGF(args, 2), QVGF(args, 3), &column, &row))
        return;
    if (MaskedIndex(t.tilemap, data) >= uint32_t(std::max(t.set->tileCount, 0))) {
        DebugOutput("tilemap_set_at_pixel() - tile index outside tile set count\n");
        return;
    }
    t.tilemap->cells[ClampedCell(t.tilemap, column, row)] = data;
    SetBool(result, true);
}

// The getters at a room pixel: what `answer` makes of the target and the cell there; -1 off the map.
template <typename Answer>
void GetAtPixel(DynValue* result, int32_t argc, const DynValue* args, const char* name, Answer answer)
{
    LAYER_COUNTED(3, name, -1);
    PixelTarget t;
    int32_t column = 0, row = 0;
    if (FindPixelTarget(args, name, t) &&
        Tilemap_CellAtPixel(t.tilemap, t.tilemap->layer, *t.set, QVGF(args, 1), QVGF(args, 2), &column, &row))
        Result_SetReal(result, answer(t, column, row));
}

BUILTIN(F_TilemapGetAtPixel)
{
    GetAtPixel(result, argc, args, "tilemap_get_at_pixel", [](const PixelTarget& t, int32_t column, int32_t row) {
        return t.tilemap->cells[ClampedCell(t.tilemap, column, row)];
    });
}

BUILTIN(F_TilemapGetCellXAtPixel)
{
    GetAtPixel(result, argc, args, "tilemap_get_cell_x_at_pixel",
               [](const PixelTarget&, int32_t column, int32_t) { return column; });
}

BUILTIN(F_TilemapGetCellYAtPixel)
{
    GetAtPixel(result, argc, args, "tilemap_get_cell_y_at_pixel",
               [](const PixelTarget&, int32_t, int32_t row) { return row; });
}

// A side of the map's tiles, from its tile set.
void GetTileSide(DynValue* result, int32_t argc, const DynValue* args, const char* name, int32_t TileSetInfo::*side)
{
    LAYER_COUNTED(1, name, -1);
    if (const CLayerTilemapElement* tilemap = TilemapArg(args)) {
        if (const TileSetInfo* set = TileSetOf(tilemap->tileSet))
            Result_SetReal(result, set->*side);
        else
            Error_Show((std::string(name) + "() - could not find tileset for this map").c_str(), false);
    }
}

BUILTIN(F_TilemapGetTileWidth)
{
    GetTileSide(result, argc, args, "tilemap_get_tile_width", &TileSetInfo::tileWidth);
}

BUILTIN(F_TilemapGetTileHeight)
{
    GetTileSide(result, argc, args, "tilemap_get_tile_height", &TileSetInfo::tileHeight);
}

BUILTIN(F_TilemapSetWidth)
{
    LAYER_COUNTED(2, "tilemap_set_width", -1);
    if (CLayerTilemapElement* tilemap = TilemapArg(args))
        Tilemap_Resize(tilemap, QVGI32(args, 1), tilemap->height);
}

BUILTIN(F_TilemapSetHeight)
{
    LAYER_COUNTED(2, "tilemap_set_height", -1);
    if (CLayerTilemapElement* tilemap = TilemapArg(args))
        Tilemap_Resize(tilemap, tilemap->width, QVGI32(args, 1));
}

BUILTIN(F_TilemapGet)
{
    LAYER_COUNTED(3, "tilemap_get", -1);
    CLayerTilemapElement* tilemap = TilemapOrNotice(args, "tilemap_get");
    if (!tilemap)
        return;
    if (!tilemap->cells) {
        Error_Show("tilemap_get() - tilemap element corrupted", false);
        return;
    }
    const int32_t cx = QVGI32(args, 1), cy = QVGI32(args, 2);
    if (cx < 0 || cy < 0 || cx >= tilemap->width || cy >= tilemap->height)
        return;
    Result_SetReal(result, tilemap->cells[size_t(cy) * size_t(tilemap->width) + size_t(cx)]);
}

BUILTIN(F_TilemapClear)
{
    LAYER_COUNTED(2, "tilemap_clear", -1);
    CLayerTilemapElement* tilemap = TilemapArg(args);
    if (!tilemap || !tilemap->layer)
        return;
    if (!tilemap->cells) {
        Error_Show("tilemap_clear() - tilemap element corrupted", false);
        return;
    }
    const uint32_t data = uint32_t(QVGI32(args, 1));
    std::fill_n(tilemap->cells, size_t(tilemap->width) * size_t(tilemap->height), data);
}

float DepthOf(const CGameInstance* self)
{
    return self ? self->depth : 0.0f;
}

BUILTIN(F_DrawTilemap)
{
    LAYER_COUNTED(3, "draw_tilemap", -1);
    CLayerTilemapElement* tilemap = TilemapOrNotice(args, "draw_tilemap");
    if (!tilemap)
        return;
    if (!tilemap->cells) {
        Error_Show("draw_tilemap() - tilemap element corrupted", false);
        return;
    }
    if (Tilemap_DrawFunctions.drawTilemap)
        Tilemap_DrawFunctions.drawTilemap(nullptr, tilemap, QVGF(args, 1), QVGF(args, 2), DepthOf(self));
}

BUILTIN(F_DrawTile)
{
    LAYER_COUNTED(5, "draw_tile", -1);
    const int32_t tileSet = QVGI32(args, 0);
    const TileSetInfo* set = TileSetOf(tileSet);
    if (!set) {
        DebugOutput("draw_tile() - couldn't find specified tilemap\n");
        return;
    }
    const uint32_t data = uint32_t(QVGI32(args, 1));
    if ((data & TILE_INDEX_MASK) >= uint32_t(std::max(set->tileCount, 0))) {
        DebugOutput("draw_tile() - tile index outside tile set count\n");
        return;
    }
    if (Tilemap_DrawFunctions.drawTile)
        Tilemap_DrawFunctions.drawTile(tileSet, data, QVGI32(args, 2), QVGF(args, 3), QVGF(args, 4), DepthOf(self));
}

BUILTIN(F_TilemapSetGlobalMask)
{
    LAYER_COUNTED(1, "tilemap_set_global_mask", -1);
    Tilemap_GlobalMask = QVGU32(args, 0);
}

BUILTIN(F_TilemapGetGlobalMask)
{
    Result_SetReal(result, Tilemap_GlobalMask);
}

BUILTIN(F_TilemapSetMask)
{
    LAYER_COUNTED(2, "tilemap_set_mask", -1);
    if (CLayerTilemapElement* tilemap = TilemapOrNotice(args, "tilemap_set_mask"))
        tilemap->mask = QVGU32(args, 1);
}

BUILTIN(F_TilemapGetFrame)
{
    LAYER_COUNTED(1, "tilemap_get_frame", -1);
    if (const CLayerTilemapElement* tilemap = TilemapOrNotice(args, "tilemap_get_frame"))
        Result_SetReal(result, tilemap->frame);
}

// The tile-set queries belong with the resource built-ins; until they come these answer -1.
BUILTIN(F_TilesetPending)
{
    Result_SetReal(result, -1);
}

// ---- tile data words, handed back as signed 32-bit numbers

uint32_t Word(const DynValue* args)
{
    return uint32_t(QVGI32(args, 0));
}

void SetWord(DynValue* result, uint32_t word)
{
    Result_SetReal(result, int32_t(word));
}

uint32_t WithBit(const DynValue* args, uint32_t bit)
{
    return QVGF(args, 1) > 0.5f ? (Word(args) | bit) : (Word(args) & ~bit);
}

BUILTIN(F_TileSetEmpty)
{
    LAYER_COUNTED(1, "tile_set_empty", -1);
    SetWord(result, Word(args) & ~TILE_INDEX_MASK);
}

BUILTIN(F_TileSetIndex)
{
    LAYER_COUNTED(2, "tile_set_index", -1);
    SetWord(result, (Word(args) & ~TILE_INDEX_MASK) | uint32_t(QVGI32(args, 1)));
}

BUILTIN(F_TileSetFlip)
{
    LAYER_COUNTED(2, "tile_set_flip", -1);
    SetWord(result, WithBit(args, TILE_FLIP));
}

BUILTIN(F_TileSetMirror)
{
    LAYER_COUNTED(2, "tile_set_mirror", -1);
    SetWord(result, WithBit(args, TILE_MIRROR));
}

BUILTIN(F_TileSetRotate)
{
    LAYER_COUNTED(2, "tile_set_rotate", -1);
    SetWord(result, WithBit(args, TILE_ROTATE));
}

BUILTIN(F_TileGetEmpty)
{
    LAYER_COUNTED(1, "tilemap_tile_get_empty", -1);
    Result_SetReal(result, (Word(args) & TILE_INDEX_MASK) == 0 ? 1 : 0);
}

BUILTIN(F_TileGetIndex)
{
    LAYER_COUNTED(1, "tilemap_tile_get_index", -1);
    Result_SetReal(result, Word(args) & TILE_INDEX_MASK);
}

BUILTIN(F_TileGetFlip)
{
    LAYER_COUNTED(1, "tilemap_tile_get_flip", -1);
    Result_SetReal(result, (Word(args) & TILE_FLIP) ? 1 : 0);
}

BUILTIN(F_TileGetMirror)
{
    LAYER_COUNTED(1, "tilemap_tile_get_mirror", -1);
    Result_SetReal(result, (Word(args) & TILE_MIRROR) ? 1 : 0);
}

BUILTIN(F_TileGetRotate)
{
    LAYER_COUNTED(1, "tilemap_tile_get_rotate", -1);
    Result_SetReal(result, (Word(args) & TILE_ROTATE) ? 1 : 0);
}

} // namespace

const LayerBuiltin Layer_BuiltinsTilemaps[] = {
    {"layer_tilemap_get_id", F_LayerTilemapGetId},
    {"layer_tilemap_exists", F_LayerTilemapExists},
    {"layer_tilemap_create", F_LayerTilemapCreate},
    {"layer_tilemap_destroy", F_LayerTilemapDestroy},
    {"tilemap_tileset", F_TilemapTileset},
    {"tilemap_x", F_TilemapX},
    {"tilemap_y", F_TilemapY},
    {"tilemap_set", F_TilemapSet},
    {"tilemap_set_at_pixel", F_TilemapSetAtPixel},
    {"tileset_get_texture", F_TilesetPending},
    {"tileset_get_uvs", F_TilesetPending},
    {"tileset_get_name", F_TilesetPending},
    {"tilemap_get_tileset", F_TilemapGetTileset},
    {"tilemap_get_tile_width", F_TilemapGetTileWidth},
    {"tilemap_get_tile_height", F_TilemapGetTileHeight},
    {"tilemap_get_width", F_TilemapGetWidth},
    {"tilemap_get_height", F_TilemapGetHeight},
    {"tilemap_set_width", F_TilemapSetWidth},
    {"tilemap_set_height", F_TilemapSetHeight},
    {"tilemap_get_x", F_TilemapGetX},
    {"tilemap_get_y", F_TilemapGetY},
    {"tilemap_get", F_TilemapGet},
    {"tilemap_get_at_pixel", F_TilemapGetAtPixel},
    {"tilemap_get_cell_x_at_pixel", F_TilemapGetCellXAtPixel},
    {"tilemap_get_cell_y_at_pixel", F_TilemapGetCellYAtPixel},
    {"tilemap_clear", F_TilemapClear},
    {"draw_tilemap", F_DrawTilemap},
    {"draw_tile", F_DrawTile},
    {"tilemap_set_global_mask", F_TilemapSetGlobalMask},
    {"tilemap_get_global_mask", F_TilemapGetGlobalMask},
    {"tilemap_set_mask", F_TilemapSetMask},
    {"tilemap_get_mask", F_TilemapGetMask},
    {"tilemap_get_frame", F_TilemapGetFrame},
    {"tile_set_empty", F_TileSetEmpty},
    {"tile_set_index", F_TileSetIndex},
    {"tile_set_flip", F_TileSetFlip},
    {"tile_set_mirror", F_TileSetMirror},
    {"tile_set_rotate", F_TileSetRotate},
    {"tile_get_empty", F_TileGetEmpty},
    {"tile_get_index", F_TileGetIndex},
    {"tile_get_flip", F_TileGetFlip},
    {"tile_get_mirror", F_TileGetMirror},
    {"tile_get_rotate", F_TileGetRotate},
    {nullptr, nullptr},
};
