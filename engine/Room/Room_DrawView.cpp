// One view's contents: the clear, draw begin and end, the instances by depth and the draw events.
#include "engine/Room/Room_Draw.h"

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"

namespace {

constexpr int32_t kDrawEvent = 8;

bool HasDrawEvent(const CGameInstance* instance, int32_t number)
{
    return instance->object && instance->object->HasEvent(kDrawEvent, number);
}

} // namespace

bool Room_InstanceDrawable(const CGameInstance* instance)
{
    return (instance->flags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_VISIBLE)) == INSTANCE_VISIBLE;
}

void Room_DrawInstance(CGameInstance* instance)
{
    if (HasDrawEvent(instance, 0)) {
        PerformEvent(instance, instance, instance->object_index, kDrawEvent, 0);
        return;
    }
    CSprite* sprite = Sprite_GetSprite(instance->sprite_index);
    if (!sprite)
        return;
    if (instance->flags & INSTANCE_PLAIN_TRANSFORM)
        sprite->DrawInstanceSimple(instance);
    else
        sprite->DrawInstance(instance);
}

bool Room_PerformDrawEventClearing(const CullRect& cull, int32_t type, int32_t number, bool clear)
{
    g_CullRect = cull;
    Gfx_MarkCullRectDirty();
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return false;
    bool cleared = false;
    // Greatest depth first: the active list runs from the lowest depth up.
    for (CGameInstance* instance = room->lastActive; instance; instance = instance->previous) {
        if (!Room_InstanceDrawable(instance) || !instance->object || !instance->object->HasEvent(type, number))
            continue;
        if (clear && !cleared) {
            Gfx_ClearTarget(g_Window.colour, 0, 1, 1.0f);
            cleared = true;
        }
        PerformEvent(instance, instance, instance->object_index, type, number);
    }
    return cleared;
}

void Room_PerformDrawEvent(const CullRect& cull, int32_t type, int32_t number)
{
    Room_PerformDrawEventClearing(cull, type, number, false);
}

void DrawTheRoom(const CullRect& cull)
{
    g_CullRect = cull;
    Gfx_MarkCullRectDirty();
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    if (room->showBackgroundColour)
        Gfx_ClearTarget(room->backgroundColour | 0xFF000000u, 0, 7, 1.0f);
    else if (LayerGameFlag || g_3DMode)
        Gfx_ClearTarget(0, 0, 6, 1.0f);
    Room_PerformDrawEvent(cull, kDrawEvent, 72);
    for (CGameInstance* instance = room->lastActive; instance; instance = instance->previous) {
        if (!Room_InstanceDrawable(instance))
            continue;
        Gfx_SetDepth(instance->depth < 11000.0f ? instance->depth : 11000.0f);
        Room_DrawInstance(instance);
    }
    Room_PerformDrawEvent(cull, kDrawEvent, 73);
}
