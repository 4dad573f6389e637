// The action built-ins of particles (one system of their own with numbered type and emitter
// slots), drawing, and the platform actions.
#include "engine/Function/Function_Action.h"

#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_String.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Particle/Particle_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_Services.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"

namespace {

// ---- particles

constexpr int32_t kActionSlots = 16;

struct ActionParticles {
    int32_t system = -1;
    int32_t types[kActionSlots];
    int32_t emitters[kActionSlots];
};
ActionParticles g_ActionParticles;

void EmptySlots()
{
    for (int32_t i = 0; i < kActionSlots; ++i)
        g_ActionParticles.types[i] = g_ActionParticles.emitters[i] = -1;
}

bool InSlots(int32_t slot)
{
    return slot >= 0 && slot < kActionSlots;
}

int32_t EnsureSystem()
{
    if (g_ActionParticles.system < 0)
        g_ActionParticles.system = ParticleSystem_Create(-1, true);
    return g_ActionParticles.system;
}

// The type in the slot, made when the slot is empty; -1 for a slot outside the table (ignored).
int32_t EnsureType(int32_t slot)
{
    EnsureSystem();
    if (!InSlots(slot))
        return -1;
    int32_t& type = g_ActionParticles.types[slot];
    if (type < 0)
        type = ParticleType_Create();
    return type;
}

// The type a slot names without making one (-1 when empty or outside the table).
int32_t SlotType(int32_t slot)
{
    return InSlots(slot) ? g_ActionParticles.types[slot] : -1;
}

BUILTIN(F_ActionPartSystCreate)
{
    const int32_t system = EnsureSystem();
    ParticleSystem_Clear(system);
    ParticleSystem_SetDepth(system, QVGF(args, 0));
    EmptySlots();
}

BUILTIN(F_ActionPartSystDestroy)
{
    if (g_ActionParticles.system >= 0)
        ParticleSystem_Destroy(g_ActionParticles.system);
    g_ActionParticles.system = -1;
}

BUILTIN(F_ActionPartSystClear)
{
    if (g_ActionParticles.system >= 0)
        ParticleSystem_ClearParticles(g_ActionParticles.system);
}

BUILTIN(F_ActionPartTypeCreateOld)
{
    const int32_t type = EnsureType(QVGI32(args, 0));
    if (type < 0)
        return;
    ParticleType_SetShape(type, QVGI32(args, 1));
    ParticleType_SetSize(type, QVGF(args, 2), QVGF(args, 3), 0, 0);
    ParticleType_SetColour2(type, uint32_t(QVGI32(args, 4)), uint32_t(QVGI32(args, 5)));
}

BUILTIN(F_ActionPartTypeCreate)
{
    const int32_t type = EnsureType(QVGI32(args, 0));
    if (type < 0)
        return;
    ParticleType_SetShape(type, QVGI32(args, 1));
    ParticleType_SetSprite(type, QVGI32(args, 2), true, false, false);
    ParticleType_SetSize(type, QVGF(args, 3), QVGF(args, 4), QVGF(args, 5), 0);
}

BUILTIN(F_ActionPartTypeColour)
{
    const int32_t type = EnsureType(QVGI32(args, 0));
    if (type < 0)
        return;
    const uint32_t c1 = uint32_t(QVGI32(args, 2)), c2 = uint32_t(QVGI32(args, 3));
    if (QVGI32(args, 1) != 0)
        ParticleType_SetColour2(type, c1, c2);
    else
        ParticleType_SetColourMix(type, c1, c2);
    ParticleType_SetAlpha2(type, QVGF(args, 4), QVGF(args, 5));
}

BUILTIN(F_ActionPartTypeLife)
{
    const int32_t type = EnsureType(QVGI32(args, 0));
    if (type >= 0)
        ParticleType_SetLife(type, QVGI32(args, 1), QVGI32(args, 2));
}

BUILTIN(F_ActionPartTypeSpeed)
{
    const int32_t type = EnsureType(QVGI32(args, 0));
    if (type < 0)
        return;
    ParticleType_SetSpeed(type, QVGF(args, 1), QVGF(args, 2), -QVGF(args, 5), 0);
    ParticleType_SetDirection(type, QVGF(args, 3), QVGF(args, 4), 0, 0);
}

BUILTIN(F_ActionPartTypeGravity)
{
    const int32_t type = EnsureType(QVGI32(args, 0));
    if (type >= 0)
        ParticleType_SetGravity(type, QVGF(args, 1), QVGF(args, 2));
}

BUILTIN(F_ActionPartTypeSecondary)
{
    const int32_t type = EnsureType(QVGI32(args, 0));
    if (type < 0)
        return;
    ParticleType_SetStep(type, QVGI32(args, 2), SlotType(QVGI32(args, 1)));
    ParticleType_SetDeath(type, QVGI32(args, 4), SlotType(QVGI32(args, 3)));
}

BUILTIN(F_ActionPartEmitCreate)
{
    const int32_t system = EnsureSystem();
    const int32_t slot = QVGI32(args, 0);
    if (!InSlots(slot))
        return;
    int32_t& emitter = g_ActionParticles.emitters[slot];
    if (emitter < 0)
        emitter = ParticleEmitter_Create(system);
    ParticleEmitter_SetRegion(system, emitter, QVGI32(args, 1), 0, QVGF(args, 2), QVGF(args, 3), QVGF(args, 4),
                              QVGF(args, 5));
}

BUILTIN(F_ActionPartEmitDestroy)
{
    const int32_t system = EnsureSystem();
    const int32_t slot = QVGI32(args, 0);
    // The slot keeps the number: a later create finds it taken.
    if (InSlots(slot) && g_ActionParticles.emitters[slot] >= 0)
        ParticleEmitter_Destroy(system, g_ActionParticles.emitters[slot]);
}

template <void (*Emit)(int32_t, int32_t, int32_t, int32_t)>
BUILTIN(F_ActionPartEmit)
{
    const int32_t system = EnsureSystem();
    const int32_t slot = QVGI32(args, 0);
    if (!InSlots(slot))
        return;
    const int32_t emitter = g_ActionParticles.emitters[slot];
    if (emitter < 0) {
        Error_ShowRuntime("The particle emitter must first be created.", false);
        return;
    }
    Emit(system, emitter, SlotType(QVGI32(args, 1)), QVGI32(args, 2));
}

// ---- drawing

// The four corners of a shape, both relative in relative mode.
struct Box {
    float x1, y1, x2, y2;
};

Box BoxArgs(const CGameInstance* self, const DynValue* args)
{
    Box b{QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3)};
    Action_RelativePosition(self, &b.x1, &b.y1);
    Action_RelativePosition(self, &b.x2, &b.y2);
    return b;
}

