// Stand-ins for the instance, collision and room built-ins the game scripts call.
#include "tests/Game/Game_StandIns.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Function.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Function/Function_Vertex.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_Services.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "engine/Room/Room_List.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

bool IsOf(const CGameInstance* instance, int32_t objectIndex)
{
    for (const CObjectType* type = instance->object; type; type = type->parent) {
        if (type->objectIndex == objectIndex)
            return true;
    }
    return false;
}

// Whether the instance is one the target selects: all, an object (descendants too) or an id.
bool Selects(const CGameInstance* instance, int32_t target)
{
    if (!instance->Usable())
        return false;
    if (target == -3)
        return true;
    if (target >= 100000)
        return instance->id == target;
    return target >= 0 && IsOf(instance, target);
}

template <typename F>
CGameInstance* FirstInRoom(int32_t target, F&& test)
{
    for (CGameInstance* i = Run_CurrentRoom ? Run_CurrentRoom->firstActive : nullptr; i; i = i->next) {
        if (Selects(i, target) && test(i))
            return i;
    }
    return nullptr;
}

void PutReal(DynValue* result, double x)
{
    *result = DynValue_Real(x);
}

// The calling instance moved to (x, y) for the test, then put back.
CGameInstance* PlaceTest(CGameInstance* self, double x, double y, int32_t target)
{
    const float oldX = self->x, oldY = self->y;
    self->SetPosition(float(x), float(y));
    CGameInstance* found =
        FirstInRoom(target, [&](CGameInstance* i) { return i != self && Collision_Instance(self, i, true); });
    self->SetPosition(oldX, oldY);
    return found;
}

void F_PlaceMeeting(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, PlaceTest(self, QVGR(args, 0), QVGR(args, 1), QVGI32(args, 2)) ? 1 : 0);
}

void F_InstancePlace(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue* args)
{
    CGameInstance* found = PlaceTest(self, QVGR(args, 0), QVGR(args, 1), QVGI32(args, 2));
    PutReal(result, found ? found->id : -4);
}

void F_CollisionPoint(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue* args)
{
    const double x = QVGR(args, 0), y = QVGR(args, 1);
    const bool precise = QVGB(args, 3), notMe = QVGB(args, 4);
    CGameInstance* found = FirstInRoom(QVGI32(args, 2), [&](CGameInstance* i) {
        return !(notMe && i == self) && i->CollidesWithPoint(precise, x, y);
    });
    PutReal(result, found ? found->id : -4);
}

// The instance's box, or its position when it has no sprite or mask.
void BoxOf(CGameInstance* i, double& l, double& t, double& r, double& b)
{
    if (i->sprite_index < 0 && i->mask_index < 0) {
        l = r = i->x;
        t = b = i->y;
        return;
    }
    Compute_BoundingBox(i, false);
    l = i->bbox_left;
    t = i->bbox_top;
    r = i->bbox_right;
    b = i->bbox_bottom;
}

// Shapes against boxes, tested at points a pixel apart: enough for the scripts' own logic.
template <typename Inside>
CGameInstance* FirstMeeting(CGameInstance* self, int32_t target, bool notMe, Inside&& inside)
{
    return FirstInRoom(target, [&](CGameInstance* i) {
        if (notMe && i == self)
            return false;
        double l, t, r, b;
        BoxOf(i, l, t, r, b);
        return inside(l, t, r, b);
    });
}

void F_CollisionLine(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue* args)
{
    const double x1 = QVGR(args, 0), y1 = QVGR(args, 1), x2 = QVGR(args, 2), y2 = QVGR(args, 3);
    const int32_t steps = int32_t(std::max(std::fabs(x2 - x1), std::fabs(y2 - y1))) + 1;
    CGameInstance* found = FirstMeeting(self, QVGI32(args, 4), QVGB(args, 6), [&](double l, double t, double r, double b) {
        for (int32_t k = 0; k <= steps; ++k) {
            const double px = x1 + (x2 - x1) * k / steps, py = y1 + (y2 - y1) * k / steps;
            if (px >= l && px <= r && py >= t && py <= b)
                return true;
        }
        return false;
    });
    PutReal(result, found ? found->id : -4);
}

void F_CollisionCircle(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue* args)
{
    const double cx = QVGR(args, 0), cy = QVGR(args, 1), radius = QVGR(args, 2);
    CGameInstance* found = FirstMeeting(self, QVGI32(args, 3), QVGB(args, 5), [&](double l, double t, double r, double b) {
        const double nx = std::clamp(cx, l, r), ny = std::clamp(cy, t, b);
        return (nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) <= radius * radius;
    });
    PutReal(result, found ? found->id : -4);
}

void F_CollisionEllipse(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue* args)
{
    const double x1 = QVGR(args, 0), y1 = QVGR(args, 1), x2 = QVGR(args, 2), y2 = QVGR(args, 3);
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = std::fabs(x2 - x1) / 2, ry = std::fabs(y2 - y1) / 2;
    CGameInstance* found = FirstMeeting(self, QVGI32(args, 4), QVGB(args, 6), [&](double l, double t, double r, double b) {
        const double nx = std::clamp(cx, l, r), ny = std::clamp(cy, t, b);
        const double dx = rx > 0 ? (nx - cx) / rx : 0, dy = ry > 0 ? (ny - cy) / ry : 0;
        return dx * dx + dy * dy <= 1;
    });
    PutReal(result, found ? found->id : -4);
}

void F_InstancePosition(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const double x = QVGR(args, 0), y = QVGR(args, 1);
    CGameInstance* found = FirstInRoom(QVGI32(args, 2), [&](CGameInstance* i) { return i->CollidesWithPoint(true, x, y); });
    PutReal(result, found ? found->id : -4);
}

