// The global built-in variables of the current room: the room requests, its size, caption, speed
// and colour, its instances, and its eight legacy backgrounds and eight views.
#include "engine/Variable/Variable_BuiltIn.h"

#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Variable/Variable_BuiltInCommon.h"

namespace {

constexpr int32_t kNoInstance = -4;

// Game code only runs inside a room; before the first one the room variables see an empty room.
CGameRoom& Room()
{
    static CGameRoom empty;
    return Run_CurrentRoom ? *Run_CurrentRoom : empty;
}

// An index above 7, read unsigned (so also a negative index and the no-index marker), addresses
// record 0.
int32_t RecordIndex(int32_t index)
{
    return uint32_t(index) < uint32_t(ROOM_RECORDS) ? index : 0;
}

RoomBackgroundRecord& Background(int32_t index)
{
    return Room().backgrounds[RecordIndex(index)];
}

RoomViewRecord& View(int32_t index)
{
    return Room().views[RecordIndex(index)];
}

// ---- room requests

int32_t GV_Room(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Run_CurrentRoomIndex);
}

int32_t SV_Room(CGameInstance*, int32_t, DynValue* value)
{
    Command_RoomGoto(BuiltIn_Round(BuiltIn_Real(value)));
    return 1;
}

int32_t GV_RoomFirst(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Room_First());
}

int32_t GV_RoomLast(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Room_Last());
}

int32_t GV_TransitionKind(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Run_PendingTransitionKind);
}

int32_t SV_TransitionKind(CGameInstance*, int32_t, DynValue* value)
{
    Run_PendingTransitionKind = BuiltIn_Round(BuiltIn_Real(value));
    g_DebugConsole.Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
    Run_PendingTransitionKind = 0;
    return 1;
}

int32_t GV_TransitionSteps(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, 0);
}

int32_t SV_TransitionSteps(CGameInstance*, int32_t, DynValue*)
{
    return 1;
}

// ---- the room record

int32_t GV_InstanceCount(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Room().activeCount);
}

int32_t GV_InstanceId(CGameInstance*, int32_t index, DynValue* d)
{
    const CGameRoom& room = Room();
    if (index < 0 || index >= room.activeCount)
        return BuiltIn_PutReal(d, kNoInstance);
    const CGameInstance* instance = room.firstActive;
    for (int32_t i = 0; instance && i < index; ++i)
        instance = instance->next;
    return BuiltIn_PutReal(d, instance ? instance->id : kNoInstance);
}

// A field of the room record read out through put and stored through take.
#define ROOM_FIELD(Name, field, put, take)                                                                             \
    int32_t GV_##Name(CGameInstance*, int32_t, DynValue* d)                                                            \
    {                                                                                                                  \
        return put(d, Room().field);                                                                                   \
    }                                                                                                                  \
    int32_t SV_##Name(CGameInstance*, int32_t, DynValue* value)                                                        \
    {                                                                                                                  \
        Room().field = take(value);                                                                                    \
        return 1;                                                                                                      \
    }

ROOM_FIELD(RoomWidth, width, BuiltIn_PutReal, BuiltIn_Int)

ROOM_FIELD(RoomHeight, height, BuiltIn_PutReal, BuiltIn_Int)

int32_t GV_RoomCaption(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutString(d, Room().caption);
}

int32_t SV_RoomCaption(CGameInstance*, int32_t, DynValue* value)
{
    CGameRoom& room = Room();
    if (room.caption)
        MEM_FREE(room.caption);
    room.caption = nullptr;
    if (const char* text = BuiltIn_Text(value))
        room.caption = String_Duplicate(text);
    return 1;
}

int32_t GV_RoomSpeed(CGameInstance*, int32_t, DynValue* d)
{
    if (LayerGameFlag)
        return BuiltIn_PutReal(d, Run_GameFrameTimer.GetFPS());
    return BuiltIn_PutReal(d, Room().speed);
}

