// The collision pass and the collision queries over a room of 16 x 16 instances, with the spatial
// tree on and off.
#include "tests/Run/Collision_World.h"

#include "engine/Function/Function_Data_Structures/Ds_List.h"

#include <random>

namespace {

TEST_F(CollisionWorld, OneTouchingPairGivesOnePairAndTheSolidResponseKeepsBothWhereTheyWere)
{
    CGameInstance* hero = Put(iworld::Hero, -40, 0);
    CGameInstance* wall = Put(iworld::Wall, 10, 0);
    hero->SetPosition(0, 0);   // moved from -40 into the wall
    wall->SetPosition(12, 0);  // moved from 10: both are candidates
    HandleCollision();
    EXPECT_EQ(Collision_PairCount(), 1);
    EXPECT_EQ(iworld::g_NoLives, 1);
    EXPECT_EQ(hero->x, -40);
    EXPECT_EQ(wall->x, 10);

    // Back where they were they no longer touch: no pair, no event.
    HandleCollision();
    EXPECT_EQ(Collision_PairCount(), 0);
    EXPECT_EQ(iworld::g_NoLives, 1);
}

TEST_F(CollisionWorld, TheObjectPairPassFindsTheSameContactWithTheTreeOff)
{
    SetTree(false);
    Object_BuildCollisionPairs();
    CGameInstance* hero = Put(iworld::Hero, -40, 0);
    Put(iworld::Wall, 10, 0);
    hero->SetPosition(0, 0);
    HandleCollision();
    EXPECT_EQ(iworld::g_NoLives, 1);
    EXPECT_EQ(hero->x, -40);
}

TEST_F(CollisionWorld, PlaceQueriesLeaveTheCallerWhereItWasInBothModes)
{
    for (bool tree : {true, false}) {
        SetTree(tree);
        CGameInstance* hero = Put(iworld::Hero, 0, 0);
        CGameInstance* wall = Put(iworld::Wall, 100, 0);
        Compute_BoundingBox(hero, true);
        const int32_t box[4] = {hero->bbox_left, hero->bbox_top, hero->bbox_right, hero->bbox_bottom};

        EXPECT_EQ(Command_InstancePlace(hero, iworld::Wall, nullptr, 90, 0), wall) << tree;
        EXPECT_TRUE(Command_PlaceMeeting(hero, -3, 95, 5)) << tree;
        EXPECT_FALSE(Command_PlaceMeeting(hero, -3, 50, 0)) << tree;
        EXPECT_FALSE(Command_PlaceMeeting(hero, -1, 0, 0)) << "never itself " << tree;
        EXPECT_FALSE(Command_PlaceFree(hero, 90, 0)) << tree;
        EXPECT_TRUE(Command_PlaceFree(hero, 50, 0)) << tree;
        EXPECT_FALSE(Command_PlaceEmpty(hero, iworld::Wall, 90, 0)) << tree;
        CGameInstance* crate = Put(iworld::Crate, 106, 0);
        CCollisionHits hits;
        Command_InstancePlace(hero, -3, &hits, 95, 0);
        EXPECT_EQ(Ids(hits), (std::set<int32_t>{wall->id, crate->id})) << "the list form with all " << tree;
        room.DeleteInstance(crate);
        EXPECT_EQ(hero->x, 0);
        EXPECT_EQ(hero->y, 0);
        Compute_BoundingBox(hero, true);
        const int32_t after[4] = {hero->bbox_left, hero->bbox_top, hero->bbox_right, hero->bbox_bottom};
        EXPECT_EQ(std::vector<int32_t>(box, box + 4), std::vector<int32_t>(after, after + 4)) << tree;

        // A wall destroyed or deactivated earlier in the pass no longer counts.
        wall->flags |= INSTANCE_DESTROYED;
        EXPECT_TRUE(Command_PlaceFree(hero, 90, 0)) << tree;
        EXPECT_TRUE(Command_PlaceEmpty(hero, iworld::Wall, 90, 0)) << tree;
        EXPECT_EQ(Command_InstancePlace(hero, iworld::Wall, nullptr, 90, 0), nullptr) << tree;
        wall->flags &= ~INSTANCE_DESTROYED;
        wall->flags |= INSTANCE_DEACTIVATED;
        EXPECT_TRUE(Command_PlaceFree(hero, 90, 0)) << tree;
        room.DeleteInstance(hero);
        room.DeleteInstance(wall);
        Collision_Free();
    }
}

TEST_F(CollisionWorld, RectangleQueriesGiveTheSameHitsOverTheTreeAndByScanning)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> position(0, 800);
    for (int32_t n = 0; n < 300; ++n)
        Put(n % 2 ? iworld::Wall : iworld::Crate, float(position(random)), float(position(random)));
    for (int32_t q = 0; q < 100; ++q) {
        const float x1 = float(position(random)), y1 = float(position(random));
        const float x2 = x1 + float(position(random) / 8), y2 = y1 - float(position(random) / 8);
        for (int32_t target : {-3, int32_t(iworld::Wall)}) {
            CCollisionHits tree, scan;
            SetTree(true);
            Command_CollisionRectangle(nullptr, target, false, false, &tree, x1, y1, x2, y2);
            SetTree(false);
            Command_CollisionRectangle(nullptr, target, false, false, &scan, x1, y1, x2, y2);
            ASSERT_EQ(Ids(tree), Ids(scan)) << "query " << q << " target " << target;
        }
    }
}

TEST_F(CollisionWorld, PointAndPositionQueriesAndTheirTargets)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    CGameInstance* near = Put(iworld::Wall, 4, 4);
    CGameInstance* far = Put(iworld::Wall, 10, 10);
    EXPECT_EQ(Command_CollisionPoint(hero, -1, false, false, nullptr, 5, 5), nullptr) << "-1 names no object";
    EXPECT_EQ(Command_CollisionPoint(hero, iworld::Hero, false, true, nullptr, 5, 5), nullptr) << "notme";
    EXPECT_EQ(Command_CollisionPoint(hero, hero->id, false, false, nullptr, 5, 5), hero);
    EXPECT_TRUE(Collision_PositionMeeting(hero, nullptr, -1, 5, 5));
    EXPECT_TRUE(Collision_PositionMeeting(hero, nullptr, iworld::Wall, 12, 12));
    EXPECT_FALSE(Collision_PositionMeeting(hero, nullptr, iworld::Ball, 12, 12)) << "an object without instances";

    CCollisionHits hits;
    Command_CollisionPoint(hero, -3, false, true, &hits, 12, 12);
    EXPECT_EQ(Ids(hits), (std::set<int32_t>{near->id, far->id}));
    CDsList list;
    Collision_ListResults(hits, &list, true, 11, 11);
    ASSERT_EQ(list.Size(), 2);
    EXPECT_EQ(list.GetItem(0)->real, far->id) << "the nearest origin first";

    far->flags |= INSTANCE_DEACTIVATED;
    near->flags |= INSTANCE_DESTROYED;
    EXPECT_FALSE(Collision_PositionMeeting(hero, nullptr, iworld::Wall, 12, 12));
    EXPECT_EQ(Command_CollisionRectangle(hero, iworld::Wall, false, false, nullptr, 0, 0, 50, 50), nullptr);
}

} // namespace
