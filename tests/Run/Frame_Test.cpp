// The frame driver's timing on the fake clock: the wait, the swap interval handed to the display,
// the frames-per-second count, and the rate it answers.
#include "tests/Run/Run_World.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Run/Run_RoomRequest.h"

using namespace runworld;

namespace {

class FrameTest : public RunWorld {
protected:
    // A layer game paced by the frame timer, on a display of the given rate whose link is in use.
    void Pace(double speed, float refresh, bool sleepMethod = false)
    {
        Run_GameFrameTimer.Reset(speed);
        Run_FrameState.displayRefreshRate = refresh;
        Run_FrameState.displayLinkInUse = true;
        Run_FrameState.timingMethodSleep = sleepMethod;
        Run_FrameState.lastFrameEnd = TestFakeClock::now;
    }
};

TEST_F(FrameTest, WaitAndSwapIntervalFollowTheSpeedAndTheDisplayRate)
{
    Boot();
    struct Case {
        double speed;
        float refresh;
        bool sleepMethod;
        int32_t interval;
        int64_t wait;
    } cases[] = {
        {60, 60, false, 1, 0},           // r = 1: the display paces
        {30, 60, false, 2, 0},           // r = 2
        {30, 120, false, 4, 0},          // r = 4
        {24, 120, false, 1, 41666},      // r = 5: too many refreshes a step, the wait paces
        {50, 60, false, 1, 20000},       // r = 1.2: not near a whole number
        {60, 60, true, 1, 16666},        // timing by sleep: never the display
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " on " + std::to_string(c.refresh) + " Hz");
        Pace(c.speed, c.refresh, c.sleepMethod);
        Run_FrameState.chosenSwapInterval = 1;
        const int64_t before = TestFakeClock::now;
        EXPECT_EQ(Run_Frame(), int32_t(c.speed));
        EXPECT_EQ(Run_FrameState.speedUsed, int32_t(c.speed));
        EXPECT_EQ(Run_FrameState.chosenSwapInterval, c.interval);
        EXPECT_EQ(Run_FrameState.wait, c.wait);
        EXPECT_EQ(TestFakeClock::now - before, c.wait);
    }
    // A base interval above the match is kept.
    Pace(60, 60);
    Run_FrameState.baseSwapInterval = 3;
    Run_Frame();
    EXPECT_EQ(Run_FrameState.chosenSwapInterval, 3);
}

TEST_F(FrameTest, TheWaitSubtractsTheFramesOwnTimeAndNeverExceedsASecond)
{
    Boot();
    Pace(50, 60);
    TestFakeClock::now += 5000;   // the frame started 5 ms after the last one ended
    Run_Frame();
    EXPECT_EQ(Run_FrameState.wait, 15000);
    Pace(50, 60);
    TestFakeClock::now += 30000;
    Run_Frame();
    EXPECT_EQ(Run_FrameState.wait, 0) << "never negative";

    // A speed of 0 set by game_set_speed: no wait at all, timed as 60.
    Pace(0, 60);
    Run_Frame();
    EXPECT_EQ(Run_FrameState.wait, 0);
    EXPECT_EQ(Run_FrameState.speedUsed, 60);
}

TEST_F(FrameTest, RoomSpeedPacesAGameWithoutLayers)
{
    Boot(false);
    Run_FrameState.displayLinkInUse = false;
    Run_CurrentRoom->speed = -5;
    Run_FrameState.lastFrameEnd = TestFakeClock::now;
    EXPECT_EQ(Run_Frame(), 1);
    EXPECT_EQ(Run_CurrentRoom->speed, 1) << "a speed of 0 or less becomes 1 in the room";
    EXPECT_EQ(Run_FrameState.wait, 1000000);
    Run_CurrentRoom->speed = 40;
    Run_FrameState.lastFrameEnd = TestFakeClock::now;
    EXPECT_EQ(Run_Frame(), 40);
    EXPECT_EQ(Run_FrameState.wait, 25000);
}

TEST_F(FrameTest, FpsChangesOnlyWhenANewWholeSecondBegins)
{
    Boot();
    Run_FrameState.displayLinkInUse = false;
    Run_GameFrameTimer.Reset(50);
    // The clock starts inside second 0; 20 ms a frame.
    int32_t changes = 0, last = Run_GameState.fps;
    std::vector<int32_t> seen;
    for (int32_t frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        if (Run_GameState.fps != last) {
            ++changes;
            last = Run_GameState.fps;
            seen.push_back(last);
            EXPECT_EQ(TestFakeClock::now % 1000000, 0) << "only when a second turns";
        }
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(seen, (std::vector<int32_t>{49, 50}));
}

TEST_F(FrameTest, TheClockGoingBackNeverGivesANegativeWait)
{
    Boot();
    Pace(50, 60);
    Run_FrameState.lastFrameEnd = TestFakeClock::now + 500000;
    Run_FrameState.secondStart = TestFakeClock::now + 500000;
    Run_Frame();
    EXPECT_EQ(Run_FrameState.elapsed, 0);
    EXPECT_EQ(Run_FrameState.wait, 20000);
    EXPECT_LE(Run_FrameState.secondStart, TestFakeClock::now);
}

TEST_F(FrameTest, EachFrameRewindsTheTemporaryTextArea)
{
    Boot();
    const DynValue seven = DynValue_Real(7);
    const char* before = QVGS(&seven, 0);
    RunFrames(1);
    const char* after = QVGS(&seven, 0);
    EXPECT_EQ(after, before) << "texts made during a frame live until the next frame begins";
    EXPECT_STREQ(after, "7");
}

} // namespace
