// The motion primitives, the collision-aware mover, the simple mover and platform riding, on
// instances of a test room: walls of the block family, ground of the SafePlatform family.
#include "tests/Game/Game_World.h"

#include "standin/Standin_Resources.h"

#include <string>

namespace game {
namespace {

std::vector<std::string> g_UserEvents;

} // namespace

QXS_EVENT(Bouncer, Other, 10)
{
    g_UserEvents.push_back("user0");
}

QXS_EVENT(Bouncer, Other, 11)
{
    g_UserEvents.push_back("user1");
}

namespace {

class MotionTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_UserEvents.clear();
        tile = Sprite(16, 16);
    }

    CGameInstance* Wall(double x, double y, int32_t object = obj_block, double zheight = 10000)
    {
        CGameInstance* w = Create(object, x, y, tile);
        Set(w, "zheight", zheight);
        return w;
    }
    // Ground under the whole test area.
    CGameInstance* Ground(double x = -256, double y = -256, int32_t w = 512, int32_t h = 512)
    {
        CGameInstance* g = Create(obj_SafePlatform, x, y, Sprite(w, h));
        Set(g, "z", 0);
        return g;
    }
    CGameInstance* Mover(int32_t object, double x, double y)
    {
        CGameInstance* m = Create(object, x, y, tile);
        for (const char* name : {"flying", "cliffBlock", "lockedToSafePlatform", "dashing", "powerUpDashDamage"})
            Set(m, name, 0);
        Set(m, "col", -4);
        return m;
    }
    double Mantle(CGameInstance* m, double dx, double dy) { return Script("MantleMovementReturn", m, {dx, dy}).real(); }

    int32_t tile = -1;
};

TEST_F(MotionTest, SetAddAndReadVelocity)
{
    CGameInstance* i = Create(gworld::Mover, 0, 0);
    Script("SetMotion", i, {90, 4});
    EXPECT_EQ(Real(i, "xspd"), 0);
    EXPECT_EQ(Real(i, "yspd"), -4);
    Script("SetMotion", i, {0, 4});
    EXPECT_EQ(Real(i, "xspd"), 4);
    EXPECT_EQ(Real(i, "yspd"), 0);

    // {spd, cap (0: none)} -> xspd from rest
    const double add[][3] = {{10, 5, 5}, {10, 0.5, 1}, {3, 5, 3}, {10, 0, 10}};
    for (const auto& c : add) {
        Set(i, "xspd", 0);
        Set(i, "yspd", 0);
        if (c[1] > 0)
            Script("AddMotion", i, {0, c[0], c[1]});
        else
            Script("AddMotion", i, {0, c[0]});
        EXPECT_EQ(Real(i, "xspd"), c[2]) << c[0] << " cap " << c[1];
        EXPECT_EQ(Real(i, "yspd"), 0);
    }
    Set(i, "xspd", 0);
    Set(i, "yspd", 0);
    EXPECT_EQ(Script("GetDir", i).real(), 0);
    Set(i, "yspd", -2);
    EXPECT_EQ(Script("GetDir", i).real(), 90);

    Set(i, "xshift", 1);
    Set(i, "yshift", 0);
    Script("Shift", i, {2, -3});
    EXPECT_EQ(Real(i, "xshift"), 3);
    EXPECT_EQ(Real(i, "yshift"), -3);
}

TEST_F(MotionTest, DistanceFromSpeedAndFriction)
{
    CGameInstance* i = Create(gworld::Mover, 0, 0);
    EXPECT_EQ(Script("DisFromSpdFric", i, {0.1, 2}).real(), 0);
    EXPECT_EQ(Script("DisFromSpdFric", i, {4, 2}).real(), 7.875);
    EXPECT_EQ(Script("DisFromSpdFric", i, {1, 1}).real(), 1000);
    EXPECT_EQ(Script("DisFromSpdFric", i, {1, 1, 4}).real(), 5);
}

TEST_F(MotionTest, SpdDirScalesWithTheFrameRate)
{
    CGameInstance* i = Create(gworld::Mover, 0, 0);
    Set(i, "spd", 4);
    Set(i, "dir", 0);
    Script("SpdDir", i);
    EXPECT_EQ(i->x, 4);
    SetGlobal("dt_factor", 0.5);
    Script("SpdDir", i);
    Script("SpdDir", i);
    EXPECT_EQ(i->x, 8);
}

