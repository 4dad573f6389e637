// The renderer's start-up state machine on a fake refresh clock: splash, measurement, start,
// frames, stop and restart.
#include "engine/Platform/Platform_Refresh.h"
#include "platform/Platform_Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Fake {
    static inline double now = 0.0;
    static inline std::vector<std::string> calls;
    static inline bool running = true;
    static inline bool stopAfterFrame = false;

    static double Now() { return now; }
    static void Present() { calls.emplace_back("present"); }
    static void Splash() { calls.emplace_back("splash"); }
    static void FreeSplash() { calls.emplace_back("free splash"); }
    static void Main()
    {
        calls.emplace_back("main");
        running = true;
    }
    static int32_t Frame()
    {
        calls.emplace_back("frame");
        // The engine's frame start clears the present flag and its end sets it.
        Platform_PresentPending = true;
        if (stopAfterFrame)
            running = false;
        return 60;
    }
    static bool Running() { return running; }
    static void End() { calls.emplace_back("end"); }
    static void Log(const char* line) { calls.emplace_back(std::string("log ") + line); }
};

class RendererTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform_ResetRefresh();
        Fake::now = 100.0;
        Fake::calls.clear();
        Fake::running = false;
        Fake::stopAfterFrame = false;
    }
    void TearDown() override { Platform_ResetRefresh(); }

    // One refresh `interval` seconds after the last; answers the calls it made.
    std::vector<std::string> Refresh(double interval)
    {
        Fake::now += interval;
        Fake::calls.clear();
        renderer.Render();
        return Fake::calls;
    }

    RendererServices services{Fake::Now,  Fake::Present, Fake::Splash, Fake::FreeSplash, Fake::Main,
                              Fake::Frame, Fake::Running, Fake::End,    Fake::Log};
    ES2Renderer renderer{services};
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(RendererTest, SplashThenTenSamplesThenTheEngineStartsAndRuns)
{
    const double hz = 1.0 / 64.0;   // exact in binary: the mean comes out exact
    EXPECT_EQ(Refresh(hz), (Calls{"present", "splash"}));                // refresh 1 draws the splash
    EXPECT_EQ(renderer.State(), kRenderer_SplashShown);
    EXPECT_EQ(Refresh(hz), (Calls{"present"}));                          // refresh 2 presents it
    EXPECT_EQ(renderer.State(), kRenderer_Measuring);
    // Ten refreshes of measuring take no sample, the next ten do; the tenth sample moves on.
    for (int i = 0; i < 19; ++i) {
        Refresh(hz);
        EXPECT_EQ(renderer.State(), kRenderer_Measuring) << i;
    }
    Refresh(hz);
    EXPECT_EQ(renderer.State(), kRenderer_StartRunner);
    EXPECT_DOUBLE_EQ(Platform_DisplayRate, 64.0);
    EXPECT_EQ(Refresh(hz), (Calls{"present", "log InitRunner", "free splash", "main"}));
    EXPECT_EQ(renderer.State(), kRenderer_Running);
    EXPECT_EQ(Refresh(hz), (Calls{"present", "frame"}));
    EXPECT_EQ(Refresh(hz), (Calls{"present", "frame"}));
}

TEST_F(RendererTest, LongAndEmptyIntervalsAreNoSamples)
{
    Refresh(0.01);
    Refresh(0.01);
    for (int i = 0; i < 10; ++i)
        Refresh(0.01);
    // Stalls and repeated time stamps never complete the measurement.
    for (int i = 0; i < 30; ++i) {
        Refresh(i % 2 ? 0.06 : 0.0);
        EXPECT_EQ(renderer.State(), kRenderer_Measuring);
    }
    for (int i = 0; i < 9; ++i)
        Refresh(0.02);
    EXPECT_EQ(renderer.State(), kRenderer_Measuring);
    Refresh(0.02);
    EXPECT_EQ(renderer.State(), kRenderer_StartRunner);
    EXPECT_NEAR(Platform_DisplayRate, 50.0, 1e-9);
}

TEST_F(RendererTest, AStoppedGameStartsAgainWithoutSplashOrMeasurement)
{
    for (int i = 0; i < 23; ++i)
        Refresh(0.016);
    ASSERT_EQ(renderer.State(), kRenderer_Running);
    Fake::stopAfterFrame = true;
    EXPECT_EQ(Refresh(0.016), (Calls{"present", "frame", "end"}));
    EXPECT_EQ(renderer.State(), kRenderer_StartRunner);
    Fake::stopAfterFrame = false;
    // "InitRunner" once per engine start.
    EXPECT_EQ(Refresh(0.016), (Calls{"present", "log InitRunner", "free splash", "main"}));
    EXPECT_EQ(Refresh(0.016), (Calls{"present", "frame"}));
}

TEST_F(RendererTest, PresentComesAtTheEndOfTheRefreshWithoutTheDisplayLink)
{
    renderer.SetDisplayLinkMode(false);
    EXPECT_EQ(Refresh(0.016), (Calls{"splash", "present"}));
    // A running frame that drew nothing leaves nothing to present.
    for (int i = 0; i < 22; ++i)
        Refresh(0.016);
    ASSERT_EQ(renderer.State(), kRenderer_Running);
    Platform_PresentPending = true;
    EXPECT_EQ(Refresh(0.016), (Calls{"frame", "present"}));
}
