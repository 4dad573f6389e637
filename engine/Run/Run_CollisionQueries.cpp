// Collision queries over the spatial tree or the room's lists: points, rectangles, ellipses,
// segments, the caller placed elsewhere, and the list results of the list forms.
#include "engine/Run/Run_CollisionQueries.h"

#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Option/Option_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_Room.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The shape a query tests, with its float corners (a point has x1, y1 only).
enum class Shape { kPoint, kRectangle, kEllipse, kLine };

struct Query {
    Shape shape;
    bool precise;
    float x1, y1, x2, y2;
    CGameInstance* self;   // the caller (skipped with notme), or null
    bool notme;
    int32_t target;
    CCollisionHits* hits;
    CGameInstance* first;
};

bool Test(const Query& q, CGameInstance* i)
{
    switch (q.shape) {
    case Shape::kPoint:
        return i->CollidesWithPoint(q.precise, q.x1, q.y1);
    case Shape::kRectangle:
        return i->CollidesWithRectangle(q.precise, q.x1, q.y1, q.x2, q.y2);
    case Shape::kEllipse:
        return i->CollidesWithEllipse(q.precise, q.x1, q.y1, q.x2, q.y2);
    case Shape::kLine:
        return i->CollidesWithLine(q.precise, q.x1, q.y1, q.x2, q.y2);
    }
    return false;
}

// Records a hit; answers false when the query is done (first-hit mode).
bool Hit(Query& q, CGameInstance* i)
{
    if (!q.first)
        q.first = i;
    if (!q.hits)
        return false;
    q.hits->Add(i);
    return true;
}

// Walks the instances of a target in list order; `visit` answers false to stop.
template <typename F>
void Scan(int32_t target, CGameInstance* self, bool notme, F&& visit)
{
    CGameRoom* room = Run_CurrentRoom;
    if (target == -3) {
        if (!room)
            return;
        CGameInstance* next = nullptr;
        for (CGameInstance* i = room->firstActive; i; i = next) {
            next = i->next;
            if (!i->Usable() || (notme && i == self))
                continue;
            if (!visit(i))
                return;
        }
    } else if (target >= 0 && target < OBJECT_INDEX_LIMIT) {
        CObjectType* type = Object_GetObject(target);
        if (!type)
            return;
        for (auto* node = type->allInstances.head; node && node->item; node = node->next) {
            CGameInstance* i = node->item;
            if (!i->Usable() || (notme && i == self))
                continue;
            if (!visit(i))
                return;
        }
    } else if (target >= OBJECT_INDEX_LIMIT) {
        if (notme && self && self->id == target)
            return;
        CGameInstance* i = Instance_Find(target);
        if (i && i->Usable())
            visit(i);
    }
}

// The target filter of the tree visitors.
bool TargetTakes(int32_t target, const CGameInstance* i, const char* notice)
{
    if (!i || !i->Usable())
        return false;
    if (target == -3)
        return true;
    if (target >= OBJECT_INDEX_LIMIT)
        return i->id == target;
    if (target < 0)
        DebugOutput("%s\n", notice);
    return i->object_index == target || (i->object && i->object->IsDescendantOf(target));
}

int32_t ShapeVisitor(CGameInstance* i, void* user)
{
    Query& q = *static_cast<Query*>(user);
    if (!TargetTakes(q.target, i, "not sure if this should happen"))
        return 1;
    if (q.notme && i == q.self)
        return 1;
    if (!Test(q, i))
        return 1;
    return Hit(q, i) ? 1 : 0;
}

CGameInstance* ScanQuery(Query& q)
{
    Scan(q.target, q.self, q.notme, [&](CGameInstance* i) { return !Test(q, i) || Hit(q, i); });
    return q.first;
}

CollisionRect IntRect(float x1, float y1, float x2, float y2)
{
    return {Real_ToInt32(std::trunc(std::min(x1, x2))), Real_ToInt32(std::trunc(std::min(y1, y2))),
            Real_ToInt32(std::trunc(std::max(x1, x2))), Real_ToInt32(std::trunc(std::max(y1, y2)))};
}