int32_t SV_RoomSpeed(CGameInstance*, int32_t, DynValue* value)
{
    double x = BuiltIn_Real(value);
    int32_t r = BuiltIn_Round(x);
    if (r <= 0) {
        Error_ShowRuntime("Trying to set the room speed to a value <= 0.", false);
        return 0;
    }
    if (LayerGameFlag)
        Run_GameFrameTimer.Reset(x);
    else
        Room().speed = r;
    return 1;
}

ROOM_FIELD(RoomPersistent, persistent, BuiltIn_PutFlag, BuiltIn_Flag)

int32_t GV_BackgroundColor(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Room().backgroundColour);
}

int32_t SV_BackgroundColor(CGameInstance*, int32_t, DynValue* value)
{
    // Rounded in 64 bits: colours with the top bit set are valid 32-bit colours.
    Room().backgroundColour = uint32_t(Real_ToInt64(std::nearbyint(BuiltIn_Real(value))));
    return 1;
}

ROOM_FIELD(BackgroundShowColor, showBackgroundColour, BuiltIn_PutFlag, BuiltIn_Flag)

// ---- the eight background and eight view records

float TakeFloat(const DynValue* value)
{
    return float(BuiltIn_Real(value));
}

void NoEffect() {}

// A field of record i: read out through put, stored through take, then after() runs.
#define RECORD_FIELD(Record, Name, field, put, take, after)                                                            \
    int32_t GV_##Record##Name(CGameInstance*, int32_t i, DynValue* d)                                                  \
    {                                                                                                                  \
        return put(d, Record(i).field);                                                                                \
    }                                                                                                                  \
    int32_t SV_##Record##Name(CGameInstance*, int32_t i, DynValue* value)                                              \
    {                                                                                                                  \
        Record(i).field = take(value);                                                                                 \
        after();                                                                                                       \
        return 1;                                                                                                      \
    }

// ---- legacy backgrounds

RECORD_FIELD(Background, Visible, visible, BuiltIn_PutFlag, BuiltIn_Flag, NoEffect)
RECORD_FIELD(Background, Foreground, foreground, BuiltIn_PutFlag, BuiltIn_Flag, NoEffect)
RECORD_FIELD(Background, Index, index, BuiltIn_PutReal, BuiltIn_Int, NoEffect)
RECORD_FIELD(Background, X, x, BuiltIn_PutReal, TakeFloat, NoEffect)
RECORD_FIELD(Background, Y, y, BuiltIn_PutReal, TakeFloat, NoEffect)
RECORD_FIELD(Background, HTiled, htiled, BuiltIn_PutFlag, BuiltIn_Flag, NoEffect)
RECORD_FIELD(Background, VTiled, vtiled, BuiltIn_PutFlag, BuiltIn_Flag, NoEffect)
RECORD_FIELD(Background, XScale, xscale, BuiltIn_PutReal, TakeFloat, NoEffect)
RECORD_FIELD(Background, YScale, yscale, BuiltIn_PutReal, TakeFloat, NoEffect)
RECORD_FIELD(Background, HSpeed, hspeed, BuiltIn_PutReal, TakeFloat, NoEffect)
RECORD_FIELD(Background, VSpeed, vspeed, BuiltIn_PutReal, TakeFloat, NoEffect)
RECORD_FIELD(Background, Blend, blend, BuiltIn_PutReal, BuiltIn_Int, NoEffect)
RECORD_FIELD(Background, Alpha, alpha, BuiltIn_PutReal, TakeFloat, NoEffect)

int32_t GV_BackgroundWidth(CGameInstance*, int32_t i, DynValue* d)
{
    const CBackground* background = Background_GetBackground(Background(i).index);
    return BuiltIn_PutReal(d, background ? background->GetWidth() : 0);
}

int32_t GV_BackgroundHeight(CGameInstance*, int32_t i, DynValue* d)
{
    const CBackground* background = Background_GetBackground(Background(i).index);
    return BuiltIn_PutReal(d, background ? background->GetHeight() : 0);
}

// ---- views

ROOM_FIELD(ViewEnabled, viewsEnabled, BuiltIn_PutFlag, BuiltIn_Flag)