void F_PositionMeeting(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const double x = QVGR(args, 0), y = QVGR(args, 1);
    CGameInstance* found = FirstInRoom(QVGI32(args, 2), [&](CGameInstance* i) { return i->CollidesWithPoint(true, x, y); });
    PutReal(result, found ? 1 : 0);
}

void F_InstanceExists(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const int32_t target = QVGI32(args, 0);
    if (target >= 100000) {
        CGameInstance* i = Instance_Find(target);
        PutReal(result, i && i->Usable() ? 1 : 0);
        return;
    }
    PutReal(result, target != -4 && FirstInRoom(target, [](CGameInstance*) { return true; }) ? 1 : 0);
}

void F_InstanceActivateObject(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    if (CGameInstance* i = Instance_Find(QVGI32(args, 0)); i && !(i->flags & INSTANCE_DESTROYED))
        i->SetDeactivated(false);
}

void F_InstanceDeactivateObject(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    if (CGameInstance* i = Instance_Find(QVGI32(args, 0)); i && i->Usable())
        i->SetDeactivated(true);
}

// Runs the Destroy event; the world deletes the instance at the end of the step.
void F_InstanceDestroy(DynValue*, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    if (!self || (self->flags & INSTANCE_DESTROYED))
        return;
    PerformEvent_Instance(self, self, EVENT_DESTROY, 0);
    self->flags |= INSTANCE_DESTROYED;
}

void F_ObjectExists(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, Object_Exists(QVGI32(args, 0)) ? 1 : 0);
}

void F_ObjectGetParent(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const CObjectType* type = Object_GetObject(QVGI32(args, 0));
    PutReal(result, type ? (type->parent ? type->parent->objectIndex : -100) : -1);
}

void F_RoomGoto(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_RoomRequests().push_back(QVGI32(args, 0));
}

// Wakes every sleeping instance whose box (without sprite and mask, whose position) overlaps the
// rectangle.
void F_InstanceActivateRegion(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const double left = QVGR(args, 0), top = QVGR(args, 1);
    const double right = left + QVGR(args, 2), bottom = top + QVGR(args, 3);
    for (CGameInstance* i = Run_CurrentRoom ? Run_CurrentRoom->firstActive : nullptr; i; i = i->next) {
        if (!(i->flags & INSTANCE_DEACTIVATED) || (i->flags & INSTANCE_DESTROYED))
            continue;
        bool inside;
        if (i->sprite_index < 0 && i->mask_index < 0) {
            inside = i->x >= left && i->x <= right && i->y >= top && i->y <= bottom;
        } else {
            Compute_BoundingBox(i, false);
            inside = i->bbox_left <= right && i->bbox_right >= left && i->bbox_top <= bottom && i->bbox_bottom >= top;
        }
        if (inside)
            i->SetDeactivated(false);
    }
}

} // namespace

CGameInstance* GameStandIns_CreateInRoom(int32_t object, double x, double y, int32_t layer, int32_t sprite)
{
    const int32_t id = ++Run_LastInstanceId;
    auto* instance = new CGameInstance(id, object, true, float(x), float(y));
    InstanceIdTable->Insert(id, instance);
    Run_CurrentRoom->InsertActiveByDepth(instance);
    instance->layer = layer;
    if (sprite >= 0)
        instance->SetSpriteIndex(sprite);
    PerformEvent_Instance(instance, instance, EVENT_PRECREATE, 0);
    PerformEvent_Instance(instance, instance, EVENT_CREATE, 0);
    instance->flags |= INSTANCE_CREATED;
    return instance;
}

namespace {

void F_InstanceCreateLayer(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, GameStandIns_CreateInRoom(QVGI32(args, 3), QVGR(args, 0), QVGR(args, 1), QVGI32(args, 2))->id);
}

void F_InstanceCreateDepth(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, GameStandIns_CreateInRoom(QVGI32(args, 3), QVGR(args, 0), QVGR(args, 1), -1)->id);
}

void F_DrawEnableDrawevent(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    Run_DrawEnabled = QVGB(args, 0);
}

void F_OsIsPaused(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, GameStandIns_Focus().paused ? 1 : 0);
}

void F_WindowHasFocus(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, GameStandIns_Focus().focused ? 1 : 0);
}

// Two rooms, 0 and 1, whose view records stand apart from the running room's.
RoomViewRecord* RoomView(DynValue* args)
{
    const int32_t room = QVGI32(args, 0), view = QVGI32(args, 1);
    if (room < 0 || room > 1 || view < 0 || view > 7)
        return nullptr;
    return &GameStandIns_RoomViews()[size_t(room)][size_t(view)];
}

// The rooms of the world's data file.
void F_RoomExists(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, Room_Exists(QVGI32(args, 0)) ? 1 : 0);
}

void F_RoomGetCamera(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const RoomViewRecord* view = RoomView(args);
    PutReal(result, view ? view->camera : -1);
}

void F_RoomSetCamera(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    if (RoomViewRecord* view = RoomView(args))
        view->camera = QVGI32(args, 2);
}

void F_RoomSetViewport(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    if (RoomViewRecord* view = RoomView(args)) {
        view->visible = QVGB(args, 2);
        view->xport = QVGI32(args, 3);
        view->yport = QVGI32(args, 4);
        view->wport = QVGI32(args, 5);
        view->hport = QVGI32(args, 6);
    }
}

// What a camera shows, for the engine's outside-view test: its rectangle, unturned.
bool CameraRegion(int32_t camera, float corners[8])
{
    const CViewCamera* c = g_CameraTable.Find(camera);
    if (!c)
        return false;
    const float x[4] = {c->viewX, c->viewX + c->viewWidth, c->viewX + c->viewWidth, c->viewX};
    const float y[4] = {c->viewY + c->viewHeight, c->viewY + c->viewHeight, c->viewY, c->viewY};
    for (int32_t i = 0; i < 4; ++i) {
        corners[i * 2] = x[i];
        corners[i * 2 + 1] = y[i];
    }
    return true;
}

