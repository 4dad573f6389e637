// Off-view deactivation, the depth-layer stack, object pools and the per-room set-up of the
// optimisation scripts.
#include "tests/Game/Game_World.h"

#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Run/Run_Step.h"
#include "game/scripts/Deactivation.h"
#include "game/scripts/Layers.h"
#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"

namespace game {
namespace {

QXS_BUILTIN(layer_get_depth);
QXS_BUILTIN(layer_get_all);

class DeactivationTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        Script("op_init_bounds", nullptr);
        // View 0 at (0, 0), 480 x 270; the deactivation rectangle 100 pixels round it.
        SetGlobal("XView_0", 0);
        SetGlobal("YView_0", 0);
        SetGlobal("WView_0", 480);
        SetGlobal("HView_0", 270);
        SetGlobal("XView_0_bounds", -100);
        SetGlobal("YView_0_bounds", -100);
        SetGlobal("WView_0_bounds", 580);
        SetGlobal("HView_0_bounds", 370);
    }
    // One step of the room: roomT counts, and every instance outside view 0 runs the root's
    // outside-view event (all the instances of these tests stand outside it).
    void OffViewStep()
    {
        SetGlobal("roomT", Global("roomT") + 1);
        for (CGameInstance* i = room.firstActive; i; i = i->next)
            if (i->Usable())
                Call("qxs_Object_MasterClass_Other_40", i);
    }
    static bool Asleep(const CGameInstance* i) { return (i->flags & INSTANCE_DEACTIVATED) != 0; }
};

TEST_F(DeactivationTest, SmallInstancesFarOutsideViewZeroSleepInTheirFourthStep)
{
    struct Case {
        const char* what;
        int32_t size;          // sprite size, 0 for none
        double x;
        double roomT;          // before the first step
        int32_t asleepAt;      // the step that deactivates it, 0 for never (ten steps)
    };
    const Case cases[] = {
        {"size 96, 20 beyond the rectangle", 96, 600, 10, 4},
        {"size 97", 97, 600, 10, 0},
        {"no sprite", 0, 600, 10, 0},
        {"outside view 0, inside the rectangle", 16, 560, 10, 0},
        {"the room's first steps hold the timer", 16, 600, 3, 6},
    };
    for (const Case& c : cases) {
        CGameInstance* i = Create(gworld::Mover, c.x, 100, c.size ? Sprite(c.size, c.size) : -1);
        SetGlobal("roomT", c.roomT);
        int32_t asleepAt = 0;
        for (int32_t step = 1; step <= 10 && !asleepAt; ++step) {
            OffViewStep();
            if (Asleep(i))
                asleepAt = step;
        }
        EXPECT_EQ(asleepAt, c.asleepAt) << c.what;
        // The timer starts afresh for when it wakes; it never ran down in the rectangle.
        EXPECT_EQ(Real(i, "deactTimeout"), 3) << c.what;
        i->SetDeactivated(true);
    }
    EXPECT_EQ(Real(Create(gworld::Mover, 0, 0), "deactLimit"), 1024000);
}

TEST_F(DeactivationTest, AnExplicitSizeAboveTheMarginIsNeverPutToSleep)
{
    CGameInstance* i = Create(gworld::Mover, 900, 100, Sprite(8, 8));
    GameFrame frame("test", i, i, 0, nullptr);
    op_obj_init(2, 200, 50);
    EXPECT_EQ(Real(i, "deactLimit"), 200);
    op_obj_init(1, 4, 4);   // one argument measures the sprite
    EXPECT_EQ(Real(i, "deactLimit"), 8);
    op_obj_init(2, 200, 50);
    SetGlobal("roomT", 10);
    for (int32_t step = 0; step < 8; ++step)
        OffViewStep();
    EXPECT_FALSE(Asleep(i));
}

TEST_F(DeactivationTest, ExistenceTestsWakeAndRestartTheTimer)
{
    CGameInstance* self = Create(gworld::Mover, 0, 0);
    CGameInstance* sleeper = Create(gworld::Mover, 900, 100, Sprite(8, 8));
    GameFrame frame("test", self, self, 0, nullptr);
    EXPECT_EQ(op_instance_exists(-4).real(), 0);
    EXPECT_EQ(op_instance_exists(-999999).real(), 0);
    Set(sleeper, "deactTimeout", 0);
    sleeper->SetDeactivated(true);
    EXPECT_EQ(op_instance_exists(sleeper->id).real(), 1);
    EXPECT_FALSE(Asleep(sleeper));
    EXPECT_EQ(Real(sleeper, "deactTimeout"), 3);

    Set(sleeper, "deactTimeout", 1);
    sleeper->SetDeactivated(true);
    op_reactivate_instance(sleeper->id);
    EXPECT_FALSE(Asleep(sleeper));
    EXPECT_EQ(Real(sleeper, "deactTimeout"), 3);

    sleeper->flags |= INSTANCE_DESTROYED;
    EXPECT_EQ(op_instance_exists(sleeper->id).real(), 0);
}

