// Room editing built-ins: room queries, the definition fields a room is started from (size,
// caption, background slots, views and their cameras), the placed instances and tiles, and adding,
// duplicating and copying rooms.
#include "engine/Function/Function_Resource.h"

#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_List.h"

#include <cstring>

namespace {

CGameRoom* ArgRoom(const DynValue* args)
{
    return Room_Get(QVGI32(args, 0));
}

// View record n of the room; null for a missing room or n outside 0..7.
RoomViewRecord* ArgView(const DynValue* args)
{
    CGameRoom* room = ArgRoom(args);
    const uint32_t n = uint32_t(QVGI32(args, 1));
    return room && n < uint32_t(ROOM_RECORDS) ? &room->views[n] : nullptr;
}

// Replaces an engine-owned text with a copy of `text`.
void ReplaceRoomText(char*& slot, const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(MEM_ALLOC(length + 1));
    std::memcpy(copy, text, length + 1);
    MEM_FREE(slot);
    slot = copy;
}

BUILTIN(F_RoomExists)
{
    Result_SetReal(result, Room_Exists(QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_RoomGetName)
{
    Value_SetString(*result, Room_GetName(QVGI32(args, 0)));
}

BUILTIN(F_RoomSetWidth)
{
    if (CGameRoom* room = ArgRoom(args))
        room->width = QVGI32(args, 1);
}

BUILTIN(F_RoomSetHeight)
{
    if (CGameRoom* room = ArgRoom(args))
        room->height = QVGI32(args, 1);
}

BUILTIN(F_RoomSetCaption)
{
    if (CGameRoom* room = ArgRoom(args))
        ReplaceRoomText(room->caption, QVGS(args, 1));
}

BUILTIN(F_RoomSetPersistent)
{
    if (CGameRoom* room = ArgRoom(args))
        room->persistent = QVGB(args, 1);
}

BUILTIN(F_RoomSetCode)
{
    if (CGameRoom* room = ArgRoom(args))
        ReplaceRoomText(room->creationCodeName, QVGS(args, 1));
}

BUILTIN(F_RoomSetBackgroundColour)
{
    CGameRoom* room = ArgRoom(args);
    if (!room)
        return;
    room->backgroundColour = uint32_t(QVGI32(args, 1));
    room->showBackgroundColour = QVGB(args, 2);
}

BUILTIN(F_RoomSetBackground)
{
    CGameRoom* room = ArgRoom(args);
    const uint32_t n = uint32_t(QVGI32(args, 1));
    if (!room || n >= uint32_t(ROOM_RECORDS))
        return;
    RoomBackgroundRecord& slot = room->backgrounds[n];
    slot.visible = QVGB(args, 2);
    slot.foreground = QVGB(args, 3);
    slot.index = QVGI32(args, 4);
    slot.x = QVGF(args, 5);
    slot.y = QVGF(args, 6);
    slot.htiled = QVGB(args, 7);
    slot.vtiled = QVGB(args, 8);
    slot.xscale = 1.0f;
    slot.yscale = 1.0f;
    slot.hspeed = QVGF(args, 9);
    slot.vspeed = QVGF(args, 10);
    slot.alpha = QVGF(args, 11);
}

BUILTIN(F_RoomSetView)
{
    RoomViewRecord* view = ArgView(args);
    if (!view)
        return;
    view->visible = QVGB(args, 2);
    view->xview = QVGF(args, 3);
    view->yview = QVGF(args, 4);
    view->wview = QVGF(args, 5);
    view->hview = QVGF(args, 6);
    view->xport = QVGI32(args, 7);
    view->yport = QVGI32(args, 8);
    view->wport = QVGI32(args, 9);
    view->hport = QVGI32(args, 10);
    view->hborder = QVGI32(args, 11);
    view->vborder = QVGI32(args, 12);
    view->hspeed = QVGI32(args, 13);
    view->vspeed = QVGI32(args, 14);
    view->object = QVGI32(args, 15);
}

BUILTIN(F_RoomSetViewport)
{
    RoomViewRecord* view = ArgView(args);
    if (!view)
        return;
    view->visible = QVGB(args, 2);
    view->xport = QVGI32(args, 3);
    view->yport = QVGI32(args, 4);
    view->wport = QVGI32(args, 5);
    view->hport = QVGI32(args, 6);
}

BUILTIN(F_RoomGetViewport)
{
    const RoomViewRecord* view = ArgView(args);
    const double fields[5] = {view && view->visible ? 1.0 : 0.0, view ? double(view->xport) : 0.0,
                              view ? double(view->yport) : 0.0, view ? double(view->wport) : 0.0,
                              view ? double(view->hport) : 0.0};
    LayerArgs_SetRealArray(result, fields, 5);
}

BUILTIN(F_RoomSetViewEnabled)
{
    if (CGameRoom* room = ArgRoom(args))
        room->viewsEnabled = QVGB(args, 1);
}

BUILTIN(F_RoomGetCamera)
{
    const RoomViewRecord* view = ArgView(args);
    Result_SetReal(result, view ? double(view->camera) : -1.0);
}

BUILTIN(F_RoomSetCamera)
{
    if (RoomViewRecord* view = ArgView(args))
        view->camera = QVGI32(args, 2);
}

BUILTIN(F_RoomAdd)
{
    Result_SetReal(result, Room_Add());
}

BUILTIN(F_RoomDuplicate)
{
    const int32_t copyIndex = Room_Duplicate(QVGI32(args, 0));
    if (copyIndex < 0) {
        Result_SetReal(result, -1.0);
        return;
    }
    // The copy's views name cameras of their own (the room copy clones them). They belong to the
    // copy's definition, not to a running room, so the room-end clean-up must leave them alone.
    CGameRoom* copy = Room_Get(copyIndex);
    for (const RoomViewRecord& view : copy->views) {
        if (view.camera == -1)
            continue;
        if (CViewCamera* camera = g_CameraTable.Find(view.camera))
            camera->roomCamera = false;
    }
    Result_SetReal(result, copyIndex);
}

BUILTIN(F_RoomAssign)
{
    if (!Room_Assign(QVGI32(args, 0), QVGI32(args, 1)))
        Error_ShowRuntime("Error assigning a room.", false);
}

BUILTIN(F_RoomInstanceAdd)
{
    CGameRoom* room = ArgRoom(args);
    Result_SetReal(result, room ? double(room->AddInstanceDefinition(QVGI32(args, 3), QVGF(args, 1), QVGF(args, 2)))
                                : -1.0);
}

BUILTIN(F_RoomInstanceClear)
{
    if (CGameRoom* room = ArgRoom(args))
        room->ClearInstances();
}

BUILTIN(F_RoomTileClear)
{
    if (CGameRoom* room = ArgRoom(args))
        room->ClearTiles();
}

// The tile adders share their checks; `colour` is the blend word the tile gets.
void AddRoomTile(DynValue* result, const DynValue* args, float xscale, float yscale, uint32_t colour)
{
    Result_SetReal(result, -1.0);
    const int32_t background = QVGI32(args, 1);
    if (!Background_Exists(background)) {
        Error_ShowRuntime("Background does not exist.", false);
        return;
    }
    CGameRoom* room = ArgRoom(args);
    if (!room)
        return;
    Result_SetReal(result, room->AddTile(background, QVGI32(args, 2), QVGI32(args, 3), QVGI32(args, 4),
                                         QVGI32(args, 5), QVGF(args, 6), QVGF(args, 7), xscale, yscale,
                                         QVGI32(args, 8), colour));
}

BUILTIN(F_RoomTileAdd)
{
    AddRoomTile(result, args, 1.0f, 1.0f, 0xFFFFFFFFu);
}

BUILTIN(F_RoomTileAddExt)
{
    float alpha = QVGF(args, 11);
    alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    const uint32_t colour = 0xFFFFFFu | (uint32_t(alpha * 255.0f) << 24);
    AddRoomTile(result, args, QVGF(args, 9), QVGF(args, 10), colour);
}

} // namespace

void Resource_RegisterRooms(bool layerGame)
{
    Code_Function_Add("room_name", F_RoomGetName, 1);
    Code_Function_Add("room_exists", F_RoomExists, 1);
    Code_Function_Add("room_get_name", F_RoomGetName, 1);
    Code_Function_Add("room_set_width", F_RoomSetWidth, 2);
    Code_Function_Add("room_set_height", F_RoomSetHeight, 2);
    Code_Function_Add("room_set_caption", F_RoomSetCaption, 2);
    Code_Function_Add("room_set_persistent", F_RoomSetPersistent, 2);
    Code_Function_Add("room_set_code", F_RoomSetCode, 2);
    Code_Function_Add("room_set_background_color", F_RoomSetBackgroundColour, 3);
    Code_Function_Add("room_set_background_colour", F_RoomSetBackgroundColour, 3);
    Code_Function_Add("room_set_background", F_RoomSetBackground, 12);
    if (layerGame) {
        Code_Function_Add("room_set_viewport", F_RoomSetViewport, 7);
        Code_Function_Add("room_get_viewport", F_RoomGetViewport, 2);
    } else {
        Code_Function_Add("room_set_view", F_RoomSetView, 16);
    }
    Code_Function_Add("room_set_view_enabled", F_RoomSetViewEnabled, 2);
    Code_Function_Add("room_add", F_RoomAdd, 0);
    Code_Function_Add("room_duplicate", F_RoomDuplicate, 1);
    Code_Function_Add("room_assign", F_RoomAssign, 2);
    Code_Function_Add("room_instance_add", F_RoomInstanceAdd, 4);
    Code_Function_Add("room_instance_clear", F_RoomInstanceClear, 1);
    Code_Function_Add("room_tile_clear", F_RoomTileClear, 1);
    Code_Function_Add("room_tile_add", F_RoomTileAdd, 9);
    Code_Function_Add("room_tile_add_ext", F_RoomTileAddExt, 12);
    if (layerGame) {
        Code_Function_Add("room_get_camera", F_RoomGetCamera, 2);
        Code_Function_Add("room_set_camera", F_RoomSetCamera, 3);
    }
}