void F_SpriteGetNumber(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const CSprite* sprite = Sprite_GetSprite(QVGI32(args, 0));
    PutReal(result, sprite ? sprite->frameCount : 0);
}

void F_ScriptExists(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, Script_Exists(QVGI32(args, 0)) ? 1 : 0);
}

void F_InstanceNumber(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    int32_t n = 0;
    const int32_t target = QVGI32(args, 0);
    for (CGameInstance* i = Run_CurrentRoom ? Run_CurrentRoom->firstActive : nullptr; i; i = i->next)
        n += Selects(i, target) ? 1 : 0;
    PutReal(result, n);
}

// The n-th active instance the target selects, in the room's order, or noone.
void F_InstanceFind(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const int32_t target = QVGI32(args, 0);
    int32_t n = QVGI32(args, 1);
    for (CGameInstance* i = Run_CurrentRoom ? Run_CurrentRoom->firstActive : nullptr; i; i = i->next) {
        if (!Selects(i, target))
            continue;
        if (n-- == 0) {
            PutReal(result, i->id);
            return;
        }
    }
    PutReal(result, -4);
}

// The active instance the target selects nearest to (x, y), the first of equals, or noone.
void F_InstanceNearest(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const double x = QVGR(args, 0), y = QVGR(args, 1);
    const int32_t target = QVGI32(args, 2);
    double best = -1;
    int32_t found = -4;
    for (CGameInstance* i = Run_CurrentRoom ? Run_CurrentRoom->firstActive : nullptr; i; i = i->next) {
        if (!Selects(i, target))
            continue;
        const double d = (i->x - x) * (i->x - x) + (i->y - y) * (i->y - y);
        if (best < 0 || d < best) {
            best = d;
            found = i->id;
        }
    }
    PutReal(result, found);
}

void F_InstanceDeactivateAll(DynValue*, CGameInstance* self, CGameInstance*, int32_t, DynValue* args)
{
    const bool keepSelf = QVGB(args, 0);
    for (CGameInstance* i = Run_CurrentRoom ? Run_CurrentRoom->firstActive : nullptr; i; i = i->next)
        if (i->Usable() && !(keepSelf && i == self))
            i->SetDeactivated(true);
}

void F_GameRestart(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    ++GameStandIns_Calls().restarts;
}

void F_AudioStopSound(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().stoppedSounds.push_back(QVGR(args, 0));
}

// The render-target stack: surfaces 0 to 3 exist.
void F_SurfaceSetTarget(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const int32_t surface = QVGI32(args, 0);
    const bool ok = (surface >= 0 && surface <= 3) || GameStandIns_Calls().surfaces.count(surface) > 0;
    if (ok)
        GameStandIns_Calls().targets.push_back(surface);
    PutReal(result, ok ? 1 : 0);
}

void F_SurfaceResetTarget(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    if (GameStandIns_Calls().targets.empty())
        ++GameStandIns_Calls().unbalancedResets;
    else
        GameStandIns_Calls().targets.pop_back();
}

void F_SurfaceGetTarget(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    const std::vector<int32_t>& targets = GameStandIns_Calls().targets;
    PutReal(result, targets.empty() ? -1 : targets.back());
}

void F_WindowGetWidth(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, GameStandIns_Calls().windowWidth);
}

void F_DrawSetColour(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().drawColour = QVGR(args, 0);
}

void F_DrawSetHalign(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().halign = QVGR(args, 0);
}

void F_DrawTextTransformed(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandInCalls::Text text;
    text.x = QVGR(args, 0);
    text.y = QVGR(args, 1);
    text.text = QVGS(args, 2);
    text.xscale = QVGR(args, 3);
    text.yscale = QVGR(args, 4);
    GameStandIns_Calls().texts.push_back(text);
}

template <int32_t CSprite::*Field>
void F_SpriteField(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const CSprite* sprite = Sprite_GetSprite(QVGI32(args, 0));
    PutReal(result, sprite ? sprite->*Field : -1);
}

// The engine's pads and the game's controller extension answer differently, so a test sees which
// one was asked: the engine has 4 pad slots with nothing connected, the extension 1, connected.
void F_PadCount(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, 4);
}
void F_PadConnected(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, 0);
}
void F_ExtensionPadCount(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, 1);
}
void F_ExtensionPadConnected(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, 1);
}

void F_Zero(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, 0);
}

void F_ShaderCurrent(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, GameStandIns_Calls().shader);
}
void F_ShaderSet(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().shader = QVGI32(args, 0);
}
void F_ShaderReset(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    GameStandIns_Calls().shader = -1;
}
void F_ShaderSetUniformF(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().uniforms.push_back({QVGR(args, 0), QVGR(args, 1)});
}
void F_DrawSelf(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    ++GameStandIns_Calls().selfDraws;
}

void F_DrawText(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandInCalls::Text text;
    text.x = QVGR(args, 0);
    text.y = QVGR(args, 1);
    text.text = QVGS(args, 2);
    text.xscale = text.yscale = 1;
    GameStandIns_Calls().texts.push_back(text);
}

// Ten pixels a line.
void F_StringHeight(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const std::string text = QVGS(args, 0);
    PutReal(result, 10.0 * double(1 + std::count(text.begin(), text.end(), '\n')));
}

void F_DrawClearAlpha(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().clears.push_back({QVGR(args, 0), QVGR(args, 1)});
}

