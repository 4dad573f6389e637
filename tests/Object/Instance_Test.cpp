// Instances: construction, binding to an object, the transform and sprite setters, alarms, object
// changes, deactivation, copying and destruction.
#include "tests/Object/Object_World.h"

#include "engine/Support/Support_Helpers.h"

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

} // namespace
