// The game built-ins: their registrar, the collision, place and motion built-ins' own rules, the
// instance and activation built-ins, and the geometry tests.
#include "tests/Run/Collision_World.h"

#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Game.h"

namespace {

class GameBuiltinsTest : public CollisionWorld {
protected:
    void SetUp() override
    {
        CollisionWorld::SetUp();
        Code_Function_Clear();
        Builtins_RegisterGame();
    }
    void TearDown() override
    {
        Code_Function_Clear();
        CollisionWorld::TearDown();
    }
};

TEST_F(GameBuiltinsTest, TheRegistrarKeepsItsOrderAndRegistersInstanceCreateOnlyWithoutLayers)
{
    int32_t index = -1;
    for (bool layers : {false, true}) {
        Code_Function_Clear();
        LayerGameFlag = layers;
        Builtins_RegisterGame();
        const int32_t count = Code_Function_Count();
        EXPECT_EQ(count, layers ? 100 : 101);
        EXPECT_STREQ(Code_Function_Entry(0)->name, "move_random");
        EXPECT_STREQ(Code_Function_Entry(count - 1)->name, "rectangle_in_circle");
        EXPECT_EQ(Code_Function_Find("instance_create", &index), !layers);
        ASSERT_TRUE(Code_Function_Find("room_goto", &index));
        EXPECT_EQ(index, count - 21) << "the room and game built-ins come before the six geometry tests";
        ASSERT_TRUE(Code_Function_Find("mp_linear_step", &index));
        EXPECT_EQ(index, 22);
    }
}

TEST_F(GameBuiltinsTest, QueryBuiltinsAnswerIdsNooneAndTruths)
{
    CGameInstance* hero = Put(iworld::Hero, 0, 0);
    CGameInstance* wall = Put(iworld::Wall, 40, 0);
    EXPECT_EQ(Call("collision_point", hero, {200, 200, -3, 0, 0}).real(), -4);
    EXPECT_EQ(Call("collision_point", hero, {45, 5, -3, 0, 0}).real(), wall->id);
    EXPECT_EQ(Call("collision_circle", hero, {60, 8, 5, iworld::Wall, 0, 0}).real(), wall->id);
    EXPECT_EQ(Call("place_meeting", hero, {30, 0, -4}).real(), 0) << "noone";
    EXPECT_EQ(Call("place_meeting", hero, {30, 0, iworld::Wall}).real(), 1);
    EXPECT_EQ(Call("place_empty", hero, {30, 0}).real(), 0) << "all instances";
    EXPECT_EQ(Call("place_empty", hero, {30, 0, iworld::Ball}).real(), 1) << "the given object";
    EXPECT_EQ(Call("place_free", hero, {30, 0}).real(), 0);
    const Value meeting = Call("position_meeting", hero, {41, 1, iworld::Wall});
    EXPECT_EQ(meeting.kind(), uint32_t(KIND_BOOL));
    EXPECT_EQ(meeting.real(), 1);
    EXPECT_EQ(Call("position_empty", hero, {100, 100}).real(), 1);

    const int32_t handle = DsList_AllocIndex();
    auto* list = new CDsList;
    g_DsListTable.slots[handle] = list;
    Put(iworld::Wall, 44, 0);
    EXPECT_EQ(Call("collision_rectangle_list", hero, {38, 0, 62, 10, iworld::Wall, 0, 0, handle, 1}).real(), 2);
    ASSERT_EQ(list->Size(), 2);
    EXPECT_NE(list->GetItem(0)->real, wall->id) << "the origin nearest the centre (50, 5) comes first";
    Ds_DestroyAll();
}

TEST_F(GameBuiltinsTest, MotionBuiltinsOwnRules)
{
    room.width = 320;
    room.height = 240;
    CGameInstance* hero = Put(iworld::Hero, 32.0005f, 16);
    EXPECT_EQ(Call("place_snapped", hero, {16, 16}).real(), 1);
    hero->SetPosition(32.002f, 16);
    EXPECT_EQ(Call("place_snapped", hero, {16, 16}).real(), 0);

    hero->SetPosition(0, 0);
    EXPECT_EQ(Call("distance_to_point", hero, {5, 5}).real(), 0);
    EXPECT_EQ(Call("distance_to_point", hero, {18, 19}).real(), 5) << "from the box edges 15, 15";
    EXPECT_EQ(Call("distance_to_object", hero, {iworld::Wall}).real(), 1000000);
    Put(iworld::Wall, 30, 0);
    EXPECT_EQ(Call("distance_to_object", hero, {-3}).real(), 15);

    hero->SetPosition(-1, 0);
    Call("move_wrap", hero, {1, 0, 0});
    EXPECT_EQ(hero->x, 319);

    // A room full of solids: move_random gives up and stays.
    for (int32_t y = 0; y < 240; y += 16) {
        for (int32_t x = 0; x < 320; x += 16)
            Put(iworld::Wall, float(x), float(y));
    }
    hero->SetPosition(7, 9);
    Call("move_random", hero, {0, 0});
    EXPECT_EQ(hero->x, 7);
    EXPECT_EQ(hero->y, 9);
}

TEST_F(GameBuiltinsTest, InstanceFindSkipsTheDestroyedAndRegionsFlipInOneStep)
{
    CGameInstance* first = Put(iworld::Wall, 0, 0);
    CGameInstance* second = Put(iworld::Wall, 100, 0);
    first->flags |= INSTANCE_DESTROYED;
    EXPECT_EQ(Call("instance_find", nullptr, {iworld::Wall, 0}).real(), second->id);
    EXPECT_EQ(Call("instance_find", nullptr, {iworld::Wall, 1}).real(), -4);
    EXPECT_EQ(Call("instance_find", nullptr, {iworld::Wall, -1}).real(), -4);
    first->flags &= ~INSTANCE_DESTROYED;

    // The region's left edge touching the box's right edge counts as overlapping.
    Call("instance_deactivate_region", nullptr, {15, 0, 50, 50, 1, 0});
    EXPECT_TRUE(first->flags & INSTANCE_DEACTIVATED);
    EXPECT_FALSE(second->flags & INSTANCE_DEACTIVATED);
    Call("instance_deactivate_region", nullptr, {90, 0, 50, 50, 1, 0});
    EXPECT_TRUE(second->flags & INSTANCE_DEACTIVATED);
    EXPECT_EQ(Call("instance_exists", nullptr, {iworld::Wall}).real(), 0);
    Call("instance_activate_region", nullptr, {0, 0, 20, 20, 1});
    EXPECT_FALSE(first->flags & INSTANCE_DEACTIVATED) << "brought back in the same step";
    EXPECT_TRUE(second->flags & INSTANCE_DEACTIVATED);
    EXPECT_EQ(Call("instance_exists", nullptr, {iworld::Wall}).real(), 1);
    EXPECT_EQ(PendingActivationList.count, 2);
}

TEST_F(GameBuiltinsTest, NearestOnTiesTakesTheEarlierAndNeverAnInstanceId)
{
    CGameInstance* a = Put(iworld::Wall, 10, 0);
    Put(iworld::Wall, -10, 0);
    EXPECT_EQ(Call("instance_nearest", nullptr, {0, 0, iworld::Wall}).real(), a->id);
    EXPECT_EQ(Call("instance_furthest", nullptr, {0, 0, iworld::Wall}).real(), a->id);
    EXPECT_EQ(Call("instance_nearest", nullptr, {0, 0, a->id}).real(), -4);
}

TEST_F(GameBuiltinsTest, GeometryEdgeCases)
{
    const struct {
        const char* name;
        std::vector<double> args;
        double expected;
    } cases[] = {
        {"point_in_rectangle", {10, 5, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {5, 5, 10, 0, 0, 10}, 0},
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 0, 20, 10}, 2},
        {"rectangle_in_rectangle", {-10, -1, 10, 1, -1, -10, 1, 10}, 2},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 11, 0, 20, 10}, 0},
        {"rectangle_in_triangle", {5, 5, 8, 8, 0, 0, 10, 0, 0, 10}, 0},
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_circle", {-3, -4, 3, 4, 0, 0, 5}, 1},
        {"rectangle_in_circle", {0, 0, 10, 10, 0, 0, 5}, 2},
        {"rectangle_in_circle", {6, 6, 10, 10, 0, 0, 5}, 0},
    };
    for (const auto& c : cases) {
        std::vector<Value> values(c.args.begin(), c.args.end());
        EXPECT_EQ(Test_CallBuiltin(c.name, values.data(), values.size()).real(), c.expected) << c.name;
    }
}

} // namespace
