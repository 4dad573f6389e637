// The collision, place, position and motion built-ins, and the game registrar.
#include "engine/Function/Function_Game.h"

#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Room.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_CollisionQueries.h"
#include "engine/Run/Run_MotionCommands.h"
#include "engine/Run/Run_Room.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Random.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double kNoone = -4;

void SetInstance(DynValue* result, const CGameInstance* instance)
{
    Result_SetReal(result, instance ? double(instance->id) : kNoone);
}

void SetTruth(DynValue* result, bool truth)
{
    Result_SetReal(result, truth ? 1 : 0);
}

// The list form of a query: the hits into a temporary list, then their ids into the ds_list.
template <typename Q>
void ListQuery(DynValue* result, const DynValue* args, int32_t listArg, float x, float y, Q&& query)
{
    CDsList* list = DsList_GetList(QVGI32(args, listArg));
    if (!list)
        return;
    const bool ordered = QVGB(args, listArg + 1);
    CCollisionHits hits;
    query(&hits);
    Collision_ListResults(hits, list, ordered, x, y);
    Result_SetReal(result, hits.count);
}

BUILTIN(F_CollisionPoint)
{
    SetInstance(result, Command_CollisionPoint(self, QVGI32(args, 2), QVGB(args, 3), QVGB(args, 4), nullptr,
                                               QVGF(args, 0), QVGF(args, 1)));
}

BUILTIN(F_CollisionPointList)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1);
    ListQuery(result, args, 5, x, y, [&](CCollisionHits* hits) {
        Command_CollisionPoint(self, QVGI32(args, 2), QVGB(args, 3), QVGB(args, 4), hits, x, y);
    });
}

// The four-corner shapes share their argument layout.
typedef CGameInstance* (*CornerQuery)(CGameInstance*, int32_t, bool, bool, CCollisionHits*, float, float, float,
                                      float);

void Corners(DynValue* result, CGameInstance* self, const DynValue* args, CornerQuery query)
{
    SetInstance(result, query(self, QVGI32(args, 4), QVGB(args, 5), QVGB(args, 6), nullptr, QVGF(args, 0),
                              QVGF(args, 1), QVGF(args, 2), QVGF(args, 3)));
}

void CornersList(DynValue* result, CGameInstance* self, const DynValue* args, CornerQuery query, bool fromCentre)
{
    const float x1 = QVGF(args, 0), y1 = QVGF(args, 1), x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    const float rx = fromCentre ? (x1 + x2) / 2 : x1, ry = fromCentre ? (y1 + y2) / 2 : y1;
    ListQuery(result, args, 7, rx, ry, [&](CCollisionHits* hits) {
        query(self, QVGI32(args, 4), QVGB(args, 5), QVGB(args, 6), hits, x1, y1, x2, y2);
    });
}

BUILTIN(F_CollisionRectangle)
{
    Corners(result, self, args, Command_CollisionRectangle);
}

BUILTIN(F_CollisionRectangleList)
{
    CornersList(result, self, args, Command_CollisionRectangle, true);
}

BUILTIN(F_CollisionEllipse)
{
    Corners(result, self, args, Command_CollisionEllipse);
}

BUILTIN(F_CollisionEllipseList)
{
    CornersList(result, self, args, Command_CollisionEllipse, true);
}

BUILTIN(F_CollisionLine)
{
    Corners(result, self, args, Command_CollisionLine);
}

BUILTIN(F_CollisionLineList)
{
    CornersList(result, self, args, Command_CollisionLine, false);
}

BUILTIN(F_CollisionCircle)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1), r = QVGF(args, 2);
    SetInstance(result, Command_CollisionEllipse(self, QVGI32(args, 3), QVGB(args, 4), QVGB(args, 5), nullptr, x - r,
                                                 y - r, x + r, y + r));
}

BUILTIN(F_CollisionCircleList)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1), r = QVGF(args, 2);
    ListQuery(result, args, 6, x, y, [&](CCollisionHits* hits) {
        Command_CollisionEllipse(self, QVGI32(args, 3), QVGB(args, 4), QVGB(args, 5), hits, x - r, y - r, x + r,
                                 y + r);
    });
}

BUILTIN(F_PlaceFree)
{
    SetTruth(result, self && Command_PlaceFree(self, QVGF(args, 0), QVGF(args, 1)));
}

BUILTIN(F_PlaceEmpty)
{
    const int32_t target = argc == 3 ? QVGI32(args, 2) : -3;
    SetTruth(result, self && Command_PlaceEmpty(self, target, QVGF(args, 0), QVGF(args, 1)));
}