TEST_F(MotionTest, HeightStepsWithGravityFloorAndBounce)
{
    CGameInstance* i = Create(gworld::Mover, 0, 0);
    auto Z = [&](double z, double zspd, const std::vector<Value>& args) {
        Set(i, "z", z);
        Set(i, "zspd", zspd);
        return Script("ApplyZMotion", i, args).real();
    };
    EXPECT_EQ(Z(0, 0, {1, 0}), 1);
    EXPECT_EQ(Real(i, "z"), 0);
    EXPECT_EQ(Real(i, "zspd"), 0);

    EXPECT_EQ(Z(1, -3, {1, 0}), 1);
    EXPECT_EQ(Real(i, "z"), 0);
    EXPECT_EQ(Real(i, "zspd"), 1.5);
    EXPECT_EQ(Z(1, -1.5, {1, 0}), 1);
    EXPECT_EQ(Real(i, "zspd"), 0);

    // Without bounce, landing where there is no ground keeps the fall speed, step after step.
    EXPECT_EQ(Z(1, -3, {1, 0, 0}), 1);
    EXPECT_EQ(Real(i, "zspd"), -3 - 0.0);
    EXPECT_EQ(Script("ApplyZMotion", i, {1, 0, 0}).real(), 1);
    EXPECT_EQ(Real(i, "z"), 0);

    // No floor given and no ground below: it falls on.
    EXPECT_EQ(Z(5, 0, {}), 0);
    EXPECT_NEAR(Real(i, "z"), 5, 1e-12);
    EXPECT_NEAR(Real(i, "zspd"), -0.9, 1e-12);
    // Ground below gives its height.
    CGameInstance* g = Ground();
    Set(g, "z", 2);
    EXPECT_EQ(Z(2.5, -1, {}), 1);
    EXPECT_EQ(Real(i, "z"), 2);
}

TEST_F(MotionTest, MantleCarriesSubPixelsAndRoundsHalfToEven)
{
    CGameInstance* m = Mover(gworld::Mover, 0, 0);
    std::vector<float> xs;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Mantle(m, 0.5, 0), 0);
        xs.push_back(m->x);
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 1, 2}));

    m->SetPosition(10.5f, 7.5f);
    Set(m, "xc", 0);
    EXPECT_EQ(Mantle(m, 0, 0), 0);
    EXPECT_EQ(m->x, 10);
    EXPECT_EQ(m->y, 8);
}

TEST_F(MotionTest, MantleStopsAtWallsAndLosesTheRest)
{
    CGameInstance* m = Mover(gworld::Mover, 0, 0);
    Wall(18, 0);
    EXPECT_EQ(Mantle(m, 3, 0), 2);
    EXPECT_EQ(m->x, 2);
    EXPECT_EQ(Real(m, "xc"), 0);

    Wall(0, 18);
    EXPECT_EQ(Mantle(m, 3, 3), 1);
    EXPECT_EQ(m->y, 2);
}

TEST_F(MotionTest, MantlePassesOverLowWallsWhenHighEnough)
{
    // {z, wall height, moved}
    const double cases[][3] = {{20, 16, 1}, {20, 10000, 0}, {0, 16, 0}};
    for (const auto& c : cases) {
        CGameInstance* m = Mover(gworld::Mover, 100, 100);
        CGameInstance* w = Wall(116, 100, obj_block, c[1]);
        Set(m, "z", c[0]);
        Mantle(m, 1, 0);
        EXPECT_EQ(m->x, 100 + c[2]) << c[0] << " over " << c[1];
        w->flags |= INSTANCE_DESTROYED;
        m->flags |= INSTANCE_DESTROYED;
    }
}

TEST_F(MotionTest, WalkingEnemiesStopAtCliffsButNotWhileHopping)
{
    Ground(0, 0, 64, 64);
    CGameInstance* walker = Mover(gworld::Walker, 56, 0);
    Set(walker, "cliffBlock", 1);
    EXPECT_EQ(Mantle(walker, 1, 0), 2);
    EXPECT_EQ(walker->x, 56);

    Set(walker, "z", 0.5);
    EXPECT_EQ(Mantle(walker, 1, 0), 0);
    EXPECT_EQ(walker->x, 57);

    // Ground ahead: the step is taken, and the type test refreshes the walker's own timer.
    walker->SetPosition(20, 0);
    Set(walker, "z", 0);
    Set(walker, "deactTimeout", 0);
    EXPECT_EQ(Mantle(walker, 1, 0), 0);
    EXPECT_EQ(walker->x, 21);
    EXPECT_EQ(Real(walker, "deactTimeout"), 3);

    // Locked to its platform it takes no step at all.
    Set(walker, "lockedToSafePlatform", 1);
    EXPECT_EQ(Mantle(walker, 1, 0), 2);
    EXPECT_EQ(walker->x, 21);
}

TEST_F(MotionTest, StuckInAStaticWallWalksOutButNotOfAMovingOne)
{
    CGameInstance* m = Mover(gworld::Mover, 0, 0);
    Wall(4, 0);
    EXPECT_EQ(Mantle(m, 1, 0), 2);
    EXPECT_EQ(m->x, 1);

    CGameInstance* n = Mover(gworld::Mover, 200, 0);
    Wall(204, 0, obj_MovingBlock);
    EXPECT_EQ(Mantle(n, 1, 0), 2);
    EXPECT_EQ(n->x, 200);
}

