// The demonstration game's compiled functions: a ball that moves and bounces off the room's edges,
// and a caption drawn in the room.
#include "platform/Shell_DemoGame.h"

#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Object/Object_Instance.h"

namespace {

DynValue* BallCreate(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    self->SetHSpeed(kDemoBallSpeedX);
    self->SetVSpeed(kDemoBallSpeedY);
    return result;
}

// The ball's origin is its top-left corner: it turns back when its next step would leave the room.
DynValue* BallStep(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    const float nextX = self->x + self->hspeed, nextY = self->y + self->vspeed;
    if (nextX < 0.0f || nextX + float(kDemoBallSize) > float(kDemoRoomWidth))
        self->SetHSpeed(-self->hspeed);
    if (nextY < 0.0f || nextY + float(kDemoBallSize) > float(kDemoRoomHeight))
        self->SetVSpeed(-self->vspeed);
    return result;
}

DynValue* CaptionDraw(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    Draw_SetColour(0xFFFFFF);
    Draw_SetAlpha(1.0);
    Text_Draw(kDemoCaption, -1, -1, self->x, self->y);
    return result;
}

CodeTableEntry g_Table[kDemoCodeCount + 1] = {
    {"qxs_Object_DemoBall_Create_0", BallCreate},
    {"qxs_Object_DemoBall_Step_0", BallStep},
    {"qxs_Object_DemoCaption_Draw_0", CaptionDraw},
    {nullptr, nullptr},
};

} // namespace

CodeTableEntry* Shell_DemoCodeTable()
{
    return g_Table;
}
