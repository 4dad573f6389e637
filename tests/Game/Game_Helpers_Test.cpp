// The math, interpolation and random helpers, the frame-rate and comparison helpers, and the
// start-up glue with its deferred room change.
#include "tests/Game/Game_World.h"

#include "engine/Code/Code_Error.h"
#include "standin/Standin_Resources.h"
#include "game/scripts/FrameHelpers.h"
#include "tests/Game/Game_StandIns.h"

#include <cmath>

namespace game {
namespace {

class HelpersTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 0, 0);
    }
    double S(const char* script, const std::vector<Value>& args = {}) { return Script(script, self, args).real(); }
    CGameInstance* self = nullptr;
};

TEST_F(HelpersTest, EnumerationHandsOutNumbersFromOneHundred)
{
    S("EnumStart");
    EXPECT_EQ(S("Enum"), 100);
    EXPECT_EQ(S("Enum"), 101);
    EXPECT_EQ(S("Enum"), 102);
    S("EnumStart");
    EXPECT_EQ(S("Enum"), 100);
}

TEST_F(HelpersTest, WrappingSnappingAndInterpolation)
{
    struct Case {
        const char* script;
        std::vector<double> args;
        double expected;
    };
    const Case cases[] = {
        {"cycle", {3, 1, 3}, 0},        {"cycle", {0, -1, 3}, 3},         {"cycle", {2, 9, 3}, 3},
        {"cycle", {1, -6, 3}, 3},       {"ClockDir", {0}, 90},            {"ClockDir", {90}, 0},
        {"ClockDir", {180}, 270},       {"ClockDir", {450}, 0},           {"MidAngle", {350, 10, 0.5}, 360},
        {"MidAngle", {0, 180, 1}, -180}, {"rchunk", {2.5, 1}, 2},         {"rchunk", {3.5, 1}, 4},
        {"rchunk", {-2.5, 1}, -2},      {"chunk", {-1, 16}, -16},         {"Range", {5, 5}, 5},
        {"sin01", {0}, 0.5},            {"Curve_Hermite", {0, 10, 0.5}, 5}, {"Curve_Berp", {0, 10, -1}, 0},
        {"Curve_Berp", {0, 10, 2}, 10}, {"swap", {0.5}, 1},               {"swap", {1}, 0},
        {"Lerp", {2, 4, 0.25}, 2.5},    {"MidValue", {2, 4, 0.25}, 2.5},  {"MapRange", {5, 0, 10, 100, 200}, 150},
        {"JumpToHeight", {0, 2, 6}, 7}, {"JumpToHeight", {4, 2}, 5},      {"DoAtInterval", {1}, 1},
    };
    for (const Case& c : cases) {
        const Value result = Script(c.script, self, std::vector<Value>(c.args.begin(), c.args.end()));
        EXPECT_NEAR(result.real(), c.expected, 1e-9) << c.script << " " << c.args[0];
    }
}

TEST_F(HelpersTest, RandomHelpersStayInTheirRanges)
{
    for (int k = 0; k < 200; ++k) {
        const double flip = S("Flip");
        EXPECT_TRUE(flip == -1 || flip == 1) << flip;
        const double r = S("Range", {10, 0});
        EXPECT_TRUE(r > 0 && r <= 10) << r;
        const double whole = S("Range", {0, 3, 1});
        EXPECT_EQ(whole, std::round(whole));
    }
}

TEST_F(HelpersTest, LengthPairAndArch)
{
    S("LenSet", {10, 90});
    EXPECT_EQ(S("LenX"), 0);
    EXPECT_EQ(S("LenY"), -10);
    EXPECT_EQ(Global("lenSetLen").real(), 10);

    S("Arch", {0, 0, 30, 0, 10, 1});
    EXPECT_EQ(Real(self, "xspd"), 3);
    EXPECT_EQ(Real(self, "yspd"), (-(0.5 * 100) - 0.5 * 10) / 10);
    EXPECT_EQ(ErrorOf([&] { S("DoAtInterval", {0}); }), "unable to mod by 0");
}

TEST_F(HelpersTest, PauseGateAndSignKeepingPower)
{
    GameFrame frame("test", self, self, 0, nullptr);
    const double pause[][3] = {{1, 0, 1}, {0, 3, 1}, {0, 0, 0}, {2, 0, 0}};
    for (const auto& c : pause) {
        SetGlobal("gamePause", c[0]);
        SetGlobal("allPause", c[1]);
        EXPECT_EQ(ActionIsPaused().real(), c[2]) << c[0] << " " << c[1];
    }
    const double powers[][3] = {{0, 5, 0}, {0.000001, 5, 0}, {-3, 2, -9}, {4, 0.5, 2}, {-8, 1.0 / 3, -2}};
    for (const auto& c : powers)
        EXPECT_NEAR(pow(c[0], c[1]).real(), c[2], 1e-12) << c[0];
}