BUILTIN(F_PlaceMeeting)
{
    int32_t target = QVGI32(args, 2);
    if (target == -1 && self)
        target = self->id;
    else if (target == -2 && other)
        target = other->id;
    SetTruth(result, target != -4 && self && Command_PlaceMeeting(self, target, QVGF(args, 0), QVGF(args, 1)));
}

// ---- motion

BUILTIN(F_MoveRandom)
{
    if (self)
        Command_MoveRandom(self, QVGI32(args, 0), QVGI32(args, 1), 100);
}

BUILTIN(F_PlaceSnapped)
{
    if (self)
        SetTruth(result, Command_PlaceSnapped(self, QVGR(args, 0), QVGR(args, 1)));
}

BUILTIN(F_MoveSnap)
{
    if (self)
        Command_MoveSnap(self, QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_MoveTowardsPoint)
{
    if (self)
        Command_MoveTowardsPoint(self, QVGF(args, 0), QVGF(args, 1), QVGF(args, 2));
}

BUILTIN(F_MoveContact)
{
    if (!self)
        return;
    const float direction = QVGF(args, 0);
    if (Command_PlaceFree(self, self->x, self->y))
        Command_MoveContact(self, false, direction, -1);
    else
        Command_MoveOutside(self, false, direction, -1);
}

BUILTIN(F_MoveContactSolid)
{
    if (self)
        Command_MoveContact(self, false, QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_MoveContactAll)
{
    if (self)
        Command_MoveContact(self, true, QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_MoveOutsideSolid)
{
    if (self)
        Command_MoveOutside(self, false, QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_MoveOutsideAll)
{
    if (self)
        Command_MoveOutside(self, true, QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_MoveBounceSolid)
{
    if (self)
        Command_MoveBounce(self, QVGB(args, 0), false);
}

BUILTIN(F_MoveBounceAll)
{
    if (self)
        Command_MoveBounce(self, QVGB(args, 0), true);
}

BUILTIN(F_MoveWrap)
{
    CGameRoom* room = Run_CurrentRoom;
    if (!self || !room)
        return;
    const bool horizontal = QVGB(args, 0), vertical = QVGB(args, 1);
    const float margin = QVGF(args, 2);
    const float w = float(room->width), h = float(room->height);
    if (horizontal) {
        if (self->x < -margin)
            self->SetPosition(self->x + w + 2 * margin, self->y);
        if (self->x > w + margin)
            self->SetPosition(self->x - w - 2 * margin, self->y);
    }
    if (vertical) {
        if (self->y < -margin)
            self->SetPosition(self->x, self->y + h + 2 * margin);
        if (self->y > h + margin)
            self->SetPosition(self->x, self->y - h - 2 * margin);
    }
}

BUILTIN(F_MotionSet)
{
    if (!self)
        return;
    self->SetDirection(QVGF(args, 0));
    self->SetSpeed(QVGF(args, 1));
}

BUILTIN(F_MotionAdd)
{
    if (self)
        self->AddMotion(QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_DistanceToPoint)
{
    if (!self)
        return;
    if (self->flags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(self, true);
    const double x = QVGR(args, 0), y = QVGR(args, 1);
    const double dx = x < self->bbox_left ? x - self->bbox_left : (x > self->bbox_right ? x - self->bbox_right : 0);
    const double dy = y < self->bbox_top ? y - self->bbox_top : (y > self->bbox_bottom ? y - self->bbox_bottom : 0);
    Result_SetReal(result, std::sqrt(dx * dx + dy * dy));
}

BUILTIN(F_DistanceToObject)
{
    if (!self)
        return;
    float best = 1000000;
    if (self->flags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(self, true);
    InstanceIterator it;
    for (it.Begin(QVGI32(args, 0), self, other); CGameInstance* o = it.Current(); it.Next()) {
        if (o == self || !o->Usable())
            continue;
        if (o->flags & INSTANCE_BBOX_DIRTY)
            Compute_BoundingBox(o, true);
        float dx = 0, dy = 0;
        if (o->bbox_right < self->bbox_left)
            dx = float(o->bbox_right - self->bbox_left);
        else if (self->bbox_right < o->bbox_left)
            dx = float(o->bbox_left - self->bbox_right);
        if (o->bbox_bottom < self->bbox_top)
            dy = float(o->bbox_bottom - self->bbox_top);
        else if (self->bbox_bottom < o->bbox_top)
            dy = float(o->bbox_top - self->bbox_bottom);
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    Result_SetReal(result, best);
}

BUILTIN(F_PathStart)
{
    if (self)
        self->StartPath(QVGI32(args, 0), !QVGB(args, 3), QVGI32(args, 2), QVGF(args, 1), 1, 0);
}

BUILTIN(F_PathEnd)
{
    if (self)
        self->StartPath(-1, false, 0, 0, 1, 0);
}

} // namespace

BUILTIN(F_InstancePosition)
{
    SetInstance(result, Command_InstancePosition(QVGI32(args, 2), nullptr, QVGF(args, 0), QVGF(args, 1)));
}

BUILTIN(F_InstancePositionList)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1);
    ListQuery(result, args, 3, x, y,
              [&](CCollisionHits* hits) { Command_InstancePosition(QVGI32(args, 2), hits, x, y); });
}

BUILTIN(F_InstancePlace)
{
    SetInstance(result, Command_InstancePlace(self, QVGI32(args, 2), nullptr, QVGF(args, 0), QVGF(args, 1)));
}

BUILTIN(F_InstancePlaceList)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1);
    ListQuery(result, args, 3, x, y,
              [&](CCollisionHits* hits) { Command_InstancePlace(self, QVGI32(args, 2), hits, x, y); });
}

BUILTIN(F_PositionEmpty)
{
    SetTruth(result, !Command_PositionOccupied(-3, QVGF(args, 0), QVGF(args, 1)));
}

BUILTIN(F_PositionMeeting)
{
    result->Destroy();
    *result = DynValue_Bool(Collision_PositionMeeting(self, other, QVGI32(args, 2), QVGF(args, 0), QVGF(args, 1)));
}

void Builtins_RegisterGame()
{
    Code_Function_Add("move_random", F_MoveRandom, 2);
    Code_Function_Add("place_free", F_PlaceFree, 2);
    Code_Function_Add("place_empty", F_PlaceEmpty, 2);
    Code_Function_Add("place_meeting", F_PlaceMeeting, 3);
    Code_Function_Add("place_snapped", F_PlaceSnapped, 2);
    Code_Function_Add("move_snap", F_MoveSnap, 2);
    Code_Function_Add("move_towards_point", F_MoveTowardsPoint, 3);
    Code_Function_Add("move_contact", F_MoveContact, 1);
    Code_Function_Add("move_contact_solid", F_MoveContactSolid, 2);
    Code_Function_Add("move_contact_all", F_MoveContactAll, 2);
    Code_Function_Add("move_outside_solid", F_MoveOutsideSolid, 2);
    Code_Function_Add("move_outside_all", F_MoveOutsideAll, 2);
    Code_Function_Add("move_bounce", F_MoveBounceSolid, 1);
    Code_Function_Add("move_bounce_solid", F_MoveBounceSolid, 1);
    Code_Function_Add("move_bounce_all", F_MoveBounceAll, 1);
    Code_Function_Add("move_wrap", F_MoveWrap, 3);
    Code_Function_Add("motion_set", F_MotionSet, 2);
    Code_Function_Add("motion_add", F_MotionAdd, 2);
    Code_Function_Add("distance_to_point", F_DistanceToPoint, 2);
    Code_Function_Add("distance_to_object", F_DistanceToObject, 1);
    Code_Function_Add("path_start", F_PathStart, 4);
    Code_Function_Add("path_end", F_PathEnd, 0);
    Builtins_RegisterPlanning();
    Code_Function_Add("collision_point", F_CollisionPoint, 5);
    Code_Function_Add("collision_point_list", F_CollisionPointList, 7);
    Code_Function_Add("collision_rectangle", F_CollisionRectangle, 7);
    Code_Function_Add("collision_rectangle_list", F_CollisionRectangleList, 9);
    Code_Function_Add("collision_circle", F_CollisionCircle, 6);
    Code_Function_Add("collision_circle_list", F_CollisionCircleList, 8);
    Code_Function_Add("collision_ellipse", F_CollisionEllipse, 7);
    Code_Function_Add("collision_ellipse_list", F_CollisionEllipseList, 9);
    Code_Function_Add("collision_line", F_CollisionLine, 7);
    Code_Function_Add("collision_line_list", F_CollisionLineList, 9);
    Builtins_RegisterInstance();
    Builtins_RegisterRoomAndGame();
    Builtins_RegisterGeometry();
}