TEST_F(DeactivationTest, ThePlaceTestWakesWhatLiesAtThePoint)
{
    CGameInstance* button = Create(gworld::Mover, 0, 0, Sprite(16, 16));
    CGameInstance* crate = Create(gworld::Walker, 8, 8, Sprite(16, 16));
    Set(crate, "deactTimeout", 0);
    crate->SetDeactivated(true);
    GameFrame frame("test", button, button, 0, nullptr);
    EXPECT_EQ(op_place_meeting(8, 8, gworld::Walker).real(), 1);
    EXPECT_FALSE(Asleep(crate));
    EXPECT_EQ(Real(crate, "deactTimeout"), 3);
    EXPECT_EQ(op_place_meeting(200, 200, gworld::Walker).real(), 0);
}

TEST_F(DeactivationTest, TheControllerWakesWhatReachesIntoViewZeroGrownBy96)
{
    // {x of a 10-pixel instance, woken}: the re-activation rectangle runs from -96 to 576.
    const std::pair<double, bool> cases[] = {{570, true}, {580, false}, {-100, true}, {-110, false}};
    for (const auto& [x, woken] : cases) {
        CGameInstance* i = Create(gworld::Mover, x, 100, Sprite(10, 10));
        i->SetDeactivated(true);
        Script("op_step", i);
        EXPECT_EQ(!Asleep(i), woken) << x;
        i->flags |= INSTANCE_DESTROYED;
    }
}

// A room of 300 root children in a row, 10 pixels apart, with view 0 moving over it: each step the
// controller's begin step wakes what is near the view, and the engine's other-event pass raises the
// outside-view event of every instance wholly outside it.
TEST_F(DeactivationTest, AMovingViewPutsTheRowToSleepAndWakesItAgain)
{
    room.width = 4000;
    room.height = 400;
    room.viewsEnabled = true;
    room.views[0].visible = true;
    CViewCamera* camera = g_CameraTable.CreateCamera();
    camera->viewWidth = 480;
    camera->viewHeight = 270;
    room.views[0].camera = camera->id;
    const int32_t sprite = Sprite(16, 16);
    std::vector<CGameInstance*> row;
    for (int32_t n = 0; n < 300; ++n)
        row.push_back(Create(gworld::Mover, n * 10, 100, sprite));
    CGameInstance* controller = Create(obj_ObjPoolBase, 0, 0);
    Object_CreateEventLists();
    SetGlobal("roomT", 0);
    const auto viewAt = [&](double vx) {
        camera->viewX = float(vx);
        SetGlobal("XView_0", vx);
        SetGlobal("WView_0", 480);
        SetGlobal("XView_0_bounds", vx - 100);
        SetGlobal("WView_0_bounds", vx + 580);
    };
    const auto step = [&] {
        SetGlobal("roomT", Global("roomT") + 1);
        Script("op_step", controller);
        HandleOther();
        int32_t asleep = 0;
        for (CGameInstance* i : row)
            asleep += Asleep(i) ? 1 : 0;
        return asleep;
    };
    viewAt(0);
    std::vector<int32_t> counts;
    for (int32_t n = 0; n < 9; ++n)
        counts.push_back(step());
    // Nothing sleeps in the room's first five steps; the 241 beyond x = 580 go in the fourth step after.
    EXPECT_EQ(counts, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 241}));

    // The view jumps to x = 1000: the controller wakes x = 890 to 1570 at once; the awake ones left
    // behind (x = 0 to 580) sleep four steps later, and so does x = 890, which lies outside the
    // deactivation rectangle (900 on) yet reaches into the re-activation one (904 on): the
    // controller wakes it again in the next step, and it goes back to sleep four steps after.
    viewAt(1000);
    counts.clear();
    for (int32_t n = 0; n < 9; ++n)
        counts.push_back(step());
    EXPECT_EQ(counts, (std::vector<int32_t>{172, 172, 172, 232, 231, 231, 231, 232, 231}));
    EXPECT_FALSE(Asleep(row[100]));   // x = 1000, in view
    EXPECT_TRUE(Asleep(row[0]));
    // In view (x = 1000, 1470, and 1480, whose box touches the view's right edge) no timer moves.
    for (CGameInstance* i : {row[100], row[147], row[148]})
        EXPECT_EQ(Real(i, "deactTimeout"), 3);
    // The view jumps back: what was in view keeps the timer it had, what was outside it restarted.
    Set(row[147], "deactTimeout", 1);
    viewAt(1100);
    step();
    EXPECT_EQ(Real(row[147], "deactTimeout"), 1);
    EXPECT_EQ(Real(row[105], "deactTimeout"), 3);
}