TEST_F(HelpersTest, FrictionAndSpeedAtBothRates)
{
    GameFrame frame("test", self, self, 0, nullptr);
    // {dt_factor, dt_alarm_factor}
    for (const auto& rate : {std::pair{1.0, 1.0}, std::pair{0.5, 2.0}}) {
        SetGlobal("dt_factor", rate.first);
        SetGlobal("dt_alarm_factor", rate.second);
        Set(self, "xspd", 10);
        Set(self, "yspd", 0);
        Friction(1.21);
        EXPECT_NEAR(Real(self, "xspd"), 10 / 1.1, 1e-12);
    }
    SetGlobal("dt_factor", 1);
    SetGlobal("dt_alarm_factor", 1);
    Set(self, "xspd", 0.1);
    Friction(1.21);
    EXPECT_EQ(Real(self, "xspd"), 0);

    Set(self, "xspd", 3);
    Set(self, "yspd", 4);
    EXPECT_EQ(GetSpd().real(), 2.5);
    SetGlobal("dt_alarm_factor", 2);
    EXPECT_EQ(GetSpd().real(), 5);
}

TEST_F(HelpersTest, ApproachAnglesAndMembership)
{
    GameFrame frame("test", self, self, 0, nullptr);
    const double toward[][4] = {{0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 3, 7}, {5, 5, 3, 5}};
    for (const auto& c : toward)
        EXPECT_EQ(approach(c[0], c[1], c[2]).real(), c[3]);
    const double angles[][3] = {{10, 350, -20}, {350, 10, 20}, {0, 180, -180}, {0, 900, -180}, {0, -540, -180}};
    for (const auto& c : angles)
        EXPECT_EQ(angle_between(c[0], c[1]).real(), c[2]) << c[0] << " " << c[1];
    EXPECT_EQ(IsAny(3, 1, 2, 3).real(), 1);
    EXPECT_EQ(IsAny("3", 3).real(), 1);
    EXPECT_EQ(IsAny("x", 3).real(), 0);
    EXPECT_EQ(IsAny(3).real(), 0);
}

TEST_F(HelpersTest, TypeTestsAndDistancesBetweenInstances)
{
    GameFrame frame("test", self, self, 0, nullptr);
    EXPECT_EQ(IsType(gworld::Walker, obj_enemy).real(), 1);
    EXPECT_EQ(IsType(obj_enemy, gworld::Walker).real(), 0);
    EXPECT_EQ(IsType(obj_MovingBlock, obj_PathFindObstacle).real(), 1);
    CGameInstance* walker = Create(gworld::Walker, 30, 40);
    EXPECT_EQ(IsType(walker->id, obj_MasterClass).real(), 1);
    EXPECT_EQ(IsType(-4, obj_MasterClass).real(), 0);

    Value far = DistanceBetween(-4, walker->id);
    EXPECT_EQ(far.v.Kind(), KIND_INT64);
    EXPECT_EQ(far.v.i64, 999999999999999);
    EXPECT_EQ(DirectionBetween(self->id, -999999).real(), -999999);
    walker->SetDeactivated(true);
    EXPECT_EQ(DistanceBetween(self->id, walker->id).real(), 50);
    EXPECT_FALSE(walker->flags & INSTANCE_DEACTIVATED);
    EXPECT_EQ(DistanceBetweenFast(self->id, walker->id).real(), 50);

    Set(self, "t", 2);
    // id 100006 is true at t 2, 6, 10 for n 4; this instance's id varies, so test its own residue.
    const double id = self->id;
    Set(self, "t", std::fmod(id, 4));
    EXPECT_EQ(DoAtIntervalT(4).real(), 1);
    Set(self, "t", std::fmod(id, 4) + 1);
    EXPECT_EQ(DoAtIntervalT(4).real(), 0);
}

TEST_F(HelpersTest, VersionNumbersAndDeferredRoomChange)
{
    S("InitOrrery");
    EXPECT_EQ(Global("QX_version_0").real(), 7);
    EXPECT_EQ(Global("QX_version_1").real(), 7);
    EXPECT_EQ(Global("QX_version_2").real(), 1);
    EXPECT_EQ(Global("QX_version_3").real(), 326);
    EXPECT_EQ(S("InitScreen"), 0);
    EXPECT_EQ(S("macros"), 0);

    std::vector<int32_t>& requests = GameStandIns_RoomRequests();
    SetGlobal("fully_initialized", 0);
    SetGlobal("room_goto_val", noone);
    S("scr_do_room_goto");
    EXPECT_TRUE(requests.empty());
    S("scr_room_goto", {3});
    S("scr_room_goto", {5});
    EXPECT_EQ(Global("room_goto_val").real(), 5);
    S("scr_do_room_goto");
    EXPECT_TRUE(requests.empty());
    SetGlobal("fully_initialized", 1);
    S("scr_do_room_goto");
    EXPECT_EQ(requests, std::vector<int32_t>{5});
    EXPECT_EQ(Global("room_goto_val").real(), noone);

    // At once when asked for, in either state, dropping a pending one.
    SetGlobal("fully_initialized", 0);
    S("scr_room_goto", {3});
    S("scr_room_goto", {4, 1});
    EXPECT_EQ(requests, (std::vector<int32_t>{5, 4}));
    EXPECT_EQ(Global("room_goto_val").real(), noone);
    SetGlobal("fully_initialized", 1);
    S("scr_room_goto", {6, 0});
    EXPECT_EQ(requests, (std::vector<int32_t>{5, 4, 6}));
}

} // namespace
} // namespace game