void F_DrawSprite(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    ++GameStandIns_Calls().spriteDraws;
}

// A pixel's colour made from its place: 1000 x + y.
void F_SurfaceGetpixel(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, QVGR(args, 1) * 1000 + QVGR(args, 2));
}

// A sprite's own name when it has one (sprites made at run time are "__newsprite" and their index).
void F_SpriteGetName(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const CSprite* sprite = Sprite_GetSprite(QVGI32(args, 0));
    const std::string name = sprite && sprite->name ? std::string(sprite->name) : "sprite" + std::to_string(QVGI32(args, 0));
    result->AssignCString(name.c_str());
}

void F_MakeColourRgb(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, QVGR(args, 0) + QVGR(args, 1) * 256 + QVGR(args, 2) * 65536);
}

// Colours as hue * 65536 + saturation * 256 + value, so that the parts read back as written.
void F_MakeColourHsv(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, QVGR(args, 0) * 65536 + QVGR(args, 1) * 256 + QVGR(args, 2));
}
template <int32_t Shift>
void F_ColourPart(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, double((int64_t(QVGR(args, 0)) >> Shift) & (Shift == 16 ? 0xFFFF : 0xFF)));
}

// Gamepad button values by "slot:button", 0 when not set.
void F_GamepadButtonValue(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const std::string key = std::to_string(QVGI32(args, 0)) + ":" + std::to_string(QVGI32(args, 1));
    const auto& values = GameStandIns_Calls().buttonValues;
    const auto found = values.find(key);
    PutReal(result, found == values.end() ? 0 : found->second);
}

// Sounds 0 to 9 exist, named snd<n>.
void F_AudioExists(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const int32_t sound = QVGI32(args, 0);
    PutReal(result, sound >= 0 && sound <= 9 ? 1 : 0);
}

void F_AudioGetName(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    result->AssignCString(("snd" + std::to_string(QVGI32(args, 0))).c_str());
}

void F_GpuSetTexfilter(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().texfilter = QVGB(args, 0) ? 1 : 0;
}

void F_ObjectGetName(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    result->AssignCString(Object_GetName(QVGI32(args, 0)));
}

void F_RoomGetName(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    result->AssignCString(Room_GetName(QVGI32(args, 0)));
}

void F_SpriteExists(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, Sprite_Exists(QVGI32(args, 0)) ? 1 : 0);
}

void F_SpritePrefetch(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().prefetches.push_back({QVGR(args, 0)});
}

void F_SpritePrefetchMulti(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    std::vector<double> sprites;
    if (args[0].Kind() == KIND_ARRAY && args[0].arr->rowCount > 0)
        for (int32_t i = 0; i < args[0].arr->rows[0].length; ++i)
            sprites.push_back(args[0].arr->rows[0].elements[i].real);
    GameStandIns_Calls().prefetches.push_back(sprites);
}

void F_SurfaceExists(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const int32_t surface = QVGI32(args, 0);
    PutReal(result, (surface >= 0 && surface <= 3) || GameStandIns_Calls().surfaces.count(surface) > 0 ? 1 : 0);
}

// A sprite of the rectangle of the surface pixels, with its origin; no background removal.
void F_SpriteCreateFromSurface(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const GameStandInCalls& calls = GameStandIns_Calls();
    const int32_t x0 = QVGI32(args, 1), y0 = QVGI32(args, 2), w = QVGI32(args, 3), h = QVGI32(args, 4);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t at = size_t(y0 + y) * size_t(calls.surfaceWidth) + size_t(x0 + x);
            pixels[size_t(y) * size_t(w) + size_t(x)] = at < calls.surfacePixels.size() ? calls.surfacePixels[at] : 0;
        }
    auto* sprite = new CSprite;
    sprite->LoadFromPixels(reinterpret_cast<const uint8_t*>(pixels.data()), w, h, 1, false, false, false,
                           QVGI32(args, 7), QVGI32(args, 8), true);
    PutReal(result, Sprite_Register(sprite));
}

// A new sprite of the size of an existing one (no pixels), or -1.
void F_SpriteDuplicate(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, -1);
    const int32_t index = QVGI32(args, 0);
    if (!Sprite_Exists(index))
        return;
    auto* sprite = new CSprite;
    sprite->width = Sprite_GetSprite(index)->width;
    sprite->height = Sprite_GetSprite(index)->height;
    PutReal(result, Sprite_Register(sprite));
}

// An image file of the save area or the bundle as a one-frame sprite, without textures.
void F_SpriteAdd(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, -1);
    uint32_t length = 0;
    auto* bytes = static_cast<uint8_t*>(LoadSave_ReadSaveOrBundleFile(QVGS(args, 0), &length));
    if (!bytes)
        return;
    int w = 0, h = 0;
    uint8_t* pixels = PNG_Decode(bytes, length, &w, &h, false);
    MEM_FREE(bytes);
    if (!pixels)
        return;
    auto* sprite = new CSprite;
    sprite->LoadFromPixels(pixels, w, h, 1, false, false, false, QVGI32(args, 4), QVGI32(args, 5), true);
    PNG_FreeDecoded(pixels);
    PutReal(result, Sprite_Register(sprite));
}

// Drawing the stand-ins only note, by name and arguments.
void NoteRender(const char* name, int32_t argc, DynValue* args)
{
    std::string line = name;
    for (int32_t i = 0; i < argc; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, " %g", QVGR(args, i));
        line += number;
    }
    GameStandIns_Calls().renders.push_back(line);
}

#define NOTED_RENDER(function, name)                                                           \
    void function(DynValue*, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)   \
    {                                                                                          \
        NoteRender(name, argc, args);                                                          \
    }
