// The instance built-ins: finding, counting, creating, copying, changing and destroying instances,
// and switching them between active and deactivated; with the typed entries compiled code calls.
#include "engine/Function/Function_Game.h"

#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_InstanceCommands.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"

#include <cfloat>
#include <vector>

namespace {

constexpr double kNoone = -4;

void SetInstance(DynValue* result, const CGameInstance* instance, double none = kNoone)
{
    Result_SetReal(result, instance ? double(instance->id) : none);
}

// The instances that count as active now: the active list, and while activation changes are
// pending, the deactivated list's instances already flagged active again. Flipping a flag moves no
// instance between the lists (that waits for the end of the pass), so the lists are walked as they
// stand; whether changes were pending is decided before the first flip.
template <typename F>
void WalkActive(F&& visit)
{
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    const bool pending = PendingActivationList.count > 0;
    CGameInstance* next = nullptr;
    for (CGameInstance* i = room->firstActive; i; i = next) {
        next = i->next;
        if (!(i->flags & INSTANCE_DEACTIVATED))
            visit(i);
    }
    for (CGameInstance* i = pending ? room->firstDeactivated : nullptr; i; i = next) {
        next = i->next;
        if (!(i->flags & INSTANCE_DEACTIVATED))
            visit(i);
    }
}

// Those whose flags say deactivated and not destroyed.
template <typename F>
void WalkDeactivated(F&& visit)
{
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    const bool pending = PendingActivationList.count > 0;
    CGameInstance* next = nullptr;
    for (CGameInstance* i = room->firstDeactivated; i; i = next) {
        next = i->next;
        if ((i->flags & INSTANCE_UNUSABLE) == INSTANCE_DEACTIVATED)
            visit(i);
    }
    for (CGameInstance* i = pending ? room->firstActive : nullptr; i; i = next) {
        next = i->next;
        if ((i->flags & INSTANCE_UNUSABLE) == INSTANCE_DEACTIVATED)
            visit(i);
    }
}

void Flip(CGameInstance* i, bool deactivate)
{
    PendingActivationList.AppendUnique(i);
    i->SetDeactivated(deactivate);
}

struct Region {
    float left, top, right, bottom;
    bool inside;
};

Region ReadRegion(const DynValue* args)
{
    const float left = QVGF(args, 0), top = QVGF(args, 1);
    return {left, top, left + QVGF(args, 2), top + QVGF(args, 3), QVGB(args, 4)};
}

bool BoxOutside(CGameInstance* i, const Region& r)
{
    if (i->flags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(i, true);
    return r.right < float(i->bbox_left) || r.left > float(i->bbox_right) || r.top > float(i->bbox_bottom) ||
           r.bottom < float(i->bbox_top);
}

// The caller stays active after a deactivation with notme.
void KeepCaller(CGameInstance* self)
{
    if (self && (self->flags & INSTANCE_UNUSABLE) == INSTANCE_DEACTIVATED)
        Flip(self, false);
}

bool Names(const DynValue* list, const CGameInstance* i)
{
    if (!list || list->Kind() != KIND_ARRAY || !list->arr || list->arr->rowCount == 0)
        return false;
    const auto& row = list->arr->rows[0];
    for (int32_t k = 0; k < row.length; ++k) {
        const DynValue& entry = row.elements[k];
        const int32_t target = entry.Kind() == KIND_REAL ? int32_t(entry.real) : -100;
        if (target == i->object_index || target == i->id || (i->object && target >= 0 && i->object->IsDescendantOf(target)))
            return true;
    }
    return false;
}

CGameInstance* NearestOrFurthest(int32_t target, float x, float y, bool nearest)
{
    CGameRoom* room = Run_CurrentRoom;
    CGameInstance* best = nullptr;
    float bestDistance = nearest ? FLT_MAX : -1;
    auto consider = [&](CGameInstance* i) {
        if (!i->Usable())
            return;
        const float dx = i->x - x, dy = i->y - y;
        const float d = dx * dx + dy * dy;
        if (nearest ? d < bestDistance : d > bestDistance) {
            bestDistance = d;
            best = i;
        }
    };
    if (target == -3 && room) {
        for (CGameInstance* i = room->firstActive; i; i = i->next)
            consider(i);
    } else if (target >= 0 && target < OBJECT_INDEX_LIMIT) {
        if (CObjectType* type = Object_GetObject(target)) {
            for (auto* node = type->allInstances.head; node && node->item; node = node->next)
                consider(node->item);
        }
    }
    return best;
}

} // namespace

// ---- typed entries

bool Instance_Exists(CGameInstance* self, CGameInstance* other, int32_t target)
{
    InstanceIterator it;
    for (it.Begin(target, self, other); CGameInstance* i = it.Current(); it.Next()) {
        if (i->Usable())
            return true;
    }
    return false;
}

int32_t Instance_Number(CGameInstance* self, CGameInstance* other, int32_t target)
{
    if (target == -1)
        return self && self->Usable() ? 1 : 0;
    if (target == -2)
        return other && other->Usable() ? 1 : 0;
    return Command_InstanceNumber(target);
}

void Instance_ActivateObject(CGameInstance* self, CGameInstance* other, int32_t target)
{
    if (target == -3) {
        WalkDeactivated([](CGameInstance* i) { Flip(i, false); });
    } else if (target == -1 || target == -2) {
        CGameInstance* i = target == -1 ? self : other;
        if (i && !(i->flags & INSTANCE_DESTROYED))
            Flip(i, false);
    } else if (target >= OBJECT_INDEX_LIMIT) {
        CGameInstance* i = Instance_Find(target);
        if (i && (i->flags & INSTANCE_UNUSABLE) == INSTANCE_DEACTIVATED)
            Flip(i, false);
    } else if (target >= 0) {
        WalkDeactivated([&](CGameInstance* i) {
            if (i->object_index == target || (i->object && i->object->IsDescendantOf(target)))
                Flip(i, false);
        });
    }
}

namespace {

BUILTIN(F_InstanceFind)
{
    const int32_t n = QVGI32(args, 1);
    int32_t index = 0;
    InstanceIterator it;
    for (it.Begin(QVGI32(args, 0), self, other); CGameInstance* i = it.Current(); it.Next()) {
        if (!i->Usable())
            continue;
        if (index++ == n) {
            SetInstance(result, i);
            return;
        }
    }
    SetInstance(result, nullptr);
}

BUILTIN(F_InstanceExists)
{
    Result_SetReal(result, Instance_Exists(self, other, QVGI32(args, 0)) ? 1 : 0);
}

BUILTIN(F_InstanceNumber)
{
    Result_SetReal(result, Instance_Number(self, other, QVGI32(args, 0)));
}

BUILTIN(F_InstanceNearest)
{
    SetInstance(result, NearestOrFurthest(QVGI32(args, 2), QVGF(args, 0), QVGF(args, 1), true));
}

BUILTIN(F_InstanceFurthest)
{
    SetInstance(result, NearestOrFurthest(QVGI32(args, 2), QVGF(args, 0), QVGF(args, 1), false));
}

BUILTIN(F_InstanceCreate)
{
    SetInstance(result, Command_InstanceCreate(QVGI32(args, 2), QVGF(args, 0), QVGF(args, 1)), -1);
}

BUILTIN(F_InstanceCreateDepth)
{
    SetInstance(result, Command_InstanceCreateDepth(QVGI32(args, 3), QVGI32(args, 2), QVGF(args, 0), QVGF(args, 1)),
                -1);
}

BUILTIN(F_InstanceCreateLayer)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1);
    const int32_t object = QVGI32(args, 3);
    CGameInstance* made = args[2].Kind() == KIND_STRING
                              ? Command_InstanceCreateLayerByName(object, QVGS(args, 2), x, y)
                              : Command_InstanceCreateLayer(object, QVGI32(args, 2), x, y);
    SetInstance(result, made);
}

