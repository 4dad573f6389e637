// Stand-ins for the instance, collision and room built-ins the game scripts call.
#include "tests/Game/Game_StandIns.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Function.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Run/Run_Room.h"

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

void GameStandIns_Register()
{
    AddUnlessPresent("place_meeting", F_PlaceMeeting, 3);
    AddUnlessPresent("instance_place", F_InstancePlace, 3);
    AddUnlessPresent("collision_point", F_CollisionPoint, 5);
    AddUnlessPresent("position_meeting", F_PositionMeeting, 3);
    AddUnlessPresent("instance_exists", F_InstanceExists, 1);
    AddUnlessPresent("instance_activate_object", F_InstanceActivateObject, 1);
    AddUnlessPresent("instance_deactivate_object", F_InstanceDeactivateObject, 1);
    AddUnlessPresent("instance_destroy", F_InstanceDestroy, 0);
    AddUnlessPresent("object_exists", F_ObjectExists, 1);
    AddUnlessPresent("object_get_parent", F_ObjectGetParent, 1);
    AddUnlessPresent("room_goto", F_RoomGoto, 1);
}
