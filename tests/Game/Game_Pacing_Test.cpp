// Frame pacing with frame skipping, the platform tests, and the array scripts.
#include "tests/Game/Game_World.h"

#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"

#include <cmath>

namespace game {
namespace {

int64_t g_Now = 0;
int64_t Now()
{
    return g_Now;
}
const TimingClock kClock{Now, nullptr};

class PacingTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_Now = 1000000000;
        Timing_SetClock(&kClock);
        controller = Create(obj_ObjPoolBase, 5, 6);
        SetGlobal("frametime_base", 60);
        SetGlobal("dt_factor", 0.5);
        SetGlobal("os_fake", 3);
        SetGlobal("os_real", 3);
        Gfx_FpsReal = 60;
    }
    void TearDown() override
    {
        Timing_SetClock(nullptr);
        Gfx_FpsReal = 0;
        Run_DrawEnabled = true;
        GameWorld::TearDown();
    }
    // Starts the skipper as the controller does: its Create, then the room start.
    void Start()
    {
        Script("op_frameskip_init", controller);
        Script("op_frameskip_room_start", controller);
    }
    // One frame's end step; answers whether the frame is skipped, checking the engine agrees.
    bool Frame(double allow = 1)
    {
        g_Now += 16667;
        Script("op_frameskip_step", controller, {allow});
        const bool skipped = Global("frameskip_skipped").real() == 1;
        EXPECT_EQ(Run_DrawEnabled, !skipped);
        return skipped;
    }
    std::string Pattern(int32_t frames, double allow = 1)
    {
        std::string s;
        for (int32_t i = 0; i < frames; ++i)
            s += Frame(allow) ? 'S' : '.';
        return s;
    }
    CGameInstance* controller = nullptr;
};

TEST_F(PacingTest, SlowFramesAreSkippedAlternatelyOnceIdleRunsOut)
{
    Gfx_FpsReal = 50;
    Start();
    EXPECT_EQ(Global("frameskip_enabled").real(), 1);
    EXPECT_EQ(Global("frameskip_idlecnt").real(), 6);
    // Five frames idle, then skip, draw, skip ...
    EXPECT_EQ(Pattern(11), ".....S.S.S.");
    EXPECT_GT(Global("frameskip_frametime").real(), 16666.67);
    EXPECT_LT(Global("frameskip_frametime").real(), 20000);
    // Menus and videos: nothing is skipped, and the last skip is cleared.
    EXPECT_EQ(Pattern(3, 0), "...");
}

TEST_F(PacingTest, OtherPlatformsDrawEveryFrameButStillMeasure)
{
    SetGlobal("os_real", 0);
    SetGlobal("os_fake", 3);
    Gfx_FpsReal = 50;
    Start();
    EXPECT_EQ(Global("frameskip_enabled").real(), 0);
    EXPECT_EQ(Pattern(10), "..........");
    EXPECT_GT(Global("frameskip_frametime_real").real(), 16666.67);
}

TEST_F(PacingTest, OneVerySlowFrameMovesTheSkipTimeOnlyByItsClamp)
{
    Start();
    Gfx_FpsReal = 10;   // 100000 microseconds
    Frame();
    EXPECT_NEAR(Global("frameskip_frametime").real(), 16666.6666666667 + (22222.222222222 - 16666.6666666667) * 0.05,
                1e-6);
    EXPECT_NEAR(Global("frameskip_frametime_real").real(), 16666.6666666667 + (100000 - 16666.6666666667) * 0.05, 1e-6);
}

TEST_F(PacingTest, ThirtyStepsIdleForThreeFrames)
{
    SetGlobal("frametime_base", 30);
    SetGlobal("dt_factor", 1);
    Gfx_FpsReal = 25;
    Start();
    EXPECT_EQ(Global("frameskip_idlecnt").real(), 3);
    // Idle ends in the third frame, but the smoothed time (rate 0.1 toward 40000) first passes the
    // threshold of 33300 in the twelfth.
    EXPECT_EQ(Pattern(14), "...........S.S");
    // The clamp range at 30 is 25000 to 44444.44: a 10-step frame counts 44444.44.
    const double before = Global("frameskip_frametime").real();
    Gfx_FpsReal = 10;
    Frame();
    EXPECT_NEAR(Global("frameskip_frametime").real(), before + (44444.444444444 - before) * 0.1, 1e-6);
}