BUILTIN(F_InstanceCopy)
{
    CGameRoom* room = Run_CurrentRoom;
    if (!self || !room)
        return;
    const bool events = QVGB(args, 0);
    const int32_t id = ++Run_LastInstanceId;
    auto* copy = new CGameInstance(id, self->object_index, true, self->x, self->y);
    copy->CopyFrom(self, true);
    copy->id = id;
    copy->flags &= ~INSTANCE_ON_LAYER;
    room->AddInstanceCopy(copy);
    if (events) {
        PerformEvent_Instance(copy, copy, EVENT_PRECREATE, 0);
        PerformEvent_Instance(copy, copy, EVENT_CREATE, 0);
        copy->flags |= INSTANCE_CREATED;
    }
    Result_SetReal(result, id);
}

BUILTIN(F_InstanceChange)
{
    if (self)
        Command_InstanceChange(self, QVGI32(args, 0), QVGB(args, 1));
}

BUILTIN(F_InstanceDestroy)
{
    Instance_Destroy(self, other, argc, args);
}

BUILTIN(F_PositionDestroy)
{
    Command_PositionDestroy(QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_PositionChange)
{
    Command_PositionChange(QVGI32(args, 2), QVGB(args, 3), QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_InstanceIdGet)
{
    const int32_t n = QVGI32(args, 0);
    CGameRoom* room = Run_CurrentRoom;
    const CGameInstance* i = room && n >= 0 ? room->firstActive : nullptr;
    for (int32_t k = 0; i && k < n; ++k)
        i = i->next;
    SetInstance(result, i);
}

BUILTIN(F_InstanceDeactivateAll)
{
    const bool notme = QVGB(args, 0);
    WalkActive([](CGameInstance* i) {
        if (i->Usable())
            Flip(i, true);
    });
    if (notme && self && !(self->flags & INSTANCE_DESTROYED))
        Flip(self, false);
}

BUILTIN(F_InstanceDeactivateObject)
{
    std::vector<CGameInstance*> flipped;
    InstanceIterator it;
    for (it.Begin(QVGI32(args, 0), self, other); CGameInstance* i = it.Current(); it.Next()) {
        if (!i->Usable())
            continue;
        i->SetDeactivated(true);
        flipped.push_back(i);
    }
    for (CGameInstance* i : flipped)
        PendingActivationList.AppendUnique(i);
}

void DeactivateRegion(CGameInstance* self, int32_t argc, const DynValue* args, bool special)
{
    const Region r = ReadRegion(args);
    const bool notme = argc > 5 && QVGB(args, 5);
    const DynValue* keep = special && argc > 6 ? &args[6] : nullptr;
    const DynValue* always = special && argc > 7 ? &args[7] : nullptr;
    WalkActive([&](CGameInstance* i) {
        if (!i->Usable())
            return;
        if (Names(always, i)) {
            Flip(i, true);
            return;
        }
        if (Names(keep, i))
            return;
        if (BoxOutside(i, r) != r.inside)
            Flip(i, true);
    });
    if (notme)
        KeepCaller(self);
}

BUILTIN(F_InstanceDeactivateRegion)
{
    DeactivateRegion(self, argc, args, false);
}

BUILTIN(F_InstanceDeactivateRegionSpecial)
{
    DeactivateRegion(self, argc, args, true);
}

BUILTIN(F_InstanceActivateAll)
{
    Instance_ActivateObject(self, other, -3);
}

BUILTIN(F_InstanceActivateObject)
{
    Instance_ActivateObject(self, other, QVGI32(args, 0));
}

BUILTIN(F_InstanceActivateRegion)
{
    const Region r = ReadRegion(args);
    WalkDeactivated([&](CGameInstance* i) {
        bool outside;
        if (Sprite_GetSprite(i->mask_index >= 0 ? i->mask_index : i->sprite_index))
            outside = BoxOutside(i, r);
        else
            outside = i->y > r.bottom || i->y < r.top || i->x > r.right || i->x < r.left;
        if (outside != r.inside)
            Flip(i, false);
    });
}

} // namespace

void Builtins_RegisterInstance()
{
    Code_Function_Add("instance_find", F_InstanceFind, 2);
    Code_Function_Add("instance_exists", F_InstanceExists, 1);
    Code_Function_Add("instance_number", F_InstanceNumber, 1);
    Code_Function_Add("instance_position", F_InstancePosition, 3);
    Code_Function_Add("instance_position_list", F_InstancePositionList, 4);
    Code_Function_Add("instance_nearest", F_InstanceNearest, 3);
    Code_Function_Add("instance_furthest", F_InstanceFurthest, 3);
    Code_Function_Add("instance_place", F_InstancePlace, 3);
    Code_Function_Add("instance_place_list", F_InstancePlaceList, 5);
    if (!LayerGameFlag)
        Code_Function_Add("instance_create", F_InstanceCreate, 3);
    Code_Function_Add("instance_create_depth", F_InstanceCreateDepth, 4);
    Code_Function_Add("instance_create_layer", F_InstanceCreateLayer, 4);
    Code_Function_Add("instance_copy", F_InstanceCopy, 1);
    Code_Function_Add("instance_change", F_InstanceChange, 2);
    Code_Function_Add("instance_destroy", F_InstanceDestroy, -1);
    Code_Function_Add("position_empty", F_PositionEmpty, 2);
    Code_Function_Add("position_meeting", F_PositionMeeting, 3);
    Code_Function_Add("position_destroy", F_PositionDestroy, 2);
    Code_Function_Add("position_change", F_PositionChange, 4);
    Code_Function_Add("instance_id_get", F_InstanceIdGet, 1);
    Code_Function_Add("instance_deactivate_all", F_InstanceDeactivateAll, 1);
    Code_Function_Add("instance_deactivate_object", F_InstanceDeactivateObject, 1);
    Code_Function_Add("instance_deactivate_region", F_InstanceDeactivateRegion, 6);
    Code_Function_Add("instance_activate_all", F_InstanceActivateAll, 0);
    Code_Function_Add("instance_activate_object", F_InstanceActivateObject, 1);
    Code_Function_Add("instance_activate_region", F_InstanceActivateRegion, 5);
    Code_Function_Add("instance_deactivate_region_special", F_InstanceDeactivateRegionSpecial, 5);
}