NOTED_RENDER(F_GpuSetBlendmode, "gpu_set_blendmode")
NOTED_RENDER(F_GpuSetBlendmodeExt, "gpu_set_blendmode_ext")
NOTED_RENDER(F_DrawSpriteExt, "draw_sprite_ext")
NOTED_RENDER(F_TextureSetStage, "texture_set_stage")
#undef NOTED_RENDER

// A sprite's texture is its own index; textures are 1024 pixels square; every sprite fills its page.
void F_SpriteGetTexture(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, QVGR(args, 0));
}

void F_TextureGetSize(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, 1024);
}

void F_SpriteGetUvs(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    result->Destroy();
    *result = DynValue_Undefined();
    const double uvs[] = {0, 0, 1, 1, 0, 0, 1, 1};
    for (int32_t i = 7; i >= 0; --i)
        DynValue::SetIndexed(*result, DynValue_Real(uvs[i]), i);
}

void F_ColourGetRed(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, int32_t(QVGR(args, 0)) & 255);
}

void F_ColourGetGreen(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, (int32_t(QVGR(args, 0)) >> 8) & 255);
}

void F_ColourGetBlue(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, (int32_t(QVGR(args, 0)) >> 16) & 255);
}

// The level editor's platform answers: no fullscreen, silent sounds, no file picked.
void F_WindowGetFullscreen(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, 0);
}

void F_AudioPlaySound(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().sounds.push_back(QVGR(args, 0));
    PutReal(result, 1);
}

void F_Ignored(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
}

// Nothing plays in the test world.
void F_AudioIsPlaying(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    result->Assign(DynValue_Real(0));
}

void F_GetOpenFilename(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    result->AssignCString("");
}

void F_RoomNext(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, Room_Next(QVGI32(args, 0)));
}

// The sprites saved as images, by file name.
void F_SpriteSave(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().savedSprites.emplace_back(QVGS(args, 2), QVGR(args, 0));
}

void F_SurfaceSave(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().savedSurfaces.emplace_back(QVGS(args, 1), QVGR(args, 0));
}

// A clock that moves on by a millisecond each time it is read.
void F_GetTimer(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    static double now = 0;
    PutReal(result, now += 1000);
}

// The engine's mask rebuild, every argument read as a whole number.
void F_SpriteCollisionMask(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    CSprite* sprite = Sprite_GetSprite(QVGI32(args, 0));
    if (!sprite)
        return;
    sprite->precise = true;
    sprite->SetCollisionMask(QVGI32(args, 1) > 0, QVGI32(args, 2),
                             SpriteBox{QVGI32(args, 3), QVGI32(args, 4), QVGI32(args, 5), QVGI32(args, 6)},
                             QVGI32(args, 7), uint32_t(QVGI32(args, 8)) << 24);
}

// The drawing state the stand-ins above keep: draw_set_colour's colour (white before any).
void F_DrawGetColour(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    const double colour = GameStandIns_Calls().drawColour;
    *result = DynValue_Real(colour < 0 ? 16777215 : colour);
}

void F_DrawGetAlpha(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    *result = DynValue_Real(GameStandIns_Calls().drawAlpha);
}

void F_GpuSetTexrepeat(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().texrepeat = QVGB(args, 0) ? 1 : 0;
    GameStandIns_Calls().texrepeats.push_back(GameStandIns_Calls().texrepeat);
}

void F_GpuGetTexrepeat(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    *result = DynValue_Real(GameStandIns_Calls().texrepeat);
}

// The whole page for a texture the test gave no rectangle.
void F_TextureGetUvs(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const auto& uvs = GameStandIns_Calls().uvs;
    const auto found = uvs.find(QVGR(args, 0));
    const std::array<double, 4> r = found != uvs.end() ? found->second : std::array<double, 4>{0, 0, 1, 1};
    *result = DynValue_Undefined();
    for (int32_t i = 0; i < 4; ++i)
        DynValue::SetIndexed(*result, DynValue_Real(r[size_t(i)]), i);
}

// The batch needs a GL context, which the game world has not: the submitted vertices are kept.
void F_VertexSubmit(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0));
    const VertexFormat* format = buffer ? VertexFormat_Find(buffer->lastFormat) : nullptr;
    if (!format)
        return;
    GameStandInCalls::Submit submit;
    submit.kind = QVGR(args, 1);
    submit.texture = QVGR(args, 2);
    submit.bytes.assign(buffer->data, buffer->data + size_t(buffer->vertexCount) * size_t(format->stride));
    GameStandIns_Calls().submits.push_back(std::move(submit));
}

// Surfaces with a size, made and freed; drawing on them only notes.
void F_SurfaceCreate(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandInCalls& calls = GameStandIns_Calls();
    const int32_t surface = calls.nextSurface++;
    calls.surfaces[surface] = {QVGI32(args, 0), QVGI32(args, 1)};
    NoteRender("surface_create", 2, args);
    PutReal(result, surface);
}

void F_SurfaceFree(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    GameStandIns_Calls().surfaces.erase(QVGI32(args, 0));
    NoteRender("surface_free", 1, args);
}

template <bool Width>
void F_SurfaceGetSize(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const auto& surfaces = GameStandIns_Calls().surfaces;
    const auto found = surfaces.find(QVGI32(args, 0));
    PutReal(result, found == surfaces.end() ? -1 : Width ? found->second.first : found->second.second);
}

void F_WindowGetHeight(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, GameStandIns_Calls().windowHeight);
}

void F_DrawSetAlpha(DynValue*, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    GameStandIns_Calls().drawAlpha = std::clamp(QVGR(args, 0), 0.0, 1.0);
    NoteRender("draw_set_alpha", argc, args);
}

void F_GpuGetTexfilter(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, std::max(0, GameStandIns_Calls().texfilter));
}