TEST_F(PacingTest, AFocusChangeRearmsTheSkipper)
{
    Gfx_FpsReal = 50;
    Start();
    EXPECT_EQ(Pattern(5), ".....");
    // The sixth frame would skip; losing focus re-arms it first.
    GameStandIns_Focus().focused = false;
    EXPECT_FALSE(Frame());
    EXPECT_EQ(Global("app_has_focus").real(), 0);
    EXPECT_EQ(Global("frameskip_idlecnt").real(), 6);
    // Regaining it re-arms again: the seventh frame from there is the first that can skip.
    GameStandIns_Focus().focused = true;
    EXPECT_EQ(Pattern(7), "......S");
    // The frame of a pause event counts as unfocused, the next as focused: both re-arm.
    GameStandIns_Focus().paused = true;
    EXPECT_FALSE(Frame());
    EXPECT_EQ(Global("app_has_focus").real(), 0);
    GameStandIns_Focus().paused = false;
    EXPECT_EQ(Pattern(7), "......S");
}

TEST_F(PacingTest, ALongAbsenceOnTheHandheldRestartsTheGame)
{
    const auto restarts = [&] {
        int32_t n = 0;
        for (CGameInstance* i = room.firstActive; i; i = i->next)
            n += i->object && i->object->objectIndex == obj_obj_game_restart ? 1 : 0;
        return n;
    };
    // {os_fake, os_real, seconds away, restarts}
    const double cases[][4] = {{3, 3, 301, 1}, {3, 3, 299, 0}, {20, 3, 301, 1}, {3, 0, 301, 0}};
    for (const auto& c : cases) {
        SetGlobal("os_fake", c[0]);
        SetGlobal("os_real", c[1]);
        Start();
        const int32_t before = restarts();
        Frame();
        g_Now += int64_t(c[2] * 1000000);
        Frame();
        EXPECT_EQ(restarts() - before, c[3]) << c[0] << " " << c[1] << " " << c[2];
    }
    // Elsewhere the run time is never updated after the start.
    SetGlobal("os_real", 0);
    Start();
    const double start = Global("app_run_time").real();
    Frame();
    EXPECT_EQ(Global("app_run_time").real(), start);
}

class PlatformTest : public GameWorld {};

TEST_F(PlatformTest, TestsAnswerForTheConfiguredPlatformAndOSRealForTheDevice)
{
    CGameInstance* i = Create(gworld::Mover, 0, 0);
    GameFrame frame("test", i, i, 0, nullptr);
    struct Case {
        double fake, real;
        Value (*test)();
        double expected;
    };
    const Case cases[] = {
        {3, 3, OnIOS, 1},      {3, 3, OnMobile, 1},    {3, 3, OnTvOS, 0},  {3, 3, OnComputer, 0},
        {3, 3, OnConsole, 0},  {20, 3, OnTvOS, 1},     {20, 3, OnIOS, 0},  {-1, 1, OnComputer, 1},
        {-1, 1, OnWindows, 0}, {-1, 1, OnMobile, 0},   {21, 3, OnConsole, 1}, {14, 3, OnPS4, 1},
        {15, 3, OnXbox, 1},    {-1, 21, OnSwitch, 1},
    };
    for (const Case& c : cases) {
        SetGlobal("os_fake", c.fake);
        SetGlobal("os_real", c.real);
        EXPECT_EQ(c.test().real(), c.expected) << c.fake << " " << c.real;
    }
    SetGlobal("os_fake", 20);
    SetGlobal("os_real", 3);
    EXPECT_EQ(OSReal(OnIOS).real(), 1);
    EXPECT_EQ(OSReal(OnTvOS).real(), 0);
    EXPECT_EQ(OSReal([] { return OSReal(OnIOS) + OnIOS(); }).real(), 2);   // nested: each level restores
    EXPECT_EQ(Global("os_fake").real(), 20);

    CGameInstance* input = Create(gworld::Mover, 0, 0);
    SetGlobal("inputP1", input->id);
    SetGlobal("os_fake", 21);
    for (const auto& [mode, expected] : {std::pair{3.0, 1.0}, std::pair{4.0, 1.0}, std::pair{5.0, 0.0}}) {
        Set(input, "switchGamepadMode", mode);
        EXPECT_EQ(OnSwitchUsingJoyCon().real(), expected) << mode;
    }
    SetGlobal("os_fake", 3);
    SetGlobal("inputP1", -4);   // off the Switch the input object is not read
    EXPECT_EQ(OnSwitchUsingJoyCon().real(), 0);
    EXPECT_EQ(Log("Char_Control ", 217, Value()).real(), 0);
    EXPECT_TRUE(Test_Errors().empty());
}

class ArraysTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 0, 0);
    }
    Value S(const char* script, const std::vector<Value>& args = {}) { return Script(script, self, args); }
    static std::vector<std::string> Texts(const Value& a)
    {
        std::vector<std::string> out;
        if (a.v.Kind() != KIND_ARRAY)
            return out;
        for (int32_t n = 0; n < a.v.arr->rows[0].length; ++n)
            out.push_back(a[n].v.str->text);
        return out;
    }
    CGameInstance* self = nullptr;
};

TEST_F(ArraysTest, LiteralEqualityAndCopies)
{
    EXPECT_TRUE(S("Array").IsUndefined());
    EXPECT_EQ(S("Array", {5}).v.arr->rows[0].length, 1);
    const Value x = S("Array", {1}), y = S("Array", {1});
    struct Case {
        Value a, b;
        double equal;
    };
    const Case cases[] = {
        {1, 1, 1},
        {"a", "a", 1},
        {S("Array", {1, 2}), S("Array", {1, 2}), 1},
        {S("Array", {1}), 1, 0},
        {S("Array", {1, 2}), S("Array", {1, 2, 3}), 0},
        {S("Array", {1, x}), S("Array", {1, y}), 0},
        {S("Array", {1, x}), S("Array", {1, x}), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S("ArrayEquals", {c.a, c.b}).real(), c.equal);
    EXPECT_EQ(S("ArrayCopy", {7}).real(), 0);
    Value original = S("Array", {1, 2});
    Value copy = S("ArrayCopy", {original});
    copy.Set(0, 9);
    EXPECT_EQ(original[0].real(), 1);
    EXPECT_EQ(S("array_find_index", {S("Array", {3, 4, 3}), 3}).real(), 0);
    EXPECT_EQ(S("array_find_index", {S("Array", {3, 4, 3}), 5}).real(), -1);
    EXPECT_EQ(S("array_choose", {5}).real(), -999999);
    for (int32_t n = 0; n < 20; ++n) {
        const double picked = S("ArrayPick", {S("Array", {4, 5})}).real();
        EXPECT_TRUE(picked == 4 || picked == 5);
    }
}

TEST_F(ArraysTest, DeletingPositionsAndRows)
{
    const Value abc = S("Array", {"a", "b", "c"});
    EXPECT_EQ(Texts(S("array_delete", {abc, 1})), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Texts(S("array_delete", {abc, S("Array", {0, 2})})), (std::vector<std::string>{"b"}));
    EXPECT_EQ(S("array_delete", {S("Array", {"a"}), 0}).real(), -999999);
    EXPECT_EQ(Texts(S("array_delete", {S("Array", {"a", "b"}), 5})), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Texts(abc), (std::vector<std::string>{"a", "b", "c"}));

    Value grid;
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c <= r; ++c)
            grid.Set(at(r, c), r * 10 + c);
    const Value kept = S("array_delete_2d", {grid, 1});
    ASSERT_EQ(kept.v.Kind(), KIND_ARRAY);
    EXPECT_EQ(kept.v.arr->rowCount, 2);
    EXPECT_EQ(kept[at(0, 0)].real(), 0);
    EXPECT_EQ(kept[at(1, 2)].real(), 22);   // each kept row keeps its length
    EXPECT_EQ(kept.v.arr->rows[1].length, 3);
    EXPECT_EQ(S("array_delete_2d", {grid, S("Array", {0, 1, 2})}).real(), -999999);
    const Value even = S("array_delete_2d", {grid, S("Array", {0}), 0});   // rows cut to row 0's length
    EXPECT_EQ(even.v.arr->rows[0].length, 1);
    EXPECT_EQ(even[at(1, 0)].real(), 20);
}

} // namespace
} // namespace game
