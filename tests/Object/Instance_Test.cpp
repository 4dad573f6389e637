// Instances: construction, binding to an object, the transform and sprite setters, alarms, object
// changes, deactivation, copying and destruction.
#include "tests/Object/Object_World.h"

#include "engine/Support/Support_Helpers.h"

#include <algorithm>
#include <limits>

using namespace world;

namespace {

// Sprite 3 has four frames; no other sprite exists.
bool FourFrameSprite(int32_t sprite, InstanceSpriteInfo* info)
{
    if (sprite != 3)
        return false;
    info->frameCount = 4;
    return true;
}

class InstanceTest : public ObjectWorld {
protected:
    void SetUp() override
    {
        ObjectWorld::SetUp();
        // After the load: the chunk loop's sprite table installs its own query.
        Load();
        Instance_SetSpriteQuery(FourFrameSprite);
    }
    void TearDown() override
    {
        Instance_SetSpriteQuery(nullptr);
        ObjectWorld::TearDown();
    }
};

TEST_F(InstanceTest, ANewInstanceTakesItsObjectsSettings)
{
    Run_EventPassCounter = 41;
    CGameInstance* d = Make(D);
    EXPECT_EQ(d->objectClass, OBJECT_CLASS_INSTANCE);
    EXPECT_GE(d->tableIndex, 0);
    EXPECT_EQ(d->eventStamp, 41);
    EXPECT_EQ(d->object, Object_GetObject(D));
    EXPECT_EQ(d->flags, INSTANCE_VISIBLE | INSTANCE_SOLID | INSTANCE_BBOX_DIRTY);  // plain, yet not marked so
    EXPECT_EQ(d->gravity_direction, 270.0f);
    EXPECT_EQ(d->image_blend, 0xFFFFFFu);
    EXPECT_EQ(d->layer, -1);
    EXPECT_EQ(d->mouseState, 2);
    EXPECT_EQ(d->skeletonFrameCount, -1.0f);
    for (int32_t a : d->alarm)
        EXPECT_EQ(a, -1);
    EXPECT_EQ(Items(Object_GetObject(D)->instances), std::vector<CGameInstance*>{d});
    EXPECT_EQ(Items(Object_GetObject(D)->allInstances), std::vector<CGameInstance*>{d});

    // No variables until one is read or written; a read creates a slot holding the unset kind.
    EXPECT_EQ(d->slotCount, 3);
    EXPECT_EQ(d->slots, nullptr);
    EXPECT_EQ(d->slotMap, nullptr);
    EXPECT_EQ(d->GetSlot(1)->Kind(), KIND_UNSET);

    // A child stands in its own list and in every ancestor's all-instances list.
    CGameInstance* c = Make(C);
    EXPECT_EQ(Items(Object_GetObject(C)->instances), std::vector<CGameInstance*>{c});
    EXPECT_EQ(Items(Object_GetObject(A)->allInstances), std::vector<CGameInstance*>{c});
    EXPECT_EQ(Object_GetObject(A)->instances.count, 0);
    EXPECT_FALSE(c->flags & INSTANCE_SOLID);
    EXPECT_FALSE(c->flags & INSTANCE_PERSISTENT);
    EXPECT_TRUE(Make(P)->flags & INSTANCE_PERSISTENT);

    // Depth and position as constructed, outside any list.
    auto* bare = new CGameInstance(1, D, false, 3, 4);
    EXPECT_EQ(bare->depth, 5.0f);
    EXPECT_EQ(bare->xstart, 3.0f);
    EXPECT_EQ(bare->yprevious, 4.0f);
    EXPECT_EQ(Object_GetObject(D)->instances.count, 1);
    delete bare;

    // An index without an object leaves the instance without one; -1 is stored as 0.
    CGameInstance* none = new CGameInstance(1, -1, true, 0, 0);
    EXPECT_EQ(none->object, nullptr);
    EXPECT_EQ(none->object_index, 0);
    EXPECT_EQ(none->flags, 0u);
    delete none;
}

TEST_F(InstanceTest, ThePlainTransformBitFollowsTheSetters)
{
    CGameInstance* a = Make(A);
    a->SetImageXScale(1);  // unchanged: nothing recomputed
    EXPECT_FALSE(a->flags & INSTANCE_PLAIN_TRANSFORM);
    a->SetImageXScale(2);
    EXPECT_FALSE(a->flags & INSTANCE_PLAIN_TRANSFORM);
    a->SetImageXScale(1);
    EXPECT_TRUE(a->flags & INSTANCE_PLAIN_TRANSFORM);
    a->SetImageAngle(90);
    EXPECT_FALSE(a->flags & INSTANCE_PLAIN_TRANSFORM);
    a->image_alpha = 0.5f;
    a->SetImageAngle(0);
    EXPECT_FALSE(a->flags & INSTANCE_PLAIN_TRANSFORM);
    a->image_alpha = 1;
    a->SetImageYScale(3);
    a->SetImageYScale(1);
    EXPECT_TRUE(a->flags & INSTANCE_PLAIN_TRANSFORM);
}

TEST_F(InstanceTest, SpriteAndMaskChanges)
{
    CGameInstance* a = Make(A);
    struct Case {
        int32_t sprite;
        float indexBefore, indexAfter;
        float frames;
    } cases[] = {
        {3, 2.5f, 2.5f, 4},     // within the four frames
        {3, 7, 7, 4},           // the same sprite again: nothing changes
        {5, 7, 0, 0},           // no sprite: no frames, so the index goes back to 0
        {3, 4, 0, 4},           // the index's whole part is past the last frame
        {6, -1.5f, -1.5f, 0},   // a negative whole part stays
        {3, -0.5f, -0.5f, 4},   // whole part 0 is below the frame count
        {7, -0.5f, 0, 0},       // but not below no frames
    };
    for (const Case& c : cases) {
        a->image_index = c.indexBefore;
        a->flags &= ~INSTANCE_BBOX_DIRTY;
        int32_t before = a->sprite_index;
        a->SetSpriteIndex(c.sprite);
        if (c.sprite == before) {
            EXPECT_FALSE(a->flags & INSTANCE_BBOX_DIRTY);
        } else {
            EXPECT_TRUE(a->flags & INSTANCE_BBOX_DIRTY);
        }
        EXPECT_EQ(a->image_index, c.indexAfter) << c.sprite << " " << c.indexBefore;
        EXPECT_EQ(a->GetImageNumber(), c.frames);
    }
    a->flags &= ~INSTANCE_BBOX_DIRTY;
    a->SetMaskIndex(-1);
    EXPECT_FALSE(a->flags & INSTANCE_BBOX_DIRTY);
    a->SetMaskIndex(3);
    EXPECT_EQ(a->mask_index, 3);
    EXPECT_TRUE(a->flags & INSTANCE_BBOX_DIRTY);
}

TEST_F(InstanceTest, AlarmsOutsideTheTwelveAreIgnored)
{
    CGameInstance* a = Make(A);
    a->SetAlarm(3, 9);
    a->SetAlarm(12, 5);
    a->SetAlarm(-1, 5);
    EXPECT_EQ(a->GetAlarm(3), 9);
    EXPECT_EQ(a->GetAlarm(11), -1);
    EXPECT_EQ(a->GetAlarm(12), -1);
    EXPECT_EQ(a->GetAlarm(-1), -1);
    EXPECT_EQ(a->GetAlarm(INT32_MIN), -1);
}

TEST_F(InstanceTest, AnObjectChangeTakesEffectInTwoHalves)
{
    LayerGameFlag = false;
    CGameInstance* first = Make(A);
    CGameInstance* second = Make(D, 0);
    CGameInstance* third = Make(G);
    ASSERT_EQ(RoomList(), (std::vector<CGameInstance*>{first, second, third}));

    first->SetObjectIndex(C);
    EXPECT_EQ(first->object_index, C);
    EXPECT_EQ(first->object, Object_GetObject(C));
    EXPECT_EQ(first->pendingOldObject, Object_GetObject(A));
    EXPECT_TRUE(PendingObjectChangeList.Contains(first));
    EXPECT_TRUE(PendingDepthChangeList.Contains(first));
    // Still filed under the object it left until the room applies the change.
    EXPECT_EQ(Object_GetObject(A)->instances.count, 1);
    EXPECT_EQ(Object_GetObject(C)->instances.count, 0);
    first->SetObjectIndex(C);  // listed once
    EXPECT_EQ(PendingObjectChangeList.count, 1);

    first->ApplyObjectChange();
    EXPECT_EQ(first->pendingOldObject, nullptr);
    EXPECT_EQ(Object_GetObject(A)->instances.count, 0);
    EXPECT_EQ(Items(Object_GetObject(C)->instances), std::vector<CGameInstance*>{first});
    EXPECT_EQ(Items(Object_GetObject(A)->allInstances), std::vector<CGameInstance*>{first});
    // Re-inserted by depth after the instances of equal depth.
    EXPECT_EQ(RoomList(), (std::vector<CGameInstance*>{second, third, first}));
    EXPECT_EQ(room.activeCount, 3);

    // A change to the same object still re-reads the object's settings.
    second->flags &= ~(INSTANCE_SOLID | INSTANCE_VISIBLE);
    second->mask_index = 9;
    second->SetObjectIndex(D);
    EXPECT_EQ(second->flags & (INSTANCE_SOLID | INSTANCE_VISIBLE), INSTANCE_SOLID | INSTANCE_VISIBLE);
    EXPECT_EQ(second->mask_index, -1);
    EXPECT_EQ(second->depth, 5.0f);

    // With room layers the depth stays the instance's own.
    LayerGameFlag = true;
    third->depth = -2;
    third->SetObjectIndex(D);
    EXPECT_EQ(third->depth, -2.0f);
    EXPECT_FALSE(PendingDepthChangeList.Contains(third));
    LayerGameFlag = false;
}

TEST_F(InstanceTest, DeactivationMarksTheRoomsLists)
{
    CGameInstance* a = Make(A);
    a->SetDeactivated(false);
    EXPECT_FALSE(room.activeChanged);
    a->SetDeactivated(true);
    EXPECT_TRUE(a->flags & INSTANCE_DEACTIVATED);
    EXPECT_TRUE(room.activeChanged && room.deactivatedChanged);
    room.activeChanged = room.deactivatedChanged = false;
    a->SetDeactivated(false);
    EXPECT_FALSE(a->flags & INSTANCE_DEACTIVATED);
    EXPECT_TRUE(room.activeChanged && room.deactivatedChanged);
}

TEST_F(InstanceTest, CopyTakesTheIdVariablesAndPath)
{
    CGameInstance* source = Make(C);
    source->x = 12;
    source->SetAlarm(2, 30);
    Value_MakeString(*source->GetSlot(1), "shared");
    InstancePathRecord* path = source->PathRecord();
    path->path_index = 4;
    path->path_position = 1.5f;

    auto* copy = new CGameInstance(source->id + 1000, A, true, 0, 0);
    copy->CopyFrom(source, true);
    EXPECT_EQ(copy->id, source->id);
    EXPECT_EQ(copy->x, 12.0f);
    EXPECT_EQ(copy->GetAlarm(2), 30);
    EXPECT_EQ(copy->object, Object_GetObject(C));
    EXPECT_EQ(copy->flags, source->flags);
    EXPECT_EQ(copy->GetSlot(1)->str, source->GetSlot(1)->str);
    EXPECT_EQ(source->GetSlot(1)->str->refCount, 2);
    ASSERT_NE(copy->pathRecord, nullptr);
    EXPECT_EQ(copy->pathRecord->path_index, 4);
    EXPECT_EQ(copy->pathRecord->path_position, 1.0f);
    // It left A's lists for C's.
    EXPECT_EQ(Object_GetObject(A)->instances.count, 0);
    EXPECT_EQ(Object_GetObject(C)->instances.count, 2);
    delete copy;
    EXPECT_EQ(Object_GetObject(C)->instances.count, 1);
    EXPECT_EQ(source->GetSlot(1)->str->refCount, 1);
}

TEST_F(InstanceTest, DestructionLeavesEveryList)
{
    CGameInstance* c = Make(C);
    int32_t registered = ObjectTable.count;
    PendingActivationList.AppendUnique(c);
    PendingDepthChangeList.AppendUnique(c);
    c->SetObjectIndex(A);
    room.UnlinkActive(c);
    InstanceIdTable->Remove(c->id);
    delete c;
    EXPECT_EQ(ObjectTable.count, registered - 1);
    EXPECT_EQ(PendingActivationList.count + PendingDepthChangeList.count + PendingObjectChangeList.count, 0);
    EXPECT_EQ(Object_GetObject(A)->allInstances.count, 0);
    EXPECT_EQ(Object_GetObject(C)->instances.count, 0);
}

TEST_F(InstanceTest, InstanceListsLetGoOfAnyInstanceInAnyOrder)
{
    // Each order takes five C instances out of C's list and the all-instances lists of C, B and A;
    // the rest keep their order.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}};
    for (const std::vector<int>& order : orders) {
        std::vector<CGameInstance*> made;
        for (int i = 0; i < 5; ++i)
            made.push_back(Make(C));
        std::vector<CGameInstance*> left = made;
        for (int k : order) {
            CGameInstance* going = made[size_t(k)];
            room.UnlinkActive(going);
            InstanceIdTable->Remove(going->id);
            delete going;
            left.erase(std::find(left.begin(), left.end(), going));
            EXPECT_EQ(Items(Object_GetObject(C)->instances), left);
            for (int32_t type : {A, B, C})
                EXPECT_EQ(Items(Object_GetObject(type)->allInstances), left);
        }
    }

    // A walk that reads each successor first may take out the instance it visits, wherever it is.
    std::vector<CGameInstance*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(Make(i % 2 ? C : A));
    int visited = 0;
    SLinkedList<CGameInstance>::Node* next = nullptr;
    for (auto* node = Object_GetObject(A)->allInstances.head; node; node = next) {
        next = node->next;
        if (visited++ % 2 == 0)
            Object_GetObject(A)->RemoveInstance(node->item);
    }
    EXPECT_EQ(visited, 6);
    EXPECT_EQ(Items(Object_GetObject(A)->allInstances), (std::vector<CGameInstance*>{made[1], made[3], made[5]}));
    EXPECT_EQ(Items(Object_GetObject(C)->instances), (std::vector<CGameInstance*>{made[1], made[3], made[5]}));
    EXPECT_EQ(Object_GetObject(A)->instances.count, 0);

    // Lists emptied wholesale (a game load) leave their instances free to go or to join again.
    Object_ClearAllInstanceLists();
    EXPECT_EQ(Object_GetObject(A)->allInstances.count, 0);
    made[1]->SetObjectIndex(A);
    made[1]->ApplyObjectChange();
    EXPECT_EQ(Items(Object_GetObject(A)->instances), std::vector<CGameInstance*>{made[1]});
    for (CGameInstance* i : made) {
        room.UnlinkInstance(i);
        InstanceIdTable->Remove(i->id);
        delete i;
    }
    EXPECT_EQ(Object_GetObject(A)->allInstances.count, 0);
    EXPECT_EQ(Object_GetObject(A)->allInstances.head, nullptr);
}

TEST_F(InstanceTest, TheActiveListKeepsDepthOrderThroughInsertsAndRemovals)
{
    // Against the rule itself: after the last instance whose list depth is not greater, first when
    // none. Equal depths, -0 beside 0, and a NaN depth (after which the order is the walk's alone).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float depths[] = {3, -1, 0, 3, -0.0f, 7, -5, 3, 1e9f, -1e9f, 0, 7};
    std::vector<CGameInstance*> model;
    auto insertModel = [&](CGameInstance* instance) {
        size_t at = model.size();
        while (at > 0 && instance->depth < model[at - 1]->listDepth)
            --at;
        model.insert(model.begin() + std::ptrdiff_t(at), instance);
    };
    uint32_t seed = 7;
    auto random = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::vector<CGameInstance*> out;
    auto check = [&](int step) {
        ASSERT_EQ(RoomList(), model) << "step " << step;
        ASSERT_EQ(room.activeCount, int32_t(model.size()));
    };
    for (int step = 0; step < 400; ++step) {
        const uint32_t what = random(10);
        CGameInstance* instance = nullptr;
        if (step == 200) {
            instance = Make(G, nan);
        } else if (what < 3 || (what < 6 && out.empty())) {
            instance = Make(G, depths[random(12)]);
        } else if (what < 6) {
            instance = out.back();
            out.pop_back();
            instance->depth = depths[random(12)];
            room.InsertActiveByDepth(instance);
        } else if (!model.empty()) {
            CGameInstance* going = model[random(uint32_t(model.size()))];
            room.UnlinkActive(going);
            model.erase(std::find(model.begin(), model.end(), going));
            out.push_back(going);
        }
        if (instance)
            insertModel(instance);
        check(step);
    }
    // Emptied, the list is back to plain depth order.
    while (!model.empty()) {
        room.UnlinkActive(model.back());
        out.push_back(model.back());
        model.pop_back();
    }
    for (int step = 400; step < 420; ++step) {
        CGameInstance* instance = out.back();
        out.pop_back();
        instance->depth = depths[random(12)];
        room.InsertActiveByDepth(instance);
        insertModel(instance);
        check(step);
    }
    for (CGameInstance* i : out) {
        InstanceIdTable->Remove(i->id);
        delete i;
    }
}

TEST_F(InstanceTest, OwnVariablesThroughTheSlotCacheLeaveTheSlotMapAsTheMapAloneWould)
{
    // Two instances of one type and a plain object (no cache) take the same writes and reads; the
    // instances' maps must come out as the plain object's: same slots, same order, same values.
    const int32_t late = Code_Variable_AddInstanceName("made_late_by_name") - VARIABLE_USER_BASE;
    ASSERT_GE(late, 3);
    CGameInstance* first = Make(A);
    CGameInstance* second = Make(A);
    CScriptObject* plain = CScriptObject::Create(first->slotCount, KIND_UNSET, false);
    auto keys = [](CScriptObject* object) {
        std::vector<std::pair<int32_t, double>> out;
        if (!object->slotMap)
            return out;
        const SlotMap::Entry* entries = object->slotMap->Entries();
        for (int32_t i = 0; i < object->slotMap->Capacity(); ++i)
            if (int32_t(entries[i].hash) > 0)
                out.push_back({entries[i].key, entries[i].value->Kind() == KIND_REAL ? entries[i].value->real : -1});
        return out;
    };
    struct Op {
        bool write;
        int32_t n;
        double value;
    };
    const Op firstOps[] = {{true, 1, 10}, {false, 0, 0}, {true, late, 20}, {true, 2, 30}, {false, 1, 0}, {true, 1, 11}};
    const Op secondOps[] = {{false, 2, 0}, {false, late, 0}, {true, 0, 40}, {true, late, 50}};
    auto run = [](CScriptObject* object, const Op& op) {
        DynValue got = DynValue_Undefined();
        if (op.write)
            return Variable_SetValue(object, VARIABLE_USER_BASE + op.n, ARRAY_NO_INDEX, DynValue_Real(op.value));
        const int32_t found = Variable_GetValue(object, VARIABLE_USER_BASE + op.n, ARRAY_NO_INDEX, got);
        return found ? int32_t(got.real) : -1;
    };
    for (const Op& op : firstOps)
        EXPECT_EQ(run(first, op), run(plain, op)) << op.n;
    EXPECT_EQ(keys(first), keys(plain));
    EXPECT_EQ(keys(first).size(), 3u);  // 1, 2 and the late one: the read of 0 made none

    // The type's numbering knows slot 2 and the late one now; the second instance has neither.
    CScriptObject::Dispose(plain, false);
    plain = CScriptObject::Create(first->slotCount, KIND_UNSET, false);
    for (const Op& op : secondOps)
        EXPECT_EQ(run(second, op), run(plain, op)) << op.n;
    EXPECT_EQ(keys(second), keys(plain));
    EXPECT_EQ(keys(second).size(), 2u);
    EXPECT_EQ(first->GetSlot(0)->Kind(), KIND_UNSET);  // made by this read, unset

    // A change of object keeps the variables, and the new type's instances start clean.
    first->SetObjectIndex(D);
    first->ApplyObjectChange();
    EXPECT_EQ(first->GetSlot(1)->real, 11.0);
    EXPECT_EQ(first->GetSlot(late)->real, 20.0);
    CGameInstance* third = Make(D);
    DynValue got = DynValue_Undefined();
    EXPECT_EQ(Variable_GetValue(third, VARIABLE_USER_BASE + 1, ARRAY_NO_INDEX, got), 0);
    EXPECT_TRUE(!third->slotMap || third->slotMap->Count() == 0);
    CScriptObject::Dispose(plain, false);
}

TEST_F(InstanceTest, ManyOwnVariablesKeepTheirValuesAndGiveEverySlotBack)
{
    // More variables than an instance keeps among its own values: the rest live in the pool. Each
    // instance answers only for what it made; deleting them gives the pool back exactly its slots
    // (an own value pushed onto the recycled list would be handed out again after its array is gone).
    constexpr int32_t kCount = 300;
    CGameInstance* first = Make(A);
    CGameInstance* second = Make(A);
    for (int32_t n = 0; n < kCount; ++n)
        *first->GetSlot(n) = DynValue_Real(n);
    // An array among them: freed with its instance, its owner link the slot's.
    DynValue* held = first->GetSlot(7);
    held->kind = KIND_ARRAY;
    held->arr = SharedArray_Create(held);
    DynValue::SetIndexed(*held, DynValue_Real(5), 3);
    for (int32_t n = 0; n < kCount; n += 2)
        *second->GetSlot(n) = DynValue_Real(-n);
    EXPECT_EQ(first->slotMap->Count(), kCount);
    EXPECT_EQ(second->slotMap->Count(), kCount / 2);
    for (int32_t n = 0; n < kCount; ++n) {
        if (n != 7)
            EXPECT_EQ(first->FindSlot(n)->real, n) << n;
        DynValue* other = second->FindSlot(n);
        if (n % 2)
            EXPECT_EQ(other, nullptr) << n;
        else
            EXPECT_EQ(other ? other->real : 1, -n) << n;
    }
    DynValue element = DynValue_Undefined();
    ASSERT_TRUE(DynValue::GetIndexed(element, *first->FindSlot(7), 3));
    EXPECT_EQ(element.real, 5);
    for (CGameInstance* i : {first, second}) {
        room.UnlinkActive(i);
        InstanceIdTable->Remove(i->id);
        delete i;
    }
    CScriptObject* plain = CScriptObject::Create(0, KIND_UNSET, false);
    for (int32_t n = 0; n < 2 * kCount; ++n)
        *plain->GetSlot(n) = DynValue_Real(n);
    EXPECT_EQ(plain->FindSlot(2 * kCount - 1)->real, 2 * kCount - 1);
    CScriptObject::Dispose(plain, false);
}

} // namespace