class LayersTest : public GameWorld {};

TEST_F(LayersTest, BandsClampTheirInputs)
{
    CGameInstance* i = Create(gworld::Mover, 0, 0);
    GameFrame frame("test", i, i, 0, nullptr);
    const double dn[][2] = {{-0.5, 151}, {2049.9, 2200}, {99999, 2200}, {300.7, 451}};
    for (const auto& c : dn)
        EXPECT_EQ(layer_get_for_DN(c[0]).real(), c[1]) << c[0];
    const double bg[][2] = {{0, 1}, {1, 150}, {7, 150}, {0.5, 75}, {-2, 1}};
    for (const auto& c : bg)
        EXPECT_EQ(layer_get_for_BG(c[0]).real(), c[1]) << c[0];
    EXPECT_EQ(layer_get_for_FG(0).real(), 2201);
    EXPECT_EQ(layer_get_for_FG(1).real(), 2250);

    // {index given, obj_depth kept, layer index seated on}
    const double direct[][3] = {{-3, 0, 0}, {9000, 2251, 2251}, {10.7, 10.7, 10}};
    for (const auto& c : direct) {
        layer_set_direct(c[0]);
        EXPECT_EQ(Real(i, "obj_depth"), c[1]);
        EXPECT_EQ(i->layer, 1000 + int32_t(c[2])) << c[0];
    }
}

TEST_F(LayersTest, ConditionalSettersLeaveAnUnchangedIndexAlone)
{
    CGameInstance* i = Create(gworld::Mover, 0, 40.5);
    GameFrame frame("test", i, i, 0, nullptr);
    EXPECT_EQ(Real(i, "obj_depth"), 191);
    i->layer = 77;   // a layer nobody would seat it on: untouched unless the setter assigns
    Set(i, "y", 40.9);
    layer_set_from_y();
    layer_set_from_val(191);
    EXPECT_EQ(i->layer, 77);
    layer_set_from_y_off(10);
    EXPECT_EQ(Real(i, "obj_depth"), 201);
    EXPECT_EQ(i->layer, 1201);
    layer_set_from_val(-5);
    EXPECT_EQ(Real(i, "obj_depth"), 0);
    EXPECT_EQ(i->layer, 1000);
}

TEST_F(LayersTest, TheStackIsBuiltWithoutGapsAndEveryInstanceReseated)
{
    CGameInstance* i = Create(gworld::Mover, 0, 20);
    Script("initialize_layers", i);
    const Value layers = Global("layers");
    GameFrame frame("test", i, i, 0, nullptr);
    const auto depth = [&](int32_t index) { return layer_get_depth(layers[index]).real(); };
    EXPECT_EQ(layer_get_all().v.arr->rows[0].length, 2252);
    const double depths[][2] = {{0, 15000}, {1, 14990}, {150, 13500}, {151, 13490}, {2200, -7000},
                                {2201, -7010}, {2250, -7500}, {2251, -7510}};
    for (const auto& c : depths)
        EXPECT_EQ(depth(int32_t(c[0])), c[1]) << c[0];
    EXPECT_EQ(i->layer, layers[171].i32());

    // instance_create puts a new instance on the first y-sorted layer; a root child then moves to its y.
    const Value pool = Script("instance_create", i, {10, 20, obj_ObjPoolBase});
    EXPECT_EQ(Instance_Find(pool.i32())->layer, layers[151].i32());
    const Value mover = Script("instance_create", i, {10, 20, gworld::Mover});
    EXPECT_EQ(Instance_Find(mover.i32())->layer, layers[171].i32());
    EXPECT_TRUE(Test_Errors().empty());
}

class PoolsTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 0, 0);
    }
    CGameInstance* Take(const Value& pool, double x = 0, double y = 0)
    {
        return Instance_Find(Script("instance_create_pool", self, {x, y, pool}).i32());
    }
    Value Slot(const Value& pool, int32_t n) { return Get(Instance_Find(pool.i32()), "pool")[n]; }
    CGameInstance* self = nullptr;
};

TEST_F(PoolsTest, ARingHandsOutItsSlotsInTurnWhateverComesBack)
{
    const Value pool = Script("create_pool", self, {obj_smoke, 3, 1});
    CGameInstance* holder = Instance_Find(pool.i32());
    EXPECT_EQ(Real(holder, "pool_idx"), 3);
    for (int32_t n = 0; n < 3; ++n) {
        CGameInstance* pooled = Instance_Find(Slot(pool, n).i32());
        EXPECT_TRUE(pooled->flags & INSTANCE_DEACTIVATED);
        EXPECT_EQ(pooled->x, -1024000);
        EXPECT_EQ(pooled->y, -1024000);
    }
    const int32_t order[] = {2, 1, 0, 2, 1};
    for (int32_t n : order) {
        CGameInstance* taken = Take(pool);
        EXPECT_EQ(taken->id, Slot(pool, n).i32()) << n;
        Script("instance_destroy_pool", taken, {pool});
    }
}