int32_t GV_ViewCurrent(CGameInstance*, int32_t, DynValue* d)
{
    return BuiltIn_PutReal(d, Run_CurrentView);
}

RECORD_FIELD(View, Visible, visible, BuiltIn_PutFlag, BuiltIn_Flag, NoEffect)

// Fields whose change moves what the view shows, so the culling rectangle must be recomputed.
RECORD_FIELD(View, XView, xview, BuiltIn_PutReal, TakeFloat, Gfx_MarkCullRectDirty)
RECORD_FIELD(View, YView, yview, BuiltIn_PutReal, TakeFloat, Gfx_MarkCullRectDirty)
RECORD_FIELD(View, WView, wview, BuiltIn_PutReal, TakeFloat, Gfx_MarkCullRectDirty)
RECORD_FIELD(View, HView, hview, BuiltIn_PutReal, TakeFloat, Gfx_MarkCullRectDirty)
RECORD_FIELD(View, XPort, xport, BuiltIn_PutReal, BuiltIn_Int, Gfx_MarkCullRectDirty)
RECORD_FIELD(View, YPort, yport, BuiltIn_PutReal, BuiltIn_Int, Gfx_MarkCullRectDirty)
RECORD_FIELD(View, WPort, wport, BuiltIn_PutReal, BuiltIn_Int, Gfx_MarkCullRectDirty)
RECORD_FIELD(View, HPort, hport, BuiltIn_PutReal, BuiltIn_Int, Gfx_MarkCullRectDirty)
RECORD_FIELD(View, Angle, angle, BuiltIn_PutReal, TakeFloat, Gfx_MarkCullRectDirty)
RECORD_FIELD(View, HBorder, hborder, BuiltIn_PutReal, BuiltIn_Int, NoEffect)
RECORD_FIELD(View, VBorder, vborder, BuiltIn_PutReal, BuiltIn_Int, NoEffect)
RECORD_FIELD(View, HSpeed, hspeed, BuiltIn_PutReal, BuiltIn_Int, NoEffect)
RECORD_FIELD(View, VSpeed, vspeed, BuiltIn_PutReal, BuiltIn_Int, NoEffect)
RECORD_FIELD(View, Object, object, BuiltIn_PutReal, BuiltIn_Int, NoEffect)
RECORD_FIELD(View, SurfaceId, surfaceId, BuiltIn_PutReal, BuiltIn_Int, NoEffect)
RECORD_FIELD(View, Camera, camera, BuiltIn_PutReal, BuiltIn_Int, NoEffect)

} // namespace

void Variable_BuiltIn_RegisterRoomRequests()
{
    Variable_BuiltIn_Add("room", GV_Room, SV_Room);
    Variable_BuiltIn_Add("room_first", GV_RoomFirst, nullptr);
    Variable_BuiltIn_Add("room_last", GV_RoomLast, nullptr);
    Variable_BuiltIn_Add("transition_kind", GV_TransitionKind, SV_TransitionKind);
    Variable_BuiltIn_Add("transition_steps", GV_TransitionSteps, SV_TransitionSteps);
}

