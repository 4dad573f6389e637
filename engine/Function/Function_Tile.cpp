// Legacy tile built-ins: single tiles of the current room by id, adding and listing tiles, and the
// tile layers (all tiles of one depth).
#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"

#include <vector>

namespace {

// The current room's tile of the id in argument 0; null after reporting when there is none.
RoomTile* ArgTile(const DynValue* args)
{
    CGameRoom* room = Run_CurrentRoom;
    const int32_t index = room ? room->FindTile(QVGI32(args, 0)) : -1;
    if (index < 0) {
        Error_ShowRuntime("Tile does not exist.", false);
        return nullptr;
    }
    return &room->tiles[index];
}

// The getters: the field of the tile, 0 for a missing one.
template <typename Field>
void GetTileField(DynValue* result, const DynValue* args, Field field)
{
    const RoomTile* tile = ArgTile(args);
    Result_SetReal(result, tile ? double(field(*tile)) : 0.0);
}

BUILTIN(F_TileGetX)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.x; });
}

BUILTIN(F_TileGetY)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.y; });
}

BUILTIN(F_TileGetLeft)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.sourceX; });
}

BUILTIN(F_TileGetTop)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.sourceY; });
}

BUILTIN(F_TileGetWidth)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.width; });
}

BUILTIN(F_TileGetHeight)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.height; });
}

BUILTIN(F_TileGetDepth)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.depth; });
}

BUILTIN(F_TileGetVisible)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.visible ? 1 : 0; });
}

BUILTIN(F_TileGetXScale)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.xscale; });
}

BUILTIN(F_TileGetYScale)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.yscale; });
}

BUILTIN(F_TileGetBlend)
{
    GetTileField(result, args, [](const RoomTile& t) { return int32_t(t.blend); });
}

BUILTIN(F_TileGetAlpha)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.alpha; });
}

BUILTIN(F_TileGetBackground)
{
    GetTileField(result, args, [](const RoomTile& t) { return t.background; });
}

BUILTIN(F_TileSetPosition)
{
    if (RoomTile* tile = ArgTile(args)) {
        tile->x = QVGF(args, 1);
        tile->y = QVGF(args, 2);
    }
}

BUILTIN(F_TileSetVisible)
{
    if (RoomTile* tile = ArgTile(args))
        tile->visible = QVGB(args, 1);
}

BUILTIN(F_TileSetBackground)
{
    if (RoomTile* tile = ArgTile(args))
        tile->background = QVGI32(args, 1);
}

BUILTIN(F_TileSetRegion)
{
    if (RoomTile* tile = ArgTile(args)) {
        tile->sourceX = QVGI32(args, 1);
        tile->sourceY = QVGI32(args, 2);
        tile->width = QVGI32(args, 3);
        tile->height = QVGI32(args, 4);
    }
}

BUILTIN(F_TileSetDepth)
{
    if (RoomTile* tile = ArgTile(args))
        tile->depth = QVGF(args, 1);
}

BUILTIN(F_TileSetScale)
{
    if (RoomTile* tile = ArgTile(args)) {
        tile->xscale = QVGF(args, 1);
        tile->yscale = QVGF(args, 2);
    }
}

BUILTIN(F_TileSetBlend)
{
    if (RoomTile* tile = ArgTile(args))
        tile->blend = uint32_t(QVGI32(args, 1));
}

BUILTIN(F_TileSetAlpha)
{
    if (RoomTile* tile = ArgTile(args))
        tile->alpha = QVGF(args, 1);
}

BUILTIN(F_TileDelete)
{
    if (RoomTile* tile = ArgTile(args))
        Run_CurrentRoom->DeleteTile(int32_t(tile - Run_CurrentRoom->tiles));
}

BUILTIN(F_TileAdd)
{
    Result_SetReal(result, -1.0);
    const int32_t background = QVGI32(args, 0);
    if (!Background_Exists(background)) {
        Error_ShowRuntime("Background does not exist.", false);
        return;
    }
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    RoomTile tile;
    tile.background = background;
    tile.sourceX = QVGI32(args, 1);
    tile.sourceY = QVGI32(args, 2);
    tile.width = QVGI32(args, 3);
    tile.height = QVGI32(args, 4);
    tile.x = QVGF(args, 5);
    tile.y = QVGF(args, 6);
    tile.depth = QVGF(args, 7);
    const int32_t index = room->AddLegacyTile(tile);
    if (index >= 0)
        Result_SetReal(result, room->tiles[index].id);
}

BUILTIN(F_TileExists)
{
    CGameRoom* room = Run_CurrentRoom;
    Result_SetReal(result, room && room->FindTile(QVGI32(args, 0)) >= 0 ? 1.0 : 0.0);
}

BUILTIN(F_TileGetCount)
{
    Result_SetReal(result, Run_CurrentRoom ? Run_CurrentRoom->tileCount : 0);
}

BUILTIN(F_TileGetId)
{
    const CGameRoom* room = Run_CurrentRoom;
    const int32_t index = QVGI32(args, 0);
    Result_SetReal(result, room && index >= 0 && index < room->tileCount ? double(room->tiles[index].id) : -1.0);
}