void F_MergeColour(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    const int32_t a = QVGI32(args, 0), b = QVGI32(args, 1);
    const double t = QVGR(args, 2);
    double colour = 0;
    for (int32_t shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        colour += std::floor(ca + (cb - ca) * t) * double(1 << shift);
    }
    PutReal(result, colour);
}

// Eight pixels a character.
void F_StringWidth(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    PutReal(result, 8.0 * double(std::string(QVGS(args, 0)).size()));
}

// The build's configuration: the phone's.
void F_OsGetConfig(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    Value_SetString(*result, "iOS");
}

void F_ShaderGetUniform(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, 90);
}

void F_ShaderGetSamplerIndex(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    PutReal(result, 1);
}

#define NOTED_RENDER(function, name)                                                           \
    void function(DynValue*, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)   \
    {                                                                                          \
        NoteRender(name, argc, args);                                                          \
    }
NOTED_RENDER(F_DrawClear, "draw_clear")
NOTED_RENDER(F_DrawSetValign, "draw_set_valign")
NOTED_RENDER(F_DrawSpritePart, "draw_sprite_part")
NOTED_RENDER(F_DrawSpritePartExt, "draw_sprite_part_ext")
NOTED_RENDER(F_DrawSpriteStretched, "draw_sprite_stretched")
NOTED_RENDER(F_DrawSpriteStretchedExt, "draw_sprite_stretched_ext")
NOTED_RENDER(F_DrawSurfaceExt, "draw_surface_ext")
NOTED_RENDER(F_DrawSurfaceStretched, "draw_surface_stretched")
NOTED_RENDER(F_DrawRectangle, "draw_rectangle")
NOTED_RENDER(F_GpuSetBlendenable, "gpu_set_blendenable")
NOTED_RENDER(F_GpuSetColorwriteenable, "gpu_set_colorwriteenable")
NOTED_RENDER(F_MpGridDraw, "mp_grid_draw")
NOTED_RENDER(F_DrawSetFont, "draw_set_font")
#undef NOTED_RENDER

// A font is named by its index: "font1".
void F_FontGetName(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    result->AssignCString(("font" + std::to_string(QVGI32(args, 0))).c_str());
}

void AddUnlessPresent(const char* name, BuiltinFunction function, int32_t argCount)
{
    int32_t index = -1;
    if (!Code_Function_Find(name, &index))
        Code_Function_Add(name, function, argCount);
}

} // namespace

std::vector<int32_t>& GameStandIns_RoomRequests()
{
    static std::vector<int32_t> requests;
    return requests;
}

GameStandInFocus& GameStandIns_Focus()
{
    static GameStandInFocus focus;
    return focus;
}

GameStandInCalls& GameStandIns_Calls()
{
    static GameStandInCalls calls;
    return calls;
}

std::array<std::array<RoomViewRecord, 8>, 2>& GameStandIns_RoomViews()
{
    static std::array<std::array<RoomViewRecord, 8>, 2> views;
    return views;
}