void Variable_BuiltIn_RegisterRoomState()
{
    Variable_BuiltIn_Add("instance_count", GV_InstanceCount, nullptr);
    Variable_BuiltIn_Add("instance_id", GV_InstanceId, nullptr);
    Variable_BuiltIn_Add("room_width", GV_RoomWidth, SV_RoomWidth);
    Variable_BuiltIn_Add("room_height", GV_RoomHeight, SV_RoomHeight);
    Variable_BuiltIn_Add("room_caption", GV_RoomCaption, SV_RoomCaption);
    Variable_BuiltIn_Add("room_speed", GV_RoomSpeed, SV_RoomSpeed);
    Variable_BuiltIn_Add("room_persistent", GV_RoomPersistent, SV_RoomPersistent);
    Variable_BuiltIn_Add("background_color", GV_BackgroundColor, SV_BackgroundColor);
    Variable_BuiltIn_Add("background_showcolor", GV_BackgroundShowColor, SV_BackgroundShowColor);
    Variable_BuiltIn_Add("background_colour", GV_BackgroundColor, SV_BackgroundColor);
    Variable_BuiltIn_Add("background_showcolour", GV_BackgroundShowColor, SV_BackgroundShowColor);

    Variable_BuiltIn_Add("background_visible", GV_BackgroundVisible, SV_BackgroundVisible);
    Variable_BuiltIn_Add("background_foreground", GV_BackgroundForeground, SV_BackgroundForeground);
    Variable_BuiltIn_Add("background_index", GV_BackgroundIndex, SV_BackgroundIndex);
    Variable_BuiltIn_Add("background_x", GV_BackgroundX, SV_BackgroundX);
    Variable_BuiltIn_Add("background_y", GV_BackgroundY, SV_BackgroundY);
    Variable_BuiltIn_Add("background_width", GV_BackgroundWidth, nullptr);
    Variable_BuiltIn_Add("background_height", GV_BackgroundHeight, nullptr);
    Variable_BuiltIn_Add("background_htiled", GV_BackgroundHTiled, SV_BackgroundHTiled);
    Variable_BuiltIn_Add("background_vtiled", GV_BackgroundVTiled, SV_BackgroundVTiled);
    Variable_BuiltIn_Add("background_xscale", GV_BackgroundXScale, SV_BackgroundXScale);
    Variable_BuiltIn_Add("background_yscale", GV_BackgroundYScale, SV_BackgroundYScale);
    Variable_BuiltIn_Add("background_hspeed", GV_BackgroundHSpeed, SV_BackgroundHSpeed);
    Variable_BuiltIn_Add("background_vspeed", GV_BackgroundVSpeed, SV_BackgroundVSpeed);
    Variable_BuiltIn_Add("background_blend", GV_BackgroundBlend, SV_BackgroundBlend);
    Variable_BuiltIn_Add("background_alpha", GV_BackgroundAlpha, SV_BackgroundAlpha);

    Variable_BuiltIn_Add("view_enabled", GV_ViewEnabled, SV_ViewEnabled);
    Variable_BuiltIn_Add("view_current", GV_ViewCurrent, nullptr);
    Variable_BuiltIn_Add("view_visible", GV_ViewVisible, SV_ViewVisible);
    Variable_BuiltIn_Add("view_xview", GV_ViewXView, SV_ViewXView);
    Variable_BuiltIn_Add("view_yview", GV_ViewYView, SV_ViewYView);
    Variable_BuiltIn_Add("view_wview", GV_ViewWView, SV_ViewWView);
    Variable_BuiltIn_Add("view_hview", GV_ViewHView, SV_ViewHView);
    Variable_BuiltIn_Add("view_xport", GV_ViewXPort, SV_ViewXPort);
    Variable_BuiltIn_Add("view_yport", GV_ViewYPort, SV_ViewYPort);
    Variable_BuiltIn_Add("view_wport", GV_ViewWPort, SV_ViewWPort);
    Variable_BuiltIn_Add("view_hport", GV_ViewHPort, SV_ViewHPort);
    Variable_BuiltIn_Add("view_angle", GV_ViewAngle, SV_ViewAngle);
    Variable_BuiltIn_Add("view_hborder", GV_ViewHBorder, SV_ViewHBorder);
    Variable_BuiltIn_Add("view_vborder", GV_ViewVBorder, SV_ViewVBorder);
    Variable_BuiltIn_Add("view_hspeed", GV_ViewHSpeed, SV_ViewHSpeed);
    Variable_BuiltIn_Add("view_vspeed", GV_ViewVSpeed, SV_ViewVSpeed);
    Variable_BuiltIn_Add("view_object", GV_ViewObject, SV_ViewObject);
    Variable_BuiltIn_Add("view_surface_id", GV_ViewSurfaceId, SV_ViewSurfaceId);
    Variable_BuiltIn_Add("view_camera", GV_ViewCamera, SV_ViewCamera);
}