BUILTIN(F_ActionDrawSprite)
{
    const int32_t index = QVGI32(args, 0);
    CSprite* sprite = Sprite_Exists(index) ? Sprite_GetSprite(index) : nullptr;
    if (!sprite) {
        Error_ShowRuntime("Trying to draw a non-existing sprite.", false);
        return;
    }
    float x = QVGF(args, 1), y = QVGF(args, 2);
    Action_RelativePosition(self, &x, &y);
    int32_t subimage = QVGI32(args, 3);
    if (subimage < 0)
        subimage = self ? int32_t(self->image_index) : 0;
    SpriteDraw(sprite, 0xFFFFFF, float(subimage), x, y, 1, 1, 0, 1);
}

// Backgrounds of layer games are sprites; older background resources carry no image here.
BUILTIN(F_ActionDrawBackground)
{
    const int32_t index = QVGI32(args, 0);
    CSprite* sprite = LayerGameFlag && Sprite_Exists(index) ? Sprite_GetSprite(index) : nullptr;
    if (!sprite) {
        if (!Background_GetBackground(index))
            Error_ShowRuntime("Trying to draw a non-existing background.", false);
        return;
    }
    float x = QVGF(args, 1), y = QVGF(args, 2);
    Action_RelativePosition(self, &x, &y);
    if (QVGI32(args, 3) > 0) {
        const CGameRoom* room = Run_CurrentRoom;
        sprite->DrawTiled(0, true, true, 0xFFFFFF, x, y, 1, 1, 0, 0, room ? float(room->width) : 0.0f,
                          room ? float(room->height) : 0.0f, 1);
    } else {
        SpriteDraw(sprite, 0xFFFFFF, 0, x, y, 1, 1, 0, 1);
    }
}