CollisionRect BoxOf(const CGameInstance* i)
{
    return {std::min(i->bbox_left, i->bbox_right), std::min(i->bbox_top, i->bbox_bottom),
            std::max(i->bbox_left, i->bbox_right), std::max(i->bbox_top, i->bbox_bottom)};
}

// Runs a tree walk over the rectangle with the visitor.
void TreeWalk(const CollisionRect& r, CollisionTreeVisitor visitor, void* user)
{
    Collision_UpdateMoved();
    CollisionTree* tree = Collision_Tree();
    int32_t counter = 0;
    Collision_TreeQuery(tree, tree->root, r, &counter, visitor, user);
}

// Enters an instance found untracked by a query, its box brought up to date first.
void Track(CGameInstance* i)
{
    if (i->flags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(i, false);
    Collision_InsertInstance(i);
}

// The caller stands at (x, y) for a test and goes back afterwards with its old box.
struct PlacedCaller {
    PlacedCaller(CGameInstance* self, float x, float y, bool keepTreeBox) : self(self)
    {
        if (self->flags & INSTANCE_BBOX_DIRTY)
            Compute_BoundingBox(self, true);
        oldX = self->x;
        oldY = self->y;
        savedBox = {self->bbox_left, self->bbox_top, self->bbox_right, self->bbox_bottom};
        restoreBox = !keepTreeBox;
        self->SetPosition(x, y);
        Compute_BoundingBox(self, keepTreeBox);
    }
    ~PlacedCaller()
    {
        self->SetPosition(oldX, oldY);
        if (restoreBox) {
            self->bbox_left = savedBox.left;
            self->bbox_top = savedBox.top;
            self->bbox_right = savedBox.right;
            self->bbox_bottom = savedBox.bottom;
            self->flags &= ~INSTANCE_BBOX_DIRTY;
        }
    }
    CGameInstance* self;
    float oldX, oldY;
    CollisionRect savedBox;
    bool restoreBox;
};

struct PlaceQuery {
    CGameInstance* self;
    int32_t target;
    CCollisionHits* hits;
    CGameInstance* first;
    bool free;
    bool solidOnly;
};

int32_t PlaceVisitor(CGameInstance* i, void* user)
{
    PlaceQuery& q = *static_cast<PlaceQuery*>(user);
    if (i == q.self || !TargetTakes(q.target, i, "Not sure if this should happen"))
        return 1;
    if (!Collision_Instance(i, q.self, true))
        return 1;
    if (!q.first)
        q.first = i;
    if (!q.hits)
        return 0;
    q.hits->Add(i);
    return 1;
}

int32_t EmptyVisitor(CGameInstance* i, void* user)
{
    PlaceQuery& q = *static_cast<PlaceQuery*>(user);
    if (!i->Usable() || i->id == q.self->id)
        return 1;
    if (q.solidOnly) {
        if (!(i->flags & INSTANCE_SOLID))
            return 1;
    } else if (!TargetTakes(q.target, i, "not sure if this should happen")) {
        return 1;
    }
    if (!Collision_Instance(i, q.self, true))
        return 1;
    q.free = false;
    return 0;
}

struct PointQuery {
    int32_t target;
    int32_t px, py;
    bool found;
};

int32_t PointVisitor(CGameInstance* i, void* user)
{
    PointQuery& q = *static_cast<PointQuery*>(user);
    if (!TargetTakes(q.target, i, "not sure if this should happen"))
        return 1;
    if (!i->CollidesWithPoint(true, q.px, q.py))
        return 1;
    q.found = true;
    return 0;
}

} // namespace

CCollisionHits::~CCollisionHits()
{
    MEM_FREE(items);
}

void CCollisionHits::Add(CGameInstance* instance)
{
    if (count == capacity) {
        int32_t grown = capacity == 0 ? 16 : capacity * 2;
        auto* bigger = static_cast<CGameInstance**>(MEM_ALLOC(sizeof(CGameInstance*) * size_t(grown)));
        std::copy(items, items + count, bigger);
        MEM_FREE(items);
        items = bigger;
        capacity = grown;
    }
    items[count++] = instance;
}