// The ids of the tiles that pass the test, in table order; a one-element array holding 0 when none.
template <typename Test>
void SetTileIds(DynValue* result, const CGameRoom& room, Test test)
{
    std::vector<double> ids;
    for (int32_t i = 0; i < room.tileCount; ++i)
        if (test(room.tiles[i]))
            ids.push_back(room.tiles[i].id);
    if (ids.empty())
        ids.push_back(0.0);
    LayerArgs_SetRealArray(result, ids.data(), int32_t(ids.size()));
}

BUILTIN(F_TileGetIds)
{
    const CGameRoom* room = Run_CurrentRoom;
    if (!room || room->tileCount == 0)
        return;
    if (argc != 0) {
        Error_ShowRuntime("Incorrect argument count", false);
        return;
    }
    SetTileIds(result, *room, [](const RoomTile&) { return true; });
}

BUILTIN(F_TileGetIdsAtDepth)
{
    const CGameRoom* room = Run_CurrentRoom;
    if (!room || room->tileCount == 0)
        return;
    const float depth = QVGF(args, 0);
    SetTileIds(result, *room, [depth](const RoomTile& t) { return t.depth == depth; });
}

BUILTIN(F_TileLayerHide)
{
    if (Run_CurrentRoom)
        Run_CurrentRoom->HideTileLayer(QVGF(args, 0));
}

BUILTIN(F_TileLayerShow)
{
    if (Run_CurrentRoom)
        Run_CurrentRoom->ShowTileLayer(QVGF(args, 0));
}

BUILTIN(F_TileLayerDelete)
{
    if (Run_CurrentRoom)
        Run_CurrentRoom->DeleteTileLayer(QVGF(args, 0));
}

BUILTIN(F_TileLayerShift)
{
    if (Run_CurrentRoom)
        Run_CurrentRoom->ShiftTileLayer(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2));
}

BUILTIN(F_TileLayerFind)
{
    CGameRoom* room = Run_CurrentRoom;
    const int32_t index = room ? room->FindTileAt(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2)) : -1;
    Result_SetReal(result, index >= 0 ? double(room->tiles[index].id) : -1.0);
}

BUILTIN(F_TileLayerDeleteAt)
{
    if (Run_CurrentRoom)
        Run_CurrentRoom->DeleteTileAt(QVGF(args, 0), QVGF(args, 1), QVGF(args, 2));
}

BUILTIN(F_TileLayerDepth)
{
    if (Run_CurrentRoom)
        Run_CurrentRoom->SetTileLayerDepth(QVGF(args, 0), QVGF(args, 1));
}

} // namespace

void Graphics_RegisterTiles()
{
    Code_Function_Add("tile_get_x", F_TileGetX, 1);
    Code_Function_Add("tile_get_y", F_TileGetY, 1);
    Code_Function_Add("tile_get_left", F_TileGetLeft, 1);
    Code_Function_Add("tile_get_top", F_TileGetTop, 1);
    Code_Function_Add("tile_get_width", F_TileGetWidth, 1);
    Code_Function_Add("tile_get_height", F_TileGetHeight, 1);
    Code_Function_Add("tile_get_depth", F_TileGetDepth, 1);
    Code_Function_Add("tile_get_visible", F_TileGetVisible, 1);
    Code_Function_Add("tile_get_xscale", F_TileGetXScale, 1);
    Code_Function_Add("tile_get_yscale", F_TileGetYScale, 1);
    Code_Function_Add("tile_get_blend", F_TileGetBlend, 1);
    Code_Function_Add("tile_get_alpha", F_TileGetAlpha, 1);
    Code_Function_Add("tile_get_background", F_TileGetBackground, 1);
    Code_Function_Add("tile_set_position", F_TileSetPosition, 3);
    Code_Function_Add("tile_set_visible", F_TileSetVisible, 2);
    Code_Function_Add("tile_set_background", F_TileSetBackground, 2);
    Code_Function_Add("tile_set_region", F_TileSetRegion, 5);
    Code_Function_Add("tile_set_depth", F_TileSetDepth, 2);
    Code_Function_Add("tile_set_scale", F_TileSetScale, 3);
    Code_Function_Add("tile_set_blend", F_TileSetBlend, 2);
    Code_Function_Add("tile_set_alpha", F_TileSetAlpha, 2);
    Code_Function_Add("tile_delete", F_TileDelete, 1);
    Code_Function_Add("tile_add", F_TileAdd, 8);
    Code_Function_Add("tile_exists", F_TileExists, 1);
    Code_Function_Add("tile_get_count", F_TileGetCount, 0);
    Code_Function_Add("tile_get_id", F_TileGetId, 1);
    Code_Function_Add("tile_get_ids", F_TileGetIds, 0);
    Code_Function_Add("tile_get_ids_at_depth", F_TileGetIdsAtDepth, 1);
    Code_Function_Add("tile_layer_hide", F_TileLayerHide, 1);
    Code_Function_Add("tile_layer_show", F_TileLayerShow, 1);
    Code_Function_Add("tile_layer_delete", F_TileLayerDelete, 1);
    Code_Function_Add("tile_layer_shift", F_TileLayerShift, 3);
    Code_Function_Add("tile_layer_find", F_TileLayerFind, 3);
    Code_Function_Add("tile_layer_delete_at", F_TileLayerDeleteAt, 3);
    Code_Function_Add("tile_layer_depth", F_TileLayerDepth, 2);
}