BUILTIN(F_ActionDrawText)
{
    float x = QVGF(args, 1), y = QVGF(args, 2);
    Action_RelativePosition(self, &x, &y);
    char* text = Action_HashText(args[0]);
    Text_Draw(text, -1, -1, x, y);
    MEM_FREE(text);
}

BUILTIN(F_ActionDrawTextTransformed)
{
    float x = QVGF(args, 1), y = QVGF(args, 2);
    Action_RelativePosition(self, &x, &y);
    char* text = Action_HashText(args[0]);
    Text_DrawTransformed(text, -1, -1, x, y, QVGF(args, 3), QVGF(args, 4), QVGF(args, 5));
    MEM_FREE(text);
}

BUILTIN(F_ActionDrawRectangle)
{
    const Box b = BoxArgs(self, args);
    Draw_Rectangle(QVGI32(args, 4) > 0, b.x1, b.y1, b.x2, b.y2);
}

BUILTIN(F_ActionDrawGradientHor)
{
    const Box b = BoxArgs(self, args);
    const uint32_t c1 = uint32_t(QVGI32(args, 4)), c2 = uint32_t(QVGI32(args, 5));
    Draw_RectangleColour(c1, c2, c2, c1, false, b.x1, b.y1, b.x2, b.y2);
}

BUILTIN(F_ActionDrawGradientVert)
{
    const Box b = BoxArgs(self, args);
    const uint32_t c1 = uint32_t(QVGI32(args, 4)), c2 = uint32_t(QVGI32(args, 5));
    Draw_RectangleColour(c1, c1, c2, c2, false, b.x1, b.y1, b.x2, b.y2);
}

BUILTIN(F_ActionDrawEllipse)
{
    const Box b = BoxArgs(self, args);
    Draw_Ellipse(QVGB(args, 4), b.x1, b.y1, b.x2, b.y2);
}

BUILTIN(F_ActionDrawEllipseGradient)
{
    const Box b = BoxArgs(self, args);
    Draw_EllipseColour(uint32_t(QVGI32(args, 4)), uint32_t(QVGI32(args, 5)), false, b.x1, b.y1, b.x2, b.y2);
}

BUILTIN(F_ActionDrawLine)
{
    const Box b = BoxArgs(self, args);
    Draw_Line(b.x1, b.y1, b.x2, b.y2);
}

BUILTIN(F_ActionDrawArrow)
{
    const Box b = BoxArgs(self, args);
    Draw_Arrow(b.x1, b.y1, b.x2, b.y2, QVGF(args, 4));
}

BUILTIN(F_ActionColour)
{
    Draw_SetColour(uint32_t(QVGI32(args, 0)));
}

BUILTIN(F_ActionFont)
{
    Text_SetFont(QVGI32(args, 0));
    const int32_t alignment = QVGI32(args, 1);
    Text_SetHAlign(alignment >= 0 && alignment <= 2 ? alignment : 0);
}

// ---- platform actions

BUILTIN(F_ActionCdPresent)
{
    Result_SetReal(result, 1);
}

BUILTIN(F_ActionCdPlaying)
{
    Result_SetReal(result, 0);
}