int32_t Collision_PrepareTree(int32_t target, CObjectType** typeOut)
{
    if (typeOut)
        *typeOut = nullptr;
    if (target >= OBJECT_INDEX_LIMIT || !Collision_TreeEnabled())
        return 2;
    if (target == -3) {
        if (!Collision_TreeAllInstances) {
            Collision_TreeAllInstances = true;
            Collision_Tree();
            if (ObjectTypeTable) {
                ObjectTypeTable->ForEach([](int32_t, CObjectType* type) {
                    if (!(type->flags & (OBJECT_COLLIDES | OBJECT_MARKED)))
                        type->flags |= OBJECT_MARKED;
                    for (auto* node = type->instances.head; node; node = node->next) {
                        CGameInstance* i = node->item;
                        if (i->flags & (INSTANCE_IN_TREE | INSTANCE_UNUSABLE))
                            continue;
                        if (Sprite_GetSprite(i->mask_index >= 0 ? i->mask_index : i->sprite_index))
                            Track(i);
                    }
                });
            }
        }
        return 1;
    }
    CObjectType* type = target >= 0 ? Object_GetObject(target) : nullptr;
    if (typeOut)
        *typeOut = type;
    if (!type || type->allInstances.count == 0)
        return -1;
    if (type->allInstances.count < Collision_Tree()->root->level)
        return 2;
    if ((type->flags & (OBJECT_COLLIDES | OBJECT_MARKED)) || Collision_TreeAllInstances)
        return 1;
    type->MarkDescendants();
    type->flags |= OBJECT_MARKED;
    for (auto* node = type->allInstances.head; node && node->item; node = node->next) {
        if (!(node->item->flags & (INSTANCE_IN_TREE | INSTANCE_UNUSABLE)))
            Track(node->item);
    }
    return 1;
}

CGameInstance* Command_CollisionPoint(CGameInstance* self, int32_t target, bool precise, bool notme,
                                      CCollisionHits* hits, float x, float y)
{
    Query q = {Shape::kPoint, precise, x, y, x, y, self, notme, target, hits, nullptr};
    return ScanQuery(q);
}

CGameInstance* Command_CollisionEllipse(CGameInstance* self, int32_t target, bool precise, bool notme,
                                        CCollisionHits* hits, float x1, float y1, float x2, float y2)
{
    Query q = {Shape::kEllipse, precise, x1, y1, x2, y2, self, notme, target, hits, nullptr};
    return ScanQuery(q);
}

CGameInstance* Command_CollisionRectangle(CGameInstance* self, int32_t target, bool precise, bool notme,
                                          CCollisionHits* hits, float x1, float y1, float x2, float y2)
{
    Query q = {Shape::kRectangle, precise, x1, y1, x2, y2, self, notme, target, hits, nullptr};
    switch (Collision_PrepareTree(target)) {
    case 1:
        TreeWalk(IntRect(x1, y1, x2, y2), ShapeVisitor, &q);
        return q.first;
    case 2:
        return ScanQuery(q);
    default:
        return nullptr;
    }
}

CGameInstance* Command_CollisionLine(CGameInstance* self, int32_t target, bool precise, bool notme,
                                     CCollisionHits* hits, float x1, float y1, float x2, float y2)
{
    Query q = {Shape::kLine, precise, x1, y1, x2, y2, self, notme, target, hits, nullptr};
    switch (Collision_PrepareTree(target)) {
    case 1: {
        const int32_t ix1 = Real_ToInt32(std::trunc(x1)), iy1 = Real_ToInt32(std::trunc(y1));
        const int32_t ix2 = Real_ToInt32(std::trunc(x2)), iy2 = Real_ToInt32(std::trunc(y2));
        CollisionLineRecord line = ix1 < ix2 ? CollisionLineRecord{float(ix1), float(iy1), float(ix2 - ix1), float(iy2 - iy1)}
                                             : CollisionLineRecord{float(ix2), float(iy2), float(ix1 - ix2), float(iy1 - iy2)};
        Collision_UpdateMoved();
        CollisionTree* tree = Collision_Tree();
        int32_t counter = 0;
        Collision_TreeQueryLine(tree, tree->root, line, &counter, ShapeVisitor, &q);
        return q.first;
    }
    case 2:
        return ScanQuery(q);
    default:
        return nullptr;
    }
}

CGameInstance* Command_InstancePosition(int32_t target, CCollisionHits* hits, float x, float y)
{
    Query q = {Shape::kPoint, true, x, y, x, y, nullptr, false, target, hits, nullptr};
    return ScanQuery(q);
}