void GameStandIns_Register()
{
    GameStandIns_RoomViews() = {};
    if (!Run_Services.cameraRegion)
        Run_Services.cameraRegion = CameraRegion;
    AddUnlessPresent("room_exists", F_RoomExists, 1);
    AddUnlessPresent("sprite_get_number", F_SpriteGetNumber, 1);
    GameStandIns_Calls() = GameStandInCalls{};
    AddUnlessPresent("script_exists", F_ScriptExists, 1);
    AddUnlessPresent("instance_number", F_InstanceNumber, 1);
    AddUnlessPresent("instance_deactivate_all", F_InstanceDeactivateAll, 1);
    AddUnlessPresent("instance_find", F_InstanceFind, 2);
    // The controller's set-up of the window and of every room's view and background.
    for (const auto& [name, argc] : std::initializer_list<std::pair<const char*, int32_t>>{
             {"room_set_view_enabled", 2}, {"room_set_background_colour", 3}, {"surface_resize", 3},
             {"display_set_gui_maximise", -1}, {"window_set_caption", 1}, {"window_set_cursor", 1},
             {"application_surface_draw_enable", 1}, {"show_debug_overlay", 1}, {"audio_debug", 1},
             {"texture_debug_messages", 1}, {"qxs_release_mode", 1}, {"buffer_delete", 1},
             {"switch_save_data_commit", 0}, {"xboxone_user_id_for_user", 1}, {"xboxone_fire_event", -1},
             {"audio_falloff_set_model", 1}, {"audio_listener_orientation", 6}, {"audio_listener_position", 3}})
        AddUnlessPresent(name, F_Ignored, argc);
    AddUnlessPresent("instance_nearest", F_InstanceNearest, 3);
    AddUnlessPresent("game_restart", F_GameRestart, 0);
    AddUnlessPresent("audio_stop_sound", F_AudioStopSound, 1);
    AddUnlessPresent("gamepad_button_value", F_GamepadButtonValue, 2);
    AddUnlessPresent("audio_exists", F_AudioExists, 1);
    AddUnlessPresent("audio_is_playing", F_AudioIsPlaying, 1);
    AddUnlessPresent("audio_get_name", F_AudioGetName, 1);
    AddUnlessPresent("gpu_set_texfilter", F_GpuSetTexfilter, 1);
    AddUnlessPresent("surface_set_target", F_SurfaceSetTarget, 1);
    AddUnlessPresent("surface_reset_target", F_SurfaceResetTarget, 0);
    AddUnlessPresent("surface_get_target", F_SurfaceGetTarget, 0);
    AddUnlessPresent("window_get_width", F_WindowGetWidth, 0);
    AddUnlessPresent("sprite_get_xoffset", F_SpriteField<&CSprite::xorigin>, 1);
    AddUnlessPresent("sprite_get_yoffset", F_SpriteField<&CSprite::yorigin>, 1);
    AddUnlessPresent("sprite_get_width", F_SpriteField<&CSprite::width>, 1);
    AddUnlessPresent("sprite_get_height", F_SpriteField<&CSprite::height>, 1);
    AddUnlessPresent("sprite_get_bbox_left", F_SpriteField<&CSprite::bboxLeft>, 1);
    AddUnlessPresent("sprite_get_bbox_top", F_SpriteField<&CSprite::bboxTop>, 1);
    AddUnlessPresent("sprite_get_bbox_right", F_SpriteField<&CSprite::bboxRight>, 1);
    AddUnlessPresent("sprite_get_bbox_bottom", F_SpriteField<&CSprite::bboxBottom>, 1);
    for (const char* name : {"gamepad_is_connected", "gamepad_get_description", "gamepad_axis_value",
                             "gamepad_button_check", "gamepad_button_check_pressed"})
        AddUnlessPresent(name, F_PadConnected, -1);
    AddUnlessPresent("gamepad_get_device_count", F_PadCount, 0);
    for (const char* name : {"iOS_gamepad_is_connected", "iOS_gamepad_get_description", "iOS_gamepad_axis_value",
                             "iOS_gamepad_button_check", "iOS_gamepad_button_check_pressed"})
        AddUnlessPresent(name, F_ExtensionPadConnected, -1);
    AddUnlessPresent("iOS_gamepad_get_device_count", F_ExtensionPadCount, 0);
    AddUnlessPresent("shader_current", F_ShaderCurrent, 0);
    AddUnlessPresent("shader_set", F_ShaderSet, 1);
    AddUnlessPresent("shader_reset", F_ShaderReset, 0);
    AddUnlessPresent("shader_set_uniform_f", F_ShaderSetUniformF, -1);
    AddUnlessPresent("draw_self", F_DrawSelf, 0);
    AddUnlessPresent("draw_text", F_DrawText, 3);
    AddUnlessPresent("string_height", F_StringHeight, 1);
    AddUnlessPresent("draw_clear_alpha", F_DrawClearAlpha, 2);
    AddUnlessPresent("draw_sprite", F_DrawSprite, 4);
    AddUnlessPresent("surface_getpixel", F_SurfaceGetpixel, 3);
    AddUnlessPresent("sprite_get_name", F_SpriteGetName, 1);
    AddUnlessPresent("make_colour_hsv", F_MakeColourHsv, 3);
    AddUnlessPresent("make_color_rgb", F_MakeColourRgb, 3);
    AddUnlessPresent("colour_get_hue", F_ColourPart<16>, 1);
    AddUnlessPresent("colour_get_saturation", F_ColourPart<8>, 1);
    AddUnlessPresent("colour_get_value", F_ColourPart<0>, 1);
    AddUnlessPresent("draw_set_colour", F_DrawSetColour, 1);
    AddUnlessPresent("draw_set_halign", F_DrawSetHalign, 1);
    AddUnlessPresent("draw_text_transformed", F_DrawTextTransformed, 6);
    AddUnlessPresent("room_get_camera", F_RoomGetCamera, 2);
    AddUnlessPresent("room_set_camera", F_RoomSetCamera, 3);
    AddUnlessPresent("room_set_viewport", F_RoomSetViewport, 7);
    GameStandIns_Focus() = GameStandInFocus{};
    AddUnlessPresent("instance_activate_region", F_InstanceActivateRegion, 5);
    AddUnlessPresent("instance_create_layer", F_InstanceCreateLayer, 4);
    AddUnlessPresent("instance_create_depth", F_InstanceCreateDepth, 4);
    AddUnlessPresent("draw_enable_drawevent", F_DrawEnableDrawevent, 1);
    AddUnlessPresent("os_is_paused", F_OsIsPaused, 0);
    AddUnlessPresent("window_has_focus", F_WindowHasFocus, 0);
    AddUnlessPresent("place_meeting", F_PlaceMeeting, 3);
    AddUnlessPresent("instance_place", F_InstancePlace, 3);
    AddUnlessPresent("collision_point", F_CollisionPoint, 5);
    AddUnlessPresent("position_meeting", F_PositionMeeting, 3);
    AddUnlessPresent("instance_position", F_InstancePosition, 3);
    AddUnlessPresent("collision_line", F_CollisionLine, 7);
    AddUnlessPresent("collision_circle", F_CollisionCircle, 6);
    AddUnlessPresent("collision_ellipse", F_CollisionEllipse, 7);
    AddUnlessPresent("instance_exists", F_InstanceExists, 1);
    AddUnlessPresent("instance_activate_object", F_InstanceActivateObject, 1);
    AddUnlessPresent("instance_deactivate_object", F_InstanceDeactivateObject, 1);
    AddUnlessPresent("instance_destroy", F_InstanceDestroy, 0);
    AddUnlessPresent("object_exists", F_ObjectExists, 1);
    AddUnlessPresent("object_get_parent", F_ObjectGetParent, 1);
    AddUnlessPresent("room_goto", F_RoomGoto, 1);
    AddUnlessPresent("object_get_name", F_ObjectGetName, 1);
    AddUnlessPresent("room_get_name", F_RoomGetName, 1);
    AddUnlessPresent("sprite_exists", F_SpriteExists, 1);
    AddUnlessPresent("sprite_duplicate", F_SpriteDuplicate, 1);
    AddUnlessPresent("sprite_prefetch", F_SpritePrefetch, 1);
    AddUnlessPresent("sprite_prefetch_multi", F_SpritePrefetchMulti, 1);
    AddUnlessPresent("surface_exists", F_SurfaceExists, 1);
    AddUnlessPresent("sprite_create_from_surface", F_SpriteCreateFromSurface, 9);
    AddUnlessPresent("sprite_collision_mask", F_SpriteCollisionMask, 9);
    AddUnlessPresent("draw_get_colour", F_DrawGetColour, 0);
    AddUnlessPresent("draw_get_alpha", F_DrawGetAlpha, 0);
    AddUnlessPresent("gpu_set_texrepeat", F_GpuSetTexrepeat, 1);
    AddUnlessPresent("gpu_get_texrepeat", F_GpuGetTexrepeat, 0);
    AddUnlessPresent("texture_get_uvs", F_TextureGetUvs, 1);
    AddUnlessPresent("sprite_add", F_SpriteAdd, 6);
    AddUnlessPresent("window_get_fullscreen", F_WindowGetFullscreen, 0);
    AddUnlessPresent("window_set_fullscreen", F_Ignored, 1);
    AddUnlessPresent("audio_play_sound", F_AudioPlaySound, 3);
    AddUnlessPresent("audio_sound_pitch", F_Ignored, 2);
    AddUnlessPresent("audio_sound_gain", F_Ignored, 3);
    AddUnlessPresent("get_open_filename", F_GetOpenFilename, 2);
    AddUnlessPresent("room_next", F_RoomNext, 1);
    AddUnlessPresent("sprite_save", F_SpriteSave, 3);
    AddUnlessPresent("surface_save", F_SurfaceSave, 2);
    AddUnlessPresent("get_timer", F_GetTimer, 0);
    AddUnlessPresent("gpu_set_blendmode", F_GpuSetBlendmode, 1);
    AddUnlessPresent("gpu_set_blendmode_ext", F_GpuSetBlendmodeExt, 2);
    AddUnlessPresent("draw_sprite_ext", F_DrawSpriteExt, 9);
    AddUnlessPresent("texture_set_stage", F_TextureSetStage, 2);
    AddUnlessPresent("sprite_get_texture", F_SpriteGetTexture, 2);
    AddUnlessPresent("texture_get_width", F_TextureGetSize, 1);
    AddUnlessPresent("texture_get_height", F_TextureGetSize, 1);
    AddUnlessPresent("sprite_get_uvs", F_SpriteGetUvs, 2);
    AddUnlessPresent("colour_get_red", F_ColourGetRed, 1);
    AddUnlessPresent("colour_get_green", F_ColourGetGreen, 1);
    AddUnlessPresent("colour_get_blue", F_ColourGetBlue, 1);
    AddUnlessPresent("surface_create", F_SurfaceCreate, 2);
    AddUnlessPresent("surface_free", F_SurfaceFree, 1);
    AddUnlessPresent("surface_get_width", F_SurfaceGetSize<true>, 1);
    AddUnlessPresent("surface_get_height", F_SurfaceGetSize<false>, 1);
    AddUnlessPresent("window_get_height", F_WindowGetHeight, 0);
    AddUnlessPresent("display_get_gui_width", F_WindowGetWidth, 0);
    AddUnlessPresent("display_get_gui_height", F_WindowGetHeight, 0);
    AddUnlessPresent("draw_set_alpha", F_DrawSetAlpha, 1);
    AddUnlessPresent("gpu_get_texfilter", F_GpuGetTexfilter, 0);
    AddUnlessPresent("merge_colour", F_MergeColour, 3);
    AddUnlessPresent("string_width", F_StringWidth, 1);
    AddUnlessPresent("shader_get_uniform", F_ShaderGetUniform, 2);
    AddUnlessPresent("os_get_config", F_OsGetConfig, 0);
    AddUnlessPresent("shader_get_sampler_index", F_ShaderGetSamplerIndex, 2);
    AddUnlessPresent("draw_clear", F_DrawClear, 1);
    AddUnlessPresent("draw_set_valign", F_DrawSetValign, 1);
    AddUnlessPresent("draw_sprite_part", F_DrawSpritePart, 8);
    AddUnlessPresent("draw_sprite_part_ext", F_DrawSpritePartExt, 12);
    AddUnlessPresent("draw_sprite_stretched", F_DrawSpriteStretched, 6);
    AddUnlessPresent("draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8);
    AddUnlessPresent("draw_surface_ext", F_DrawSurfaceExt, 8);
    AddUnlessPresent("draw_surface_stretched", F_DrawSurfaceStretched, 5);
    AddUnlessPresent("draw_rectangle", F_DrawRectangle, 5);
    AddUnlessPresent("gpu_set_blendenable", F_GpuSetBlendenable, 1);
    AddUnlessPresent("gpu_set_colorwriteenable", F_GpuSetColorwriteenable, 4);
    AddUnlessPresent("mp_grid_draw", F_MpGridDraw, 1);
    AddUnlessPresent("draw_set_font", F_DrawSetFont, 1);
    AddUnlessPresent("draw_text_ext", F_DrawText, 5);
    AddUnlessPresent("font_get_name", F_FontGetName, 1);
    Code_Function_Replace("vertex_submit", F_VertexSubmit);
    // The input layer's window, cursor, vibration and phone-extension calls answer 0 until a test
    // puts a recorder in their place.
    for (const char* name : {"window_get_height", "window_get_x", "window_get_y", "window_mouse_get_x",
                             "window_mouse_get_y", "display_mouse_get_x", "display_mouse_get_y", "display_mouse_set",
                             "draw_rectangle", "draw_circle", "gamepad_set_vibration", "iOS_gamepad_read_pause_flg",
                             "iOS_vibration_start_level", "iOS_vibration_feedback", "switch_controller_support_show",
                             "switch_controller_vibrate_hd"})
        AddUnlessPresent(name, F_Zero, -1);
}