BUILTIN(F_ActionSetCursor)
{
    Run_GameState.cursorSprite = QVGI32(args, 0);
    const int32_t cursor = QVGI32(args, 1) > 0 ? 0 : -1;
    if (Run_Services.setCursor)
        Run_Services.setCursor(cursor);
}

BUILTIN(F_ActionWebpage)
{
    Error_ShowRuntime("Failed to open the webpage.", false);
}

BUILTIN(F_ActionSnapshot)
{
    Screen_Save(QVGS(args, 0));
}

BUILTIN(F_ActionEffect)
{
    float x = QVGF(args, 1), y = QVGF(args, 2);
    Action_RelativePosition(self, &x, &y);
    Effect_Create(QVGB(args, 5), QVGI32(args, 0), QVGI32(args, 3), uint32_t(QVGI32(args, 4)), x, y);
}

} // namespace

void Action_ResetParticles()
{
    g_ActionParticles.system = -1;
    EmptySlots();
}

const ActionBuiltin g_ActionDrawing[] = {
    {"action_partsyst_create", F_ActionPartSystCreate, 1},
    {"action_partsyst_destroy", F_ActionPartSystDestroy, 0},
    {"action_partsyst_clear", F_ActionPartSystClear, 0},
    {"action_parttype_create_old", F_ActionPartTypeCreateOld, 6},
    {"action_parttype_create", F_ActionPartTypeCreate, 6},
    {"action_parttype_color", F_ActionPartTypeColour, 6},
    {"action_parttype_colour", F_ActionPartTypeColour, 6},
    {"action_parttype_life", F_ActionPartTypeLife, 3},
    {"action_parttype_speed", F_ActionPartTypeSpeed, 6},
    {"action_parttype_gravity", F_ActionPartTypeGravity, 3},
    {"action_parttype_secondary", F_ActionPartTypeSecondary, 5},
    {"action_partemit_create", F_ActionPartEmitCreate, 6},
    {"action_partemit_destroy", F_ActionPartEmitDestroy, 1},
    {"action_partemit_burst", F_ActionPartEmit<ParticleEmitter_Burst>, 3},
    {"action_partemit_stream", F_ActionPartEmit<ParticleEmitter_Stream>, 3},
    {"action_cd_play", F_ActionNothing, 2},
    {"action_cd_stop", F_ActionNothing, 0},
    {"action_cd_pause", F_ActionNothing, 0},
    {"action_cd_resume", F_ActionNothing, 0},
    {"action_cd_present", F_ActionCdPresent, 0},
    {"action_cd_playing", F_ActionCdPlaying, 0},
    {"action_set_cursor", F_ActionSetCursor, 2},
    {"action_webpage", F_ActionWebpage, 1},
    {"action_draw_sprite", F_ActionDrawSprite, 4},
    {"action_draw_background", F_ActionDrawBackground, 4},
    {"action_draw_text", F_ActionDrawText, 3},
    {"action_draw_text_transformed", F_ActionDrawTextTransformed, 6},
    {"action_draw_rectangle", F_ActionDrawRectangle, 5},
    {"action_draw_gradient_hor", F_ActionDrawGradientHor, 6},
    {"action_draw_gradient_vert", F_ActionDrawGradientVert, 6},
    {"action_draw_ellipse", F_ActionDrawEllipse, 5},
    {"action_draw_ellipse_gradient", F_ActionDrawEllipseGradient, 6},
    {"action_draw_line", F_ActionDrawLine, 4},
    {"action_draw_arrow", F_ActionDrawArrow, 5},
    {"action_color", F_ActionColour, 1},
    {"action_colour", F_ActionColour, 1},
    {"action_font", F_ActionFont, 2},
    {"action_fullscreen", F_ActionNothing, 1},
    {"action_snapshot", F_ActionSnapshot, 1},
    {"action_effect", F_ActionEffect, 6},
    {nullptr, nullptr, 0},
};