bool Command_PositionOccupied(int32_t target, float x, float y)
{
    return Command_InstancePosition(target, nullptr, x, y) != nullptr;
}

CGameInstance* Command_InstancePlace(CGameInstance* self, int32_t target, CCollisionHits* hits, float x, float y)
{
    if (!self)
        return nullptr;
    const int32_t mode = Collision_PrepareTree(target);
    if (mode == -1)
        return nullptr;
    PlaceQuery q = {self, target, hits, nullptr, true, false};
    if (mode == 1) {
        Collision_UpdateMoved();
        PlacedCaller placed(self, x, y, false);
        TreeWalk(BoxOf(self), PlaceVisitor, &q);
        return q.first;
    }
    const float oldX = self->x, oldY = self->y;
    self->SetPosition(x, y);
    Scan(target, self, true, [&](CGameInstance* i) {
        if (!Collision_Instance(i, self, true))
            return true;
        if (!q.first)
            q.first = i;
        if (!hits)
            return false;
        hits->Add(i);
        return true;
    });
    self->SetPosition(oldX, oldY);
    return q.first;
}

bool Command_PlaceMeeting(CGameInstance* self, int32_t target, float x, float y)
{
    return Command_InstancePlace(self, target, nullptr, x, y) != nullptr;
}

bool Command_PlaceEmpty(CGameInstance* self, int32_t target, float x, float y)
{
    if (!self)
        return true;
    const int32_t mode = Collision_PrepareTree(target);
    if (mode == -1)
        return true;
    PlaceQuery q = {self, target, nullptr, nullptr, true, false};
    if (mode == 1) {
        Collision_UpdateMoved();
        PlacedCaller placed(self, x, y, true);
        TreeWalk(BoxOf(self), EmptyVisitor, &q);
        return q.free;
    }
    const float oldX = self->x, oldY = self->y;
    self->SetPosition(x, y);
    Scan(target, self, true, [&](CGameInstance* i) { return EmptyVisitor(i, &q) != 0; });
    self->SetPosition(oldX, oldY);
    return q.free;
}

bool Command_PlaceFree(CGameInstance* self, float x, float y)
{
    if (!self)
        return true;
    PlaceQuery q = {self, -3, nullptr, nullptr, true, true};
    if (Collision_TreeEnabled()) {
        Collision_UpdateMoved();
        PlacedCaller placed(self, x, y, false);
        TreeWalk(BoxOf(self), EmptyVisitor, &q);
        return q.free;
    }
    const float oldX = self->x, oldY = self->y;
    self->SetPosition(x, y);
    Scan(-3, self, true, [&](CGameInstance* i) { return EmptyVisitor(i, &q) != 0; });
    self->SetPosition(oldX, oldY);
    return q.free;
}

bool Collision_PositionMeeting(CGameInstance* self, CGameInstance* other, int32_t target, float x, float y)
{
    if (target == -1 && self)
        target = self->id;
    else if (target == -2 && other)
        target = other->id;
    switch (Collision_PrepareTree(target)) {
    case 2:
        return Command_PositionOccupied(target, x, y);
    case 1: {
        PointQuery q = {target, Real_ToInt32(std::trunc(x)), Real_ToInt32(std::trunc(y)), false};
        TreeWalk({q.px, q.py, q.px, q.py}, PointVisitor, &q);
        return q.found;
    }
    default:
        return false;
    }
}

void Collision_ListResults(const CCollisionHits& hits, CDsList* list, bool ordered, float x, float y)
{
    if (hits.count == 0 || !list)
        return;
    if (!ordered) {
        for (int32_t n = 0; n < hits.count; ++n)
            list->Add(DynValue_Real(hits.items[n]->id));
        return;
    }
    std::vector<std::pair<double, int32_t>> byDistance;
    byDistance.reserve(size_t(hits.count));
    for (int32_t n = 0; n < hits.count; ++n) {
        const double dx = double(hits.items[n]->x) - x, dy = double(hits.items[n]->y) - y;
        byDistance.push_back({dx * dx + dy * dy, hits.items[n]->id});
    }
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : byDistance)
        list->Add(DynValue_Real(entry.second));
}