TEST_F(PoolsTest, AStackRunsEmptyAndHandsBackWhatWasGivenBack)
{
    const Value pool = Script("create_pool", self, {obj_smoke, 2, 0});
    CGameInstance* first = Take(pool);
    EXPECT_EQ(first->id, Slot(pool, 1).i32());
    EXPECT_EQ(Take(pool)->id, Slot(pool, 0).i32());
    EXPECT_EQ(Script("instance_create_pool", self, {0, 0, pool}).real(), -4);
    Script("instance_destroy_pool", first, {pool});
    EXPECT_TRUE(first->flags & INSTANCE_DEACTIVATED);
    EXPECT_EQ(first->x, -1024000);
    EXPECT_EQ(first->y, -1024000);
    EXPECT_EQ(Take(pool)->id, first->id);
    // A holder that names no instance: nothing to take.
    EXPECT_EQ(Script("instance_create_pool", self, {0, 0, 123456}).real(), -4);
}

TEST_F(PoolsTest, ATakenInstanceLooksNewAtTheRequestedPlace)
{
    const int32_t sprite = Sprite(8, 8);
    const Value pool = Script("create_pool", self, {obj_smoke, 1, 1});
    CGameInstance* taken = Take(pool);
    EXPECT_EQ(Real(taken, "sprite_index_copy"), -1);   // the smoke of the test world has no sprite
    Set(taken, "sprite_index_copy", sprite);
    taken->SetSpriteIndex(Sprite(4, 4));
    const std::pair<const char*, double> worn[] = {{"visible", 0},   {"image_angle", 45}, {"image_alpha", 0.25},
                                                 {"image_blend", 255}, {"image_xscale", -2}, {"image_yscale", 3},
                                                 {"xspd", 7}};
    for (const auto& [name, value] : worn)
        Set(taken, name, value);
    Script("instance_destroy_pool", taken, {pool});
    CGameInstance* again = Take(pool, 30, 40);
    ASSERT_EQ(again, taken);
    const std::pair<const char*, double> fresh[] = {{"visible", 1},        {"image_angle", 0},  {"image_alpha", 1},
                                                  {"image_blend", 16777215}, {"image_xscale", 1}, {"image_yscale", 1},
                                                  {"x", 30},           {"y", 40},           {"sprite_index", double(sprite)},
                                                  {"xspd", 0}};   // the root's Create ran again
    for (const auto& [name, value] : fresh)
        EXPECT_EQ(Real(again, name), value) << name;
    EXPECT_FALSE(again->flags & INSTANCE_DEACTIVATED);
}

TEST_F(DeactivationTest, RoomSetUpResetsTheConstantsAndDrawsTheTables)
{
    CGameInstance* controller = Create(gworld::Mover, 0, 0);
    SetGlobal("os_real", 3);
    SetGlobal("frametime_base", 60);
    Script("op_init", controller);
    EXPECT_TRUE(Global("randBleedCache") == 0);
    EXPECT_EQ(Global("randBleedCache").v.Kind(), KIND_REAL);
    SetGlobal("deactTime", 9);
    SetGlobal("deactBounds", 1);
    Script("op_room_start", controller);
    const std::pair<const char*, double> constants[] = {
        {"deactTime", 3}, {"deactTimeStart", 5}, {"deactBounds", 96}, {"deactBoundsExt", 4}, {"frameskip_idlecnt", 6}};
    for (const auto& [name, value] : constants)
        EXPECT_EQ(Global(name).real(), value) << name;
    for (const auto& [name, top] : {std::pair{"randBleedCache", 16}, std::pair{"randDistortCache", 32}}) {
        const Value table = Global(name);
        ASSERT_EQ(table.v.Kind(), KIND_ARRAY) << name;
        EXPECT_EQ(table.v.arr->rows[0].length, 2000) << name;
        bool reachedTop = false;
        for (int32_t n = 0; n < 2000; ++n) {
            const double v = table[n].real();
            EXPECT_TRUE(v >= 0 && v <= top && v == std::floor(v)) << name << " " << v;
            reachedTop = reachedTop || v == top;
        }
        EXPECT_TRUE(reachedTop) << name;
    }
    EXPECT_NEAR(Global("targetColorA")[1].real(), 0.1804, 1e-12);
    EXPECT_NEAR(Global("targetColorB")[2].real(), 0.0745, 1e-12);
}

} // namespace
} // namespace game