TEST_F(MotionTest, PlayerAndCitizenSlideAroundCorners)
{
    Ground();
    // {object, wall y, x after, y after}: the free path is one pixel up (wall from row 15), or two (row 14).
    const double cases[][4] = {
        {obj_char, 15, 1, -1},
        {obj_Citizen, 15, 0, -1},
        {obj_char, 14, 0, -1},
        {obj_Citizen, 14, 0, -1},
        {gworld::Mover, 15, 0, 0},
    };
    for (const auto& c : cases) {
        CGameInstance* m = Mover(int32_t(c[0]), 0, 0);
        CGameInstance* w = Wall(16, c[1]);
        EXPECT_EQ(Mantle(m, 2, 0), 2);
        EXPECT_EQ(m->x, c[2]) << c[0] << " wall at " << c[1];
        EXPECT_EQ(m->y, c[3]) << c[0] << " wall at " << c[1];
        m->flags |= INSTANCE_DESTROYED;
        w->flags |= INSTANCE_DESTROYED;
        Step();
    }
}

TEST_F(MotionTest, VariantsMoveAlikeAndKeepTheirWorkingValues)
{
    Ground();
    for (const char* script : {"MantleMovementReturn", "MantleMovementReturn_debug", "__MantleMovementReturn_old"}) {
        CGameInstance* m = Mover(obj_char, 0, 0);
        Set(m, "overCrissCross", 0);
        CGameInstance* w = Wall(16, 15);
        EXPECT_EQ(Script(script, m, {2, 0}).real(), 2) << script;
        EXPECT_EQ(m->x, 1) << script;
        EXPECT_EQ(m->y, -1) << script;
        if (std::string(script) != "MantleMovementReturn") {
            const std::pair<const char*, double> kept[] = {{"_isChar", 1},     {"_isEnemy", 0},   {"_canDoSlopes", 1},
                                                           {"_noClip", 0},     {"_cliffBlock", 0}, {"_overBlock", 0},
                                                           {"_underBlock", 1}, {"_repeats", 0}};
            for (const auto& [name, value] : kept)
                EXPECT_EQ(Real(m, name), value) << script << " " << name;
        }
        m->flags |= INSTANCE_DESTROYED;
        w->flags |= INSTANCE_DESTROYED;
        Step();
    }
}

TEST_F(MotionTest, NoClipTakesThePlayerThroughWalls)
{
    CGameInstance* player = Mover(obj_char, 0, 0);
    Wall(16, 0);
    SetGlobal("editorNoClip", 1);
    EXPECT_EQ(Mantle(player, 3, 0), 0);
    EXPECT_EQ(player->x, 3);
    CGameInstance* other = Mover(gworld::Mover, 0, 40);
    Wall(16, 40);
    EXPECT_EQ(Mantle(other, 3, 0), 2);
    EXPECT_EQ(other->x, 0);
}

TEST_F(MotionTest, SimpleMoverStopsAtTheFirstWallAndRaisesAUserEvent)
{
    CGameInstance* b = Create(gworld::Bouncer, 0, 0, tile);
    Set(b, "xc", 0);
    Set(b, "yc", 0);
    Wall(17, 0);
    EXPECT_EQ(Script("movement", b, {3, 3, obj_block}).real(), 1);
    EXPECT_EQ(b->x, 1);
    EXPECT_EQ(b->y, 0);
    EXPECT_EQ(g_UserEvents, std::vector<std::string>{"user0"});

    CGameInstance* c = Create(gworld::Bouncer, 100, 100, tile);
    Set(c, "xc", 0);
    Set(c, "yc", 0);
    EXPECT_EQ(Script("movement", c, {0, -2, obj_block}).real(), 0);
    EXPECT_EQ(c->y, 98);
    Wall(100, 82);
    EXPECT_EQ(Script("movement", c, {0, -2, obj_block}).real(), 2);
    EXPECT_EQ(c->y, 98);
    EXPECT_EQ(g_UserEvents, (std::vector<std::string>{"user0", "user1"}));

    SetGlobal("dt_factor", 0.5);
    std::vector<float> xs;
    for (int k = 0; k < 4; ++k) {
        Script("movement", c, {1, 0, obj_block});
        xs.push_back(c->x);
    }
    EXPECT_EQ(xs, (std::vector<float>{100, 101, 101, 102}));
}

TEST_F(MotionTest, RidersMoveWithThePlatformUnderThem)
{
    CGameInstance* platform = Create(obj_MovingPlatform, 0, 0, Sprite(32, 32));
    Set(platform, "lastX", -2);
    Set(platform, "lastY", 1);
    CGameInstance* rider = Create(gworld::Mover, 10, 10);
    Script("MoveWithPlatform", rider);
    EXPECT_EQ(rider->x, 12);
    EXPECT_EQ(rider->y, 9);

    CGameInstance* above = Create(gworld::Mover, 10, -6);
    Script("MoveWithPlatform", above);
    EXPECT_EQ(above->x, 10);
    Script("MoveWithPlatform", above, {0, 8});
    EXPECT_EQ(above->x, 12);
    EXPECT_EQ(above->y, -7);
}

} // namespace
} // namespace game
